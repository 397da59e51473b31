#include "sort/externalSort.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <string_view>

#include "platform/dos.h"
#include "platform/dosFile.h"
#include "sort/lineOrder.h"
#include "sort/textStreams.h"
#include "store/tempFiles.h"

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
  long pages = sysconf(_SC_PHYS_PAGES);
  long pageSize = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return 256 * kMiB;
  std::size_t physical = static_cast<std::size_t>(pages) * static_cast<std::size_t>(pageSize);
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

// The sort buffer, mapped straight from the system so that it can ask for
// huge pages: the merge of a chunk's groups reads lines from all over it,
// and small pages would make nearly every such read a TLB miss.
class SortBuffer {
 public:
  SortBuffer() = default;
  ~SortBuffer() { reset(); }
  SortBuffer(const SortBuffer&) = delete;
  SortBuffer& operator=(const SortBuffer&) = delete;

  bool allocate(std::size_t bytes) {
    reset();
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) {
      errno = ENOMEM;
      return false;
    }
#ifdef MADV_HUGEPAGE
    ::madvise(p, bytes, MADV_HUGEPAGE);  // a hint; refused is fine
#endif
    data_ = static_cast<char*>(p);
    size_ = bytes;
    return true;
  }
  void reset() {
    if (data_ != nullptr) ::munmap(data_, size_);
    data_ = nullptr;
    size_ = 0;
  }
  char* get() const { return data_; }
  explicit operator bool() const { return data_ != nullptr; }

 private:
  char* data_ = nullptr;
  std::size_t size_ = 0;
};

