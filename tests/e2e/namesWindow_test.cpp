// The names window of KINDESK in a real terminal: F2 on the person form,
// paging, scrolling, finding, adding, deleting and selecting, with the
// bytes of every data file compared afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/nameIndexSets.h"
#include "support/testPlatform.h"
#include "support/tmuxSession.h"

namespace rw::test {
namespace {

// The characters of one pane line, one UTF-8 character per element.
std::vector<std::string> glyphs(const std::string& line) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < line.size();) {
    const unsigned char c = line[i];
    std::size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    out.push_back(line.substr(i, len));
    i += len;
  }
  return out;
}

std::vector<std::string> paneLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
    lines.push_back(text.substr(start, nl - start));
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// Columns from..to (1-based) of a pane row, trimmed of blanks.
std::string cells(const std::string& pane, int row, int from, int to) {
  std::vector<std::string> lines = paneLines(pane);
  if (row - 1 >= static_cast<int>(lines.size())) return "";
  std::vector<std::string> g = glyphs(lines[static_cast<std::size_t>(row - 1)]);
  std::string out;
  for (int c = from; c <= to && c - 1 < static_cast<int>(g.size()); ++c)
    out += g[static_cast<std::size_t>(c - 1)];
  out.erase(0, out.find_first_not_of(' '));
  out.erase(out.find_last_not_of(' ') + 1);
  return out;
}

// The numbers in the window's rows 7 to 16, "-" for an empty row.
std::string listedNumbers(const std::string& pane) {
  std::string out;
  for (int row = 7; row <= 16; ++row) {
    std::string n = cells(pane, row, 11, 15);
    if (!out.empty()) out += ' ';
    out += n.empty() ? "-" : n;
  }
  return out;
}

const std::string& kIndex = kTwentyFivePeople;

// 12 and 13 married; 13's father is 7; 14 is their child; 20 married 13
// first and 21 later; 15's father is 130 (not 13) and mother 13.
const std::string kGen =
    "7|7 JUL 1807||||||||||||||||||||||\r\n"
    "12|1 JAN 1900|OLD MILL|||||13|SALEM|1920||||||||||||||\r\n"
    "13|2 FEB 1901|SALEM|||7||12|SALEM|1920||||||||||||||\r\n"
    "14|3 MAR 1925||||12|13|||||||||||||||||\r\n"
    "15|||||130|13|||||||||||||||||\r\n"
    "20|||||||13|HILL|1930|21|DALE|1940|||||||||||\r\n";
const std::string kGenAfter =
    "7|7 JUL 1807||||||||||||||||||||||\r\n"
    "12|1 JAN 1900|OLD MILL|||||||||||||||||||||\r\n"
    "14|3 MAR 1925||||12||||||||||||||||||\r\n"
    "15|||||130||||||||||||||||||\r\n"
    "20||||||||||21|DALE|1940|||||||||||\r\n";

const std::string kBio =
    "\r\n|13\r\nMarried John at Salem.\r\n\r\n|\r\n"
    "\r\n|12\r\nBorn at the mill.\r\n\r\n|\r\n";
const std::string kBioAfter =
    "\r\n"
    "\r\n|12\r\nBorn at the mill.\r\n\r\n|\r\n";
const std::string kRef =
    "|13\r\n~B PLACE OF BIRTH: SALEM ~b\r\nParish register.\r\n|\r\n"
    "|130\r\nCensus.\r\n|\r\n";
const std::string kRefAfter = "|130\r\nCensus.\r\n|\r\n";
const std::string kAdr =
    "13|MARY SMITH|1 MILL ROAD|SALEM|12345|555-1234|555-9876|CALL FIRST\r\n"
    "130|TOM FOX|3 HILL|DALE|5555||\r\n";
const std::string kAdrAfter = "130|TOM FOX|3 HILL|DALE|5555||\r\n";

class NamesTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    write(
        "KINCFG.DAT",
        "KIN\r\n0\r\nCAUSE OF DEATH\r\nOCCUPATION\r\nCHURCH AFFILIATION\r\n\r\n\r\nN\r\nN\r\nN\r\nLPT1\r\n");
    write("KIN.NAM", kIndex);
    write("KIN.GEN", kGen);
    write("KIN.BIO", kBio);
    write("KIN.REF", kRef);
    write("KIN.ADR", kAdr);
  }
  void write(const std::string& name, const std::string& bytes) { folder.writeFile(name, bytes); }

  // Polls until the window lists the expected numbers.
  static bool waitForList(TmuxSession& t, const std::string& expected, int timeoutMs = 5000) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < until) {
      if (listedNumbers(t.capture()) == expected) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    return false;
  }

  TestPlatform folder;  // for its private folder
  std::filesystem::path dir{folder.dir()};
};

TEST_F(NamesTerminal, PageFindAddDeleteAndSelect) {
  TmuxSession t({TmuxSession::binDirectory() + "/kindesk"}, dir.string());
  ASSERT_TRUE(t.waitFor("REF")) << t.capture();

  // F2 on the empty NAME field opens the list at its start.
  t.sendKeys({"F2"});
  ASSERT_TRUE(waitForList(t, "1 2 3 4 5 6 7 8 9 10")) << t.capture();
  {
    const std::string pane = t.capture();
    EXPECT_EQ(cells(pane, 6, 29, 32), "NAME");
    EXPECT_EQ(cells(pane, 6, 52, 55), "BORN");
    EXPECT_EQ(cells(pane, 6, 61, 65), "GROUP");
    EXPECT_EQ(cells(pane, 7, 17, 46), "ADAMS ANN_____________________");
    EXPECT_EQ(cells(pane, 7, 49, 59), "1 JAN 1801_");
    EXPECT_EQ(cells(pane, 7, 63, 63), "A");
    EXPECT_NE(pane.find("SELECT"), std::string::npos);
  }

  // Paging and scrolling at the edges.
  t.sendKeys({"NPage"});
  ASSERT_TRUE(waitForList(t, "11 12 13 14 15 16 17 18 19 20")) << t.capture();
  t.sendKeys({"NPage"});
  ASSERT_TRUE(waitForList(t, "21 22 23 24 40 - - - - -")) << t.capture();
  t.sendKeys({"PPage"});
  ASSERT_TRUE(waitForList(t, "6 7 8 9 10 11 12 13 14 15")) << t.capture();
  t.sendKeys({"End", "End"});
  ASSERT_TRUE(waitForList(t, "16 17 18 19 20 21 22 23 24 40")) << t.capture();
  t.sendKeys({"Home", "Home"});
  ASSERT_TRUE(waitForList(t, "1 2 3 4 5 6 7 8 9 10")) << t.capture();
  t.sendKeys({"Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down"});
  t.sendKeys({"Down"});
  ASSERT_TRUE(waitForList(t, "2 3 4 5 6 7 8 9 10 11")) << t.capture();
  t.sendKeys({"Up", "Up", "Up", "Up", "Up", "Up", "Up", "Up", "Up"});
  t.sendKeys({"Up"});
  ASSERT_TRUE(waitForList(t, "1 2 3 4 5 6 7 8 9 10")) << t.capture();

  // FIND a partial name, typed in lower case, then find next.
  t.sendKeys({"F3"});
  ASSERT_TRUE(t.waitFor("FIND A NAME")) << t.capture();
  t.sendText("smi jo");
  t.sendKeys({"Enter"});
  ASSERT_TRUE(waitForList(t, "12 13 14 15 16 17 18 19 20 21")) << t.capture();
  t.sendKeys({"F3"});
  ASSERT_TRUE(t.waitFor("SMI JO")) << t.capture();
  t.sendKeys({"Enter"});
  ASSERT_TRUE(waitForList(t, "23 24 40 - - - - - - -")) << t.capture();
  EXPECT_EQ(cells(t.capture(), 7, 17, 46), "BLACKSMITH JONES______________");

  // ADD BROWN ANN with a birth date and a group.
  t.sendKeys({"F9"});
  ASSERT_TRUE(waitForList(t, "- - - - - - - - - -")) << t.capture();
  t.sendText("BROWN ANN");
  t.sendKeys({"Enter"});
  t.sendText("1 MAY 1900");
  t.sendKeys({"Enter"});
  t.sendText("B");
  t.sendKeys({"F8"});
  ASSERT_TRUE(waitForList(t, "41 - - - - - - - - -")) << t.capture();
  EXPECT_EQ(cells(t.capture(), 7, 17, 59), "BROWN ANN_____________________  1 MAY 1900_");
  EXPECT_EQ(folder.readFile("KIN.NAM"), kIndex + "BROWN ANN|41|1 MAY 1900|B\r\n");

  // Delete SMITH MARY (13) by blanking her name and saving.
  t.sendKeys({"F3"});
  ASSERT_TRUE(t.waitFor("FIND A NAME")) << t.capture();
  t.sendText("13");
  t.sendKeys({"Enter"});
  ASSERT_TRUE(waitForList(t, "13 14 15 16 17 18 19 20 21 22")) << t.capture();
  t.sendText(" ");
  t.sendKeys({"Enter", "F8"});
  ASSERT_TRUE(waitForList(t, "14 15 16 17 18 19 20 21 22 23")) << t.capture();

  std::string nameIndex = kIndex;
  nameIndex.erase(nameIndex.find("SMITH MARY|13|2 FEB 1901|B\r\n"), 28);
  EXPECT_EQ(folder.readFile("KIN.NAM"), nameIndex + "BROWN ANN|41|1 MAY 1900|B\r\n");
  EXPECT_EQ(folder.readFile("KIN.GEN"), kGenAfter);
  EXPECT_EQ(folder.readFile("KIN.BIO"), kBioAfter);
  EXPECT_EQ(folder.readFile("KIN.REF"), kRefAfter);
  EXPECT_EQ(folder.readFile("KIN.ADR"), kAdrAfter);
  for (const char* temp : {"DELETE1.TMP", "NAME.TMP", "GEN.TMP"})
    EXPECT_FALSE(std::filesystem::exists(dir / temp)) << temp;

  // Select SMITH JOHN: the form loads him.
  t.sendKeys({"F3"});
  ASSERT_TRUE(t.waitFor("FIND A NAME")) << t.capture();
  t.sendText("12");
  t.sendKeys({"Enter"});
  ASSERT_TRUE(waitForList(t, "12 14 15 16 17 18 19 20 21 22")) << t.capture();
  t.sendKeys({"F10"});
  ASSERT_TRUE(t.waitFor("NAME SMITH JOHN____________________   NUMBER 12___")) << t.capture();
  ASSERT_TRUE(t.waitFor("PLACE OF BIRTH OLD MILL")) << t.capture();
  {
    const std::string pane = t.capture();
    EXPECT_NE(pane.find("NAMES"), std::string::npos) << "the form's key bar is back";
    EXPECT_EQ(pane.find("SELECT"), std::string::npos) << pane;
    // Spouse 1 (13) was cut from his record.
    EXPECT_NE(pane.find("SPOUSE #1 ______________________________   NUMBER _____"), std::string::npos)
        << pane;
  }

  // Esc ends KINDESK; its status counts the added name and the deletion.
  t.sendKeys({"Escape"});
  EXPECT_EQ(t.waitForExit(), 2) << t.capture();
  EXPECT_EQ(folder.readFile("KIN.GEN"), kGenAfter) << "nothing more was written";
}

// Esc leaves the window without a choice and without writing; the form is
// as it was.
TEST_F(NamesTerminal, EscLeavesWithoutWriting) {
  TmuxSession t({TmuxSession::binDirectory() + "/kindesk"}, dir.string());
  ASSERT_TRUE(t.waitFor("REF")) << t.capture();
  t.sendKeys({"F2"});
  ASSERT_TRUE(waitForList(t, "1 2 3 4 5 6 7 8 9 10")) << t.capture();
  t.sendText("CHANGED NAME");
  t.sendKeys({"Escape"});
  ASSERT_TRUE(t.waitFor("HELP   │NAMES")) << t.capture();
  EXPECT_EQ(t.capture().find("CHANGED"), std::string::npos) << t.capture();
  t.sendKeys({"Escape"});
  EXPECT_EQ(t.waitForExit(), 0) << t.capture();
  EXPECT_EQ(folder.readFile("KIN.NAM"), kIndex);
}

}  // namespace
}  // namespace rw::test
