// kinbook on the command line, and its files read by other programs: the
// vCard export by python3-vobject, vCards written by it imported back, the
// CSV by Python's csv module.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "../interchange/interchangeSupport.h"
#include "platform/fileLock.h"
#include "support/childRun.h"
#include "support/tmuxSession.h"

namespace rw::addresses {
namespace {

std::string kinbook() { return rw::test::TmuxSession::binDirectory() + "/kinbook"; }

// The child works in the test platform's folder, so a bare name in args, such as OUT.VCF, is the
// same file that tp.readFile and tp.writeFile reach.
rw::test::ChildRun run(const rw::test::TestPlatform& tp, const std::string& args) {
  std::vector<std::string> argv{kinbook()};
  for (auto& w : rw::test::words(args)) argv.push_back(w);
  return rw::test::runInFolder(argv, tp.dir());
}

// Debian's own Python, where python3-vobject is installed.
constexpr const char* kPython = "/usr/bin/python3";

// Asks the interpreter itself to import the module, since the tests run their scripts with that
// same Python; a failed import ends it with a status other than 0. The platform here only lends a
// folder to run in.
bool vobjectInstalled() {
  rw::test::TestPlatform tp;
  return rw::test::runInFolder({kPython, "-c", "import vobject"}, tp.dir()).status == 0;
}

// The script travels as a single argument, so its line breaks and quotes need no escaping, and the
// files it opens by bare name are those in the test's folder.
rw::test::ChildRun python(const rw::test::TestPlatform& tp, const std::string& script) {
  return rw::test::runInFolder({kPython, "-c", script}, tp.dir());
}

// The PDF form of the labels: each label's words where a label of the
// standard sheet is, as pdftotext -bbox finds them (points from the top
// left corner of the page), on letter and on A4 paper.
TEST(KinbookCommand, PdfLabelsStandAtTheSheetsPlaces) {
  if (!rw::test::onPath("pdftotext")) GTEST_SKIP() << "pdftotext is missing (Debian package poppler-utils)";
  struct Word {
    const char* text;
    double x, y;  // the corner of its label
  };
  // Places are in points, 72 to the inch. On A4 the second row starts at 15.15 + 38.1 = 53.25 mm,
  // which is 150.95 points, and 70 mm across is 198.43 points.
  struct Case {
    const char* paper;
    const char* sheet;
    const char* pageSize;  // as the bbox page says it
    std::vector<Word> words;
  } cases[] = {
      // Labels 4, 5 and 6: the second row, 2 5/8 in apart across, 1 in down.
      {"letter",
       "US LETTER",
       "width=\"612",
       {{"DAVID", 13.5, 108}, {"COUNTY", 211.5, 108}, {"DR", 409.5, 108}}},
      // 70 mm across, 38.1 mm down, from 15.15 mm at the top.
      {"a4",
       "A4 70 X 38.1",
       "width=\"595",
       {{"DAVID", 0, 150.95}, {"COUNTY", 198.43, 150.95}, {"DR", 396.85, 150.95}}},
  };
  for (const Case& c : cases) {
    // A new folder for each paper, so that a PDF left by the letter case cannot pass for the A4
    // one.
    rw::test::TestPlatform tp;
    interchange::test::copySample(tp);
    const rw::test::ChildRun r =
        rw::test::runInFolder({kinbook(), "labels", "--output", "LABELS.PDF", "--start", "4"}, tp.dir(),
                              {std::string("PAPERSIZE=") + c.paper});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(c.sheet), std::string::npos) << r.out;
    const rw::test::ChildRun box = rw::test::runInFolder({"pdftotext", "-bbox", "LABELS.PDF", "-"}, tp.dir());
    ASSERT_EQ(box.status, 0);
    // The expected text stops after the whole points without a closing quote, so decimals that
    // follow still match.
    EXPECT_NE(box.out.find(c.pageSize), std::string::npos) << box.out.substr(0, 800);
    // <word xMin="..." yMin="..." xMax="..." yMax="...">TEXT</word>
    const std::regex word("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>");
    // A word may stand on several labels: DAVID begins both label 4 and label 5. Every occurrence
    // is tried, and one inside the window is enough. The window runs from 2 to 15 points right of
    // the label's corner and up to 30 points below it.
    for (const Word& w : c.words) {
      bool found = false;
      for (auto m = std::sregex_iterator(box.out.begin(), box.out.end(), word); m != std::sregex_iterator();
           ++m) {
        const double x = std::stod((*m)[1]), y = std::stod((*m)[2]);
        // The text stands a little inside its label, on its first lines.
        if ((*m)[3] == w.text && x > w.x + 2 && x < w.x + 15 && y > w.y && y < w.y + 30) found = true;
      }
      EXPECT_TRUE(found) << c.paper << ": " << w.text << " not on the label at " << w.x << ", " << w.y;
    }
    // Every household once: the labels of the text form, in the PDF.
    const rw::test::ChildRun text = rw::test::runInFolder({"pdftotext", "LABELS.PDF", "-"}, tp.dir());
    // "DAVID ASHWORTH" alone would not do here, as it also begins the office label and would be
    // found twice.
    for (const char* name : {"DAVID ASHWORTH (OFFICE)", "MISS JEAN ASHWORTH", "MR & MRS P. ASHWORTH"}) {
      const auto at = text.out.find(name);
      EXPECT_NE(at, std::string::npos) << name;
      // If the name is missing, npos + 1 wraps round to 0 and this search repeats the first one,
      // so only the check above fails.
      EXPECT_EQ(text.out.find(name, at + 1), std::string::npos) << name << " twice";
    }
  }
}

// Printer type 5 in the setup with a destination without an extension:
// the output is NAME.PDF, the message names that file, and the labels
// are the sheet form, label 1 at the sheet's first place.
TEST(KinbookCommand, PrinterTypeFiveNamesThePdfAndGivesTheLabelsSheet) {
  if (!rw::test::onPath("pdftotext")) GTEST_SKIP() << "pdftotext is missing (Debian package poppler-utils)";
  struct Case {
    const char* args;
    const char* says;
    const char* file;
  } cases[] = {
      {"labels", "the labels went to OUT.PDF (A4 70 X 38.1 MM)", "OUT.PDF"},
      {"list phones", "went to OUT.PDF", "OUT.PDF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    rw::test::TestPlatform tp;
    interchange::test::copySample(tp);
    // The printer type is the second line; the destination OUT and the paper A4 are the last two.
    // The command line names neither an output file nor a paper, so both must come from here.
    tp.writeFile("KINCFG.DAT",
                 "SAMPLE\r\n5\r\nCAUSE OF DEATH\r\nOCCUPATION\r\nCHURCH AFFILIATION\r\n\r\n\r\nN\r\nN\r\nN\r\nOUT\r\nA4\r\n");
    std::vector<std::string> argv{kinbook()};
    for (auto& w : rw::test::words(c.args)) argv.push_back(w);
    const rw::test::ChildRun r = rw::test::runInFolder(argv, tp.dir());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    // A status of 0 also shows that the file is a PDF which another program can open, and for the
    // phone list this is the last check.
    const rw::test::ChildRun box = rw::test::runInFolder({"pdftotext", "-bbox", c.file, "-"}, tp.dir());
    ASSERT_EQ(box.status, 0) << box.err;
    if (std::string(c.args) != "labels") continue;
    // Label 1 of the A4 sheet: its corner at 0, 42.95 points.
    const std::regex word("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>DAVID</word>");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(box.out, m, word)) << box.out.substr(0, 800);
    const double x = std::stod(m[1]), y = std::stod(m[2]);
    // The top margin of 15.15 mm is 42.95 points; the window is the same as in the test above.
    EXPECT_TRUE(x > 2 && x < 15 && y > 42.95 && y < 42.95 + 30) << "DAVID at " << x << ", " << y;
  }
}

TEST(KinbookCommand, ExitStatusesAndMessages) {
  rw::test::TestPlatform tp;
  interchange::test::copySample(tp);
  // Status 0 is success, 1 a well-formed command that could not do its work, such as a missing set
  // or an unreadable file, and 2 a command line that is itself wrong. An unsuitable output name
  // counts as 1, not 2.
  const struct {
    const char* args;
    int status;
    const char* inOut;
    const char* inErr;
  } cases[] = {
      {"--help", 0, "kinbook export [--set BASE] FILE.vcf|FILE.csv", ""},
      {"--version", 0, "kinbook (ROOTWEAVE) ", ""},
      {"export OUT.VCF", 0, "OUT.VCF: 7 addresses", ""},
      {"export --set SAMPLE OUT.csv", 0, "OUT.csv: 7 addresses", ""},
      {"export --set NOSUCH X.VCF", 1, "", "kinbook: cannot open the name index NOSUCH.NAM"},
      {"export OUT.TXT", 1, "", "must end in .vcf"},
      {"export SAMPLE.ADR", 1, "", "must end in .vcf"},
      {"export", 2, "", "export needs one output file"},
      {"export A.VCF B.VCF", 2, "", "export needs one output file"},
      {"frobnicate", 2, "", "unknown command frobnicate"},
      {"labels --start 31", 2, "", "--start takes a label from 1 to 30"},
      {"labels --frob", 2, "", "unknown option --frob"},
      {"export X.VCF --add-unknown", 2, "", "--add-unknown is for import"},
      {"list", 2, "", "list needs one of"},
      {"import MISSING.VCF", 1, "", "cannot read MISSING.VCF"},
      {"import SAMPLE.NAM", 1, "", "holds no vCard"},
      {"list phones --output PHONES.PDF", 0, "the phone list went to PHONES.PDF", ""},
      {"labels --output LABELS.TXT --start 4", 0, "the labels went to LABELS.TXT", ""},
      {"list phones --output PHONES.TXT", 0, "the phone list went to PHONES.TXT", ""},
  };
  // The cases share one folder and run in the order of the table, so the text files written by the
  // last ones are still there for the checks after the loop.
  for (const auto& c : cases) {
    const rw::test::ChildRun r = run(tp, c.args);
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
    EXPECT_NE(r.out.find(c.inOut), std::string::npos) << c.args << ": " << r.out;
    EXPECT_NE(r.err.find(c.inErr), std::string::npos) << c.args << ": " << r.err;
  }
  // A command that is refused must leave no output file: X.VCF and OUT.TXT were named by cases
  // that end with 1 or 2. KINBOOK.TMP must be gone even though other cases did print.
  EXPECT_FALSE(tp.fileExists("LABELS.PDF"));
  EXPECT_FALSE(tp.fileExists("X.VCF"));
  EXPECT_FALSE(tp.fileExists("OUT.TXT"));
  EXPECT_FALSE(tp.fileExists("KINBOOK.TMP"));
  // Label 4 is the first of the second row: the text form's columns.
  const std::string labels = tp.readFile("LABELS.TXT");
  // Fourteen bytes are seven line ends: one that opens the page and six for the first label row,
  // which start position 4 leaves blank.
  EXPECT_EQ(labels.substr(0, 2 + 6 * 2), std::string("\r\n") + "\r\n\r\n\r\n\r\n\r\n\r\n") << labels;
  // The columns are 27 characters apart: 14 of name and 13 spaces, then 23 and 4. The last label
  // gets no padding before the line end.
  EXPECT_NE(labels.find("\r\nDAVID ASHWORTH             DAVID ASHWORTH (OFFICE)    DR & MRS D. ASHWORTH\r\n"),
            std::string::npos)
      << labels;
  EXPECT_NE(labels.find("\r\nLOWER DENBY                KESTON VALE                PORT ALDER\r\n"),
            std::string::npos);
  // The phone list pads the name to 31 characters, here 18 and 13 spaces.
  EXPECT_NE(tp.readFile("PHONES.TXT").find("MISS JEAN ASHWORTH             0421 30977"), std::string::npos);
}

// An import writes the book, so it first finishes the deletion of 55 that a
// killed run left half done, and says so: her address does not come back.
TEST(KinbookCommand, AnImportFinishesAnInterruptedDeletionFirst) {
  rw::test::TestPlatform tp;
  interchange::test::copySample(tp);
  // The journal names one person to delete and is closed by its END line, while SAMPLE.ADR still
  // holds her address: the state of a deletion recorded but not carried out.
  tp.writeFile("SAMPLE.JNL", "ROOTWEAVE CHANGE|DELETION OF PERSON 55\r\nDELETE|55\r\nEND\r\n");
  tp.writeFile("IN.VCF", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Jonas Ashworth\r\nTEL:1\r\nEND:VCARD\r\n");
  const rw::test::ChildRun r = run(tp, "import IN.VCF");
  EXPECT_EQ(r.status, 0) << r.err;
  // rfind with position 0 matches only at the very start, so the notice has to come before
  // anything the import itself reports.
  EXPECT_EQ(r.out.rfind("INTERRUPTED DELETION OF PERSON 55 FINISHED\n", 0), 0u) << r.out;
  // The journal has to go once its work is done, or the next run would find it and take up the
  // deletion again.
  EXPECT_FALSE(tp.fileExists("SAMPLE.JNL"));
  const std::string adr = tp.readFile("SAMPLE.ADR");
  // Jean, number 55, is gone, while the address of David, number 56, shows that the rest of the
  // book was kept.
  EXPECT_EQ(adr.find("MISS JEAN ASHWORTH"), std::string::npos) << adr;
  EXPECT_NE(adr.find("DAVID ASHWORTH"), std::string::npos) << adr;
}

// A second program that has the set: an import, which writes, is refused
// and changes nothing.
// KINCFG.DAT's set name with a folder in it is told and not used: the
// commands work on no other set unless --set names one, and the screen does
// not start (with the status of a refused start, which the driver shows).
TEST(KinbookCommand, AConfigurationSetNameWithAFolderIsNotUsed) {
  rw::test::TestPlatform tp;
  interchange::test::copySample(tp);
  // The first line is the set name, ..\EVIL once the doubled backslash is read.
  tp.writeFile("KINCFG.DAT", "..\\EVIL\r\n0\r\n\r\n\r\n\r\n\r\n\r\nN\r\nN\r\nN\r\nLPT1\r\n");
  const rw::test::ChildRun refused = run(tp, "export OUT.CSV");
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find(
                "kinbook: KINCFG.DAT names the set ..\\EVIL: a set name with a folder in it is not used"),
            std::string::npos)
      << refused.err;
  EXPECT_FALSE(tp.fileExists("OUT.CSV"));
  // A set named on the command line takes the place of the refused one, so the same export now
  // works although KINCFG.DAT has not changed.
  EXPECT_EQ(run(tp, "export --set SAMPLE OUT.CSV").status, 0);
  EXPECT_TRUE(tp.fileExists("OUT.CSV"));

  // The screen needs a terminal, so it runs inside tmux and its exit status is passed back through
  // a file in the test's folder. A refused set name gives 255 here, where the export command gave
  // 1.
  const std::string status = tp.path("kinbook.status");
  rw::test::TmuxSession screen(rw::test::TmuxSession::recordingStatus(status, {kinbook()}), tp.dir());
  EXPECT_EQ(rw::test::TmuxSession::recordedStatus(status), 255);
  const std::string pane = screen.historyHolding("a set name with a folder in it is not used");
  EXPECT_NE(pane.find("a set name with a folder in it is not used"), std::string::npos) << pane;
}

TEST(KinbookCommand, AnImportIsRefusedWhileAnotherProgramHasTheSet) {
  rw::test::TestPlatform tp;
  interchange::test::copySample(tp);
  tp.writeFile("IN.VCF", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Jonas Ashworth\r\nTEL:1\r\nEND:VCARD\r\n");
  const std::string before = tp.readFile("SAMPLE.ADR");
  // The lock is named without a folder, so this process must be working in the folder the child is
  // started in, or the two would not meet. The variable stays in scope to the end, since the
  // import and the screen must both find the set taken.
  auto lock = platform::FileLock::acquire("SAMPLE.LCK");
  ASSERT_EQ(lock.status, platform::FileLock::Status::Held);
  // The child is another process: it meets our lock.
  const rw::test::ChildRun r = run(tp, "import IN.VCF");
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.err.find("kinbook: The data file set SAMPLE is in use by another program"), std::string::npos)
      << r.err;
  // The whole file is compared, so even a line added and taken out again in another form would
  // show.
  EXPECT_EQ(tp.readFile("SAMPLE.ADR"), before);
  // The screen, which writes too, does not start either.
  const std::string status = tp.path("kinbook.status");
  // A set in use ends the screen with 1, unlike the 255 for a refused set name.
  rw::test::TmuxSession screen(rw::test::TmuxSession::recordingStatus(status, {kinbook()}), tp.dir());
  EXPECT_EQ(rw::test::TmuxSession::recordedStatus(status), 1);
  const std::string pane = screen.historyHolding("is in use by another program");
  EXPECT_NE(pane.find("is in use by another program"), std::string::npos) << pane;
}

TEST(KinbookPeers, TheVcardExportReadsBackInVobjectWithEveryField) {
  if (!vobjectInstalled()) GTEST_SKIP() << "python3-vobject is not installed";
  rw::test::TestPlatform tp;
  interchange::test::copySample(tp);
  ASSERT_EQ(run(tp, "export OUT.VCF").status, 0);
  // Prints one line for each card with its fields joined by '|', and an empty field for a phone,
  // note or birthday the card lacks. Phones are picked by their first TYPE, and the address label
  // is read from the LABEL parameter of the address. Opening with newline='' leaves the file's
  // line ends untouched for the parser.
  const rw::test::ChildRun r = python(tp, R"(
import vobject
for c in vobject.readComponents(open('OUT.VCF', encoding='utf-8', newline='').read()):
    tels = {t.params.get('TYPE', [''])[0]: t.value for t in c.contents.get('tel', [])}
    a = c.adr
    print('|'.join([c.version.value, c.fn.value, c.n.value.family, c.n.value.given, a.params['LABEL'][0],
                    a.value.street, a.value.city, a.value.code, tels.get('home', ''), tels.get('work', ''),
                    c.note.value if 'note' in c.contents else '', c.bday.value if 'bday' in c.contents else '']))
)");
  ASSERT_EQ(r.status, 0) << r.err;
  // The cards come in the order of their label names. FN holds the person's name and LABEL the
  // label name, so David has two cards with the same FN. The bytes C3 89 are É in UTF-8, and the
  // literal is split after them because the E that follows is a hexadecimal digit and would be
  // read as part of the escape.
  const std::vector<std::string> want = {
      "4.0|DAVID ASHWORTH|ASHWORTH|DAVID|DAVID ASHWORTH|27 ORCHARD RISE|LOWER DENBY|LD4 9QS|0433 61205|0433 "
      "60011|"
      "BIRTHDAY 9 JAN|19480109",
      "4.0|DAVID ASHWORTH|ASHWORTH|DAVID|DAVID ASHWORTH (OFFICE)|COUNTY SURVEY OFFICE|KESTON VALE|KV1 1AA||"
      "0421 30555||19480109",
      "4.0|DANIEL ASHWORTH|ASHWORTH|DANIEL|DR & MRS D. ASHWORTH|118 HARBOUR STREET|PORT ALDER|40127|555-0143|"
      "555-0199|CHRISTMAS CARD LIST|19380422",
      "4.0|JEAN ASHWORTH|ASHWORTH|JEAN|MISS JEAN ASHWORTH|4 CHURCH LANE|KESTON VALE|KV1 2DP|0421 30977|0421 "
      "30100||"
      "19320224",
      "4.0|SIMONE ASHWORTH|ASHWORTH|SIMONE|MME SIMONE ASHWORTH|12 RUE DES TISSERANDS|VAL-SAINT-MARC|41290|"
      "54 87 21 03||WRITES IN FRENCH; KEEPS REN\xC3\x89"
      "E'S LACE PILLOW|19260303",
      "4.0|PETER ASHWORTH|ASHWORTH|PETER|MR & MRS P. ASHWORTH|THE MILL HOUSE|OLD MILL|KV3 7AH|0421 55812||"
      "HAS THE MILL LEDGERS 1843-1963|19280811",
      "4.0|SUSAN ASHWORTH|ASHWORTH|SUSAN|SUSAN ASHWORTH|PORT ALDER HISTORICAL SOCIETY|PORT "
      "ALDER|40122|555-0168|"
      "555-0100||19410616",
  };
  std::vector<std::string> got;
  // Each printed line ends with a newline, so nothing is lost by ignoring what follows the last
  // one.
  for (std::size_t from = 0, nl; (nl = r.out.find('\n', from)) != std::string::npos; from = nl + 1)
    got.push_back(r.out.substr(from, nl - from));
  EXPECT_EQ(got, want);
}

TEST(KinbookPeers, VcardsWrittenByVobjectImportFieldByField) {
  if (!vobjectInstalled()) GTEST_SKIP() << "python3-vobject is not installed";
  rw::test::TestPlatform tp;
  interchange::test::copySample(tp);
  const std::string before = tp.readFile("SAMPLE.ADR");
  const rw::test::ChildRun w = python(tp, R"(
import vobject
def card(fn, family=None, given=None):
    c = vobject.vCard()
    if family is not None:
        c.add('n').value = vobject.vcard.Name(family=family, given=given)
    c.add('fn').value = fn
    return c
out = []
c = card('Jonas Ashworth', 'Ashworth', 'Jonas')
a = c.add('adr'); a.value = vobject.vcard.Address(street='1 Mill Row', city='Old Mill', code='KV3 1AA'); a.type_param = 'HOME'
a = c.add('adr'); a.value = vobject.vcard.Address(street='The Wharf, Unit 4', city='Port Alder', region='PA', code='40100'); a.type_param = 'WORK'
t = c.add('tel'); t.value = '0421 1111'; t.type_param = 'HOME'
t = c.add('tel'); t.value = '0421 2222'; t.type_param = 'WORK'
t = c.add('tel'); t.value = '07700 3333'; t.type_param = 'CELL'
c.add('note').value = 'A note; with a semicolon, a comma and more than seventy-five octets on one line'
out.append(c.serialize())
c = card('Hannah Prior')
t = c.add('tel'); t.value = '555-0100'
out.append(c.serialize())
c = card('Ren\u00e9e Newcomer', 'Newcomer', 'Ren\u00e9e')
a = c.add('adr'); a.value = vobject.vcard.Address(street='2 Rue Neuve', city='Val-Saint-Marc', code='41290')
out.append(c.serialize())
c = card('Nobody Known', 'Known', 'Nobody')
out.append(c.serialize())
open('IN.VCF', 'w', encoding='utf-8', newline='').write(''.join(out))
)");
  ASSERT_EQ(w.status, 0) << w.err;

  // Without --add-unknown the two strangers are listed and skipped.
  const rw::test::ChildRun r = run(tp, "import IN.VCF");
  EXPECT_EQ(r.status, 0) << r.err;
  // Jonas brings two addresses and Hannah's phone alone counts as one, which makes three. Skipping
  // an unknown person is not a failure, so the status is still 0.
  EXPECT_NE(r.out.find("4 cards: 3 addresses added, 1 card without an address"), std::string::npos) << r.out;
  // The message is in UTF-8, where é is C3 A9; it stays a small letter though the letters around
  // it are made capitals.
  EXPECT_NE(r.out.find("not found, skipped:\n  NEWCOMER REN\xC3\xA9"
                       "E\n"),
            std::string::npos)
      << r.out;
  // The card without an address is only counted and its name is not listed as missing.
  EXPECT_EQ(r.out.find("KNOWN"), std::string::npos) << r.out;
  // Both of Jonas's lines get the same home and work phones, and the mobile number is left out.
  // The note goes on the first line only and is cut to 70 characters. The region PA is joined to
  // the city.
  const std::string added =
      "1|Jonas Ashworth|1 Mill Row|Old Mill|KV3 1AA|0421 1111|0421 2222|A note; with a semicolon, a comma "
      "and more "
      "than seventy-five octets on\r\n"
      "1|Jonas Ashworth|The Wharf, Unit 4|Port Alder PA|40100|0421 1111|0421 2222\r\n"
      "4|Hannah Prior||||555-0100|\r\n";
  // New lines go after the old ones, and the old bytes stay exactly as they were.
  EXPECT_EQ(tp.readFile("SAMPLE.ADR"), before + added);

  // With it, the newcomers join the name index by name alone.
  const std::string names = tp.readFile("SAMPLE.NAM");
  const rw::test::ChildRun r2 = run(tp, "import IN.VCF --add-unknown");
  EXPECT_EQ(r2.status, 0) << r2.err;
  // The same file is read a second time, so the three addresses from the first run must be
  // recognised and not added again.
  EXPECT_NE(r2.out.find("3 already there"), std::string::npos) << r2.out;
  // The index holds the surname first and in capitals, with the next free number, 61. Here é is
  // the single byte 82, as in DOS code pages 437 and 850, and not the two bytes of the message
  // above.
  EXPECT_EQ(tp.readFile("SAMPLE.NAM"), names +
                                           "NEWCOMER REN\x82"
                                           "E|61||\r\n")
      << "a card without an address adds nobody";
  // The label name keeps the card's own spelling and case, unlike the name in the index, and the
  // number 61 ties the two together.
  EXPECT_EQ(tp.readFile("SAMPLE.ADR"), before + added +
                                           "61|Ren\x82"
                                           "e Newcomer|2 Rue Neuve|Val-Saint-Marc|41290||\r\n");
}

// Nothing is skipped here, because the csv module belongs to Python's standard library.
TEST(KinbookPeers, TheCsvExportReadsBackInPythonsCsvModule) {
  rw::test::TestPlatform tp;
  interchange::test::copySample(tp);
  // A value with a comma and a quote, so that quoting is needed.
  std::string adr = tp.readFile("SAMPLE.ADR");
  // Appended before the export runs, so that it becomes the eighth address. In the data file the
  // quotes are plain characters; only the CSV has to double them.
  adr += "1|\"THE MILL\", OLD MILL|1 ROW|OLD MILL|KV3|||SAYS \"HELLO\"\r\n";
  tp.writeFile("SAMPLE.ADR", adr);
  ASSERT_EQ(run(tp, "export OUT.CSV").status, 0);
  const std::string bytes = tp.readFile("OUT.CSV");
  // The header is taken up to and including its newline, so the comparison also covers the CR LF
  // line end.
  EXPECT_EQ(bytes.substr(0, bytes.find('\n') + 1),
            "NUMBER,PERSON,LABEL NAME,STREET,CITY,ZIP,HOME PHONE,WORK PHONE,MEMO,DIED\r\n");
  // Prints the number of rows and then only those of persons 1 and 57: the one with the comma and
  // quotes, and the one with an accented letter.
  const rw::test::ChildRun r = python(tp, R"(
import csv
rows = list(csv.reader(open('OUT.CSV', encoding='utf-8', newline='')))
print(len(rows))
for row in rows:
    if row[0] in ('1', '57'):
        print('|'.join(row))
)");
  ASSERT_EQ(r.status, 0) << r.err;
  // Nine rows are the header, the seven sample addresses and the added one. Jonas has a Y in the
  // last column, DIED, and Simone has nothing there, so her line ends with the separator.
  EXPECT_EQ(r.out,
            "9\n"
            "1|ASHWORTH JONAS|\"THE MILL\", OLD MILL|1 ROW|OLD MILL|KV3|||SAYS \"HELLO\"|Y\n"
            "57|ASHWORTH SIMONE|MME SIMONE ASHWORTH|12 RUE DES TISSERANDS|VAL-SAINT-MARC|41290|54 87 21 03||"
            "WRITES IN FRENCH; KEEPS REN\xC3\x89"
            "E'S LACE PILLOW|\n");
}

}  // namespace
}  // namespace rw::addresses
