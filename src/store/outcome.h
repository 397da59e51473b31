// What a store operation did: the one way the store reports a failure (or
// a success with a note). The store never draws; the screens and jobs hand
// an outcome to the teller (telling/outcomeTeller.h), which says it in the
// package's words. A caller that lets one fall unseen does not build clean;
// a failure that is rightly silent is cast to void where it is met.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace rw {

enum class Happened {
  done,
  doneNotFlushed,  // in place and seen by every program, but not sure to survive a power cut
  noFile,          // the file could not be opened or read (nothing was changed)
  notCached,       // a cache may not hold the text (its limit, or memory): readers go to the file
  lockLost,        // a lock file of the set is another program's now: nothing may be written
  endMark,         // a Ctrl+Z inside the file with data after it, which a rewrite would lose
  noSpace,         // the disk cannot hold a second copy of the file
  spaceUnknown,    // the free space of the disk could not be read
  notCreated,      // the temporary file could not be made
  notWritten,      // a write failed (for example the disk is full)
  notReplaced,     // the new content could not take the file's place; the old file is whole
  numbersTaken,    // a new name: every person number is in use
  nameNotAdded,    // a new name: the name index could not be written
};

struct [[nodiscard]] Outcome {
  Happened what = Happened::done;
  std::string file;     // the data file it is about
  std::string keptIn;   // notReplaced: the temporary file that holds the new text, if kept
  std::string reason;   // the system's reason, when it gave one
  long at = -1;         // endMark: the Ctrl+Z's byte offset
  std::string subject;  // numbersTaken, nameNotAdded: the name that was not added
  // Outcomes met on the way that the user hears of before this one (a
  // replacement not flushed, one file of several that failed), in order.
  std::vector<Outcome> earlier;

  Outcome() = default;
  Outcome(Happened w, std::string f = {}) : what(w), file(std::move(f)) {}

  // The operation did what it was asked (perhaps with a note to tell).
  bool ok() const { return what == Happened::done || what == Happened::doneNotFlushed; }
  // A refusal before anything was tried: the file was left alone on purpose.
  bool refusal() const { return what == Happened::lockLost || what == Happened::endMark; }
  // Something for the user, here or on the way.
  bool worthTelling() const { return what != Happened::done || !earlier.empty(); }

  explicit operator bool() const { return ok(); }
  bool operator==(Happened h) const { return what == h; }

  // Keeps step as something met on the way, when there is anything in it.
  void keep(Outcome step) {
    if (!step.worthTelling()) return;
    std::vector<Outcome> before = std::move(step.earlier);
    step.earlier.clear();
    for (Outcome& b : before) earlier.push_back(std::move(b));
    earlier.push_back(std::move(step));
  }
  // This outcome becomes next, after what this one met on the way and
  // (when it has a note) this one itself.
  void then(Outcome next) {
    Outcome sofar = std::move(*this);
    *this = std::move(next);
    std::vector<Outcome> after = std::move(earlier);
    earlier.clear();
    std::vector<Outcome> before = std::move(sofar.earlier);
    sofar.earlier.clear();
    for (Outcome& b : before) earlier.push_back(std::move(b));
    if (sofar.what != Happened::done) earlier.push_back(std::move(sofar));
    for (Outcome& a : after) earlier.push_back(std::move(a));
  }
};

}  // namespace rw
