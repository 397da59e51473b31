// KEYRANK against its floor and against the system sort, all measured in the
// same run on copies of the same files:
//   - the floor: keyrankFloor (read, split, std::sort of key records, write,
//     one thread, no memory limit);
//   - the system sort in the C locale with its default threads, given the
//     memory keyrank's run peaked at (-S); and, for reference, on one thread.
// Cases: random printable lines (lengths 1 to 79), and genealogy-like lines
// (surname, given names, dates, places: long common prefixes), 500 MB each;
// with --large also 2 GB of random lines (run it once: it takes minutes).
// keyrank runs with its own default buffer unless --buffer-mb says otherwise.
//
//   keyrankBench [--quick] [--large] [--only CASE] [--rounds N] [--size-mb N]
//                [--buffer-mb N] [--sweep MB,MB,...] [--dir DIR] [--keep]
//
// --quick: 50 MB cases, one round. --only random, genealogy or large: that
// case alone. --sweep: keyrank alone on the random case
// with each buffer size, for choosing the default.
// Prints each time, the medians and the ratios keyrank/floor and
// keyrank/sort; exits 1 when an output differs from the floor's.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "benchSupport.h"

namespace fs = std::filesystem;

namespace {

// What one child program cost. A status of -1 means it was never started, which no exit status can
// be mistaken for; peakKb is in units of 1024 bytes, as Linux reports it.
struct ChildRun {
  double seconds = 0;
  long peakKb = 0;
  int status = -1;
};

// Runs one program to its end and blocks until then. args[0] must be a path, since posix_spawn
// does not search PATH, and env is the child's whole environment: nothing is inherited from the
// bench.
ChildRun runChild(const std::vector<std::string>& args, const std::vector<std::string>& env,
                  const std::string& cwd) {
  std::vector<char*> argv, envp;
  // posix_spawn wants pointers to non-const char but does not write through them. They stay valid
  // because args and env outlive the call.
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The folder change happens in the child alone, so the bench's own current directory stays put
  // while relative names such as work.txt resolve in cwd.
  posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  ChildRun run;
  // Started before the spawn, so process start-up counts in the figure, for each program alike.
  auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    // posix_spawn returns its error number, so the message is made from rc and not from errno.
    std::fprintf(stderr, "cannot start %s: %s\n", argv[0], std::strerror(rc));
    return run;
  }
  int status = 0;
  struct rusage usage {};
  // wait4 gives the usage of this one child. The usage summed over all children would keep the
  // highest peak of any earlier run, which would spoil the memory figure passed to sort.
  wait4(pid, &status, 0, &usage);
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.peakKb = usage.ru_maxrss;
  // A child ended by a signal gets 128 plus the signal number, as in a shell: signal 9 gives 137,
  // so it can't pass for success.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

// A SplitMix64 generator with a fixed start state: each new Random yields the same sequence, so
// the same size gives the same input file in every run. The unsigned products wrap modulo 2^64,
// which the mixing relies on.
struct Random {
  std::uint64_t state = 0x9E3779B97F4A7C15ull;
  std::uint64_t operator()() {
    state += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
};

// Fills path with lines until at least bytes are written. The callback must append to the string
// it gets, and at least one byte, or the inner loop would not end. Whole blocks of 1 MiB or
// slightly more are written, so the file overshoots: 50,000,000 bytes asked for become 48 blocks,
// about 50.3 million.
void writeLines(const std::string& path, std::uint64_t bytes, const std::function<void(std::string&)>& line) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::perror(path.c_str());
    std::exit(1);
  }
  std::string block;
  std::uint64_t written = 0;
  while (written < bytes) {
    block.clear();
    while (block.size() < (1u << 20)) line(block);
    std::fwrite(block.data(), 1, block.size(), f);
    written += block.size();
  }
  std::fclose(f);
}

