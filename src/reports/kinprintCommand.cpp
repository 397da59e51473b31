/*
 * Runs one report from a command line and returns the exit code. Help, version and charts are
 * answered first; then the options are read, and a wrong line is refused before the set is
 * touched. After that the order matters: an interrupted setup save is finished, the settings are
 * read, the set is locked, interrupted changes are finished, and only then is the family read.
 * People are looked up in that family, and the destination goes into settings(), as printReport is
 * given only the family and the options.
 */
#include "reports/kinprintCommand.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "platform/calendar.h"
#include "platform/console.h"
#include "platform/programStart.h"
#include "printing/outputDestination.h"
#include "reports/chartCommand.h"
#include "reports/reportDocument.h"
#include "reports/reportPrinting.h"
#include "screens/interruptedChange.h"
#include "store/dataSet.h"
#include "store/dataSetLock.h"
#include "store/dateReckoning.h"
#include "store/setName.h"
#include "store/settings.h"
#include "telling/displaySettings.h"
#include "telling/outcomeTeller.h"

namespace rw::reports {
namespace {

// One text for --help, a refused command line and kinprintUsage. An option added to the loop in
// kinprintMain needs its line here too.
constexpr const char* kUsage =
    "usage: kinprint REPORT [--set BASE] [--person N] [--other N] [--generations G]\n"
    "                       [--living full|names|omit] [--output FILE]\n"
    "       [--biographies] [--references] [--addresses] [--no-items] [--deaths]\n"
    "REPORT: pedigree, group, descendants, ancestors, person, names, calendar,\n"
    "        loose-ends, relationship (of --person to --other)\n"
    "The person is a number, a name as the name index has it, or ?PATTERN.\n"
    "Without --output the report goes to the setup's PRINTOUT DESTINATION; with\n"
    "it, FILE receives plain text (printer type 0), or PDF pages when it ends in\n"
    ".pdf. The set is the one named in\n"
    "KINCFG.DAT unless --set names another. kinprint alone shows its menu.\n"
    "       kinprint chart ancestors|descendants|hourglass --person N --output FILE.pdf|FILE.svg\n"
    "                [--generations G] [--colours line|generation|none] [--living ...] [--wall]\n";

// A wrong command line is told in one line, as every program tells it;
// --help has the rest.
int usage(const std::string& problem) {
  return platform::refuseArguments({"kinprint", "REPORT [OPTION ...]", kUsage}, problem);
}

int failure(const std::string& problem) {
  std::fprintf(stderr, "kinprint: %s\n", problem.c_str());
  return 1;
}

// Printing to a file or printer from a shell: Esc is not polled from
// standard input (a script's input would stop it), while a prompt that
// must be answered still reads it.
class UnpolledKeyboard : public platform::Keyboard {
 public:
  // inner is only borrowed and must outlive this object.
  explicit UnpolledKeyboard(platform::Keyboard& inner) : inner_(inner) {}
  bool keyWaiting() override { return false; }
  platform::KeyEvent readEvent() override { return inner_.readEvent(); }

