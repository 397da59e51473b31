// The spouse index's scan in every form this processor has builds the same
// index as the plain form, on generated texts of every shape: lines with
// few or many bars, spouse fields empty, numbered, zero-led, too long, or
// holding letters, control bytes or a lone CR, lines of any length, with
// or without the last newline, texts ending on a block boundary.
#include "store/spouseIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/processor.h"

namespace rw::test {
namespace {

class TextMaker {
 public:
  explicit TextMaker(std::uint32_t seed) : rng_(seed) {}

  std::string text() {
    std::string t;
    const int lines = pick(4) == 0 ? pick(3) : 1 + pick(60);
    for (int l = 0; l < lines; ++l) {
      if (l) t += '\n';
      t += line();
    }
    const bool lastNewline = lines && pick(2);
    // Ending on a block boundary, or one byte before it (the closing 0 on it).
    if (const int pad = pick(4); pad < 2 && !t.empty()) {
      const std::size_t target = (t.size() + lastNewline + 63) / 64 * 64 - static_cast<std::size_t>(pad);
      if (target >= t.size() + lastNewline) t.append(target - t.size() - lastNewline, 'Q');
    }
    if (lastNewline) t += '\n';
    return t;
  }

 private:
  int pick(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }

  std::string digits(int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += static_cast<char>('0' + pick(10));
    return s;
  }

  std::string spouseField() {
    switch (pick(12)) {
      case 0:
      case 1:
      case 2:
        return "";
      case 3:
      case 4:
        return std::to_string(pick(30));  // few numbers, so lines share them
      case 5:
        return digits(1 + pick(6));
      case 6:
        return "0" + digits(pick(4));
      case 7:
        return std::string(1 + pick(3), static_cast<char>('A' + pick(26)));
      case 8: {
        // A control byte (never a newline or NUL) among digits.
        char c = static_cast<char>(1 + pick(31));
        if (c == '\n') c = '\r';
        return digits(pick(3)) + c + digits(pick(3));
      }
      case 9:
        return std::to_string(pick(30)) + "\r";
      case 10:
        return digits(5 + pick(20));
      default:
        return std::to_string(pick(10000));
    }
  }

  std::string otherField() {
    switch (pick(6)) {
      case 0:
        return "";
      case 1:
        return std::to_string(pick(30));
      case 2:
        return std::string(static_cast<std::size_t>(pick(120)), static_cast<char>('a' + pick(26)));
      default: {
        static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789";
        std::string s;
        for (int n = pick(14); n > 0; --n) s += letters[pick(sizeof letters - 1)];
        return s;
      }
    }
  }

  std::string line() {
    std::string s;
    const int bars = pick(26);
    for (int field = 1; field <= bars + 1; ++field) {
      if (field > 1) s += '|';
      const bool spouse = field == 8 || field == 11 || field == 14 || field == 17;
      s += spouse ? spouseField() : otherField();
    }
    if (s.size() > 300) s.resize(300);
    return s;
  }

  std::mt19937 rng_;
};

// Every lookup of the index, one after another: for each number from 0 the
// count of its lines, then the lines.
std::vector<std::uint32_t> lookups(const SpouseIndex& index) {
  static const std::vector<std::string> numbers = [] {
    std::vector<std::string> all;
    for (int n = 0; n < kIndexSize; ++n) all.push_back(std::to_string(n));
    return all;
  }();
  std::vector<std::uint32_t> all, lines;
  bool known = true;
  for (const std::string& number : numbers) {
    known &= index.linesNaming(number, lines);
    all.push_back(static_cast<std::uint32_t>(lines.size()));
    all.insert(all.end(), lines.begin(), lines.end());
  }
  EXPECT_TRUE(known);
  for (const char* notNumber : {"", "00", "012", "10000", "99999", "-1", "1a", " 1"}) {
    EXPECT_FALSE(index.linesNaming(notNumber, lines)) << notNumber;
    EXPECT_TRUE(lines.empty());
  }
  return all;
}

// The number whose lines differ first between two lookups().
int firstDifference(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  std::size_t i = 0, j = 0;
  for (int n = 0; n < kIndexSize; ++n) {
    if (i >= a.size() || j >= b.size() || a[i] != b[j] ||
        !std::equal(a.begin() + i + 1, a.begin() + i + 1 + a[i], b.begin() + j + 1))
      return n;
    i += 1 + a[i];
    j += 1 + b[j];
  }
  return -1;
}

class SpouseScanTest : public ::testing::Test {
 protected:
  void TearDown() override { spouseScanLimits() = SpouseScanLimits{}; }

  // Builds with the widest form the limits allow; which one that was.
  SpouseScan build(SpouseIndex& index, const FileCache& cache, SpouseScanLimits limits) {
    spouseScanLimits() = limits;
    index.build(cache);
    return spouseScanInUse();
  }
};

TEST_F(SpouseScanTest, EveryFormGivesThePlainFormsIndex) {
  const SpouseScanLimits plainOnly{false}, widest{true};
  std::vector<SpouseScan> forms;
  int named = 0, withOdd = 0;  // so that the comparison is not about empty indexes
  for (std::uint32_t seed = 1; seed <= 120; ++seed) {
    FileCache cache;
    cache.text = TextMaker(seed).text();
    cache.text += '\0';
    SpouseIndex plain;
    ASSERT_EQ(build(plain, cache, plainOnly), SpouseScan::plain);
    const auto expected = lookups(plain);
    // Lines with an odd field come back for every number: those for 9998
    // are about all of them.
    std::vector<std::uint32_t> lines;
    plain.linesNaming("9998", lines);
    const int odd = static_cast<int>(lines.size());
    withOdd += odd > 0;
    for (int n = 0; n < 30; ++n) {
      plain.linesNaming(std::to_string(n), lines);
      named += static_cast<int>(lines.size()) - odd;
    }
    for (const SpouseScanLimits& limits : {widest}) {
      SpouseIndex other;
      const SpouseScan form = build(other, cache, limits);
      if (form == SpouseScan::plain) continue;
      if (std::find(forms.begin(), forms.end(), form) == forms.end()) forms.push_back(form);
      const auto found = lookups(other);
      ASSERT_EQ(firstDifference(found, expected), -1)
          << "seed " << seed << ", form " << static_cast<int>(form) << ", text:\n"
          << cache.text.substr(0, cache.text.size() - 1);
    }
  }
  EXPECT_GT(named, 300);
  EXPECT_GT(withOdd, 40);
  // The wide form ran where the processor has it.
  EXPECT_EQ(std::find(forms.begin(), forms.end(), SpouseScan::avx512) != forms.end(),
            platform::processorFeatures().avx512);
}

}  // namespace
}  // namespace rw::test
