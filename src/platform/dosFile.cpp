#include "platform/dosFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <string>

#include "platform/dos.h"
#include "platform/dosInternal.h"

namespace rw::platform {
namespace {

constexpr std::size_t kBufferSize = 1 << 16;
constexpr int kCtrlZ = 0x1A;

// A text file from DOS may end in a Ctrl+Z; anything appended after it
// would be invisible to every reader, so appending drops it first.
void dropTrailingCtrlZ(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) return;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  unsigned char last = 0;
  bool ctrlZ = ::pread(fd, &last, 1, st.st_size - 1) == 1 && last == kCtrlZ;
  ::close(fd);
  if (ctrlZ) {
    int rc = ::truncate(path.c_str(), st.st_size - 1);
    (void)rc;  // if it fails the text is appended after the Ctrl+Z, as DOS would
  }
}

// Writes everything unless the system refuses; returns the bytes written.
std::size_t writeAll(int fd, const char* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = ::write(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = ENOSPC;  // nothing taken: the disk has no room
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

}  // namespace

std::unique_ptr<DosFile> DosFile::open(std::string_view dosName, std::string_view mode,
                                       SystemError* failure) {
  auto file = openHost(dosName, mode);
  if (!file) passOn(failure, SystemError::fromErrno());
  return file;
}

std::unique_ptr<DosFile> DosFile::openHost(std::string_view dosName, std::string_view mode) {
  char base = 0;
  bool plus = false, binary = false, exclusive = false;
  for (char c : mode) {
    if (c == 'r' || c == 'w' || c == 'a') {
      if (base) {
        errno = EINVAL;
        return nullptr;
      }
      base = c;
    } else if (c == '+') {
      plus = true;
    } else if (c == 'b') {
      binary = true;
    } else if (c == 't') {
      binary = false;
    } else if (c == 'x') {
      exclusive = true;
    } else {
      errno = EINVAL;
      return nullptr;
    }
  }
  if (!base || (exclusive && base != 'w')) {
    errno = EINVAL;
    return nullptr;
  }
  std::string host;
  if (auto dev = dos().devicePath(dosName))
    host = *dev;
  else
    host = dos().hostPath(dosName);
  if (host.empty()) {
    errno = ENOENT;
    return nullptr;
  }
  if ((base != 'r' || plus) && detail::killedByTest()) {
    errno = EIO;  // a killed process opens nothing more
    return nullptr;
  }
  // The flags fopen would use for the same mode.
  int flags = plus ? O_RDWR : (base == 'r' ? O_RDONLY : O_WRONLY);
  if (base == 'w') flags |= exclusive ? O_CREAT | O_EXCL : O_CREAT | O_TRUNC;
  if (base == 'a') flags |= O_CREAT | O_APPEND;
  if (base == 'a' && !binary) dropTrailingCtrlZ(host);
  int fd;
  do {
    fd = ::open(host.c_str(), flags, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return nullptr;
  // A file opened only to append reports its end as the position.
  if (base == 'a' && !plus) ::lseek(fd, 0, SEEK_END);
  return std::unique_ptr<DosFile>(new DosFile(fd, !binary, base == 'a', host));
}

std::unique_ptr<DosFile> DosFile::createUnique(std::string_view dosFolder, std::string_view mode,
                                               std::string& dosName, SystemError* failure) {
  static unsigned counter = 0;
  const unsigned pid = static_cast<unsigned>(::getpid());
  std::string exclusiveMode(mode);
  if (exclusiveMode.find('x') == std::string::npos) exclusiveMode += 'x';
  for (int attempt = 0; attempt < 1000; ++attempt) {
    char name[16];
    std::snprintf(name, sizeof name, "RW%06X.TMP", (pid * 131u + counter++) & 0xFFFFFFu);
    std::string candidate = std::string(dosFolder) + name;
    SystemError why;
    if (auto f = open(candidate, exclusiveMode, &why)) {
      dosName = std::move(candidate);
      return f;
    }
    if (why.code() != EEXIST) {
      if (failure) *failure = why;
      return nullptr;
    }
  }
  if (failure) *failure = SystemError(EEXIST);
  return nullptr;
}

DosFile::DosFile(int fd, bool text, bool append, std::string hostPath)
    : fd_(fd), text_(text), append_(append), buffer_(new char[kBufferSize]), hostPath_(std::move(hostPath)) {
  off_t at = ::lseek(fd_, 0, SEEK_CUR);
  seekable_ = at >= 0;
  bufferStart_ = seekable_ ? at : 0;
  pos_ = end_ = buffer_.get();
}

DosFile::~DosFile() {
  if (fd_ < 0) return;
  if (writing_) flushWrites();
  ::close(fd_);
}

void DosFile::dropReadBuffer() {
  bufferStart_ += end_ - buffer_.get();
  pos_ = end_ = buffer_.get();
}

bool DosFile::fill() {
  dropReadBuffer();
  ssize_t n;
  do {
    n = ::read(fd_, buffer_.get(), kBufferSize);
  } while (n < 0 && errno == EINTR);
  if (n < 0) {
    ioError_ = true;
    noteFailure();
  }
  if (n <= 0) return false;
  end_ = buffer_.get() + n;
  return true;
}

bool DosFile::flushWrites() {
  if (pending_ == 0) return true;
  if (detail::killedByTest()) {
    pending_ = 0;  // a killed process's buffer never reaches the disk
    return false;
  }
  std::size_t n = writeAll(fd_, buffer_.get(), pending_);
  bufferStart_ += static_cast<long long>(n);
  bool ok = n == pending_;
  if (!ok) {
    ioError_ = true;
    noteFailure();
  }
  pending_ = 0;
  return ok;
}

bool DosFile::truncate(long length) {
  if (fd_ < 0 || length < 0) return false;
  if (writing_) flushWrites();
  if (!writing_) dropReadBuffer();
  int rc;
  do {
    rc = ::ftruncate(fd_, static_cast<off_t>(length));
  } while (rc != 0 && errno == EINTR);
  if (seekable_ && !append_) ::lseek(fd_, static_cast<off_t>(length), SEEK_SET);
  bufferStart_ = length;
  pos_ = end_ = buffer_.get();
  pending_ = 0;
  return rc == 0;
}

bool DosFile::startWriting() {
  if (writing_) return true;
  long long at = bufferStart_ + (pos_ - buffer_.get());
  if (append_) {
    // Every write lands at the end whatever the position was.
    off_t endAt = ::lseek(fd_, 0, SEEK_END);
    if (endAt >= 0) at = endAt;
  } else if (pos_ != end_ && seekable_) {
    // Bytes read ahead into the buffer: put the descriptor back where the
    // reader stands, so the write goes there.
    ::lseek(fd_, static_cast<off_t>(at), SEEK_SET);
  }
  bufferStart_ = at;
  pos_ = end_ = buffer_.get();
  pending_ = 0;
  writing_ = true;
  return true;
}

bool DosFile::put(const char* data, std::size_t size) {
  if (pending_ + size <= kBufferSize) {
    std::memcpy(buffer_.get() + pending_, data, size);
    pending_ += size;
    return true;
  }
  if (!flushWrites()) return false;
  if (size >= kBufferSize) {
    std::size_t n = writeAll(fd_, data, size);
    bufferStart_ += static_cast<long long>(n);
    if (n < size) {
      ioError_ = true;
      noteFailure();
    }
    return n == size;
  }
  std::memcpy(buffer_.get(), data, size);
  pending_ = size;
  return true;
}

int DosFile::slowGetc() {
  if (fd_ < 0 || eof_) return -1;
  if (writing_) {
    flushWrites();
    writing_ = false;
    pos_ = end_ = buffer_.get();
  }
  if (pos_ == end_ && !fill()) {
    eof_ = true;
    return -1;
  }
  int c = static_cast<unsigned char>(*pos_);
  if (!text_) {
    ++pos_;
    return c;
  }
  // Leave the position at a Ctrl+Z, where the text ends.
  if (c == kCtrlZ) {
    eof_ = true;
    return -1;
  }
  ++pos_;
  if (c == '\r') {
    if (pos_ == end_ && !fill()) return '\r';
    if (*pos_ == '\n') {
      ++pos_;
      return '\n';
    }
  }
  return c;
}

namespace {

// The first byte from p on that ends a run of kept field bytes: below 32,
// '|', or ff (255, or 256 for none). Sixteen bytes at a time where there
// are that many, since fields are short and a branch per byte mispredicts
// at the end of every one.
const unsigned char* endOfRun(const unsigned char* p, const unsigned char* e, int ff) {
#ifdef __SSE2__
  const __m128i bar = _mm_set1_epi8('|');
  const __m128i below = _mm_set1_epi8(31);
  const __m128i high = _mm_set1_epi8(static_cast<char>(ff == 255 ? 255 : '|'));
  while (e - p >= 16) {
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i stop = _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(x, below), x),
                                _mm_or_si128(_mm_cmpeq_epi8(x, bar), _mm_cmpeq_epi8(x, high)));
    unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(stop));
    if (mask) return p + __builtin_ctz(mask);
    p += 16;
  }
#endif
  while (p < e && *p >= 32 && *p != '|' && *p != ff) ++p;
  return p;
}

}  // namespace

int DosFile::scanFieldSlow(std::string& out, std::size_t capacity, bool dropFF) {
  const int ff = dropFF ? 255 : 256;  // 256 never matches a byte
  for (;;) {
    auto* p = reinterpret_cast<const unsigned char*>(pos_);
    auto* e = reinterpret_cast<const unsigned char*>(end_);
    while (p < e) {
      // A run of bytes that are kept (as far as capacity allows).
      const unsigned char* run = p;
      p = endOfRun(p, e, ff);
      if (p > run && out.size() < capacity)
        out.append(reinterpret_cast<const char*>(run),
                   std::min(static_cast<std::size_t>(p - run), capacity - out.size()));
      if (p == e) break;
      const int c = *p;
      if (c == '|' || c == '\n') {
        pos_ = reinterpret_cast<char*>(const_cast<unsigned char*>(p + 1));
        return c;
      }
      if (text_ && (c == '\r' || c == kCtrlZ)) break;  // translated by getc()
      ++p;                                             // a control byte or 255: dropped
    }
    pos_ = reinterpret_cast<char*>(const_cast<unsigned char*>(p));
    // The end of the buffer, a CR or a Ctrl+Z: one character the slow way.
    const int c = getc();
    if (c < 0) return -1;
    if (c == '\n' || c == '|') return c;
    if (c >= 32 && c != ff && out.size() < capacity) out.push_back(static_cast<char>(c));
  }
}

std::size_t DosFile::read(void* buffer, std::size_t size) {
  if (fd_ < 0 || size == 0) return 0;
  auto* out = static_cast<char*>(buffer);
  std::size_t n = 0;
  if (!text_) {
    if (eof_) return 0;
    if (writing_) {
      flushWrites();
      writing_ = false;
      pos_ = end_ = buffer_.get();
    }
    while (n < size) {
      if (pos_ == end_ && size - n >= kBufferSize) {
        // A big read goes straight to the caller.
        dropReadBuffer();
        ssize_t got;
        do {
          got = ::read(fd_, out + n, size - n);
        } while (got < 0 && errno == EINTR);
        if (got < 0) {
          ioError_ = true;
          noteFailure();
        }
        if (got <= 0) break;
        bufferStart_ += got;
        n += static_cast<std::size_t>(got);
        continue;
      }
      if (pos_ == end_ && !fill()) break;
      std::size_t take = std::min(static_cast<std::size_t>(end_ - pos_), size - n);
      std::memcpy(out + n, pos_, take);
      pos_ += take;
      n += take;
    }
    if (n < size) eof_ = true;
    return n;
  }
  while (n < size) {
    // Runs without CR or Ctrl+Z are copied as they are.
    const char* p = pos_;
    const char* stop = pos_ + std::min(static_cast<std::size_t>(end_ - pos_), size - n);
    while (p < stop && *p != '\r' && *p != kCtrlZ) ++p;
    std::size_t run = static_cast<std::size_t>(p - pos_);
    std::memcpy(out + n, pos_, run);
    pos_ += run;
    n += run;
    if (n == size) break;
    int c = getc();
    if (c < 0) break;
    out[n++] = static_cast<char>(c);
  }
  return n;
}

std::size_t DosFile::write(const void* data, std::size_t size) {
  const char* in = static_cast<const char*>(data);
  if (fd_ < 0) return 0;
  if (detail::killedByTest()) return 0;
  if (size > 0) detail::countWriteStep();
  if (failed_) {
    errno = ENOSPC;
    noteFailure();
    return 0;
  }
  if (size == 0) return 0;
  startWriting();
  // What goes to the disk: in text mode each '\n' becomes CR LF. A write
  // budget lets only its first bytes through.
  std::size_t allowed = static_cast<std::size_t>(-1);
  std::size_t onDisk = size;
  if (long long* budget = detail::activeWriteBudget()) {
    if (text_) onDisk += static_cast<std::size_t>(std::count(in, in + size, '\n'));
    allowed = std::min(onDisk, static_cast<std::size_t>(*budget));
    *budget -= static_cast<long long>(allowed);
  }
  std::size_t done = 0;  // input bytes whose translation went out whole
  std::size_t room = allowed;
  bool ok = true;
  while (ok && done < size && room > 0) {
    const void* nl = text_ ? std::memchr(in + done, '\n', size - done) : nullptr;
    std::size_t run = (nl ? static_cast<const char*>(nl) - in : size) - done;
    std::size_t take = std::min(run, room);
    ok = put(in + done, take);
    done += take;
    room -= take;
    if (!ok || take < run || !nl || room == 0) break;
    ok = put("\r\n", std::min<std::size_t>(2, room));
    if (room < 2) break;
    room -= 2;
    ++done;
  }
  if (allowed < onDisk) {
    failed_ = true;
    errno = ENOSPC;
    noteFailure();
  }
  return done;
}

bool DosFile::putc(int ch) {
  char c = static_cast<char>(ch);
  return write(&c, 1) == 1;
}

bool DosFile::puts(std::string_view text) { return write(text.data(), text.size()) == text.size(); }

bool DosFile::printf(const char* format, ...) {
  char small[512];
  va_list ap;
  va_start(ap, format);
  int n = std::vsnprintf(small, sizeof small, format, ap);
  va_end(ap);
  if (n < 0) return false;
  if (static_cast<std::size_t>(n) < sizeof small) return puts(std::string_view(small, n));
  std::string big(static_cast<std::size_t>(n) + 1, '\0');
  va_start(ap, format);
  std::vsnprintf(big.data(), big.size(), format, ap);
  va_end(ap);
  big.resize(static_cast<std::size_t>(n));
  return puts(big);
}

long DosFile::tell() {
  if (fd_ < 0 || !seekable_) return -1;
  if (writing_) return static_cast<long>(bufferStart_ + static_cast<long long>(pending_));
  return static_cast<long>(bufferStart_ + (pos_ - buffer_.get()));
}

bool DosFile::seek(long offset) {
  if (fd_ < 0) return false;
  eof_ = false;
  bool flushed = true;
  if (writing_) {
    flushed = flushWrites();
    writing_ = false;
    pos_ = end_ = buffer_.get();
  } else if (seekable_ && offset >= bufferStart_ && offset <= bufferStart_ + (end_ - buffer_.get())) {
    // Still in the buffer: nothing to read again.
    pos_ = buffer_.get() + (offset - bufferStart_);
    return true;
  }
  off_t at = ::lseek(fd_, offset, SEEK_SET);
  if (at < 0) return false;
  bufferStart_ = at;
  pos_ = end_ = buffer_.get();
  return flushed;
}

bool DosFile::seekEnd() {
  if (fd_ < 0) return false;
  eof_ = false;
  bool flushed = !writing_ || flushWrites();
  writing_ = false;
  off_t at = ::lseek(fd_, 0, SEEK_END);
  if (at < 0) return false;
  bufferStart_ = at;
  pos_ = end_ = buffer_.get();
  return flushed;
}

long DosFile::size() {
  if (fd_ < 0) return -1;
  if (writing_) flushWrites();
  struct stat st;
  if (::fstat(fd_, &st) != 0) return -1;
  return static_cast<long>(st.st_size);
}

bool DosFile::error() { return failed_ || (fd_ >= 0 && ioError_); }

bool DosFile::flush() {
  if (fd_ < 0) return false;
  bool ok = !writing_ || flushWrites();
  return ok && !ioError_ && !failed_;
}

bool DosFile::sync() {
  if (!flush()) return false;
  if (::fsync(fd_) == 0) return true;
  // Devices and pipes cannot be synced; their data has gone out already.
  if (errno == EINVAL || errno == EROFS) return true;
  noteFailure();
  return false;
}

bool DosFile::close() {
  if (fd_ < 0) return !failed_;
  bool ok = !writing_ || flushWrites();
  writing_ = false;
  ok = ok && !ioError_;
  if (::close(fd_) != 0) {
    if (ok) noteFailure();
    ok = false;
  }
  fd_ = -1;
  return ok && !failed_;
}

}  // namespace rw::platform
