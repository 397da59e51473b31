// What the family view and group entry tests share: small person files
// (24-field records in CR LF lines with only number, parents and a first
// spouse set), and a desk whose screen can be looked at before chosen keys.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "kindeskFixture.h"
#include "toolkit/displayMode.h"

namespace rw::testing {

inline std::string genLine(const std::string& number, const std::string& father = "",
                           const std::string& mother = "", const std::string& spouse = "") {
  return number + "|||||" + father + "|" + mother + "|" + spouse + std::string(16, '|') + "\r\n";
}

inline std::string namLine(const std::string& name, const std::string& number) {
  return name + "|" + number + "||\r\n";
}

// A slot's value as shown: the field's cells without the underscores that pad it.
inline std::string shownValue(std::string cells) {
  while (!cells.empty() && cells.back() == '_') cells.pop_back();
  return cells;
}

class FamilyScreenTest : public DeskTest {
 public:
  using DeskTest::press;
  using DeskTest::type;

  void TearDown() override {
    setMonochrome(false);  // a test may switch it on
    DeskTest::TearDown();
  }
};

}  // namespace rw::testing
