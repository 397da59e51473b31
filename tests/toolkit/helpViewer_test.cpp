/*
 * Runs the help viewer on small files with scripted keys and compares the window's rows with the
 * expected text. The keys must be queued before showHelp, which reads them until Esc closes the
 * window. The pager records the window at each key read, before that key acts: pages[0] is the
 * first view, pages[n] the result of the nth key, and the number of pages is the number of keys
 * read. Tests that need colours, the frame or cells outside the window install a keyboard of their
 * own that looks at the screen at the same moment.
 */
#include "toolkit/helpViewer.h"

#include <cstdlib>

#include "toolkitFixture.h"

namespace rw::testing {
namespace {

namespace scan = platform::scan;

// Every line gets the ending, the last one too; a test that needs an open last line appends it
// itself.
std::string numberedLines(int from, int to, const char* ending = "\r\n") {
  std::string s;
  char line[32];
  for (int i = from; i <= to; ++i) {
    std::snprintf(line, sizeof line, "LINE %03d", i);
    s += line;
    s += ending;
  }
  return s;
}

// The window rows as they should look: given texts, then blank rows.
std::vector<std::string> pageOf(std::vector<std::string> texts) {
  // Pads to the 60 text columns, 10 to 69, because the recorded rows keep their trailing blanks.
  for (auto& t : texts) t.resize(60, ' ');
  while (texts.size() < 10) texts.push_back(std::string(60, ' '));
  return texts;
}
// Must format its lines exactly as numberedLines does, or no page will match.
std::vector<std::string> numberedPage(int from, int to) {
  std::vector<std::string> texts;
  char line[32];
  for (int i = from; i <= to; ++i) {
    std::snprintf(line, sizeof line, "LINE %03d", i);
    texts.push_back(line);
  }
  return pageOf(texts);
}

class HelpViewerTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    // Comes after the base set-up, so that the pager is the keyboard in use when the test body
    // starts.
    platform::installKeyboard(&pager);
  }
  PageKeyboard pager{video};
};

TEST_F(HelpViewerTest, ShortFileStaysPutOnEveryKey) {
  writeFile("GROUP.HLP", "First line\r\nSecond line\r\nThird line\r\n");
  fillPattern();
  const auto before = snapshot();
  pager.ext(scan::kPgDn).ext(scan::kPgUp).ext(scan::kUp).ext(scan::kDown).ext(scan::kHome).ext(scan::kEnd).enter().ch('x').esc();
  showHelp("GROUP.HLP");
  // Nine keys, nine views: Enter and x are read but neither close nor scroll the window.
  ASSERT_EQ(pager.pages.size(), 9u);
  const auto expected = pageOf({"First line", "Second line", "Third line"});
  for (const auto& page : pager.pages) EXPECT_EQ(page, expected);
  EXPECT_EQ(snapshot(), before) << "Esc puts the covered area back";
}

