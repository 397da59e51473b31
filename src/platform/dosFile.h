// Files as DOS programs see them. Text mode: CR LF and a lone LF both read
// as '\n', a Ctrl+Z byte ends the file, '\n' is written as CR LF. Binary
// mode passes bytes through. tell()/seek() are byte offsets on disk in both.
#pragma once
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace rw::platform {

class DosFile {
 public:
  // mode as for fopen: "r", "w", "a", "r+", "w+", each optionally with "b"
  // (binary) or "t"; text is the default. The name is a DOS name (drive
  // letter, '\' separators, any case) resolved by the current Dos; devices
  // (CON, PRN, LPT1..3, COM1..4) open their mapped host file. Returns null
  // when the open fails; errno is left as the host set it.
  static std::unique_ptr<DosFile> open(std::string_view dosName, std::string_view mode);

  ~DosFile();
  DosFile(const DosFile&) = delete;
  DosFile& operator=(const DosFile&) = delete;

  // One character (0..255) or -1 at end of file. Inline for the common
  // case, because every field reader goes through it a byte at a time.
  int getc() {
    if (lastOp_ == kReadOp && !eof_) {
      int c = getc_unlocked(f_);
      if (c != EOF && (!text_ || (c != '\r' && c != kCtrlZByte))) return c;
      return finishGetc(c);
    }
    return slowGetc();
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
  bool sync();   // flush and fsync to the disk
  bool close();  // true when everything was written
  bool textMode() const { return text_; }
  const std::string& hostPath() const { return hostPath_; }

 private:
  static constexpr int kReadOp = 1;
  static constexpr int kCtrlZByte = 0x1A;
  DosFile(std::FILE* f, bool text, std::string hostPath);
  int slowGetc();
  int finishGetc(int c);  // c was read and is EOF, Ctrl+Z or CR
  std::size_t writeRaw(const char* data, std::size_t size);
  void prepare(int op);  // stdio needs a seek between reading and writing
  std::FILE* f_;
  bool text_;
  bool eof_ = false;
  bool failed_ = false;  // a write was refused (for example the disk is full)
  int lastOp_ = 0;       // 0 none, 1 read, 2 write
  std::unique_ptr<char[]> buffer_;
  std::string hostPath_;
};

}  // namespace rw::platform