class Sorter {
 public:
  Sorter(const std::string& input, const SortOptions& options)
      : input_(input),
        options_(options),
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
      errno = ENOMEM;
      libraryError();
      throw SortFailure{};
    }
    // The probe, the runs and SORT.TMP would overwrite such an input before
    // it is read through.
    if (namedLikeOurFiles()) sortError("Input has the name of a temporary file of the sort:", input_);
    {
      auto probe = DosFile::open(runFileName(1, input_), "w+b");
      if (!probe) sortError("Can't locate temporary file", "");
      probe->close();
      probe.reset();
      platform::dos().remove(runFileName(1, input_));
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
    auto in = DosFile::open(input_, "rb");
    if (!in) {
      libraryError();
      sortError("Can't open ", input_);
    }
    TextSource source(in.get());
    char* base = buffer_.get();
    LineRef* top = reinterpret_cast<LineRef*>(base + bufferBytes_);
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
        if (!out_->close()) sortError("Write error while ", "sorting");
        out_.reset();
      }
      if (exhausted) break;
      carry = dataEnd - scan;
      std::memmove(base, base + scan, carry);
    }
    if (options_.stats != nullptr) options_.stats->runs = runsMade_;
    in->close();
  }

  static Head headOf(const LineRef& ref, const char* base, std::uint32_t source) {
    return Head{ref.key, base + ref.offset, ref.length, source};
  }

  void sortChunk(LineRef* first, LineRef* end) {
    const char* base = buffer_.get();
    std::size_t n = static_cast<std::size_t>(end - first);
    if (n == 0) return;
    if (n == 1) {
      out_->putLine(base + first->offset, first->length);
      return;
    }
    std::size_t groups = std::min<std::size_t>(n, kMaxGroups);
    std::size_t next[kMaxGroups], stop[kMaxGroups];
    std::size_t pos = 0, left = n;
    for (std::size_t g = 0; g < groups; ++g) {
      std::size_t size = left / (groups - g);
      next[g] = pos;
      stop[g] = pos + size;
      partitionSort(first + pos, first + pos + size, base);
      pos += size;
      left -= size;
    }
    Head heads[kMaxGroups];
    counters_ = {};
    std::size_t front = groups;
    for (std::size_t g = 0; g < groups; ++g) {
      heads[--front] = headOf(first[next[g]], base, static_cast<std::uint32_t>(g));
      placeFront(heads + front, groups - front, counters_);
    }
    while (front < groups) {
      Head& h = heads[front];
      out_->putLine(h.text, h.length);
      std::uint32_t g = h.source;
      if (++next[g] < stop[g]) {
        h = headOf(first[next[g]], base, g);
        // The group's line after this one is written a few dozen lines
        // from now; fetch its text meanwhile.
        if (next[g] + 1 < stop[g]) __builtin_prefetch(base + first[next[g] + 1].offset);
        placeFront(heads + front, groups - front, counters_);
      } else {
        ++front;
      }
    }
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
      std::string name = runFileName(first + static_cast<int>(i), input_);
      files[i] = DosFile::open(name, "rb");
      if (!files[i]) {
        libraryError();
        sortError("Can't open ", name);
      }
      readers.emplace_back(files[i].get(), buffer_.get() + i * share, share);
      Head h{0, nullptr, 0, static_cast<std::uint32_t>(i)};
      if (readRunLine(readers[i], h, name)) {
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
      if (readRunLine(readers[i], h, runFileName(first + static_cast<int>(i), input_))) {
        placeFront(heads.data() + front, count - front, counters_);
      } else {
        files[i]->close();
        files[i].reset();
        ++front;
      }
    }
    for (int run = first; run < end; ++run) removeRun(run);
    bool failed = out_->error();
    if (!out_->close()) failed = true;
    out_.reset();
    if (failed) sortError("Write error while ", "merging");
  }

  // The next line of a run into h; false at the run's end.
  bool readRunLine(LineReader& reader, Head& h, const std::string& name) {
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
        sortError("Read error on ", name);
      case LineReader::Unterminated:
        break;
    }
    // A run cut short: the disk filled up while it was written.
    sortError("Not enough free space on disk!", "");
  }

  void openRunOutput() {
    int number = lastRun_ + 1;
    std::string name = runFileName(number, input_);
    auto file = DosFile::open(name, "wb");
    if (!file) sortError("Can't create ", name);
    lastRun_ = number;
    if (live_.size() <= static_cast<std::size_t>(number)) live_.resize(static_cast<std::size_t>(number) + 1);
    live_[static_cast<std::size_t>(number)] = 1;
    out_ = std::make_unique<TextSink>(std::move(file));
  }

  void openSortedOutput() {
    auto file = DosFile::open(kSortedName, "wb");
    if (!file) sortError("Can't create ", kSortedName);
    sortedCreated_ = true;
    out_ = std::make_unique<TextSink>(std::move(file));
  }

  void removeRun(int number) {
    std::size_t i = static_cast<std::size_t>(number);
    if (i < live_.size() && live_[i]) {
      platform::dos().remove(runFileName(number, input_));
      live_[i] = 0;
    }
  }

  void cleanUp(bool failed) {
    out_.reset();
    for (int run = 1; run <= lastRun_; ++run) removeRun(run);
    // A half-written result is no use to anyone; the input was never touched.
    if (failed && sortedCreated_) platform::dos().remove(kSortedName);
    buffer_.reset();
  }

  bool namedLikeOurFiles() const {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path in = fs::weakly_canonical(platform::dos().hostPath(input_), ec);
    if (ec || in.empty()) return false;
    fs::path sorted = fs::weakly_canonical(platform::dos().hostPath(kSortedName), ec);
    if (!ec && in == sorted) return true;
    fs::path runs = fs::weakly_canonical(platform::dos().hostPath(runFileName(1, input_)), ec);
    if (ec || in.parent_path() != runs.parent_path()) return false;
    std::string name = in.filename().string();
    if (name.size() < 5) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
      char c = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
      if (i < 3 ? c != "srt"[i] : (c < 'a' || c > 'z')) return false;
    }
    return true;
  }

  void report(std::string_view text) { reportTo(options_.errors, text); }

  // The library's message for errno, after the prefix "KEYRANK: ".
  void libraryError() {
    int e = errno;
    std::string text = "KEYRANK: : ";
    text += std::strerror(e);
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
  std::size_t bufferBytes_;
  SortBuffer buffer_;
  std::size_t allowance_ = kLineAllowance;
  int runsMade_ = 0;
  int lastRun_ = 0;
  std::vector<char> live_;
  std::unique_ptr<TextSink> out_;
  bool sortedCreated_ = false;
  PlaceCounters counters_;
};

}  // namespace

int sortFile(const std::string& inputName, const SortOptions& options) {
  Sorter sorter(inputName, options);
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
  if (checkDiskSpace(name) != 0) {
    reportTo(options.errors, "\n\tNO ROOM ON DISK TO SORT '" + name + "'\n");
    reportTo(options.errors, "\tOutput will not be sorted correctly\n");
    return 1;
  }
  if (sortFile(name, options) != 0) return kSortFailed;
  if (replaceFile(kSortedName, name) != 1) return 1;
  return 0;
}

}  // namespace rw::sort
