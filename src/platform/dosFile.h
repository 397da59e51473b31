// Files as DOS programs see them. Text mode: CR LF and a lone LF both read
// as '\n', a Ctrl+Z byte ends the file, '\n' is written as CR LF. Binary
// mode passes bytes through. tell()/seek() are byte offsets on disk in both.
#pragma once
#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/systemError.h"

namespace rw::platform {

class DosFile {
 public:
  // mode as for fopen: "r", "w", "a", "r+", "w+", each optionally with "b"
  // (binary) or "t"; text is the default. "x" with "w" creates the file
  // exclusively: the open fails when a file (or link) of that name exists. The name is a DOS name (drive
  // letter, '\' separators, any case) resolved by the current Dos; devices
  // (CON, PRN, LPT1..3, COM1..4) open their mapped host file. Returns null
  // when the open fails, and failure (when given) says why.
  static std::unique_ptr<DosFile> open(std::string_view dosName, std::string_view mode,
                                       SystemError* failure = nullptr);
  // A new file of a name no file carries yet, in dosFolder (a DOS folder
  // prefix such as "B:\DATA\", or "" for the current one), created
  // exclusively; dosName receives its DOS name (an 8.3 name ending .TMP).
  // Null when none could be created, and failure (when given) says why.
  // The file stays locked (flock) while this handle is open, so that a
  // file of such a name that no one holds is known to be left by a run that
  // was killed.
  static std::unique_ptr<DosFile> createUnique(std::string_view dosFolder, std::string_view mode,
                                               std::string& dosName, SystemError* failure = nullptr);
  // Removes from dosFolder the files createUnique made whose handle is
  // gone with the run that held it (killed before it renamed or removed
  // its file); those still held are left alone.
  static void removeAbandonedUniqueFiles(std::string_view dosFolder);

  ~DosFile();
  DosFile(const DosFile&) = delete;
  DosFile& operator=(const DosFile&) = delete;

  // One character (0..255) or -1 at end of file. Inline for the common
  // case, because every field reader goes through it a byte at a time: a
  // byte from the read buffer that needs no translation.
  int getc() {
    if (pos_ < end_) {
      int c = static_cast<unsigned char>(*pos_);
      if (!text_ || (c != '\r' && c != kCtrlZByte)) {
        ++pos_;
        return c;
      }
    }
    return slowGetc();
  }
  // Reads up to and including the next '\n' or '|' (after translation) and
  // returns it, or -1 at end of file. Bytes below 32, and 255 when dropFF,
  // are skipped; of the rest at most capacity characters are appended to
  // out, the others read and dropped. The same as a getc() loop, faster.
  // Inline for a short field of plain bytes wholly in the buffer, which is
  // nearly every field of a data file.
  int scanField(std::string& out, std::size_t capacity, bool dropFF) {
#ifdef __SSE2__
    if (end_ - pos_ >= 16) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pos_));
      const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(x, _mm_set1_epi8(31)), x);
      const __m128i bar = _mm_cmpeq_epi8(x, _mm_set1_epi8('|'));
      const __m128i ff = _mm_cmpeq_epi8(x, _mm_set1_epi8(static_cast<char>(dropFF ? 255 : '|')));
      const unsigned mask =
          static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(control, _mm_or_si128(bar, ff))));
      if (mask) {
        const unsigned n = static_cast<unsigned>(__builtin_ctz(mask));
        const int c = static_cast<unsigned char>(pos_[n]);
        if (c == '|' || c == '\n') {
          const std::size_t room = out.size() < capacity ? capacity - out.size() : 0;
          if (n && room) out.append(pos_, n < room ? n : room);
          pos_ += n + 1;
          return c;
        }
      }
    }
#endif
    return scanFieldSlow(out, capacity, dropFF);
  }
  // Bulk read and write. In text mode, read() applies the same translation
  // as getc() and write() expands '\n' to CR LF.
  std::size_t read(void* buffer, std::size_t size);
  std::size_t write(const void* data, std::size_t size);
  bool putc(int ch);
  bool puts(std::string_view text);  // no newline added
  bool printf(const char* format, ...) __attribute__((format(printf, 2, 3)));

  long tell();
  bool seek(long offset);  // from the start
  bool seekEnd();
  long size();  // bytes on disk
  bool eof() const { return eof_; }
  bool error();
  bool flush();
  bool sync();  // flush and fsync to the disk
  // Cuts the file to length bytes on disk, after handing over what is
  // buffered: for taking back an append that could not be written whole.
  bool truncate(long length);
  bool close();  // true when everything was written
  // Why the last read, write, sync or close that failed failed.
  const SystemError& lastError() const { return lastError_; }
  bool textMode() const { return text_; }
  // Switches between text and binary from the next read or write on: the
  // translation is done as bytes pass, so what went before stays as it went.
  void setTextMode(bool text) { text_ = text; }
  const std::string& hostPath() const { return hostPath_; }

 private:
  static constexpr int kCtrlZByte = 0x1A;
  DosFile(int fd, bool text, bool append, std::string hostPath);
  // open() without its failure: errno tells why.
  static std::unique_ptr<DosFile> openHost(std::string_view dosName, std::string_view mode);
  void noteFailure() { lastError_ = SystemError::fromErrno(); }
  int slowGetc();
  int scanFieldSlow(std::string& out, std::size_t capacity, bool dropFF);
  bool fill();          // the next block into the empty read buffer; false at end or on error
  bool startWriting();  // leave reading: the descriptor goes to the reading position
  bool put(const char* data, std::size_t size);
  bool flushWrites();  // hand the pending bytes to the system
  void dropReadBuffer();
  // The file is read and written through one buffer of our own. While
  // reading, [pos_, end_) are the bytes not yet taken and bufferStart_ is
  // the disk offset of buffer_[0]; while writing, pos_ == end_ (so getc()
  // goes the slow way), pending_ bytes wait in buffer_ and belong at
  // bufferStart_. The descriptor always stands at the end of what the
  // buffer covers.
  int fd_;
  bool text_;
  bool append_;
  bool seekable_;
  bool eof_ = false;
  bool failed_ = false;   // a write was refused (for example the disk is full)
  bool ioError_ = false;  // the system failed a read or write
  bool writing_ = false;
  char* pos_ = nullptr;
  char* end_ = nullptr;
  std::size_t pending_ = 0;
  long long bufferStart_ = 0;
  std::unique_ptr<char[]> buffer_;
  std::string hostPath_;
  SystemError lastError_;
};

}  // namespace rw::platform
