// The order of lines, the quicksort, the head placement and the text-mode
// reader of the sort.
#include "sort/lineOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/dosFile.h"
#include "sort/textStreams.h"
#include "support/testPlatform.h"

namespace rw::sort {
namespace {

int sign(int v) { return (v > 0) - (v < 0); }

struct OrderCase {
  std::string a, b;
  int expected;
};

TEST(CompareLines, SignedBytesAndPrefixFirst) {
  const OrderCase cases[] = {
      {"A", "B", -1},
      {"B", "a", -1},  // upper case before lower case
      {"a", "b", -1},
      {"\x82", "A", -1},                   // e acute (130) is negative as a signed byte
      {"\x80", "\xFF", -1},                // -128 before -1
      {"\xFF", std::string(1, '\0'), -1},  // -1 before 0
      {std::string(1, '\0'), "\x01", -1},
      {"AB", "ABD", -1},    // a line that ends first sorts first
      {"AB", "AB\tD", -1},  // whatever the other's next byte is
      {"AB", "AB\x80", -1},
      {"", "\x80", -1},
      {"", "", 0},
      {"same line", "same line", 0},
      {"0123456789abcdef", "0123456789abcdeg", -1},  // difference past the first eight bytes
      {"01234567\x90", "012345678", -1},
      {"01234567", "01234567", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sign(compareLines(c.a, c.b)), c.expected) << '"' << c.a << "\" vs \"" << c.b << '"';
    EXPECT_EQ(sign(compareLines(c.b, c.a)), -c.expected) << '"' << c.b << "\" vs \"" << c.a << '"';
    // The keyed comparison used by the sort agrees with the plain one.
    auto ka = lineKey(c.a.data(), static_cast<std::uint32_t>(c.a.size()));
    auto kb = lineKey(c.b.data(), static_cast<std::uint32_t>(c.b.size()));
    EXPECT_EQ(sign(compareKeyed(ka, c.a.data(), static_cast<std::uint32_t>(c.a.size()), kb, c.b.data(),
                                static_cast<std::uint32_t>(c.b.size()))),
              c.expected)
        << '"' << c.a << "\" vs \"" << c.b << '"';
  }
}

// Lines laid out in one block as the line store keeps them.
struct Store {
  std::string text;
  std::vector<LineRef> refs;
  void add(const std::string& line) {
    refs.push_back({lineKey(line.data(), static_cast<std::uint32_t>(line.size())),
                    static_cast<std::uint32_t>(text.size()), static_cast<std::uint32_t>(line.size())});
    text += line;
    text += '\n';
  }
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    for (const auto& r : refs) out.emplace_back(text, r.offset, r.length);
    return out;
  }
};

std::vector<std::string> pattern(const std::string& kind, std::size_t n, std::mt19937& rng) {
  std::vector<std::string> v;
  for (std::size_t i = 0; i < n; ++i) {
    char buf[32];
    if (kind == "random") {
      std::string s;
      std::size_t len = rng() % 20;
      for (std::size_t j = 0; j < len; ++j) s += static_cast<char>(rng() % 256);
      v.push_back(s);
      continue;
    }
    if (kind == "fewValues") {
      v.push_back(std::string(1, static_cast<char>('a' + rng() % 3)));
      continue;
    }
    if (kind == "longPrefix") {  // differences only after many shared bytes
      v.push_back("COMMON PREFIX OF THE LINE " + std::to_string(rng() % 500));
      continue;
    }
    std::size_t value = kind == "ascending"    ? i
                        : kind == "descending" ? n - i
                        : kind == "organPipe"  ? std::min(i, n - i)
                        : kind == "sawtooth"   ? i % 17
                                               : 7;  // allEqual
    std::snprintf(buf, sizeof buf, "%08zu", value);
    v.push_back(buf);
  }
  return v;
}

TEST(PartitionSort, MatchesAReferenceSortOnAwkwardInputs) {
  std::mt19937 rng(42);
  for (std::string kind : {"random", "fewValues", "longPrefix", "ascending", "descending", "organPipe",
                           "sawtooth", "allEqual"}) {
    for (std::size_t n : {0u, 1u, 2u, 3u, 11u, 12u, 15u, 16u, 17u, 100u, 5000u}) {
      Store s;
      for (const auto& line : pattern(kind, n, rng)) s.add(line);
      std::vector<std::string> expected = s.lines();
      std::stable_sort(expected.begin(), expected.end(),
                       [](const std::string& a, const std::string& b) { return compareLines(a, b) < 0; });
      partitionSort(s.refs.data(), s.refs.data() + s.refs.size(), s.text.data());
      EXPECT_EQ(s.lines(), expected) << kind << " n=" << n;
    }
  }
}

std::vector<std::string> headTexts(const std::vector<Head>& heads) {
  std::vector<std::string> out;
  for (const auto& h : heads) out.emplace_back(h.text, h.length);
  return out;
}

TEST(PlaceFront, BothPathsKeepTheHeadsInOrder) {
  std::mt19937 rng(7);
  std::vector<std::string> pool;
  for (int i = 0; i < 40; ++i) pool.push_back(std::string(1 + rng() % 3, static_cast<char>('a' + rng() % 5)));
  // A stay credit above the move count tries the single comparison first;
  // the other way round goes straight to the binary search.
  for (PlaceCounters start : {PlaceCounters{100000, 0}, PlaceCounters{0, 100000}}) {
    for (int round = 0; round < 200; ++round) {
      std::size_t c = 1 + rng() % 20;
      std::vector<std::string> sortedPart;
      for (std::size_t i = 1; i < c; ++i) sortedPart.push_back(pool[rng() % pool.size()]);
      std::sort(sortedPart.begin(), sortedPart.end(),
                [](const std::string& a, const std::string& b) { return compareLines(a, b) < 0; });
      std::string front = pool[rng() % pool.size()];
      std::vector<Head> heads;
      auto head = [](const std::string& s) {
        return Head{lineKey(s.data(), static_cast<std::uint32_t>(s.size())), s.data(),
                    static_cast<std::uint32_t>(s.size()), 0};
      };
      heads.push_back(head(front));
      for (const auto& s : sortedPart) heads.push_back(head(s));
      std::vector<std::string> expected = headTexts(heads);
      std::sort(expected.begin(), expected.end(),
                [](const std::string& a, const std::string& b) { return compareLines(a, b) < 0; });
      PlaceCounters counters = start;
      placeFront(heads.data(), heads.size(), counters);
      EXPECT_EQ(headTexts(heads), expected) << "c=" << c;
    }
  }
}

TEST(PlaceFront, StayCreditAndMoveCount) {
  std::string a = "a", b = "b", c = "c", d = "d";
  auto head = [](const std::string& s) { return Head{lineKey(s.data(), 1), s.data(), 1, 0}; };
  // Four heads, the front already smallest: it stays and earns
  // floor(log2(4 + 1)) = 2, the cost of the binary search it saved.
  std::vector<Head> heads{head(a), head(b), head(c), head(d)};
  PlaceCounters counters;
  placeFront(heads.data(), heads.size(), counters);
  EXPECT_EQ(counters.stayCredit, 2u);
  EXPECT_EQ(counters.moveCount, 0u);
  // Now the credit exceeds the moves: one comparison confirms the stay.
  placeFront(heads.data(), heads.size(), counters);
  EXPECT_EQ(counters.stayCredit, 4u);
  // A front that belongs further back moves and counts one move.
  heads = {head(c), head(a), head(b), head(d)};
  placeFront(heads.data(), heads.size(), counters);
  EXPECT_EQ(headTexts(heads), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(counters.moveCount, 1u);
  EXPECT_EQ(counters.stayCredit, 4u);
  EXPECT_EQ(stayWeight(1), 0u);
  EXPECT_EQ(stayWeight(2), 1u);
  EXPECT_EQ(stayWeight(3), 2u);
  EXPECT_EQ(stayWeight(16), 4u);
  EXPECT_EQ(stayWeight(31), 5u);
}

// Whatever size the reads come in, a CR LF split between two reads is still
// one newline, a lone CR stays and a Ctrl+Z ends the text.
TEST(TextSource, DosTextRulesAcrossReadBoundaries) {
  test::TestPlatform tp;
  struct Case {
    std::string raw, text;
  };
  const Case cases[] = {
      {"a\r\nb\r\n", "a\nb\n"},
      {"a\nb\n", "a\nb\n"},
      {"b\r\r\nc\r", "b\r\nc\r"},
      {"\r\r\r\n\r", "\r\r\n\r"},
      {"x\r\n\x1Ay\r\n", "x\n"},
      {"x\r\x1A", "x\r"},
      {"", ""},
  };
  for (const auto& c : cases) {
    tp.writeFile("T.TXT", c.raw);
    for (std::size_t capacity = 2; capacity <= 9; ++capacity) {
      auto file = platform::DosFile::open("T.TXT", "rb");
      ASSERT_TRUE(file);
      TextSource source(file.get());
      std::string got;
      std::vector<char> buf(capacity);
      while (std::size_t n = source.read(buf.data(), capacity)) got.append(buf.data(), n);
      EXPECT_FALSE(source.failed());
      EXPECT_EQ(got, c.text) << "capacity " << capacity;
    }
  }
}

TEST(LineReader, LinesInPlaceAndAnUnterminatedEnd) {
  test::TestPlatform tp;
  tp.writeFile("R.TXT", "one\r\ntwo\r\nthree");
  auto file = platform::DosFile::open("R.TXT", "rb");
  ASSERT_TRUE(file);
  char buf[8];
  LineReader reader(file.get(), buf, sizeof buf);
  const char* text = nullptr;
  std::uint32_t length = 0;
  ASSERT_EQ(reader.next(text, length), LineReader::Line);
  EXPECT_EQ(std::string(text, length), "one");
  ASSERT_EQ(reader.next(text, length), LineReader::Line);
  EXPECT_EQ(std::string(text, length), "two");
  EXPECT_EQ(reader.next(text, length), LineReader::Unterminated);
}

}  // namespace
}  // namespace rw::sort
