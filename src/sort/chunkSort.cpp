#include "sort/chunkSort.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "sort/externalSort.h"

namespace rw::sort {
namespace {

Head headOf(const LineRef& ref, const char* base, std::uint32_t source) {
  return Head{ref.key, base + ref.offset, ref.length, source};
}

// Runs work on `threads` threads, the calling one among them.
template <typename Work>
void onThreads(unsigned threads, Work work) {
  std::vector<std::thread> helpers;
  for (unsigned t = 1; t < threads; ++t) helpers.emplace_back(work);
  work();
  for (auto& h : helpers) h.join();
}

// The merge of the groups' ranges [from[g], to[g]) through the heads
// array; emit(text, length) gets each line in order.
template <typename Emit>
void mergeRanges(const LineRef* first, std::size_t* from, const std::size_t* to, std::size_t groups,
                 const char* base, PlaceCounters& counters, Emit emit) {
  Head heads[kMaxGroups];
  std::size_t front = groups;
  for (std::size_t g = 0; g < groups; ++g) {
    if (from[g] == to[g]) continue;
    heads[--front] = headOf(first[from[g]], base, static_cast<std::uint32_t>(g));
    placeFront(heads + front, groups - front, counters);
  }
  while (front < groups) {
    Head& h = heads[front];
    emit(h.text, h.length);
    std::uint32_t g = h.source;
    if (++from[g] < to[g]) {
      h = headOf(first[from[g]], base, g);
      // The group's line after this one is written a few dozen lines
      // from now; fetch its text meanwhile.
      if (from[g] + 1 < to[g]) __builtin_prefetch(base + first[from[g] + 1].offset);
      placeFront(heads + front, groups - front, counters);
    } else {
      ++front;
    }
  }
}

// Where the lines not below splitter start in each group.
void lowerBounds(const LineRef* first, const std::size_t* starts, std::size_t groups, const char* base,
                 const LineRef& splitter, std::size_t* out) {
  for (std::size_t g = 0; g < groups; ++g) {
    out[g] = static_cast<std::size_t>(
        std::lower_bound(first + starts[g], first + starts[g + 1], splitter,
                         [base](const LineRef& a, const LineRef& b) { return compareRefs(a, b, base) < 0; }) -
        first);
  }
}

void mergeOnThisThread(const LineRef* first, const std::size_t* starts, std::size_t groups, const char* base,
                       TextSink& out, PlaceCounters& counters) {
  std::size_t from[kMaxGroups], to[kMaxGroups];
  std::copy(starts, starts + groups, from);
  std::copy(starts + 1, starts + groups + 1, to);
  mergeRanges(first, from, to, groups, base, counters,
              [&out](const char* line, std::uint32_t length) { out.putLine(line, length); });
}

void mergeInPieces(const LineRef* first, const std::size_t* starts, std::size_t groups, const char* base,
                   TextSink& out, PlaceCounters& counters, const ChunkThreads& threads) {
  const std::size_t eol = out.lineEndBytes();
  std::size_t textBytes = 0;
  for (std::size_t i = starts[0]; i < starts[groups]; ++i) textBytes += first[i].length + eol;
  // Pieces small enough that each thread has two waiting in the staging
  // area, but not so small that finding their bounds costs much; splitters
  // from the largest group, evenly spaced.
  const std::size_t target =
      std::clamp<std::size_t>(threads.stagingBytes / (4 * threads.threads), 4 << 10, 2 << 20);
  const std::size_t pieces = std::clamp<std::size_t>(textBytes / target, 4 * threads.threads, 8192);
  const LineRef* sample = first + starts[groups - 1];
  const std::size_t sampleCount = starts[groups] - starts[groups - 1];
  // A slot holds a piece of up to twice the average; a piece above that
  // (many equal lines) is not staged: this thread merges it straight into
  // the output when its turn comes.
  const std::size_t slotBytes = ((2 * (textBytes / pieces) + (4 << 10)) + 63) & ~std::size_t(63);
  const std::size_t window = std::min<std::size_t>(threads.stagingBytes / slotBytes, 2 * threads.threads);
  if (window < 2) {
    mergeOnThisThread(first, starts, groups, base, out, counters);
    return;
  }

  struct Piece {
    std::size_t from[kMaxGroups], to[kMaxGroups];
    std::size_t bytes = 0;
    bool staged = false;
    bool ready = false;
  };
  std::vector<Piece> ps(pieces);
  // Piece j is staged in slot j % window, free again once piece j - window
  // is written.
  auto slot = [&](std::size_t j) { return threads.staging + (j % window) * slotBytes; };
  std::mutex lock;
  std::condition_variable changed;
  std::size_t nextPiece = 0, written = 0;

  auto work = [&] {
    for (;;) {
      std::size_t j;
      {
        std::unique_lock<std::mutex> hold(lock);
        changed.wait(hold, [&] { return nextPiece >= pieces || nextPiece < written + window; });
        if (nextPiece >= pieces) return;
        j = nextPiece++;
      }
      Piece& piece = ps[j];
      if (j == 0) {
        std::copy(starts, starts + groups, piece.from);
      } else {
        lowerBounds(first, starts, groups, base, sample[j * sampleCount / pieces], piece.from);
      }
      if (j + 1 == pieces) {
        std::copy(starts + 1, starts + groups + 1, piece.to);
      } else {
        lowerBounds(first, starts, groups, base, sample[(j + 1) * sampleCount / pieces], piece.to);
      }
      std::size_t bytes = 0;
      for (std::size_t g = 0; g < groups; ++g)
        for (std::size_t i = piece.from[g]; i < piece.to[g]; ++i) bytes += first[i].length + eol;
      piece.bytes = bytes;
      piece.staged = bytes <= slotBytes;
      if (piece.staged) {
        char* p = slot(j);
        std::size_t from[kMaxGroups];
        std::copy(piece.from, piece.from + groups, from);
        PlaceCounters counters;
        mergeRanges(first, from, piece.to, groups, base, counters,
                    [&](const char* line, std::uint32_t length) {
                      std::memcpy(p, line, length);
                      p += length;
                      if (eol == 2) *p++ = '\r';
                      *p++ = '\n';
                    });
      }
      std::lock_guard<std::mutex> hold(lock);
      piece.ready = true;
      changed.notify_all();
    }
  };
  std::vector<std::thread> helpers;
  for (unsigned t = 0; t < threads.threads; ++t) helpers.emplace_back(work);
  // This thread writes the pieces in order as they are done.
  for (std::size_t j = 0; j < pieces; ++j) {
    {
      std::unique_lock<std::mutex> hold(lock);
      changed.wait(hold, [&] { return ps[j].ready; });
    }
    Piece& piece = ps[j];
    if (piece.staged) {
      out.putBlock(slot(j), piece.bytes);
    } else {
      PlaceCounters counters;
      mergeRanges(first, piece.from, piece.to, groups, base, counters,
                  [&out](const char* line, std::uint32_t length) { out.putLine(line, length); });
    }
    std::lock_guard<std::mutex> hold(lock);
    written = j + 1;
    changed.notify_all();
  }
  for (auto& h : helpers) h.join();
}

}  // namespace

unsigned machineThreads() {
  return std::clamp<unsigned>(std::thread::hardware_concurrency(), 1, kMaxThreads);
}

void sortAndMergeGroups(LineRef* first, const std::size_t* starts, std::size_t groups, const char* base,
                        TextSink& out, PlaceCounters& counters, const ChunkThreads& threads) {
  const std::size_t n = starts[groups] - starts[0];
  const bool parallel = threads.threads > 1 && n >= threads.fromLines && groups > 1;
  if (parallel) {
    std::atomic<std::size_t> next{0};
    onThreads(std::min<unsigned>(threads.threads, static_cast<unsigned>(groups)), [&] {
      for (std::size_t g; (g = next.fetch_add(1)) < groups;)
        partitionSort(first + starts[g], first + starts[g + 1], base);
    });
    mergeInPieces(first, starts, groups, base, out, counters, threads);
    return;
  }
  for (std::size_t g = 0; g < groups; ++g) partitionSort(first + starts[g], first + starts[g + 1], base);
  mergeOnThisThread(first, starts, groups, base, out, counters);
}

}  // namespace rw::sort
