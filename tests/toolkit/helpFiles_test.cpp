// Every help file of share/ as the viewer shows it: page after page, each
// line whole. A "|" ends the visible text of a line and a line of more than
// 60 characters runs over the window's frame; neither may be in a help file.
#include <algorithm>
#include <filesystem>

#include "platform/console.h"
#include "toolkit/helpViewer.h"
#include "toolkitFixture.h"

namespace rw::testing {
namespace {

std::string trimmedRight(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.pop_back();
  return s;
}

// The file's lines as text, line ends dropped.
std::vector<std::string> fileLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (from < bytes.size()) {
    const std::size_t nl = bytes.find('\n', from);
    const std::size_t end = nl == std::string::npos ? bytes.size() : nl;
    lines.push_back(bytes.substr(from, end - from));
    if (!lines.back().empty() && lines.back().back() == '\r') lines.back().pop_back();
    from = end + 1;
  }
  return lines;
}

std::vector<std::string> helpFiles() {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(platform::shareDirectory()))
    if (e.path().extension() == ".HLP") names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class HelpFiles : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    platform::installKeyboard(&pager);
  }
  PageKeyboard pager{video, 71};  // the frame too
};

TEST_F(HelpFiles, EveryHelpFileIsShownWholeLineByLine) {
  const std::vector<std::string> names = helpFiles();
  // The help keys of the programs: KINDESK's screens, QUILLPAD and kinport.
  for (const char* expected : {"ADDREF.HLP", "GROUP.HLP", "KINDESK.HLP", "KINPORT.HLP", "NAMES.HLP",
                               "QUILLPAD.HLP", "SEARCH.HLP", "SHOWFAM.HLP"})
    EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;

  for (const std::string& name : names) {
    const std::string path = platform::shareDirectory() + "/" + name;
    const std::string bytes = test::readFile(path);
    ASSERT_FALSE(bytes.empty()) << name;
    EXPECT_EQ(bytes.back(), '\n') << name << ": a last line without its end is never shown";
    // DOS text, as every file of a data file set: each line ends in CR LF.
    for (std::size_t at = bytes.find('\n'); at != std::string::npos; at = bytes.find('\n', at + 1))
      if (at == 0 || bytes[at - 1] != '\r') {
        ADD_FAILURE() << name << ": a line ends without CR at byte " << at;
        break;
      }
    const std::vector<std::string> lines = fileLines(bytes);
    ASSERT_LE(lines.size(), 256u) << name;
    for (std::size_t k = 0; k < lines.size(); ++k) {
      EXPECT_LE(lines[k].size(), 60u) << name << " line " << k + 1 << " runs over the frame";
      EXPECT_EQ(lines[k].find('|'), std::string::npos) << name << " line " << k + 1 << " is cut at the bar";
    }

    // Page on until the last line stands at the bottom, then Esc.
    const int count = static_cast<int>(lines.size());
    const int pageCount = std::max(1, (count + 9) / 10);
    pager.pages.clear();
    for (int p = 1; p < pageCount; ++p) pager.ext(platform::scan::kPgDn);
    pager.esc();
    fillPattern();
    showHelp(path);
    ASSERT_EQ(pager.pages.size(), static_cast<std::size_t>(pageCount)) << name;
    for (int p = 0; p < pageCount; ++p) {
      const int top = std::max(0, std::min(10 * p, count - 10));
      for (int r = 0; r < 10; ++r) {
        const std::string want = top + r < count ? trimmedRight(lines[static_cast<std::size_t>(top + r)]) : "";
        const std::string& row = pager.pages[static_cast<std::size_t>(p)][static_cast<std::size_t>(r)];
        EXPECT_EQ(trimmedRight(row.substr(0, 60)), want) << name << " page " << p + 1 << " row " << r + 1;
        // Columns 70 and 71: the blank inside the frame, and the frame.
        EXPECT_EQ(row.substr(60), " \u2588") << name << " page " << p + 1 << " row " << r + 1;
      }
    }
  }
}

}  // namespace
}  // namespace rw::testing
