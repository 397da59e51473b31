#include "sort/externalSort.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "platform/dos.h"
#include "platform/dosFile.h"
#include "platform/fileSystem.h"
#include "platform/memoryBlock.h"
#include "sort/chunkSort.h"
#include "sort/inputReplacement.h"
#include "sort/lineOrder.h"
#include "sort/textStreams.h"
#include "sort/workFiles.h"
#include "store/tempFiles.h"
#include "telling/outcomeTeller.h"

namespace rw::sort {

using platform::DosFile;

std::string runFileName(int i, const std::string& inputName) {
  if (i <= 0) return inputName;
  // Two letters for the first 676 runs, then three, then four...
  long long index = i - 1;
  int letters = 2;
  long long block = 26 * 26;
  while (index >= block) {
    index -= block;
    ++letters;
    block *= 26;
  }
  std::string name(3 + static_cast<std::size_t>(letters), 'a');
  name[0] = 's';
  name[1] = 'r';
  name[2] = 't';
  for (int pos = 2 + letters; pos >= 3; --pos) {
    name[static_cast<std::size_t>(pos)] = static_cast<char>('a' + index % 26);
    index /= 26;
  }
  return name;
}

int fanIn(std::size_t bufferBytes, std::size_t allowance) {
  for (int n = kMaxFanIn; n >= 2; --n) {
    std::size_t need = (static_cast<std::size_t>(n) + 1) * allowance + 512 * static_cast<std::size_t>(n);
    if (bufferBytes > need) return n;
  }
  return 0;
}

std::vector<MergeStep> mergeSchedule(int runs, int n) {
  std::vector<MergeStep> steps;
  if (runs <= 0 || n < 2) return steps;
  int a = 1, e = 1 + runs;
  if (runs > n) {
    int x = runs % (n - 1);
    if (x == 0) x = n - 1;
    if (x != 1) {
      steps.push_back({a, a + x, e++});
      a += x;
    }
  }
  while (a + n < e) {
    steps.push_back({a, a + n, e++});
    a += n;
  }
  if (a != e) steps.push_back({a, e, 0});
  return steps;
}

std::size_t machineBufferBytes() {
  constexpr std::size_t kMiB = std::size_t(1) << 20;
  constexpr std::size_t kLargest = std::size_t(2048) * kMiB;
  if (const char* knob = std::getenv("KEYRANK_BUFFER_BYTES")) {
    char* end = nullptr;
    unsigned long long value = std::strtoull(knob, &end, 10);
    if (end != knob && *end == '\0' && value > 0) {
      return std::clamp<std::size_t>(static_cast<std::size_t>(value), 4096, kLargest);
    }
  }
  std::size_t physical = platform::physicalMemoryBytes();
  if (physical == 0) return 256 * kMiB;
  return std::clamp<std::size_t>(physical / 8, 64 * kMiB, kLargest);
}

namespace {

struct SortFailure {};

constexpr std::size_t kReadBlock = std::size_t(4) << 20;
constexpr std::size_t kMergeShareLimit = std::size_t(16) << 20;

void reportTo(std::string* errors, std::string_view text) {
  if (errors != nullptr) {
    errors->append(text);
  } else {
    std::fwrite(text.data(), 1, text.size(), stderr);
  }
}

class Sorter {
 public:
  Sorter(const std::string& input, const SortOptions& options, WorkFiles& work)
      : input_(input),
        options_(options),
        work_(work),
        bufferBytes_(options.bufferBytes != 0 ? options.bufferBytes : machineBufferBytes()) {}

  int run() {
    int status = 0;
    try {
      sortFile();
    } catch (const SortFailure&) {
      status = kSortFailed;
    }
    cleanUp(status != 0);
    if (options_.stats != nullptr) {
      options_.stats->bufferBytes = bufferBytes_;
      options_.stats->allowance = allowance_;
    }
    return status;
  }

