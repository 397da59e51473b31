#include "platform/dosFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <string>

#include "platform/dos.h"
#include "platform/dosInternal.h"

namespace rw::platform {
namespace {

constexpr std::size_t kBufferSize = 1 << 16;
constexpr int kCtrlZ = 0x1A;
constexpr int kRead = 1, kWrite = 2;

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

}  // namespace

std::unique_ptr<DosFile> DosFile::open(std::string_view dosName, std::string_view mode) {
  char base = 0;
  bool plus = false, binary = false;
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
    } else {
      errno = EINVAL;
      return nullptr;
    }
  }
  if (!base) {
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
  std::string hostMode(1, base);
  if (plus) hostMode += '+';
  if (base == 'a' && !binary) dropTrailingCtrlZ(host);
  std::FILE* f = std::fopen(host.c_str(), hostMode.c_str());
  if (!f) return nullptr;
  return std::unique_ptr<DosFile>(new DosFile(f, !binary, host));
}

DosFile::DosFile(std::FILE* f, bool text, std::string hostPath)
    : f_(f), text_(text), buffer_(new char[kBufferSize]), hostPath_(std::move(hostPath)) {
  std::setvbuf(f_, buffer_.get(), _IOFBF, kBufferSize);
}

DosFile::~DosFile() {
  if (f_) std::fclose(f_);
}

void DosFile::prepare(int op) {
  if (lastOp_ != 0 && lastOp_ != op) std::fseek(f_, 0, SEEK_CUR);
  lastOp_ = op;
}

int DosFile::slowGetc() {
  if (!f_ || eof_) return -1;
  prepare(kRead);
  return finishGetc(getc_unlocked(f_));
}

int DosFile::finishGetc(int c) {
  if (c == EOF) {
    eof_ = true;
    return -1;
  }
  if (!text_) return c;
  if (c == kCtrlZ) {
    // Leave the position at the Ctrl+Z, where the text ends.
    std::ungetc(c, f_);
    eof_ = true;
    return -1;
  }
  if (c == '\r') {
    int next = getc_unlocked(f_);
    if (next == '\n') return '\n';
    if (next != EOF) std::ungetc(next, f_);
    return '\r';
  }
  return c;
}

std::size_t DosFile::read(void* buffer, std::size_t size) {
  if (!f_ || size == 0) return 0;
  auto* out = static_cast<unsigned char*>(buffer);
  if (!text_) {
    if (eof_) return 0;
    prepare(kRead);
    std::size_t n = std::fread(out, 1, size, f_);
    if (n < size) eof_ = true;
    return n;
  }
  std::size_t n = 0;
  while (n < size) {
    int c = getc();
    if (c < 0) break;
    out[n++] = static_cast<unsigned char>(c);
  }
  return n;
}

std::size_t DosFile::writeRaw(const char* data, std::size_t size) {
  if (!f_) return 0;
  if (failed_) {
    errno = ENOSPC;
    return 0;
  }
  prepare(kWrite);
  std::size_t allowed = size;
  if (long long* budget = detail::activeWriteBudget()) {
    if (static_cast<unsigned long long>(*budget) < size) allowed = static_cast<std::size_t>(*budget);
    *budget -= static_cast<long long>(allowed);
  }
  std::size_t n = std::fwrite(data, 1, allowed, f_);
  if (allowed < size) {
    failed_ = true;
    errno = ENOSPC;
  }
  return n;
}

std::size_t DosFile::write(const void* data, std::size_t size) {
  const char* in = static_cast<const char*>(data);
  if (!text_) return writeRaw(in, size);
  // Write runs between newlines straight through; each '\n' becomes CR LF.
  std::size_t done = 0;
  while (done < size) {
    std::size_t start = done;
    while (done < size && in[done] != '\n') ++done;
    if (done > start) {
      std::size_t n = writeRaw(in + start, done - start);
      if (n < done - start) return start + n;
    }
    if (done < size) {
      if (writeRaw("\r\n", 2) < 2) return done;
      ++done;
    }
  }
  return size;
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

long DosFile::tell() { return f_ ? std::ftell(f_) : -1; }

bool DosFile::seek(long offset) {
  if (!f_) return false;
  lastOp_ = 0;
  eof_ = false;
  return std::fseek(f_, offset, SEEK_SET) == 0;
}

bool DosFile::seekEnd() {
  if (!f_) return false;
  lastOp_ = 0;
  eof_ = false;
  return std::fseek(f_, 0, SEEK_END) == 0;
}

long DosFile::size() {
  if (!f_) return -1;
  if (lastOp_ == kWrite) std::fflush(f_);
  struct stat st;
  if (::fstat(fileno(f_), &st) != 0) return -1;
  return static_cast<long>(st.st_size);
}

bool DosFile::error() { return failed_ || (f_ && std::ferror(f_)); }

bool DosFile::flush() {
  if (!f_) return false;
  return std::fflush(f_) == 0 && !std::ferror(f_) && !failed_;
}

bool DosFile::sync() {
  if (!flush()) return false;
  if (::fsync(fileno(f_)) == 0) return true;
  // Devices and pipes cannot be synced; their data has gone out already.
  return errno == EINVAL || errno == EROFS;
}

bool DosFile::close() {
  if (!f_) return !failed_;
  bool ok = std::fflush(f_) == 0 && !std::ferror(f_);
  ok = (std::fclose(f_) == 0) && ok;
  f_ = nullptr;
  return ok && !failed_;
}

}  // namespace rw::platform
