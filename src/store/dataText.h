// What every writer of a data file shares: the whole text of a file for a
// rewrite, the check for a Ctrl+Z with data after it, and appending one
// line whole or not at all.
#pragma once
#include <string>

#include "store/fileCache.h"
#include "store/outcome.h"

namespace rw {

// The whole new content of a data file, as its writer put it there: the
// text written in text mode, or (binary) the file's bytes. A writer that
// is given one hands it its content, so that the file's cache can take the
// new text without reading the file again (keepCacheText).
struct WrittenText {
  std::string content;
  bool binary = false;
  bool handed = false;    // set by the writer once the file holds content
  bool appended = false;  // content is only what went on the end of the file
};
// The cache as a fresh load of the file by rule would leave it, after a
// writer that was given written: from the text handed over (an appended
// tail joined to the text the cache held), or released for a re-read when
// nothing was handed or the tail cannot be joined exactly. 1 kept, 0 not.
int keepWrittenText(FileCache& cache, WrittenText& written, IndexRule rule, IndexBuild* build = nullptr);

// The byte offset of a Ctrl+Z that has more bytes after it, or -1. A Ctrl+Z
// as the last byte is DOS's end mark and does not count.
long embeddedEndMark(const std::string& dosName);
// lockStillOurs, then embeddedEndMark: done when the file may be written,
// lockLost or endMark (at the Ctrl+Z) when not.
Outcome mayRewrite(const std::string& dosName);

// The file as the text-mode reader sees it, NUL bytes left out, then the 0
// byte that ends a cached text, in text (position 0, no index). noFile when
// it cannot be opened or read. Not bound by the cache limits: a rewrite
// holds one file for its run.
Outcome readWholeText(const std::string& dosName, FileCache& text);
// A whole file's bytes, read in binary mode. noFile when it cannot be opened or read.
Outcome readWholeFile(const std::string& dosName, std::string& bytes);
// The text a rewrite works on, in one read of the file: readWholeText
// (noFile when it fails), then endMark when a Ctrl+Z inside the file ended
// the text.
Outcome readRewritableText(const std::string& dosName, FileCache& text);
// The same refusal for a text already read (a loaded cache): done when a
// rewrite of dosName from text loses nothing.
Outcome mayRewrite(const std::string& dosName, const FileCache& text);

// Adds line (without its line end) and a line end at the end of dosName,
// after a line end of its own when the last line lacks one. Whole or not
// at all: a write that fails is cut back to the old length (notWritten);
// noFile when it cannot be opened. Refused as mayRewrite refuses. written,
// when given, is handed the text that went on the end (its leading line
// end included).
Outcome appendDataLine(const std::string& dosName, const std::string& line, WrittenText* written = nullptr);

// The new content of dataFile, written into tempName and put in its place:
// the space check, the temporary file (text mode, or binary for content
// already in disk form), and replaceFile. On failure the data file is as it
// was. The temporary file is gone, except after notReplaced with keptIn:
// the finished file then stays under its name with the new content (the
// next writer's createFreshFile removes it).
Outcome replaceContent(const std::string& tempName, const std::string& dataFile, const std::string& content,
                       bool binary = false);
// The same, handing content to written (when given) once the file holds it.
Outcome replaceContent(const std::string& tempName, const std::string& dataFile, std::string&& content,
                       bool binary, WrittenText* written);
// replaceContent's first half: the space check and tempName written whole
// and closed, for a change that puts several files in place together
// (replaceTogether). On failure no temporary file is left.
Outcome prepareContent(const std::string& tempName, const std::string& dataFile, const std::string& content,
                       bool binary = false);

}  // namespace rw
