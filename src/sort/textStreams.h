// Bulk input and output for the sort. The input is read in binary and
// translated here in large blocks with the DOS text rules: CR LF and a lone
// LF are one newline, a lone CR stays, a Ctrl+Z byte ends the file. The
// runs are the sort's own files: their lines end in a bare LF, read back as
// they are. SORT.TMP's lines end CR LF.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/dosFile.h"

namespace rw::sort {

class TextSource {
 public:
  explicit TextSource(platform::DosFile* file) : file_(file) {}
  // Reads and translates up to capacity bytes (capacity >= 2) into out.
  // Returns how many; 0 only at the end of the text (see failed() and
  // textAfterEndMark()).
  std::size_t read(char* out, std::size_t capacity);
  bool failed() const { return failed_; }
  bool ended() const { return ended_ && !pendingCr_; }
  // The byte offset of a Ctrl+Z that has more than Ctrl+Z bytes after it,
  // or -1. Such a file is not at its end where DOS would stop reading, and
  // a rewrite would lose what follows.
  long long textAfterEndMark() const { return strayEndMark_; }

 private:
  void checkRestAfterEndMark(const char* after, std::size_t count, long long markOffset);
  platform::DosFile* file_;
  long long consumed_ = 0;  // bytes taken from the file so far
  long long strayEndMark_ = -1;
  bool pendingCr_ = false;  // a CR at the end of a block: its LF may follow
  bool ended_ = false;
  bool failed_ = false;
};

// Lines read in place from a buffer: each line stays valid until the next
// call. DOS text by default (through a TextSource); the runs, whose lines
// end in a bare LF, are read as they are (LineEnd::Lf).
class LineReader {
 public:
  enum class LineEnd { Dos, Lf };
  LineReader(platform::DosFile* file, char* buffer, std::size_t capacity, LineEnd lineEnd = LineEnd::Dos)
      : file_(file), source_(file), buffer_(buffer), capacity_(capacity), raw_(lineEnd == LineEnd::Lf) {}
  enum Result { Line, End, Unterminated, ReadFailed };
  Result next(const char*& text, std::uint32_t& length) {
    if (const void* nl = std::memchr(buffer_ + pos_, '\n', end_ - pos_)) {
      text = buffer_ + pos_;
      length = static_cast<std::uint32_t>(static_cast<const char*>(nl) - text);
      pos_ += length + 1;
      return Line;
    }
    return refill(text, length);
  }

 private:
  Result refill(const char*& text, std::uint32_t& length);
  platform::DosFile* file_;
  TextSource source_;
  char* buffer_;
  std::size_t capacity_;
  bool raw_;
  std::size_t pos_ = 0, end_ = 0;
  bool atEnd_ = false;
};

// Buffered output of lines, each followed by CR LF (or a bare LF for the
// runs). The error flag sticks.
class TextSink {
 public:
  enum class LineEnd { CrLf, Lf };
  explicit TextSink(std::unique_ptr<platform::DosFile> file, LineEnd lineEnd = LineEnd::CrLf,
                    std::size_t bufferBytes = 1 << 20);
  ~TextSink();
  TextSink(const TextSink&) = delete;
  TextSink& operator=(const TextSink&) = delete;

  void putLine(const char* text, std::uint32_t length) {
    if (used_ + length + 2 > buffer_.size()) {
      drain();
      if (length + 2 > buffer_.size()) buffer_.resize(length + 2);
    }
    char* p = buffer_.data() + used_;
    std::memcpy(p, text, length);
    p += length;
    if (crLf_) *p++ = '\r';
    *p = '\n';
    used_ += length + (crLf_ ? 2 : 1);
  }
  // Bytes already laid out as lines.
  void putBlock(const char* data, std::size_t size) {
    if (used_ + size > buffer_.size()) {
      drain();
      if (size >= buffer_.size()) {
        if (!failed_ && file_->write(data, size) != size) failed_ = true;
        return;
      }
    }
    std::memcpy(buffer_.data() + used_, data, size);
    used_ += size;
  }
  std::size_t lineEndBytes() const { return crLf_ ? 2 : 1; }
  bool error() const { return failed_; }
  // Writes the rest and closes the file; with syncFirst the content is on
  // the disk before close returns. false when anything failed.
  bool close(bool syncFirst = false);

 private:
  void drain();
  std::unique_ptr<platform::DosFile> file_;
  std::vector<char> buffer_;
  std::size_t used_ = 0;
  bool crLf_;
  bool failed_ = false;
};

}  // namespace rw::sort