 private:
  void sortFile() {
    // Offsets in the pointer array are 32-bit.
    bufferBytes_ = std::min<std::size_t>(bufferBytes_, std::size_t(2048) << 20) & ~std::size_t(15);
    // Where memory is promised strictly, settle for less rather than fail.
    constexpr std::size_t kSmallest = std::size_t(1) << 20;
    for (;;) {
      if (buffer_.allocate(bufferBytes_) || bufferBytes_ <= kSmallest) break;
      bufferBytes_ = std::max(bufferBytes_ / 2, kSmallest);
    }
    if (!buffer_) {
      libraryError(platform::SystemError::outOfMemory());
      throw SortFailure{};
    }
    // The probe, the runs and SORT.TMP would overwrite such an input before
    // it is read through.
    if (namedLikeOurFiles()) sortError("Input has the name of a temporary file of the sort:", input_);
    if (!work_.active() && work_.begin() != WorkFiles::Start::Ready) throw SortFailure{};
    {
      bool existed = false;
      auto probe = work_.create(runName(1), existed);
      if (!probe) {
        if (existed) notOurs(runName(1));
        sortError("Can't locate temporary file", "");
      }
      probe->close();
      probe.reset();
      platform::dos().remove(runName(1));
    }
    // Made now, before any work, so that a file of that name in the way is
    // found at once and never written over.
    {
      bool existed = false;
      sortedFile_ = work_.create(kSortedName, existed);
      if (!sortedFile_) {
        if (existed) notOurs(kSortedName);
        sortError("Can't create ", kSortedName);
      }
      sortedCreated_ = true;
    }
    makeRuns();
    if (runsMade_ > 0) {
      int n = fanIn(bufferBytes_, allowance_);
      if (options_.stats != nullptr) options_.stats->fanIn = n;
      // Not even two runs fit beside each other: merging is impossible.
      if (n == 0) sortError("Sort buffer too small to merge the runs", "");
      counters_ = {};
      for (const MergeStep& step : mergeSchedule(runsMade_, n)) {
        if (step.output == 0) {
          openSortedOutput();
        } else {
          openRunOutput();
        }
        mergeRuns(step.first, step.end);
        if (options_.stats != nullptr) options_.stats->merges.push_back(step);
      }
    }
  }

  void makeRuns() {
    platform::SystemError failure;
    auto in = DosFile::open(input_, "rb", &failure);
    if (!in) {
      libraryError(failure);
      sortError("Can't open ", input_);
    }
    TextSource source(in.get());
    char* base = buffer_.data();
    // With threads, the end of the buffer stages the output of the threaded
    // merge, so that it too stays within the buffer.
    threads_.threads = options_.threads != 0 ? options_.threads : machineThreads();
    threads_.fromLines = options_.threadsFromLines;
    if (threads_.threads > 1 && bufferBytes_ >= options_.stagingFromBuffer) {
      threads_.stagingBytes = (bufferBytes_ / 16) & ~std::size_t(63);
      threads_.staging = base + bufferBytes_ - threads_.stagingBytes;
    }
    LineRef* top = reinterpret_cast<LineRef*>(base + bufferBytes_ - threads_.stagingBytes);
    std::size_t carry = 0;  // the unfinished tail of the last chunk, moved to the start
    bool sourceDone = false;
    for (;;) {
      std::size_t scan = 0, dataEnd = carry;
      LineRef* bottom = top;
      bool full = false;
      for (;;) {
        const char* line = base + scan;
        const char* nl = static_cast<const char*>(std::memchr(line, '\n', dataEnd - scan));
        if (nl != nullptr || (sourceDone && scan < dataEnd)) {
          // A complete line, or the last one without a newline (sorted like any other).
          std::size_t length = nl != nullptr ? static_cast<std::size_t>(nl - line) : dataEnd - scan;
          if (length + 2 > allowance_) lineTooLong();
          if (reinterpret_cast<char*>(bottom - 1) < base + dataEnd) {
            full = true;
            break;
          }
          --bottom;
          bottom->key = lineKey(line, static_cast<std::uint32_t>(length));
          bottom->offset = static_cast<std::uint32_t>(scan);
          bottom->length = static_cast<std::uint32_t>(length);
          scan += length + (nl != nullptr ? 1 : 0);
          continue;
        }
        if (sourceDone) break;
        if (dataEnd - scan + 2 > allowance_) lineTooLong();
        std::size_t room = static_cast<std::size_t>(reinterpret_cast<char*>(bottom) - (base + dataEnd));
        if (room < 2 + sizeof(LineRef)) {
          full = true;
          break;
        }
        // Leave room for the pointers of what is read.
        std::size_t want = std::clamp<std::size_t>(room / 3, 2, kReadBlock);
        std::size_t got = source.read(base + dataEnd, want);
        if (got == 0) {
          if (source.failed()) sortError("Read error on ", input_);
          // Dropping what follows the mark would shrink the file without a word.
          if (source.textAfterEndMark() >= 0)
            sortError("Text goes on after the end mark (Ctrl+Z) at byte " +
                          std::to_string(source.textAfterEndMark()) + " of",
                      input_);
          sourceDone = true;
        }
        dataEnd += got;
      }
      if (full && scan == 0 && bottom == top) sortError("File too large", "");
      bool exhausted = !full;
      if (exhausted && runsMade_ == 0) {
        openSortedOutput();
        if (options_.stats != nullptr) options_.stats->direct = true;
      } else if (bottom != top) {
        openRunOutput();
        ++runsMade_;
      }
      if (out_) {
        sortChunk(bottom, top);
        if (!closeOutput()) sortError("Write error while ", "sorting");
      }
      if (exhausted) break;
      carry = dataEnd - scan;
      std::memmove(base, base + scan, carry);
    }
    if (options_.stats != nullptr) options_.stats->runs = runsMade_;
    in->close();
  }