// Random printable lines, lengths 1 to 79 (mean 40), LF line ends.
void makeRandom(const std::string& path, std::uint64_t bytes) {
  Random next;
  writeLines(path, bytes, [&](std::string& out) {
    // The remainder is 0 to 78, so the length is 1 to 79. The characters run from 32 to 126, so
    // neither CR nor LF can turn up inside a line.
    int length = 1 + static_cast<int>(next() % 79);
    for (int i = 0; i < length; ++i) out.push_back(static_cast<char>(' ' + next() % 95));
    out.push_back('\n');
  });
}

// Lines as a genealogist's lists have them: SURNAME, GIVEN NAMES|dates|place,
// from small pools, so that many lines agree on their first 10 to 30 bytes.
void makeGenealogy(const std::string& path, std::uint64_t bytes) {
  // The sizes of these pools are repeated as the moduli 32, 16, 6 and 12 below; a pool that
  // changes size needs its modulus changed too, or entries go unused or are read past the end.
  static const char* const surnames[] = {
      "ABERNATHY", "ANDERSON",   "BALDWIN",     "BLACKWOOD",   "CALLAHAN",   "CARMICHAEL", "DONOVAN",
      "DUNSTABLE", "EDGEWORTH",  "FAIRWEATHER", "FITZGERALD",  "GALLOWAY",   "HARRINGTON", "HOLLINGSWORTH",
      "JOHANSSON", "KILPATRICK", "LANCASTER",   "MACDONALD",   "MCALLISTER", "MONTGOMERY", "NORTHCOTT",
      "OSTERHAUT", "PEMBERTON",  "QUACKENBUSH", "RUTHERFORD",  "SCHUMACHER", "SMITH",      "SMITHSON",
      "THORNBURY", "VANDERBILT", "WADSWORTH",   "WINTERBOTTOM"};
  static const char* const given[] = {
      "ABIGAIL", "BENJAMIN", "CATHERINE", "CHARLES",   "ELIZABETH", "GEORGE", "HANNAH",  "JAMES",
      "JOHN",    "MARGARET", "MARY",      "NATHANIEL", "SARAH",     "THOMAS", "WILLIAM", "ZEBULON"};
  static const char* const places[] = {"BOSTON, SUFFOLK, MASSACHUSETTS",  "SALEM, ESSEX, MASSACHUSETTS",
                                       "HARTFORD, HARTFORD, CONNECTICUT", "ALBANY, ALBANY, NEW YORK",
                                       "YORK, YORKSHIRE, ENGLAND",        "CORK, CORK, IRELAND"};
  static const char* const months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                       "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  Random next;
  char buf[256];
  writeLines(path, bytes, [&](std::string& out) {
    // C++ leaves the order in which the arguments are evaluated open, so another compiler may draw
    // other lines from the same seed. Within a run all programs read the same file, so the ratios
    // still compare like with like.
    int n = std::snprintf(buf, sizeof buf, "%s, %s %s|%u %s %u|%s|%u\n", surnames[next() % 32],
                          given[next() % 16], given[next() % 16], static_cast<unsigned>(1 + next() % 28),
                          months[next() % 12], static_cast<unsigned>(1650 + next() % 300), places[next() % 6],
                          static_cast<unsigned>(1 + next() % 9999));
    // The longest possible line is under 100 bytes, so buf never truncates it and n is the true
    // length. Longer pool entries must keep it below 256.
    out.append(buf, static_cast<std::size_t>(n));
  });
}

// Byte for byte, the two files are the same.
bool sameFile(const std::string& a, const std::string& b) {
  // A file that can't be opened counts as a difference; the loop is then never entered, so no null
  // stream is read.
  std::FILE* x = std::fopen(a.c_str(), "rb");
  std::FILE* y = std::fopen(b.c_str(), "rb");
  bool same = x != nullptr && y != nullptr;
  std::vector<char> p(1 << 20), q(1 << 20);
  while (same) {
    // fread returns a short count only at the end or on an error, so unequal counts show unequal
    // lengths before the bytes are compared.
    std::size_t n = std::fread(p.data(), 1, p.size(), x);
    std::size_t m = std::fread(q.data(), 1, q.size(), y);
    if (n != m || std::memcmp(p.data(), q.data(), n) != 0) same = false;
    if (n == 0) break;
  }
  if (x) std::fclose(x);
  if (y) std::fclose(y);
  return same;
}