TEST_F(HelpViewerTest, WindowFrameAndColours) {
  writeFile("GROUP.HLP", "Text\r\n");
  fillPattern();
  struct FrameKeyboard : platform::ScriptedKeyboard {
    std::function<void()> peek;
    platform::KeyEvent readEvent() override {
      peek();
      return ScriptedKeyboard::readEvent();
    }
  } kb;
  std::string top, side, bottom, outside;
  std::uint8_t frameAttr = 0, textAttr = 0, innerAttr = 0;
  // Called from readEvent, since the window is gone once showHelp returns. Mind the argument
  // order: rowText takes the row first and then the columns, cell takes the column first.
  kb.peek = [&] {
    top = video.rowText(7, 8, 71);
    side = video.rowText(12, 8, 71);
    bottom = video.rowText(18, 8, 71);
    outside = video.rowText(12, 1, 7) + video.rowText(12, 72, 80);
    frameAttr = video.cell(8, 7).attr;
    textAttr = video.cell(10, 8).attr;
    innerAttr = video.cell(9, 8).attr;
  };
  kb.esc();
  platform::installKeyboard(&kb);
  const std::string before = video.rowText(12, 1, 7) + video.rowText(12, 72, 80);
  showHelp("GROUP.HLP");
  std::string expTop = "█", expBottom = "█";
  // The window spans columns 8 to 71, 64 cells, so 62 lie between the corners. The block
  // characters take several bytes each, so they are appended as strings; std::string(62, ...) can
  // repeat only a single byte.
  for (int i = 0; i < 62; ++i) {
    expTop += "▀";
    expBottom += "▄";
  }
  expTop += "█";
  expBottom += "█";
  EXPECT_EQ(top, expTop);
  EXPECT_EQ(bottom, expBottom);
  EXPECT_EQ(side, "█" + std::string(62, ' ') + "█");
  EXPECT_EQ(outside, before);
  EXPECT_EQ(frameAttr, 0x7F);
  // Column 9, the blank between frame and text, has the frame's attribute; the text's own begins
  // at column 10.
  EXPECT_EQ(innerAttr, 0x7F);
  EXPECT_EQ(textAttr, 0x70);
}

TEST_F(HelpViewerTest, PagingThroughThirtyLines) {
  writeFile("KINDESK.HLP", numberedLines(1, 30));
  // PgDn, PgDn, PgDn, End, Home, Down, Up, PgDn, PgUp, Esc.
  pager.ext(scan::kPgDn).ext(scan::kPgDn).ext(scan::kPgDn).ext(scan::kEnd).ext(scan::kHome).ext(scan::kDown).ext(scan::kUp).ext(scan::kPgDn).ext(scan::kPgUp).esc();
  showHelp("KINDESK.HLP");
  ASSERT_EQ(pager.pages.size(), 10u);
  EXPECT_EQ(pager.pages[0], numberedPage(1, 10));
  EXPECT_EQ(pager.pages[1], numberedPage(11, 20));
  EXPECT_EQ(pager.pages[2], numberedPage(21, 30));
  // The top line stops at 30 - 10 = 20 lines down, so the third PgDn changes nothing and End finds
  // the last page already showing.
  EXPECT_EQ(pager.pages[3], numberedPage(21, 30)) << "never past the last line";
  EXPECT_EQ(pager.pages[4], numberedPage(21, 30)) << "End";
  EXPECT_EQ(pager.pages[5], numberedPage(1, 10)) << "Home";
  EXPECT_EQ(pager.pages[6], numberedPage(2, 11)) << "Down: one line forward";
  EXPECT_EQ(pager.pages[7], numberedPage(1, 10)) << "Up: one line back";
  EXPECT_EQ(pager.pages[8], numberedPage(11, 20));
  EXPECT_EQ(pager.pages[9], numberedPage(1, 10)) << "PgUp";
}

TEST_F(HelpViewerTest, UpAndPgUpStopAtTheTop) {
  writeFile("KINDESK.HLP", numberedLines(1, 30));
  pager.ext(scan::kUp).ext(scan::kPgUp).esc();
  showHelp("KINDESK.HLP");
  ASSERT_EQ(pager.pages.size(), 3u);
  for (const auto& page : pager.pages) EXPECT_EQ(page, numberedPage(1, 10));
}

TEST_F(HelpViewerTest, LastLineWithoutNewlineIsShown) {
  writeFile("NOTES.HLP", "Alpha\r\nBeta\r\nGamma");
  pager.ext(scan::kPgDn).esc();
  showHelp("NOTES.HLP");
  ASSERT_EQ(pager.pages.size(), 2u);
  EXPECT_EQ(pager.pages[0], pageOf({"Alpha", "Beta", "Gamma"}));
  EXPECT_EQ(pager.pages[1], pageOf({"Alpha", "Beta", "Gamma"}));
}

