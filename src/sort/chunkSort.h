// Sorting one chunk of the line store: its lines are split into up to 32
// groups, each quicksorted, and the groups merged through a small sorted
// array of heads into the output. On a large chunk both steps use threads:
// the groups are sorted side by side, and the merge is cut into pieces by
// splitting lines (every group's lines below the next splitter), merged side
// by side into staging buffers and written in order. Equal lines are equal
// bytes, so the output is byte for byte the one thread's.
#pragma once
#include <cstddef>

#include "sort/lineOrder.h"
#include "sort/textStreams.h"

namespace rw::sort {

struct ChunkThreads {
  unsigned threads = 1;            // 1: everything on the calling thread
  std::size_t fromLines = 200000;  // smaller chunks stay on one thread
  // Where the threaded merge stages its pieces (a part of the sort buffer
  // the lines do not use); without room for two pieces the groups are
  // still sorted on threads but merged on the calling one.
  char* staging = nullptr;
  std::size_t stagingBytes = 0;
};

// The threads to use on this machine, at most kMaxThreads.
unsigned machineThreads();

// Sorts the n lines at first as groups, starts[g] to starts[g + 1] for g
// below groups, and writes them in order to out.
void sortAndMergeGroups(LineRef* first, const std::size_t* starts, std::size_t groups, const char* base,
                        TextSink& out, PlaceCounters& counters, const ChunkThreads& threads);

}  // namespace rw::sort
