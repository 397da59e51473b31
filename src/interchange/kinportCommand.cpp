/*
 * Turns the command line into one job and its exit status. kinportMain sorts the arguments into a
 * command, its options and the remaining words, checks that they fit the command and hands them to
 * the job. Jobs on an existing set take it from --set or else from currentBase; import and restore
 * make a new set and refuse --set. A job's result leaves through finish, a wrong command line
 * through usage.
 */
#include "interchange/kinportCommand.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "interchange/gedcomFile.h"
#include "interchange/gedcomText.h"
#include "interchange/setBackupJobs.h"
#include "store/changeJournal.h"
#include "store/setName.h"
#include "store/settings.h"
#include "telling/displaySettings.h"
#include "telling/outcomeTeller.h"

namespace rw::interchange {
namespace {

constexpr const char* kUsage =
    "usage: kinport export [--set BASE] FILE.ged   the data file set to GEDCOM 5.5.1\n"
    "         [--living full|names|omit]           living people whole (the default), by\n"
    "                                              name only, or left out\n"
    "       kinport import FILE.ged NEWBASE        a GEDCOM file as a new data file set\n"
    "       kinport check [--set BASE]             report what is wrong with a data file set\n"
    "       kinport backup [--set BASE] [FILE.zip] the whole set in a zip archive (by default\n"
    "                                              named for the set and the day: SA270103.ZIP)\n"
    "       kinport restore FILE.zip [NEWBASE]     a backup as a set that is not here yet\n"
    "       kinport                                the menu (in a terminal)\n"
    "The set is the one named in KINCFG.DAT unless --set names another.\n";

// Returns the exit status of a wrong command line, so that a caller can return it directly. The
// text goes to standard error, unlike the --help text, which was asked for.
int usage(const char* problem) {
  if (problem) std::fprintf(stderr, "kinport: %s\n", problem);
  std::fputs(kUsage, stderr);
  return 1;
}

// Messages quote the data files, so they leave as UTF-8 like the screen's text.
int finish(const JobResult& r) {
  const std::string text = cp437ToUtf8Text(r.message);
  if (!r.ok) {
    std::fprintf(stderr, "kinport: %s\n", text.c_str());
    return 1;
  }
  std::printf("%s\n", text.c_str());
  // A job that ended well but is marked incomplete gives 2, so that a script can tell it from a
  // complete one (0) and a failed one (1).
  return r.incomplete ? 2 : 0;
}

// The set KINCFG.DAT names; empty (and the user told) when that is refused.
std::string currentBase() {
  // A setup save that a killed run left half done decides the current set.
  const FinishedChange setup = finishInterruptedSetup();
  tellOutcome(setup.told);
  if (const std::string line = setup.message(); !line.empty()) std::printf("%s\n", line.c_str());
  // Loaded after the setup is finished: read earlier, the settings could still name the set from
  // before it.
  const SettingsLoad loaded = loadDisplayedSettings();
  if (loaded.refused()) {
    std::fprintf(stderr, "kinport: %s\n", setNameRefusal(loaded.refusedBaseName).c_str());
    return {};
  }
  return settings().baseName;
}

}  // namespace

std::string_view kinportUsage() { return kUsage; }

int kinportMain(int argc, char** argv) {
  if (argc < 2) return usage("no command (the menu needs a terminal)");
  const std::string command = argv[1];
  if (command == "--help" || command == "-h" || command == "help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  std::string base;
  std::optional<LivingRule> living;
  std::vector<std::string> rest;
  // Options may stand before, between or after the file names: "export --set SMITH OUT.GED" gives
  // base SMITH and one word in rest, OUT.GED, which is what export's count below looks at.
  for (int k = 2; k < argc; ++k) {
    if (std::strcmp(argv[k], "--set") == 0) {
      // An empty name is refused here, so that an empty base further down means that --set was not
      // given.
      if (k + 1 >= argc || !*argv[k + 1]) return usage("--set needs a base name");
      base = argv[++k];
    } else if (std::strcmp(argv[k], "--living") == 0) {
      if (k + 1 >= argc || !(living = livingRuleNamed(argv[++k])))
        return usage("--living needs full, names or omit");
    } else if (std::strcmp(argv[k], "--help") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    } else {
      rest.emplace_back(argv[k]);
    }
  }
  // living holds a value only when the option was given, so even "--living full", which changes
  // nothing in an export, is refused with check.
  if (living && command != "export") return usage("--living is for export only");
  if (command == "export") {
    if (rest.size() != 1) return usage("export needs one output file");
    // The configuration is read only when --set named no set; an empty answer ends the run before
    // the job starts.
    if (base.empty() && (base = currentBase()).empty()) return 1;
    return finish(exportDataSet(base, rest[0], {}, living.value_or(LivingRule::full)));
  }
  if (command == "import") {
    if (rest.size() != 2) return usage("import needs a GEDCOM file and a new base name");
    if (!base.empty()) return usage("import makes a new set: give its name, not --set");
    return finish(importGedcomFile(rest[0], rest[1]));
  }
  if (command == "check") {
    if (!rest.empty()) return usage("check takes no file; name the set with --set");
    if (base.empty() && (base = currentBase()).empty()) return 1;
    return finish(checkDataSetFiles(base));
  }
  if (command == "backup") {
    if (rest.size() > 1) return usage("backup takes at most one archive name");
    if (base.empty() && (base = currentBase()).empty()) return 1;
    return finish(backupDataSet(base, rest.empty() ? std::string() : rest[0]));
  }
  if (command == "restore") {
    if (rest.empty() || rest.size() > 2)
      return usage("restore needs a backup and, if you wish, a new base name");
    if (!base.empty()) return usage("restore makes a new set: give its name after the archive, not --set");
    return finish(restoreDataSet(rest[0], rest.size() == 2 ? rest[1] : std::string()));
  }
  // The joined string lives until usage returns, so its c_str() stays valid for the message.
  return usage(("unknown command " + command).c_str());
}

}  // namespace rw::interchange