TEST_F(HelpViewerTest, LastLineWithoutNewlineReachableAtTheEnd) {
  std::string text = numberedLines(1, 11);
  text += "LINE 012";
  writeFile("NOTES.HLP", text);
  pager.ext(scan::kEnd).ext(scan::kPgDn).ext(scan::kDown).esc();
  showHelp("NOTES.HLP");
  ASSERT_EQ(pager.pages.size(), 4u);
  EXPECT_EQ(pager.pages[1], numberedPage(3, 12));
  EXPECT_EQ(pager.pages[2], numberedPage(3, 12));
  EXPECT_EQ(pager.pages[3], numberedPage(3, 12));
}

// Ctrl-Z, byte 1A, is the DOS mark for the end of a text. What stands before it on the same line
// is still shown.
TEST_F(HelpViewerTest, CtrlZEndsTheText) {
  writeFile("NOTES.HLP",
            "Alpha\r\nBeta\x1A"
            "Hidden\r\nMore\r\n");
  pager.esc();
  showHelp("NOTES.HLP");
  ASSERT_EQ(pager.pages.size(), 1u);
  EXPECT_EQ(pager.pages[0], pageOf({"Alpha", "Beta"}));
}

TEST_F(HelpViewerTest, BarEndsVisibleTextAndControlsDropped) {
  static const char kText[] = "Name|hidden part\r\nTab\there\r\nNul\0byte\xFF\r\n";
  // The length is given because the text holds a NUL, where a string built from the pointer alone
  // would stop; the 1 taken off is the literal's own closing NUL.
  writeFile("NOTES.HLP", std::string(kText, sizeof kText - 1));
  pager.esc();
  showHelp("NOTES.HLP");
  // The tab leaves no gap, it is dropped like the NUL and the FF byte. at(0) throws if no page was
  // recorded, so the test fails cleanly.
  EXPECT_EQ(pager.pages.at(0), pageOf({"Name", "Tabhere", "Nulbyte"}));
}

TEST_F(HelpViewerTest, LongLineCutAtTheWindowEdge) {
  writeFile("NOTES.HLP", std::string(120, 'W') + "\r\nNext\r\n");
  fillPattern();
  const auto before = snapshot();
  struct Keyboard : platform::ScriptedKeyboard {
    std::function<void()> peek;
    platform::KeyEvent readEvent() override {
      peek();
      return ScriptedKeyboard::readEvent();
    }
  } kb;
  std::string row8, row9, rightOfWindow;
  kb.peek = [&] {
    // Reads on to column 71: a long line also fills column 70, normally blank, giving 61
    // characters from column 10 before the frame.
    row8 = video.rowText(8, 10, 71);
    row9 = video.rowText(9, 10, 69);
    // The cells a line would reach if it ran on past the frame and wrapped into the next row.
    rightOfWindow = video.rowText(8, 72, 80) + video.rowText(9, 1, 7);
  };
  kb.esc();
  platform::installKeyboard(&kb);
  showHelp("NOTES.HLP");
  EXPECT_EQ(row8, std::string(61, 'W') + "█");
  EXPECT_EQ(row9, "Next" + std::string(56, ' '));
  EXPECT_EQ(rightOfWindow, [&] {
    std::string s;
    // The letters fillPattern leaves there, chosen by column plus row: column 72 of row 8 gives 80
    // % 26 = 2, a C. A change to that pattern must be made here too.
    for (int c = 72; c <= 80; ++c) s += static_cast<char>('A' + (c + 8) % 26);
    for (int c = 1; c <= 7; ++c) s += static_cast<char>('A' + (c + 9) % 26);
    return s;
  }());
  EXPECT_EQ(snapshot(), before);
}

TEST_F(HelpViewerTest, OnlyTheFirst256LinesAreKnown) {
  writeFile("BIG.HLP", numberedLines(1, 300));
  pager.ext(scan::kEnd).ext(scan::kPgDn).ext(scan::kDown).esc();
  showHelp("BIG.HLP");
  ASSERT_EQ(pager.pages.size(), 4u);
  EXPECT_EQ(pager.pages[1], numberedPage(246, 255));
  EXPECT_EQ(pager.pages[2], numberedPage(246, 255));
  EXPECT_EQ(pager.pages[3], numberedPage(246, 255));
}