  void sortChunk(LineRef* first, LineRef* end) {
    const char* base = buffer_.data();
    std::size_t n = static_cast<std::size_t>(end - first);
    if (n == 0) return;
    if (n == 1) {
      out_->putLine(base + first->offset, first->length);
      return;
    }
    std::size_t groups = std::min<std::size_t>(n, kMaxGroups);
    std::size_t starts[kMaxGroups + 1];
    std::size_t pos = 0, left = n;
    for (std::size_t g = 0; g < groups; ++g) {
      std::size_t size = left / (groups - g);
      starts[g] = pos;
      pos += size;
      left -= size;
    }
    starts[groups] = n;
    counters_ = {};
    sortAndMergeGroups(first, starts, groups, base, *out_, counters_, threads_);
  }

  void mergeRuns(int first, int end) {
    std::size_t count = static_cast<std::size_t>(end - first);
    std::size_t share = std::min(bufferBytes_ / count, kMergeShareLimit) & ~std::size_t(15);
    std::vector<std::unique_ptr<DosFile>> files(count);
    std::vector<LineReader> readers;
    readers.reserve(count);
    std::vector<Head> heads(count);
    std::size_t front = count;
    for (std::size_t i = 0; i < count; ++i) {
      const std::string& name = runName(first + static_cast<int>(i));
      platform::SystemError failure;
      files[i] = DosFile::open(name, "rb", &failure);
      if (!files[i]) {
        libraryError(failure);
        sortError("Can't open ", name);
      }
      readers.emplace_back(files[i].get(), buffer_.data() + i * share, share, LineReader::LineEnd::Lf);
      Head h{0, nullptr, 0, static_cast<std::uint32_t>(i)};
      if (readRunLine(readers[i], h, first + static_cast<int>(i))) {
        heads[--front] = h;
        placeFront(heads.data() + front, count - front, counters_);
      } else {
        files[i]->close();
        files[i].reset();
      }
    }
    while (front < count) {
      Head& h = heads[front];
      out_->putLine(h.text, h.length);
      std::uint32_t i = h.source;
      if (readRunLine(readers[i], h, first + static_cast<int>(i))) {
        placeFront(heads.data() + front, count - front, counters_);
      } else {
        files[i]->close();
        files[i].reset();
        ++front;
      }
    }
    for (int run = first; run < end; ++run) removeRun(run);
    bool failed = out_->error();
    if (!closeOutput()) failed = true;
    if (failed) sortError("Write error while ", "merging");
  }

  // The next line of a run into h; false at the run's end.
  bool readRunLine(LineReader& reader, Head& h, int run) {
    const char* text = nullptr;
    std::uint32_t length = 0;
    switch (reader.next(text, length)) {
      case LineReader::Line:
        h.key = lineKey(text, length);
        h.text = text;
        h.length = length;
        return true;
      case LineReader::End:
        return false;
      case LineReader::ReadFailed:
        sortError("Read error on ", runName(run));
      case LineReader::Unterminated:
        break;
    }
    // A run cut short: the disk filled up while it was written.
    sortError("Not enough free space on disk!", "");
  }

  // Runs are private: a bare LF ends their lines, read back as it is.
  void openRunOutput() {
    int number = lastRun_ + 1;
    const std::string& name = runName(number);
    bool existed = false;
    auto file = work_.create(name, existed);
    if (!file) {
      if (existed) notOurs(name);
      sortError("Can't create ", name);
    }
    lastRun_ = number;
    if (live_.size() <= static_cast<std::size_t>(number)) live_.resize(static_cast<std::size_t>(number) + 1);
    live_[static_cast<std::size_t>(number)] = 1;
    out_ = std::make_unique<TextSink>(std::move(file), TextSink::LineEnd::Lf);
  }

  void openSortedOutput() {
    out_ = std::make_unique<TextSink>(std::move(sortedFile_));
    sortedOutput_ = true;
  }

  // Closes the current output; the result is flushed to the disk, because
  // it is about to take the input's place.
  bool closeOutput() {
    bool ok = out_->close(sortedOutput_);
    out_.reset();
    sortedOutput_ = false;
    return ok;
  }

