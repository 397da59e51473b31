// KINDESK driven by a fixed-seed stream of random keys on the test doubles,
// a few thousand keys over several runs. After each run every data file
// must still be well formed: whole CR LF lines, the right number of fields,
// numbers of 1 to 9999 that the name index holds once each.
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "entry/kindeskLoop.h"
#include "kindeskFixture.h"

namespace rw::testing {
namespace {

using namespace keys;

// A record: the number and 23 more fields, the first few given.
std::string record(const std::vector<std::string>& fields) {
  std::string line;
  for (int f = 0; f < 24; ++f) {
    if (f > 0) line += '|';
    if (f < static_cast<int>(fields.size())) line += fields[static_cast<std::size_t>(f)];
  }
  return line + "\r\n";
}

const std::string kGen =
    record({"1", "1 JAN 1800", "YORK"}) +
    record({"2", "2 FEB 1820", "LEEDS", "3 MAR 1890", "HULL", "1", "", "3", "LEEDS", "1850"}) +
    record({"3", "4 APR 1830"});
const char* const kNam =
    "ADAM ONE|1|1 JAN 1800|A\r\n"
    "BERT TWO|2|2 FEB 1820|B\r\n"
    "CARL THREE|3|4 APR 1830|\r\n"
    "DORA FOUR|4||\r\n";

// What is wrong with a data file, or "" when nothing is.
std::string checkLines(const std::string& bytes, int bars, bool numberFirst, std::set<long>* numbers,
                       const std::set<long>* known) {
  if (!bytes.empty() && bytes.size() < 2) return "a torn file";
  if (!bytes.empty() && bytes.compare(bytes.size() - 2, 2, "\r\n") != 0) return "no line end at the end";
  std::size_t at = 0;
  int line = 0;
  while (at < bytes.size()) {
    ++line;
    const std::size_t end = bytes.find("\r\n", at);
    const std::string text = bytes.substr(at, end - at);
    at = end + 2;
    const std::string where = "line " + std::to_string(line) + " '" + text + "': ";
    for (char c : text)
      if (static_cast<unsigned char>(c) < 32) return where + "a control byte";
    int n = 0;
    for (char c : text) n += c == '|';
    if (n != bars) return where + std::to_string(n) + " bars";
    const std::size_t bar = text.find('|');
    const std::string number =
        numberFirst ? text.substr(0, bar) : text.substr(bar + 1, text.find('|', bar + 1) - bar - 1);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
      return where + "no number";
    const long value = std::stol(number);
    if (value < 1 || value > 9999) return where + "number out of range";
    if (known && !known->count(value)) return where + "a number the index lacks";
    if (numbers && !numbers->insert(value).second) return where + "a number twice";
  }
  return "";
}

std::vector<KeyEvent> randomKeys(std::mt19937& rng, int count) {
  const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ  ", digits = "0123456789";
  const KeyEvent moves[] = {kUp, kDown, kLeft, kRight, kHome, kEnd, kDel, {8, 0x0E}};
  std::vector<KeyEvent> out;
  for (int i = 0; i < count; ++i) {
    const unsigned r = rng() % 100;
    if (r < 35) {
      out.push_back({static_cast<std::uint8_t>(letters[rng() % letters.size()]), 0});
    } else if (r < 47) {
      out.push_back({static_cast<std::uint8_t>(digits[rng() % digits.size()]), 0});
    } else if (r < 62) {
      out.push_back(kEnter);
    } else if (r < 75) {
      out.push_back(moves[rng() % std::size(moves)]);
    } else if (r < 82) {
      out.push_back(rng() % 2 ? kPgDn : kPgUp);
    } else if (r < 92) {
      out.push_back(fkey(static_cast<int>(1 + rng() % 10)));
    } else if (r < 99 || rng() % 4 != 0) {
      out.push_back({static_cast<std::uint8_t>(rng() % 2 ? 'Y' : 'N'), 0});
    } else {
      out.push_back(kEsc);  // rare: in the form it ends the run
    }
  }
  return out;
}

class RandomKeysTest : public DeskTest {};

TEST_F(RandomKeysTest, EveryDataFileStaysWellFormed) {
  writeFile("SAMPLE.GEN", kGen);
  writeFile("SAMPLE.NAM", kNam);
  std::mt19937 rng(20241);
  std::size_t keysRead = 0;
  int changedRuns = 0;
  for (int run = 0; run < 12; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    for (const KeyEvent& k : randomKeys(rng, 300)) press(k);
    // Enough ways out of whatever screen the keys ended in.
    for (int i = 0; i < 40; ++i) press(i % 2 ? kEnter : kEsc);
    const std::size_t before = keyboard.consumed();
    const std::string namBefore = readFile("SAMPLE.NAM"), genBefore = readFile("SAMPLE.GEN");
    Desk fresh;
    try {
      runKindesk(fresh);
    } catch (const std::exception&) {
      // The keys ran out inside some screen: the files must still be whole.
    }
    keysRead += keyboard.consumed() - before;
    while (keyboard.pending() > 0) keyboard.readEvent();
    changedRuns += readFile("SAMPLE.NAM") != namBefore || readFile("SAMPLE.GEN") != genBefore;

    std::set<long> indexNumbers;
    const std::string nam = readFile("SAMPLE.NAM");
    EXPECT_EQ(checkLines(nam, 3, false, &indexNumbers, nullptr), "") << nam;
    const std::string gen = readFile("SAMPLE.GEN");
    std::set<long> records;
    EXPECT_EQ(checkLines(gen, 23, true, &records, &indexNumbers), "") << gen;
    EXPECT_FALSE(exists("GEN.TMP") || exists("NAME.TMP") || exists("DELETE1.TMP"));
    if (HasFailure()) break;
  }
  // The stream must have reached far into the program, not ended at once.
  EXPECT_GT(keysRead, 2000u);
  EXPECT_GT(changedRuns, 3);
}

}  // namespace
}  // namespace rw::testing