TEST_F(HelpViewerTest, EmptyFileShowsAnEmptyWindow) {
  writeFile("EMPTY.HLP", "");
  fillPattern();
  const auto before = snapshot();
  pager.ext(scan::kPgDn).esc();
  showHelp("EMPTY.HLP");
  // An empty file still opens the window and waits for keys, unlike a missing one.
  ASSERT_EQ(pager.pages.size(), 2u);
  EXPECT_EQ(pager.pages[0], pageOf({}));
  EXPECT_EQ(snapshot(), before);
}

TEST_F(HelpViewerTest, MissingFileDrawsNothing) {
  fillPattern();
  const auto before = snapshot();
  pager.esc();
  showHelp("NOSUCH.HLP");
  EXPECT_EQ(snapshot(), before);
  // The unchanged screen alone would not prove it, since a window opened and closed again also
  // restores the screen. The Esc still queued shows that no key was read.
  EXPECT_EQ(pager.consumed(), 0u);
}

TEST_F(HelpViewerTest, NameMatchesAnyCaseOnDisk) {
  writeFile("search.hlp", "Lower case on disk\r\n");
  pager.esc();
  showHelp("SEARCH.HLP");
  EXPECT_EQ(pager.pages.at(0), pageOf({"Lower case on disk"}));
}

// Points the installed share folder at a folder of the test's while alive.
class ShareFolder {
 public:
  explicit ShareFolder(const std::string& path) {
    // Copied into a string before setenv, which may invalidate the pointer getenv returned.
    if (const char* old = std::getenv("ROOTWEAVE_SHARE")) old_ = old;
    std::filesystem::create_directories(path);
    ::setenv("ROOTWEAVE_SHARE", path.c_str(), 1);
  }
  // Also runs when a failed ASSERT leaves the test early, so the setting does not leak into later
  // tests of the same process.
  ~ShareFolder() {
    if (old_)
      ::setenv("ROOTWEAVE_SHARE", old_->c_str(), 1);
    else
      ::unsetenv("ROOTWEAVE_SHARE");
  }

 private:
  // Empty if the variable was not set, which differs from being set to an empty text; the
  // destructor then removes it.
  std::optional<std::string> old_;
};

TEST_F(HelpViewerTest, FallsBackToTheShareFolder) {
  const std::string share = (dir / "installed" / "share").string();
  ShareFolder folder(share);
  test::writeFile(share + "/SHOWFAM.HLP", "From the share folder\r\n");
  test::writeFile(share + "/ADDREF.HLP", "Installed copy\r\n");
  writeFile("ADDREF.HLP", "Local copy\r\n");
  // One Esc for each of the two showHelp calls.
  pager.esc().esc();
  showHelp("SHOWFAM.HLP");
  showHelp("ADDREF.HLP");
  ASSERT_EQ(pager.pages.size(), 2u);
  EXPECT_EQ(pager.pages[0], pageOf({"From the share folder"}));
  EXPECT_EQ(pager.pages[1], pageOf({"Local copy"})) << "the current folder comes first";
}

TEST_F(HelpViewerTest, ShareFolderAlsoFoundFromAnotherDrive) {
  const std::string share = (dir / "share").string();
  ShareFolder folder(share);
  test::writeFile(share + "/QUILLPAD.HLP", "Editor help\r\n");
  std::filesystem::create_directories(dir / "floppy");
  // The folder behind drive A is empty, so the help text can only come from the share folder.
  dos.mapDrive('A', (dir / "floppy").string());
  dos.setCurrentDrive('A');
  pager.esc();
  showHelp("QUILLPAD.HLP");
  EXPECT_EQ(pager.pages.at(0), pageOf({"Editor help"}));
}

}  // namespace
}  // namespace rw::testing