 private:
  platform::Keyboard& inner_;
};

// Two characters at most keep out at 99 or below, and signs and spaces fail the digit test; "07"
// gives 7. out may have changed even when the answer is false, so a caller must not go on with it
// then.
bool generationsFrom(const char* text, int& out) {
  if (!text || !*text || std::strlen(text) > 2) return false;
  out = 0;
  for (const char* c = text; *c; ++c) {
    if (*c < '0' || *c > '9') return false;
    out = out * 10 + (*c - '0');
  }
  return out >= kMinGenerations && out <= kMaxGenerations;
}

}  // namespace

std::string_view kinprintUsage() { return kUsage; }

int kinprintMain(int argc, char** argv) {
  if (argc < 2) return usage("no report named");
  const std::string word = argv[1];
  if (word == "--help" || word == "-h" || word == "help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // Only the words after chart are handed on, and none of the steps below run for it.
  if (word == "chart") return chartMain(argc - 2, argv + 2);
  if (word == "--version") {
    std::printf("kinprint (ROOTWEAVE) %s\n", std::string(platform::packageVersion()).c_str());
    return 0;
  }
  ReportOptions options;
  const ReportName* report = nullptr;
  for (const ReportName& r : kReportNames)
    if (word == r.word) report = &r;
  if (!report) return usage("unknown report " + word);
  options.kind = report->kind;
  std::string base, person, other, output;
  bool livingGiven = false;
  for (int k = 2; k < argc; ++k) {
    const std::string arg = argv[k];
    const bool hasValue = k + 1 < argc;
    // Takes the next argument and moves k past it, so the loop does not read it as an option. If
    // it is missing or empty, k stays and the answer is false. Text that begins with -- is taken
    // as a value like any other.
    auto value = [&](std::string& into) {
      if (!hasValue || !*argv[k + 1]) return false;
      into = argv[++k];
      return true;
    };
    if (arg == "--set") {
      if (!value(base)) return usage("--set needs a base name");
    } else if (arg == "--person") {
      if (!value(person)) return usage("--person needs a number or a name");
    } else if (arg == "--other") {
      if (!value(other)) return usage("--other needs a number or a name");
    } else if (arg == "--output") {
      if (!value(output)) return usage("--output needs a file name");
    } else if (arg == "--generations") {
      // hasValue has to be tested first, since ++k steps to the next argument before it is read.
      // The range in the message is typed out and must follow kMinGenerations and kMaxGenerations.
      if (!hasValue || !generationsFrom(argv[++k], options.generations))
        return usage("--generations needs a number from 1 to 15");
    } else if (arg == "--living") {
      std::string rule;
      const std::optional<LivingRule> named = value(rule) ? livingRuleNamed(rule) : std::nullopt;
      if (!named) return usage("--living needs full, names or omit");
      options.living = *named;
      // Remembered because the calendar has a default of its own, which must not override a rule
      // given here.
      livingGiven = true;
    } else if (arg == "--biographies") {
      options.biographies = true;
    } else if (arg == "--references") {
      options.references = true;
    } else if (arg == "--addresses") {
      options.addresses = true;
    } else if (arg == "--no-items") {
      options.items = false;
    } else if (arg == "--deaths") {
      options.deathAnniversaries = true;
    } else if (arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    } else {
      return usage("unknown option " + arg);
    }
  }
  // The calendar is of the living unless asked for everyone.
  if (options.kind == ReportKind::calendar && !livingGiven) options.living = LivingRule::omit;
  // Checked before the lock and the files, so a missing person is told as a wrong command line and
  // not as a failed report.
  if (report->needsPerson && person.empty()) return usage(std::string(report->word) + " needs --person");
  if (options.kind == ReportKind::relationship && other.empty()) return usage("relationship needs --other");

  // A setup save a killed run left half done decides the current set.
  const FinishedChange setup = finishInterruptedSetup();
  tellOutcome(setup.told);
  const SettingsLoad loaded = loadDisplayedSettings();
  // With --set, a base name refused in the setup does not matter, as it is not used. The derived
  // file names must follow the new base name before settings() goes to the lock.
  if (!base.empty()) {
    settings().baseName = base;
    deriveFileNames(settings());
  } else if (loaded.refused()) {
    return failure(setNameRefusal(loaded.refusedBaseName));
  }
  const DataSetLock lock = lockDataSet(settings());
  if (!lock.held()) return failure(lock.refusal());
  // Done under the lock, which lasts until the function returns, and before readFamily, so that
  // the report is made from the set as it stands after interrupted changes are finished.
  finishChangesAtCommandStart(setup);
  Family family;
  std::string error;
  if (!readFamily(settings().baseName, family, error)) return failure(error);
  const platform::CalendarDate now = platform::today();
  options.today = dayNumber(now.year, now.month, now.day);
  // The assignment is meant: a 0 from findPerson is nobody and leads to the message. The search
  // needs the family in memory, so a wrong name comes out only now.
  if (!person.empty() && !(options.person = findPerson(family, person)))
    return failure("no person " + person + " in the data file set " + settings().baseName);
  if (!other.empty() && !(options.other = findPerson(family, other)))
    return failure("no person " + other + " in the data file set " + settings().baseName);

  if (!output.empty()) {
    // The printer would refuse it too, but only after the report is made.
    if (const auto where = printing::classifyDestination(output);
        where.kind == printing::OutputDestination::Kind::Refused)
      return failure("Cannot open '" + output + "': " + where.refusal);
    settings().outputDevice = output;
    // FILE.PDF gets PDF pages (type 5), any other file plain text.
    settings().printerType = printing::upperExtension(output) == "PDF" ? "5" : "0";
  }
  // Declared outside the if so that it lives through the printing; installKeyboard(nullptr) has to
  // come before it goes out of scope. SCREEN and CON keep the real keyboard, so keys are still
  // polled there.
  UnpolledKeyboard quiet(platform::keyboard());
  const bool toScreen = settings().outputDevice == "SCREEN" || settings().outputDevice == "CON";
  if (!toScreen) platform::installKeyboard(&quiet);
  const PrintOutcome printed = printReport(family, options);
  if (!toScreen) platform::installKeyboard(nullptr);
  if (!printed.ok) return failure(printed.problem);
  return 0;
}

}  // namespace rw::reports
