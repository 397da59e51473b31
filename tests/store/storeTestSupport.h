// Shared set-up of the person file and name index tests: a fresh platform,
// fresh settings naming TEST.GEN and TEST.NAM, and the three ways a lookup
// can run (from the disk, from the cache with its index, from the cache
// scanned from the top).
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "store/fileCache.h"
#include "support/settingsFixture.h"
#include "support/testPlatform.h"

namespace rw::test {

enum class Lookup { plain, indexed, scanned };

inline const char* lookupName(Lookup l) {
  switch (l) {
    case Lookup::plain:
      return "Plain";
    case Lookup::indexed:
      return "CachedIndexed";
    default:
      return "CachedScanned";
  }
}

inline void useLookup(Lookup l) {
  cacheLimits() = CacheLimits{};
  // A one-byte budget leaves room for no file's text.
  if (l == Lookup::plain) cacheLimits().maxTextBytes = 1;
  if (l == Lookup::scanned) cacheLimits().indexAllowed = false;
}

class StoreTest : public ::testing::Test {
 protected:
  StoreTest() {
    useFreshSettings("TEST");
    cacheLimits() = CacheLimits{};
  }
  ~StoreTest() override { cacheLimits() = CacheLimits{}; }

  void writeGen(std::string_view bytes) { platform.writeFile("TEST.GEN", bytes); }
  void writeNam(std::string_view bytes) { platform.writeFile("TEST.NAM", bytes); }

  TestPlatform platform;
};

class StoreLookupTest : public StoreTest, public ::testing::WithParamInterface<Lookup> {
 protected:
  StoreLookupTest() { useLookup(GetParam()); }
};

struct LookupNamer {
  std::string operator()(const ::testing::TestParamInfo<Lookup>& info) const {
    return lookupName(info.param);
  }
};

}  // namespace rw::test
