// Bulk text-mode input and output for the sort. Files are read in binary and
// translated here in large blocks, with the DOS text rules: CR LF and a lone
// LF are one newline, a lone CR stays, a Ctrl+Z byte ends the file. Output
// lines end CR LF.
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
  // Returns how many; 0 only at the end of the text (see failed()).
  std::size_t read(char* out, std::size_t capacity);
  bool failed() const { return failed_; }
  bool ended() const { return ended_ && !pendingCr_; }

 private:
  platform::DosFile* file_;
  bool pendingCr_ = false;  // a CR at the end of a block: its LF may follow
  bool ended_ = false;
  bool failed_ = false;
};

// Lines of one run file read in place from a buffer: each line stays valid
// until the next call.
class LineReader {
 public:
  LineReader(platform::DosFile* file, char* buffer, std::size_t capacity)
      : source_(file), buffer_(buffer), capacity_(capacity) {}
  enum Result { Line, End, Unterminated, ReadFailed };
  Result next(const char*& text, std::uint32_t& length);

 private:
  TextSource source_;
  char* buffer_;
  std::size_t capacity_;
  std::size_t pos_ = 0, end_ = 0;
  bool atEnd_ = false;
};

// Buffered output of lines, each followed by CR LF. The error flag sticks.
class TextSink {
 public:
  explicit TextSink(std::unique_ptr<platform::DosFile> file, std::size_t bufferBytes = 1 << 20);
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
    p[length] = '\r';
    p[length + 1] = '\n';
    used_ += length + 2;
  }
  bool error() const { return failed_; }
  // Writes the rest and closes the file; false when anything failed.
  bool close();

 private:
  void drain();
  std::unique_ptr<platform::DosFile> file_;
  std::vector<char> buffer_;
  std::size_t used_ = 0;
  bool failed_ = false;
};

}  // namespace rw::sort