// The system sort's LF lines against keyrank's CR LF lines.
bool sameLinesBut_CR(const std::string& keyrankOut, const std::string& sortOut) {
  // Every CR in the first file is skipped, wherever it stands, so this holds only for inputs
  // without a CR of their own; both generators here write none.
  std::FILE* a = std::fopen(keyrankOut.c_str(), "rb");
  std::FILE* b = std::fopen(sortOut.c_str(), "rb");
  bool same = a != nullptr && b != nullptr;
  while (same) {
    // An int, not a char, so that EOF stays distinct from the byte 0xFF.
    int x;
    do x = getc_unlocked(a);
    while (x == '\r');
    int y = getc_unlocked(b);
    if (x != y) same = false;
    // Tested after the comparison: if the first file ends while the second goes on, y is not EOF
    // and same is already false.
    if (x == EOF) break;
  }
  if (a) std::fclose(a);
  if (b) std::fclose(b);
  return same;
}

struct Programs {
  std::string keyrank, floor, sort;
};

// The times are medians in seconds, while peakKb is the highest of the rounds. A sortOne of 0
// means that the one-thread sort was not run.
struct Figures {
  double keyrank = 0, floor = 0, sortThreads = 0, sortOne = 0;
  long peakKb = 0;
  bool same = true;
};

