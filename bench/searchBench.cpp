// The data file search on a generated 9999-person set (biographies,
// references and an address book for most people), against
// LC_ALL=C grep -c -i -F TEXT over the same five files, in the same run:
//   - a whole run for a text found nowhere (Enter to the prompt again);
//   - a whole run for a text found in one file only, every page walked;
//   - the time from Enter to the first page of matches for a common surname.
//
//   searchBench [DIR] [ROUNDS]
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "benchSupport.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/video.h"
#include "screens/dataSearch.h"
#include "store/nameIndex.h"
#include "store/settings.h"
#include "toolkit/keyCodes.h"

namespace {

using rw::bench::Clock;
using rw::bench::msBetween;
using rw::bench::TimedKeyboard;

const std::vector<std::string> kFiles = {"BIG.NAM", "BIG.GEN", "BIG.BIO", "BIG.REF", "BIG.ADR"};

// grep as a child program (an argument vector, no shell), its output to
// /dev/null; the milliseconds from start to exit, or -1.
double timeGrep(const std::string& text) {
  std::vector<std::string> args{"grep", "-c", "-i", "-F", text};
  args.insert(args.end(), kFiles.begin(), kFiles.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::string lc = "LC_ALL=C";
  char* envp[] = {lc.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  const auto t0 = Clock::now();
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, "grep", &actions, nullptr, argv.data(), envp);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) > 1) return -1;
  return msBetween(t0, Clock::now());
}

// One search of text; the key script answers every pause with Enter and
// leaves at the prompt. Returns the keyboard's log of when keys were asked.
std::vector<Clock::time_point> runSearch(const std::string& text, int pauses, bool escAtFirstPause = false) {
  TimedKeyboard keys;
  keys.type(text).enter();
  if (escAtFirstPause) {
    keys.esc();
  } else {
    for (int k = 0; k < pauses; ++k) keys.enter();
  }
  keys.esc().esc();
  rw::platform::installKeyboard(&keys);
  rw::NameIndex names;
  const auto t0 = Clock::now();
  rw::searchDataFiles(names);
  const auto t1 = Clock::now();
  rw::platform::installKeyboard(nullptr);
  std::vector<Clock::time_point> log = keys.asked;
  log.insert(log.begin(), t0);
  log.push_back(t1);
  return log;
}

void report(const char* what, const std::vector<double>& ours, const std::vector<double>& grep) {
  const double o = rw::bench::median(ours), g = rw::bench::median(grep);
  std::printf("%-44s %8.2f ms   grep %8.2f ms   ratio %5.2f\n", what, o, g, g > 0 ? o / g : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir = argc > 1 ? argv[1] : "";
  const int rounds = argc > 2 ? std::max(3, std::atoi(argv[2])) : 21;
  rw::tools::DataSetSummary summary;
  if (!rw::bench::makeGeneratedSet("searchBench", dir, summary)) return 1;
  std::printf("set %s: %d people, %d biography and %d reference blocks, %d address lines\n", dir.c_str(),
              summary.people, summary.biographyBlocks, summary.referenceBlocks, summary.addressLines);
  std::size_t bytes = 0;
  for (const auto& f : kFiles) bytes += rw::bench::slurp(f).size();
  std::printf("five files: %.1f MB\n", static_cast<double>(bytes) / 1e6);

  rw::bench::useGeneratedSetSettings();
  rw::platform::VideoBuffer video;
  rw::platform::installVideo(&video);

  // The most common surname of the name index.
  std::map<std::string, int> surnames;
  {
    const std::string nam = rw::bench::slurp("BIG.NAM");
    for (std::size_t at = 0; at < nam.size();) {
      const std::size_t end = nam.find('\n', at);
      const std::string line = nam.substr(at, end - at);
      ++surnames[line.substr(0, line.find_first_of(" |"))];
      at = end == std::string::npos ? nam.size() : end + 1;
    }
  }
  std::string common;
  for (const auto& [name, count] : surnames)
    if (common.empty() || count > surnames[common]) common = name;

  const std::string nowhere = "QUIZZICAL", rare = "SCHEDULE 399";
  std::vector<double> oursNowhere, grepNowhere, oursRare, grepRare, firstPage, grepCommon;
  for (int r = 0; r < rounds; ++r) {
    // Alternated, so that both meet the same state of the page cache.
    grepNowhere.push_back(timeGrep(nowhere));
    const auto a = runSearch(nowhere, 0);
    // From Enter to the prompt asking again (the last key asked; scripted
    // keys cost no waiting at the pauses).
    oursNowhere.push_back(msBetween(a.at(1 + nowhere.size()), a.at(a.size() - 2)));

    grepRare.push_back(timeGrep(rare));
    const auto b = runSearch(rare, 10);
    oursRare.push_back(msBetween(b.at(1 + rare.size()), b.at(b.size() - 2)));

    grepCommon.push_back(timeGrep(common));
    const auto c = runSearch(common, 0, true);
    // From Enter to the first pause, when the first page is on the screen.
    firstPage.push_back(msBetween(c.at(1 + common.size()), c.at(2 + common.size())));
  }
  for (double g : grepNowhere)
    if (g < 0) {
      std::fprintf(stderr, "searchBench: grep did not run\n");
      return 1;
    }
  std::printf("%d rounds, medians\n", rounds);
  report(("found nowhere (" + nowhere + "), whole run").c_str(), oursNowhere, grepNowhere);
  report(("found in .REF only (" + rare + "), whole run").c_str(), oursRare, grepRare);
  report(("common surname (" + common + "), first page").c_str(), firstPage, grepCommon);
  rw::platform::installVideo(nullptr);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return 0;
}