  void removeRun(int number) {
    std::size_t i = static_cast<std::size_t>(number);
    if (i < live_.size() && live_[i]) {
      platform::dos().remove(runName(number));
      live_[i] = 0;
    }
  }

  // Run names are made once each, not for every line a merge reads.
  const std::string& runName(int number) {
    std::size_t i = static_cast<std::size_t>(number);
    while (names_.size() <= i) names_.push_back(runFileName(static_cast<int>(names_.size()), input_));
    return names_[i];
  }

  // A file the sort would have made is there already: it is somebody's,
  // and it stays as it is.
  void notOurs(const std::string& name) {
    platform::FileStatus status = platform::fileStatus(platform::dos().hostPath(name), false);
    if (status.directory) return;  // plainly no file of ours; the error says enough
    report("KEYRANK: " + name + " in this folder is not a file of this sort; it is left alone\n");
  }

  void cleanUp(bool failed) {
    out_.reset();
    sortedFile_.reset();
    for (int run = 1; run <= lastRun_; ++run) removeRun(run);
    // A half-written result is no use to anyone; the input was never touched.
    if (failed && sortedCreated_) platform::dos().remove(kSortedName);
    buffer_.release();
  }

  bool namedLikeOurFiles() {
    const std::string in = platform::canonicalPath(platform::dos().hostPath(input_));
    if (in.empty()) return false;
    for (const char* ours : {kSortedName, kMarkerName})
      if (in == platform::canonicalPath(platform::dos().hostPath(ours))) return true;
    const std::string runs = platform::canonicalPath(platform::dos().hostPath(runName(1)));
    if (runs.empty() || platform::folderOf(in) != platform::folderOf(runs)) return false;
    const std::string name = in.substr(in.find_last_of('/') + 1);
    if (name.size() < 5) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
      char c = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
      if (i < 3 ? c != "srt"[i] : (c < 'a' || c > 'z')) return false;
    }
    return true;
  }

  void report(std::string_view text) { reportTo(options_.errors, text); }

  // The system's message for a failure, after the prefix "KEYRANK: : ".
  void libraryError(const platform::SystemError& failure) {
    std::string text = "KEYRANK: : ";
    text += failure.reason();
    text += '\n';
    report(text);
  }

  [[noreturn]] void sortError(std::string_view message, std::string_view detail) {
    std::string text = "SORT ERROR: ";
    text += message;
    text += ' ';
    text += detail;
    text += "\n\t";
    text += "Abnormal program termination\r\n";
    report(text);
    throw SortFailure{};
  }

  [[noreturn]] void lineTooLong() {
    std::string message = "Line too long (over " + std::to_string(allowance_ - 2) + " characters) in";
    sortError(message, input_);
  }

  std::string input_;
  SortOptions options_;
  WorkFiles& work_;
  std::vector<std::string> names_;
  std::unique_ptr<DosFile> sortedFile_;  // made at the start, written last
  bool sortedOutput_ = false;
  std::size_t bufferBytes_;
  platform::MemoryBlock buffer_;
  std::size_t allowance_ = kLineAllowance;
  int runsMade_ = 0;
  int lastRun_ = 0;
  std::vector<char> live_;
  std::unique_ptr<TextSink> out_;
  bool sortedCreated_ = false;
  PlaceCounters counters_;
  ChunkThreads threads_;
};

}  // namespace

int sortFile(const std::string& inputName, const SortOptions& options) {
  WorkFiles work([&options](std::string_view text) { reportTo(options.errors, text); });
  Sorter sorter(inputName, options, work);
  return sorter.run();
}

int keyrankMain(int argc, const char* const* argv, const SortOptions& options) {
  // Anything but exactly one file name: nothing is touched, and the user is
  // told why instead of getting a silent failure.
  if (argc != 2) {
    reportTo(options.errors, "Usage: keyrank FILE\n  Sorts the lines of FILE in place.\n");
    return 2;
  }
  std::string name = argv[1];
  if (const Outcome space = checkDiskSpace(name); !space) {
    tellOutcome(space);
    reportTo(options.errors, "\n\tNO ROOM ON DISK TO SORT '" + name + "'\n");
    reportTo(options.errors, "\tOutput will not be sorted correctly\n");
    return 1;
  }
  // One marker for the sort and the replacement: a kill at any point leaves
  // only files the next run knows as its own.
  auto report = [&options](std::string_view text) { reportTo(options.errors, text); };
  WorkFiles work(report);
  Sorter sorter(name, options, work);
  if (sorter.run() != 0) return kSortFailed;
  if (!replaceInput(kSortedName, name, work, report)) {
    if (platform::dos().exists(kSortedName)) platform::dos().remove(kSortedName);
    return 1;
  }
  return 0;
}

}  // namespace rw::sort