// Times the programs on one source file. The order within a round matters: keyrank goes first
// because its peak memory sets the limit for sort. The folders k, f and s must already exist under
// dir.
Figures measure(const Programs& p, const std::string& dir, const std::string& source, int rounds,
                std::uint64_t bufferBytes, bool withSortOne) {
  std::vector<double> k, f, s, s1;
  Figures out;
  std::vector<std::string> env;
  // With 0 the variable is left out altogether, so keyrank picks its own default.
  if (bufferBytes != 0) env.push_back("KEYRANK_BUFFER_BYTES=" + std::to_string(bufferBytes));
  for (int r = 0; r < rounds; ++r) {
    // keyrank gets a single file name and leaves its result there, so each round needs a fresh
    // unsorted copy. The copying is not timed. The other programs read source directly and write
    // elsewhere.
    fs::copy_file(source, dir + "/k/work.txt", fs::copy_options::overwrite_existing);
    ChildRun kr = runChild({p.keyrank, "work.txt"}, env, dir + "/k");
    if (kr.status != 0) {
      std::fprintf(stderr, "keyrank failed with status %d\n", kr.status);
      std::exit(1);
    }
    ChildRun fr = runChild({p.floor, source, dir + "/f/work.txt"}, {}, dir + "/f");
    if (fr.status != 0) {
      std::fprintf(stderr, "keyrankFloor failed with status %d\n", fr.status);
      std::exit(1);
    }
    // sort's K suffix means 1024 bytes, the unit of peakKb: a peak of 65536 becomes 65536K, or 64
    // MiB.
    const std::string memory = std::to_string(kr.peakKb) + "K";
    ChildRun sr = runChild({p.sort, "-S", memory, "-T", dir + "/s", "-o", dir + "/s/work.txt", source},
                           {"LC_ALL=C"}, dir + "/s");
    if (sr.status != 0) {
      std::fprintf(stderr, "sort failed with status %d\n", sr.status);
      std::exit(1);
    }
    std::printf("  round %d: keyrank %.2f s (peak %.0f MiB), floor %.2f s (peak %.0f MiB), sort -S %s %.2f s",
                r + 1, kr.seconds, kr.peakKb / 1024.0, fr.seconds, fr.peakKb / 1024.0, memory.c_str(),
                sr.seconds);
    k.push_back(kr.seconds);
    f.push_back(fr.seconds);
    s.push_back(sr.seconds);
    if (withSortOne) {
      ChildRun one =
          runChild({p.sort, "--parallel=1", "-S", memory, "-T", dir + "/s", "-o", dir + "/s/one.txt", source},
                   {"LC_ALL=C"}, dir + "/s");
      std::printf(", sort --parallel=1 %.2f s", one.seconds);
      s1.push_back(one.seconds);
      fs::remove(dir + "/s/one.txt");
    }
    std::printf("\n");
    std::fflush(stdout);
    out.peakKb = std::max(out.peakKb, kr.peakKb);
    // One comparison is enough, since later rounds repeat the same input. The floor's file must
    // match byte for byte, the one from sort apart from the CRs.
    if (r == 0) {
      out.same = sameFile(dir + "/k/work.txt", dir + "/f/work.txt") &&
                 sameLinesBut_CR(dir + "/k/work.txt", dir + "/s/work.txt");
      if (!out.same) std::printf("  OUTPUTS DIFFER\n");
    }
  }
  out.keyrank = rw::bench::median(k);
  out.floor = rw::bench::median(f);
  out.sortThreads = rw::bench::median(s);
  // The median of an empty list is 0, which is how a skipped one-thread sort reaches the caller.
  out.sortOne = rw::bench::median(s1);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  std::uint64_t sizeMb = 500, bufferMb = 0;
  int rounds = 3;
  bool keep = false, large = false, quick = false;
  std::string dir, sweep, only;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the argument after the current option and moves i on to it, so the loop does not read
    // the value as an option. A missing value ends the program with status 2.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "%s needs a value\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--size-mb") {
      sizeMb = std::strtoull(value().c_str(), nullptr, 10);
    } else if (a == "--buffer-mb") {
      bufferMb = std::strtoull(value().c_str(), nullptr, 10);
    } else if (a == "--quick") {
      quick = true;
    } else if (a == "--large") {
      large = true;
    } else if (a == "--rounds") {
      rounds = std::max(1, std::atoi(value().c_str()));
    } else if (a == "--only") {
      only = value();
      // The large case joins the list only when large is set; without this, --only large would
      // filter the list down to nothing.
      if (only == "large") large = true;
    } else if (a == "--sweep") {
      sweep = value();
    } else if (a == "--dir") {
      dir = value();
    } else if (a == "--keep") {
      keep = true;
    } else {
      std::fprintf(
          stderr,
          "usage: keyrankBench [--quick] [--large] [--only CASE] [--rounds N] [--size-mb N] [--buffer-mb N] "
          "[--sweep MB,MB,...] [--dir DIR] [--keep]\n");
      return 2;
    }
  }
  // Applied after all arguments are read, so --quick wins over --size-mb and --rounds wherever
  // they stand.
  if (quick) {
    sizeMb = 50;
    rounds = 1;
  }
  // The bench finds keyrank and keyrankFloor beside its own executable, whatever the current
  // directory, so the three must be built into one folder.
  const fs::path here = fs::read_symlink("/proc/self/exe").parent_path();
  Programs programs{(here / "keyrank").string(), (here / "keyrankFloor").string(), "/usr/bin/sort"};
  bool madeDir = dir.empty();
  if (madeDir) {
    std::string tmpl = (fs::temp_directory_path() / "keyrank-bench-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) {
      std::perror("mkdtemp");
      return 1;
    }
    dir = tmpl;
  }
  for (const char* sub : {"/k", "/f", "/s"}) fs::create_directories(dir + sub);
  // Buffers count in MiB, while file sizes below count in millions of bytes: --buffer-mb 64 gives
  // 67,108,864 bytes, --size-mb 64 gives 64,000,000.
  const std::uint64_t bufferBytes = bufferMb << 20;
  std::printf("keyrankBench in %s, %ld cores online, load %s\n", dir.c_str(), ::sysconf(_SC_NPROCESSORS_ONLN),
              rw::bench::slurp("/proc/loadavg").c_str());

  // A sweep replaces the normal cases: it returns before they are set up, and neither the floor
  // nor sort is run.
  if (!sweep.empty()) {
    const std::string source = dir + "/random.txt";
    makeRandom(source, sizeMb * 1000 * 1000);
    std::printf("buffer sweep, %llu MB of random lines:\n", static_cast<unsigned long long>(sizeMb));
    std::stringstream list(sweep);
    for (std::string mb; std::getline(list, mb, ',');) {
      std::vector<double> times;
      long peak = 0;
      for (int r = 0; r < rounds; ++r) {
        // The previous run left work.txt sorted, so it is overwritten with the random lines before
        // each timing.
        fs::copy_file(source, dir + "/k/work.txt", fs::copy_options::overwrite_existing);
        std::uint64_t bytes = std::strtoull(mb.c_str(), nullptr, 10) << 20;
        ChildRun kr = runChild({programs.keyrank, "work.txt"},
                               {"KEYRANK_BUFFER_BYTES=" + std::to_string(bytes)}, dir + "/k");
        times.push_back(kr.seconds);
        peak = std::max(peak, kr.peakKb);
      }
      std::printf("  buffer %5s MiB: %.2f s (peak %.0f MiB)\n", mb.c_str(), rw::bench::median(times),
                  peak / 1024.0);
      std::fflush(stdout);
    }
    if (!keep) fs::remove_all(dir);
    return 0;
  }

  // key is the word that --only is compared with, name is what gets printed. make is a plain
  // function pointer, so a new generator must be a free function taking path and byte count.
  struct Case {
    const char* key;
    const char* name;
    std::uint64_t megabytes;
    void (*make)(const std::string&, std::uint64_t);
  };
  std::vector<Case> cases{{"random", "random lines", sizeMb, makeRandom},
                          {"genealogy", "genealogy-like lines", sizeMb, makeGenealogy}};
  if (large) cases.push_back({"large", "random lines, large", quick ? 200u : 2000u, makeRandom});
  // only is a std::string, so this compares the text of the keys and not their addresses.
  if (!only.empty()) std::erase_if(cases, [&](const Case& c) { return only != c.key; });
  bool allSame = true;
  std::vector<std::string> summary;
  for (const Case& c : cases) {
    const std::string source = dir + "/input.txt";
    c.make(source, c.megabytes * 1000 * 1000);
    std::printf("\n%s, %llu MB:\n", c.name, static_cast<unsigned long long>(c.megabytes));
    // The large case runs once: it is minutes of a shared machine.
    bool isLarge = std::string(c.key) == "large";
    // The large case also skips the one-thread sort, which leaves its sortOne at 0.
    Figures f = measure(programs, dir, source, isLarge ? 1 : rounds, bufferBytes, !isLarge);
    allSame = allSame && f.same;
    char line[512];
    // The strings built inside the arguments live until the whole call ends, so their c_str()
    // pointers are still valid while snprintf reads them. substr cuts without rounding: 12.345678
    // shows as 12.34, and a ratio of 0.418 as 0.41.
    std::snprintf(
        line, sizeof line,
        "%-22s %5llu MB: keyrank %.2f s, floor %.2f s, sort %.2f s%s; keyrank/floor %.2f, "
        "keyrank/sort %.2f%s (peak %.0f MiB)",
        c.name, static_cast<unsigned long long>(c.megabytes), f.keyrank, f.floor, f.sortThreads,
        f.sortOne > 0 ? (", sort --parallel=1 " + std::to_string(f.sortOne).substr(0, 5) + " s").c_str() : "",
        f.keyrank / f.floor, f.keyrank / f.sortThreads,
        f.sortOne > 0 ? (", keyrank/sort1 " + std::to_string(f.keyrank / f.sortOne).substr(0, 4)).c_str()
                      : "",
        f.peakKb / 1024.0);
    summary.push_back(line);
    std::printf("  %s\n", line);
    // Frees the space before the next case writes its own input under the same name.
    fs::remove(source);
  }
  std::printf("\nsummary (goals: keyrank/floor <= 1.10, keyrank/sort <= 0.50)%s\n",
              allSame ? "; outputs identical" : "; OUTPUTS DIFFER");
  for (const auto& s : summary) std::printf("  %s\n", s.c_str());
  if (!keep) fs::remove_all(dir);
  return allSame ? 0 : 1;
}
