// The guide as the document printer prints it: every line of its text comes
// out whole (nothing cut at a bar or lost at a mark), and section 11 says how
// to print it again.
#include <sstream>

#include "platform/console.h"
#include "printerFixture.h"

namespace rw::testing {
namespace {

// A line of the guide as it should print on the plain type: marks taken out,
// a caret printed as the tilde it stands for, blanks at the end dropped.
std::string printedText(const std::string& line) {
  std::string out;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '~' && i + 1 < line.size()) {
      ++i;
      continue;
    }
    out += line[i] == '^' ? '~' : line[i];
  }
  while (!out.empty() && (out.back() == ' ' || out.back() == '\r')) out.pop_back();
  return out;
}

TEST_F(PrinterTest, TheGuidePrintsEveryLineWhole) {
  const std::string doc = test::readFile(platform::shareDirectory() + "/INSTRUCT.DOC");
  ASSERT_FALSE(doc.empty());
  EXPECT_EQ(doc.find('|'), std::string::npos) << "a bar would cut a picture's caption";
  const std::string out = print("0", doc);
  std::istringstream lines(doc);
  std::string line;
  int checked = 0;
  while (std::getline(lines, line)) {
    // Notes, pictures, fields to fill in and the menu drawing are not
    // plain text lines.
    if (line.empty() || line[0] == '@' || line[0] == '[' || line.find("~X") != std::string::npos) continue;
    const std::string text = printedText(line);
    if (text.empty() || text.find_first_of("\xBA\xC9\xC8\xC7") != std::string::npos) continue;
    ++checked;
    EXPECT_NE(out.find(text), std::string::npos) << "not printed whole: " << text;
  }
  EXPECT_GT(checked, 100);
  EXPECT_NE(out.find("rootweave START"), std::string::npos);
}

}  // namespace
}  // namespace rw::testing
