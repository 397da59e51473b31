#include "addresses/kinbookCommand.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "addresses/addressJobs.h"
#include "addresses/labelSheet.h"
#include "interchange/gedcomText.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/programStart.h"
#include "screens/interruptedChange.h"
#include "store/dataSetLock.h"
#include "store/nameIndex.h"
#include "store/setName.h"
#include "store/settings.h"
#include "telling/displaySettings.h"

namespace rw::addresses {
namespace {

constexpr const char* kUsage =
    "usage: kinbook export [--set BASE] FILE.vcf|FILE.csv   the address book as vCard 4.0 or CSV\n"
    "       kinbook import [--set BASE] FILE.vcf [--add-unknown]\n"
    "                      addresses from vCards; people not found by name are skipped,\n"
    "                      or added by name alone with --add-unknown\n"
    "       kinbook labels [--set BASE] [--start N] [--output FILE]\n"
    "                      mailing labels, 3 across and 10 down, from label N (1-30)\n"
    "       kinbook list addresses|phones|birthdays [--set BASE] [--output FILE]\n"
    "       kinbook                                 the address book screen (in a terminal)\n"
    "The set is the one named in KINCFG.DAT unless --set names another; printing goes to\n"
    "the setup's output device and printer type unless --output names a file or device.\n";

// A wrong command line is told in one line, as every program tells it;
// --help has the rest.
int usage(const char* problem) {
  return platform::refuseArguments({"kinbook", "export|import|labels|list [OPTION ...] [FILE]", kUsage}, problem);
}

int finish(const JobOutcome& r) {
  const std::string text = interchange::cp437ToUtf8Text(r.message);
  if (!r.ok) {
    std::fprintf(stderr, "kinbook: %s\n", text.c_str());
    return 1;
  }
  std::printf("%s\n", text.c_str());
  return 0;
}

int fail(const std::string& problem) { return finish(JobOutcome{false, problem}); }

struct Options {
  std::string base, output;
  int start = 1;
  bool addUnknown = false;
  std::vector<std::string> rest;
};

// Empty when the options are sound, else what is wrong with them.
std::string readOptions(int argc, char** argv, Options& o) {
  for (int k = 2; k < argc; ++k) {
    const std::string a = argv[k];
    const bool hasValue = k + 1 < argc && *argv[k + 1];
    if (a == "--set" || a == "--output" || a == "--start") {
      if (!hasValue) return a + " needs a value";
      const std::string v = argv[++k];
      if (a == "--set") {
        o.base = v;
      } else if (a == "--output") {
        o.output = v;
      } else {
        char* end = nullptr;
        const long n = std::strtol(v.c_str(), &end, 10);
        if (*end || n < 1 || n > kTextLabels.labels()) return "--start takes a label from 1 to 30";
        o.start = static_cast<int>(n);
      }
    } else if (a == "--add-unknown") {
      o.addUnknown = true;
    } else if (a.size() > 1 && a[0] == '-') {
      return "unknown option " + a;
    } else {
      o.rest.push_back(a);
    }
  }
  return {};
}

// Printing from a script: the printer's polls for Esc find no key (standard
// input may be closed, which a line console reads as Esc) and its page
// prompts on the screen are answered with Enter.
class UnattendedKeyboard : public platform::Keyboard {
 public:
  bool keyWaiting() override { return false; }
  platform::KeyEvent readEvent() override { return {13, 0x1C}; }
};

// The settings of the set named with --set (its file names), or of
// KINCFG.DAT; why not, when KINCFG.DAT's set name is refused.
std::string useSet(const std::string& base) {
  const SettingsLoad loaded = loadDisplayedSettings();
  if (base.empty()) return loaded.refused() ? setNameRefusal(loaded.refusedBaseName) : std::string();
  settings().baseName = base;
  deriveFileNames(settings());
  return {};
}

}  // namespace

std::string_view kinbookUsage() { return kUsage; }

int kinbookMain(int argc, char** argv) {
  if (argc < 2) return usage("no command (the screen needs a terminal)");
  const std::string command = argv[1];
  if (command == "--help" || command == "-h" || command == "help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (command == "--version") {
    std::printf("kinbook (ROOTWEAVE) %s\n", std::string(platform::packageVersion()).c_str());
    return 0;
  }
  Options o;
  if (const std::string wrong = readOptions(argc, argv, o); !wrong.empty()) return usage(wrong.c_str());
  for (int k = 2; k < argc; ++k) {
    if (std::strcmp(argv[k], "--help") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
  }
  AddressOutput list = AddressOutput::labels;
  if (command == "export") {
    if (o.rest.size() != 1) return usage("export needs one output file");
  } else if (command == "import") {
    if (o.rest.size() != 1) return usage("import needs one vCard file");
  } else if (command == "labels") {
    if (!o.rest.empty()) return usage("labels takes no file; name one with --output");
  } else if (command == "list") {
    const std::string what = o.rest.size() == 1 ? o.rest[0] : std::string();
    if (what == "addresses") {
      list = AddressOutput::addressList;
    } else if (what == "phones") {
      list = AddressOutput::phoneList;
    } else if (what == "birthdays") {
      list = AddressOutput::birthdayList;
    } else {
      return usage("list needs one of addresses, phones, birthdays");
    }
  } else {
    return usage(("unknown command " + command).c_str());
  }
  if (command != "labels" && command != "list" && (o.start != 1 || !o.output.empty()))
    return usage("--start and --output are for labels and lists");
  if (command != "import" && o.addUnknown) return usage("--add-unknown is for import");

  if (const std::string refusal = useSet(o.base); !refusal.empty()) return fail(refusal);
  // Without its name index there is no set here (a mistyped --set).
  if (!platform::dos().exists(settings().nameFile))
    return fail("cannot open the name index " + settings().nameFile);
  // The book is written only by an import; it holds the set's lock (or the
  // one the driver handed over) while it reads and writes.
  DataSetLock lock;
  if (command == "import") {
    lock = lockDataSet(settings());
    if (!lock.held()) return fail(lock.refusal());
    // The book is written now: a change a killed run left half done goes first.
    finishChangesAtCommandStart(FinishedChange{});
  }
  LoadedBook loaded;
  std::string problem;
  if (!loadBook(loaded, problem)) return fail(problem);
  if (command == "export") return finish(exportBook(loaded, o.rest[0]));
  if (command == "import") {
    NameIndex names;
    const bool addUnknown = o.addUnknown;
    return finish(
        importVcardFile(loaded, names, o.rest[0], [addUnknown](const std::string&) { return addUnknown; }));
  }
  UnattendedKeyboard unattended;
  platform::installKeyboard(&unattended);
  const JobOutcome printed = printOutput(loaded, list, o.start, o.output);
  platform::installKeyboard(nullptr);
  return finish(printed);
}

}  // namespace rw::addresses
