/*
 * Carries printout bytes to one target: the screen, nowhere, a file, a spooler job or PDF pages,
 * as set by the factory function that made the stream. Text goes through put, which translates
 * newlines and passes bytes to putRaw; files are written as bytes arrive, while spooler and PDF
 * output gathers in spool_. Submitting a job, rendering a PDF and giving a replaced file its name
 * therefore wait for close, which returns the problem or an empty string. After close or abandon
 * the stream is a screen stream again.
 */
#include "printing/outputStream.h"

#include "platform/console.h"
#include "platform/dos.h"
#include "platform/printSpooler.h"
#include "printing/pdfRenderer.h"
#include "toolkit/consoleOutput.h"

namespace rw::printing {

// A stream dropped without close is still finished here, but its problem text goes nowhere; call
// close to get it, or abandon to drop the output.
OutputStream::~OutputStream() {
  if (kind_ != Kind::Screen) close();
}

std::unique_ptr<OutputStream> OutputStream::openFile(std::string_view dosName, bool crlf,
                                                     platform::SystemError* failure) {
  // Always binary underneath: graphics bytes must pass untouched, so the
  // newline translation is ours.
  auto f = platform::DosFile::open(dosName, "wb", failure);
  if (!f) return nullptr;
  return fileStream(std::move(f), crlf, dosName);
}

std::unique_ptr<OutputStream> OutputStream::fileStream(std::unique_ptr<platform::DosFile> file, bool crlf,
                                                       std::string_view dosName) {
  auto out = std::make_unique<OutputStream>();
  out->kind_ = Kind::File;
  out->crlf_ = crlf;
  out->file_ = std::move(file);
  out->name_ = std::string(dosName);
  return out;
}

// The work file is made in the destination's own folder. A non-empty tempName_ is what later sends
// close to finishReplacingFile.
std::unique_ptr<OutputStream> OutputStream::replacingFile(std::string_view dosName, bool crlf,
                                                          platform::SystemError* failure) {
  std::string tempName;
  auto f = platform::DosFile::createUnique(platform::dosFolderPart(dosName), "wb", tempName, failure);
  if (!f) return nullptr;
  auto out = fileStream(std::move(f), crlf, dosName);
  out->tempName_ = std::move(tempName);
  return out;
}

std::string OutputStream::writeWholePrintout(std::string_view dosName, std::string_view bytes) {
  platform::SystemError failure;
  auto out = replacingFile(dosName, false, &failure);
  if (!out) return "Cannot open '" + std::string(dosName) + "': " + failure.reason();
  // Write errors need no check in the loop: putRaw remembers them in failed_ and close reports
  // them.
  for (char c : bytes) out->putRaw(static_cast<std::uint8_t>(c));
  return out->close();
}

std::unique_ptr<OutputStream> OutputStream::discard() {
  auto out = std::make_unique<OutputStream>();
  out->kind_ = Kind::Discard;
  return out;
}

std::unique_ptr<OutputStream> OutputStream::spoolerJob(std::string queue, bool crlf) {
  auto out = std::make_unique<OutputStream>();
  out->kind_ = Kind::Spooler;
  out->crlf_ = crlf;
  out->queue_ = std::move(queue);
  return out;
}

std::unique_ptr<OutputStream> OutputStream::spoolerDocument(std::string queue) {
  auto out = spoolerJob(std::move(queue), false);
  out->rawJob_ = false;
  return out;
}

// Takes over target, which must not be null: close writes the finished PDF into it or abandons it.
std::unique_ptr<OutputStream> OutputStream::pdfPages(std::unique_ptr<OutputStream> target,
                                                     platform::PaperSize paper) {
  auto out = std::make_unique<OutputStream>();
  out->kind_ = Kind::Pdf;
  out->target_ = std::move(target);
  out->paper_ = paper;
  return out;
}

void OutputStream::put(std::uint8_t ch) {
  switch (kind_) {
    case Kind::Screen: {
      // The console shows a newline as a new line at its start.
      if (ch == '\n') {
        stdoutPrint("\r\n");
      } else if (ch == '\t') {
        const int col = platform::video().cursorCol();
        // Tab stops stand every 8 columns, counted from 1: column 1 gives 8 blanks and column 8
        // gives 1, both ending at 9; column 10 gives 7, ending at 17.
        stdoutPrint(std::string(static_cast<std::size_t>(8 - (col - 1) % 8), ' '));
      } else {
        const char c = static_cast<char>(ch);
        stdoutPrint(std::string_view(&c, 1));
      }
      return;
    }
    case Kind::File:
    case Kind::Spooler:
    case Kind::Pdf:
      // Graphics must use putRaw, since a data byte of 10 would gain a carriage return here.
      if (ch == '\n' && crlf_) putRaw('\r');
      putRaw(ch);
      return;
    case Kind::Discard:
      return;
  }
}

void OutputStream::write(std::string_view text) {
  for (char c : text) put(static_cast<std::uint8_t>(c));
}

void OutputStream::putRaw(std::uint8_t byte) {
  switch (kind_) {
    case Kind::Screen: {
      const char c = static_cast<char>(byte);
      stdoutPrint(std::string_view(&c, 1));
      return;
    }
    case Kind::File:
      if (file_ && !file_->putc(byte)) failed_ = true;
      return;
    case Kind::Spooler:
    case Kind::Pdf:
      spool_.push_back(static_cast<char>(byte));
      return;
    case Kind::Discard:
      return;
  }
}

void OutputStream::flush() {
  if (kind_ == Kind::File && file_ && !file_->flush()) failed_ = true;
}

// The printout is whole in its work file: it takes the name now. When it
// is not whole, or the rename is refused, the work file goes and the name
// keeps what it held.
std::string OutputStream::finishReplacingFile() {
  auto& d = platform::dos();
  // sync and close stand first in their conditions so that they run even after an earlier failure;
  // the file must be closed before it is renamed or removed.
  bool whole = file_->sync() && !failed_;
  whole = file_->close() && whole;
  file_.reset();
  std::string problem;
  if (!whole) {
    problem = "Cannot write '" + name_ + "': the output is incomplete; the file is as it was";
  } else if (!d.rename(tempName_, name_)) {
    // The reason is read before the remove below, which could replace the last error.
    problem = "Cannot write '" + name_ + "': " + d.lastError().reason() + "; the file is as it was";
  }
  if (!problem.empty()) d.remove(tempName_);
  tempName_.clear();
  return problem;
}

// Nothing is submitted or renamed. A file opened without a work file keeps the bytes already
// written.
void OutputStream::abandon() {
  if (kind_ == Kind::File && file_) {
    file_->close();
    file_.reset();
    if (!tempName_.empty()) platform::dos().remove(tempName_);
    tempName_.clear();
  }
  if (target_) target_->abandon();
  target_.reset();
  spool_.clear();
  kind_ = Kind::Screen;
}

std::string OutputStream::close() {
  std::string problem;
  if (kind_ == Kind::File && file_ && !tempName_.empty()) {
    problem = finishReplacingFile();
  } else if (kind_ == Kind::File && file_) {
    if (!file_->close() || failed_) problem = "Cannot write '" + name_ + "': the output is incomplete";
    file_.reset();
  } else if (kind_ == Kind::Pdf) {
    PdfResult pdf = printoutAsPdf(spool_, paper_);
    spool_.clear();
    if (pdf.ok) {
      // putRaw keeps the PDF's bytes free of newline translation, whatever the target's crlf_
      // says.
      for (char c : pdf.bytes) target_->putRaw(static_cast<std::uint8_t>(c));
      problem = target_->close();
    } else {
      problem = pdf.problem;
      target_->abandon();
    }
    target_.reset();
  } else if (kind_ == Kind::Spooler) {
    auto r = rawJob_ ? platform::submitRawPrintJob(queue_, spool_) : platform::submitPrintJob(queue_, spool_);
    spool_.clear();
    if (!r.ok) problem = "The print job was not accepted: " + r.message;
  }
  // Makes a second close, or the destructor after this one, do nothing.
  kind_ = Kind::Screen;
  return problem;
}

}  // namespace rw::printing
