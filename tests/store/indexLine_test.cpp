// One name index line at a time, as the readers of the whole file take it.
#include "store/indexLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/testPlatform.h"

namespace rw {
namespace {

// Each case writes a small name file, and readAll collects what every readIndexLine call returns
// together with the entry's four values, up to the end or last result. The defaulted comparison
// lets a whole file be checked against its expected list at once, including what the closing call
// leaves in the entry.
struct Got {
  IndexLineRead read;
  std::string name, number, birthDate, group;
  bool operator==(const Got&) const = default;
};

std::vector<Got> readAll(const std::string& bytes) {
  test::TestPlatform tp;
  tp.writeFile("TEST.NAM", bytes);
  auto f = platform::DosFile::open("TEST.NAM", "r");
  std::vector<Got> out;
  // One entry serves all lines, so a field that a line does not reach keeps its earlier value:
  // after "SMITH MARY|13|" the birth date is empty but the group is still "A".
  NameEntry e;
  // The guard stops after 100 reads should no end be reported. A file that does not open gives an
  // empty list, which matches no case.
  for (int guard = 0; f && guard < 100; ++guard) {
    const IndexLineRead r = readIndexLine(*f, e);
    out.push_back({r, e.name, e.number, e.birthDate, e.group});
    if (r == IndexLineRead::end || r == IndexLineRead::last) break;
  }
  return out;
}

TEST(IndexLineTest, LinesOfEveryLength) {
  using R = IndexLineRead;
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<Got> want;
  } const cases[] = {
      {"four fields",
       "SMITH JOHN|12|1 JAN 1900|A\r\n",
       {{R::more, "SMITH JOHN", "12", "1 JAN 1900", "A"}, {R::end, "", "", "1 JAN 1900", "A"}}},
      {"no group: it keeps the last one",
       "SMITH JOHN|12|1 JAN 1900|A\r\nSMITH MARY|13|\r\n",
       {{R::more, "SMITH JOHN", "12", "1 JAN 1900", "A"},
        {R::more, "SMITH MARY", "13", "", "A"},
        {R::end, "", "", "", "A"}}},
      {"a name only, and an empty line",
       "SMITH\r\n\r\nJONES|4||B",
       {{R::noNumber, "SMITH", "", "", ""}, {R::noNumber, "", "", "", ""}, {R::last, "JONES", "4", "", "B"}}},
      {"fields past the group skipped",
       "A|1|2|G|x|y\r\nB|2||H\r\n",
       {{R::more, "A", "1", "2", "G"}, {R::more, "B", "2", "", "H"}, {R::end, "", "", "", "H"}}},
      {"values cut at their sizes",
       std::string(40, 'N') + "|1234567|123456789012345|GH\r\n",
       {{R::more, std::string(30, 'N'), "12345", "12345678901", "G"}, {R::end, "", "", "12345678901", "G"}}},
      {"a name cut off by the end", "SMITH", {{R::noNumber, "SMITH", "", "", ""}, {R::end, "", "", "", ""}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(readAll(c.bytes), c.want);
  }
}

}  // namespace
}  // namespace rw
