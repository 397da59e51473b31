/*
 * Translates file blocks to plain LF text, cuts text into lines inside a caller's buffer, and
 * gathers output into large writes. LineReader's refill takes over when the buffer holds no whole
 * line, pulling from its TextSource or, for raw input, straight from the file. Read failures stay
 * in a flag that callers check when a read gives 0; TextSink's failures likewise stick until close
 * reports them.
 */
#include "sort/textStreams.h"

#include <cstring>

namespace rw::sort {
namespace {

constexpr char kEndMark = 0x1A;

bool onlyEndMarks(const char* p, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    if (p[i] != kEndMark) return false;
  return true;
}

}  // namespace

// A DOS end mark may be followed by more of itself (files padded to a
// record); any other byte is text that a reader stopping at the mark would
// never see.
void TextSource::checkRestAfterEndMark(const char* after, std::size_t count, long long markOffset) {
  bool clean = onlyEndMarks(after, count);
  char block[1 << 16];
  while (clean) {
    std::size_t got = file_->read(block, sizeof block);
    if (got == 0) {
      if (file_->error()) failed_ = true;
      break;
    }
    clean = onlyEndMarks(block, got);
  }
  if (!clean) strayEndMark_ = markOffset;
}

std::size_t TextSource::read(char* out, std::size_t capacity) {
  for (;;) {
    std::size_t n = 0;
    // The held CR takes one byte of out, so capacity must be at least 2 to leave room for the read
    // below.
    if (pendingCr_) {
      out[n++] = '\r';
      pendingCr_ = false;
    }
    if (ended_) return n;
    std::size_t got = file_->read(out + n, capacity - n);
    if (got == 0) {
      ended_ = true;
      if (file_->error()) failed_ = true;
      return n;
    }
    const long long blockOffset = consumed_;
    consumed_ += static_cast<long long>(got);
    std::size_t total = n + got;
    if (const void* z = std::memchr(out + n, kEndMark, got)) {
      const char* mark = static_cast<const char*>(z);
      total = static_cast<std::size_t>(mark - out);
      ended_ = true;
      // With a held CR (n = 1), got = 10 and the mark at out + 4, 6 bytes follow it and its offset
      // is blockOffset + 3: the CR was counted with the earlier block.
      checkRestAfterEndMark(mark + 1, static_cast<std::size_t>(out + n + got - mark - 1),
                            blockOffset + (mark - (out + n)));
    }
    // Fold CR LF into LF in place.
    char* end = out + total;
    char* in = static_cast<char*>(std::memchr(out, '\r', total));
    if (in == nullptr) return total;
    char* to = in;
    while (in < end) {
      // in is at a CR
      if (in + 1 < end) {
        // Stepping over the CR makes the copy start at the LF; CR CR LF thus becomes CR LF.
        if (in[1] == '\n') ++in;
      } else if (!ended_) {
        pendingCr_ = true;
        break;
      }
      char* next = static_cast<char*>(std::memchr(in + 1, '\r', static_cast<std::size_t>(end - in - 1)));
      if (next == nullptr) next = end;
      std::memmove(to, in, static_cast<std::size_t>(next - in));
      to += next - in;
      in = next;
    }
    std::size_t kept = static_cast<std::size_t>(to - out);
    // Returning 0 here would pass for the end of the text.
    if (kept > 0 || !pendingCr_) return kept;
    // Only a held-back CR so far: read on.
  }
}

LineReader::Result LineReader::refill(const char*& text, std::uint32_t& length) {
  for (;;) {
    if (const void* nl = std::memchr(buffer_ + pos_, '\n', end_ - pos_)) {
      text = buffer_ + pos_;
      length = static_cast<std::uint32_t>(static_cast<const char*>(nl) - text);
      pos_ += length + 1;
      return Line;
    }
    if (atEnd_) return pos_ == end_ ? End : Unterminated;
    if (pos_ > 0) {
      std::memmove(buffer_, buffer_ + pos_, end_ - pos_);
      end_ -= pos_;
      pos_ = 0;
    }
    // pos_ is 0 here, so the unfinished line fills the buffer; TextSource::read needs two free
    // bytes.
    if (capacity_ - end_ < 2) return Unterminated;  // longer than the buffer
    std::size_t got =
        raw_ ? file_->read(buffer_ + end_, capacity_ - end_) : source_.read(buffer_ + end_, capacity_ - end_);
    if (got == 0) {
      if (raw_ ? file_->error() : source_.failed()) return ReadFailed;
      atEnd_ = true;
    }
    end_ += got;
  }
}

TextSink::TextSink(std::unique_ptr<platform::DosFile> file, LineEnd lineEnd, std::size_t bufferBytes)
    : file_(std::move(file)), buffer_(bufferBytes), crLf_(lineEnd == LineEnd::CrLf) {}

// Does not drain: lines still buffered are lost unless close ran first.
TextSink::~TextSink() = default;

void TextSink::drain() {
  if (used_ > 0 && !failed_) {
    if (file_->write(buffer_.data(), used_) != used_) failed_ = true;
  }
  // Emptied even after a failure, so putLine can go on filling the buffer.
  used_ = 0;
}

bool TextSink::close(bool syncFirst) {
  drain();
  if (file_) {
    if (file_->error()) failed_ = true;
    if (syncFirst && !failed_ && !file_->sync()) failed_ = true;
    // Closes even after a failure; a second close finds no file and just repeats the result.
    if (!file_->close()) failed_ = true;
    file_.reset();
  }
  return !failed_;
}

}  // namespace rw::sort
