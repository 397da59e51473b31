// Where printed bytes go: the screen, a file or device, a job for the
// print spooler, or nowhere (NUL). Text and raw graphics bytes share one buffer, so they
// never change places; only text newlines are translated.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/dosFile.h"
#include "platform/paperSize.h"

namespace rw::printing {

class OutputStream {
 public:
  enum class Kind { Screen, File, Spooler, Discard, Pdf };

  OutputStream() = default;  // the screen
  OutputStream(const OutputStream&) = delete;
  OutputStream& operator=(const OutputStream&) = delete;
  ~OutputStream();

  // Opens a file or device by its DOS name; crlf sends each newline as CR
  // LF. Null on failure, and failure (when given) says why.
  static std::unique_ptr<OutputStream> openFile(std::string_view dosName, bool crlf,
                                                platform::SystemError* failure = nullptr);
  // A printout file, made as the data files are: written into a new file
  // beside dosName, created exclusively, and renamed over dosName when the
  // stream is closed, so that dosName holds the earlier printout until
  // then, a link planted meanwhile is never written through, and a run
  // killed part-way leaves no half printout under the name.
  static std::unique_ptr<OutputStream> replacingFile(std::string_view dosName, bool crlf,
                                                     platform::SystemError* failure = nullptr);
  // bytes as the whole of the printout file dosName (through replacingFile).
  // Empty when written, else what went wrong, for the user.
  static std::string writeWholePrintout(std::string_view dosName, std::string_view bytes);
  // Output that goes nowhere, as DOS's NUL device.
  static std::unique_ptr<OutputStream> discard();
  // A job for the spooler's queue (empty: the default queue), handed over
  // when the stream is closed.
  static std::unique_ptr<OutputStream> spoolerJob(std::string queue, bool crlf);
  // The same for a document the spooler converts for the printer (a PDF).
  static std::unique_ptr<OutputStream> spoolerDocument(std::string queue);
  // Printer type 5: what is printed is kept, and when the stream is closed
  // it is drawn as PDF pages of that paper and written whole into target
  // (a printout file or a spooler document).
  static std::unique_ptr<OutputStream> pdfPages(std::unique_ptr<OutputStream> target,
                                                platform::PaperSize paper);
  // Where a PDF goes in the end (File or Spooler), for a stream of PDF pages.
  Kind finalKind() const { return target_ ? target_->kind() : kind_; }

  Kind kind() const { return kind_; }
  bool isScreen() const { return kind_ == Kind::Screen; }

  // Text: the screen shows it at the cursor as the DOS console does (a
  // newline starts the next line, a tab goes to the next eighth column);
  // elsewhere a newline becomes CR LF when crlf was asked for.
  void put(std::uint8_t ch);
  void write(std::string_view text);
  // A graphics byte, never translated.
  void putRaw(std::uint8_t byte);

  void flush();
  // Finishes the stream (a spooler job is submitted now). Empty when all
  // went well, else what went wrong, for the user.
  std::string close();
  // Ends the stream without its output: a printout file's work file is
  // removed (the name keeps what it held) and no job is handed over.
  void abandon();

 private:
  static std::unique_ptr<OutputStream> fileStream(std::unique_ptr<platform::DosFile> file, bool crlf,
                                                  std::string_view dosName);
  std::string finishReplacingFile();

  Kind kind_ = Kind::Screen;
  bool crlf_ = false;
  bool failed_ = false;
  std::unique_ptr<platform::DosFile> file_;
  std::string spool_;
  std::string queue_;
  std::string name_;
  std::string tempName_;  // a printout file's work file, until it is renamed
  bool rawJob_ = true;    // a spooler job that goes to the printer as it is
  std::unique_ptr<OutputStream> target_;  // where PDF pages are written
  platform::PaperSize paper_;
};

}  // namespace rw::printing
