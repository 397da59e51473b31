// The cache loader's inner part: raw bytes of a data file to the cached
// text, by the text-mode rules, with the index built on the way. It runs
// with AVX-512 where the processor has it, in plain C++ elsewhere.
#pragma once
#include <cstddef>
#include <string_view>

#include "platform/dosFile.h"
#include "store/fileCache.h"

namespace rw {

// Reads file from where it stands to its end into cache.text (a 0 byte
// after it), building cache.index when the cache has one, by rule.
// blockSize is the file's size plus one: a file that grows past it while
// it is read does not load. 1 loaded, 0 not (cache then needs releasing).
int loadTextBody(FileCache& cache, platform::DosFile& file, std::size_t blockSize, IndexRule rule,
                 IndexBuild& build);

// The same over bytes in memory, taken as the whole content of a file.
int loadTextBytes(FileCache& cache, std::string_view bytes, IndexRule rule, IndexBuild& build);

// The integer a number field's text stands for: leadingNumber's rule.
long numberOf(std::string_view text, bool* digits);

}  // namespace rw
