// A whole data file held in memory, with an optional index of 10000 text
// offsets by person number.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fieldReader.h"
#include "store/fieldLimits.h"
#include "store/outcome.h"

namespace rw {

// One offset for every number up to the highest a person can have.
inline constexpr int kIndexSize = kHighestPersonNumber + 1;

struct FileCache {
  std::string text;                  // the file as read in text mode, then a 0 byte; empty = not loaded
  std::size_t position = 0;          // next byte to read
  std::vector<std::uint32_t> index;  // kIndexSize entries, or empty when absent
  bool controlBytes = false;         // the text holds a control byte other than its newlines
  bool numbersUnique = false;        // with the index: no two lines gave the same number
  // The byte offset in the file of a Ctrl+Z that ended the text with more
  // bytes after it (rewriting the text would lose those), or -1.
  long embeddedEndMark = -1;
  unsigned generation = 0;  // raised by every release: what was derived from the text can tell it went

  bool loaded() const { return !text.empty(); }
  bool hasIndex() const { return !index.empty(); }
  void release();
  // The text of other with what was derived from it (other is released):
  // for this cache, a new text like any load.
  void takeFrom(FileCache& other);
};

// The cached counterpart of readField.
FieldDelimiter readCachedField(FileCache& cache, std::string& buffer, int size);
// Moves past one field as readCachedField would, storing nothing.
FieldDelimiter skipCachedField(FileCache& cache);

// Limits for caching, so tests can simulate a machine without the memory
// for the text or the index (bytes; 0 = no limit).
struct CacheLimits {
  std::size_t maxTextBytes = 0;
  bool indexAllowed = true;
  // The loader's block loop in plain C++, as on a machine without AVX-512.
  bool simdAllowed = true;
};
CacheLimits& cacheLimits();

// Reads a data file whole into cache.text in text mode (CR LF as one
// newline, Ctrl+Z ends it), drops NUL bytes as the plain reader would, and
// appends the 0 byte. Honours cacheLimits(). Unless done the cache is left
// released: noFile when the file cannot be opened or read, notCached when
// the text may not be held (or the file grew while it was read).
Outcome loadCacheText(FileCache& cache, const std::string& dosName);
// The same without the limit on the text's size: for a rewrite, which
// holds one file for its run whatever the caches may hold.
Outcome loadWholeText(FileCache& cache, const std::string& dosName);
// How the loader below builds the index in the same pass as the text, when
// cacheLimits() allows an index.
enum class IndexRule {
  none,
  // Every line start is a record; its number is the line's first field.
  lineNumber,
  // Every line with a bar is an entry (name|number|birth date|group); its
  // number is the field after the first bar.
  entryNumber,
};
struct IndexBuild {
  bool anyEntry = false;           // entryNumber: the builder met at least one entry
  std::size_t lastEntryStart = 0;  // where the entry it took last (or stopped at) starts
};
// loadCacheText, building cache.index by rule on the way: entry n holds the
// start of the last record whose number field reads as n; a number below 0
// or from 10000 up leaves the cache without an index. Without an index
// allowed, or with rule none, this is the plain loader above.
Outcome loadCacheText(FileCache& cache, const std::string& dosName, IndexRule rule,
                      IndexBuild* build = nullptr);
// The cache as loadCacheText(cache, name, rule, build) would leave it from
// a file that holds content, as a writer just put it there: content is the
// text written in text mode (each newline on the disk as CR LF) or, with
// binary, the file's bytes. For a writer that has the new text in hand: the
// next lookup sees it without reading the file again. Unless done (then
// notCached) the cache is left released, as when the file cannot be loaded.
Outcome keepCacheText(FileCache& cache, std::string_view content, bool binary, IndexRule rule,
                      IndexBuild* build = nullptr);
// Gives the cache a zeroed index when cacheLimits() allows one. False when not.
bool allocateCacheIndex(FileCache& cache);
// The integer a number field stands for: leading blanks, an optional sign
// and the leading digits; empty or non-numeric text gives 0. *digits tells
// whether there was a digit at all.
long leadingNumber(const std::string& text, bool* digits = nullptr);

}  // namespace rw
