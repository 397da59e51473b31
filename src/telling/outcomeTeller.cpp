/*
 * Turns the outcome of a store operation into alerts for the user. tellOutcome goes through the
 * earlier outcomes held in one before the outcome itself, and tellOne picks the words by kind, as
 * a box or as teletype text. Some kinds pass in silence there; the caller can supply words for
 * them through NotDone or, for a temporary file, tellTempFileFailure.
 */
#include "telling/outcomeTeller.h"

#include <string>
#include <string_view>

#include "store/fieldLimits.h"
#include "toolkit/boxes.h"
#include "toolkit/consoleOutput.h"
#include "toolkit/fieldEditor.h"

namespace rw {
namespace {

// Standard output of a DOS program in text mode: each '\n' leaves as CR LF.
void printStdout(std::string_view text) {
  // For "\n\nA" the loop prints two empty pieces, each followed by CR LF, then A without a line
  // end.
  std::size_t from = 0;
  while (from < text.size()) {
    const std::size_t nl = text.find('\n', from);
    if (nl == std::string_view::npos) {
      stdoutPrint(text.substr(from));
      break;
    }
    stdoutPrint(text.substr(from, nl - from));
    stdoutPrint("\r\n");
    from = nl + 1;
  }
}

// The space check's message is teletype output, not a box: it reaches a
// line-mode program's output as well as the screen.
void tellTempFileRefused(std::string_view reason) {
  printStdout("\n\nTEMPORARY FILE CREATION ERROR!\n\n");
  printStdout(reason);
  waitForEnter();
  printStdout("\n\n");
}

void tellOne(const Outcome& o) {
  switch (o.what) {
    case Happened::done:
    case Happened::noFile:
    case Happened::notCached:
    case Happened::notCreated:
    case Happened::notWritten:
      break;
    case Happened::doneNotFlushed:
      alertBox("FILE SAVED,", o.file, "BUT NOT FLUSHED TO THE DISK:", o.reason, AlertWait::ThreeSeconds);
      break;
    case Happened::lockLost:
      // The character typed is dropped; the answer only holds the box open until the user ends the
      // field.
      alertBox("THE DATA FILE SET'S LOCK FILE", "IS NOW HELD BY ANOTHER PROGRAM:", o.file + " IS UNCHANGED",
               "LEAVE AND START AGAIN", AlertWait::Answer);
      break;
    case Happened::endMark:
      alertBox("FILE NOT CHANGED!", o.file, "It holds a Ctrl+Z at byte " + std::to_string(o.at),
               "with more data after it", AlertWait::ThreeSeconds);
      break;
    case Happened::noSpace:
      tellTempFileRefused("NOT ENOUGH DISK SPACE!\n\n");
      break;
    case Happened::spaceUnknown:
      tellTempFileRefused("UNABLE TO READ DISK FREE SPACE\n\n");
      break;
    case Happened::notReplaced:
      // The fourth line stays blank when no file holds the new text.
      alertBox("FILE REPLACEMENT ERROR!", o.file, "THE OLD FILE IS UNCHANGED",
               o.keptIn.empty() ? std::string() : "THE NEW TEXT IS IN " + o.keptIn, AlertWait::ThreeSeconds);
      break;
    case Happened::numbersTaken:
      alertBox(o.subject, "", "NAME NOT ADDED!", "Every number from 1 to " + std::to_string(kHighestPersonNumber) + " is taken",
               AlertWait::ThreeSeconds);
      break;
    case Happened::nameNotAdded:
      alertBox(o.subject, "", "NAME NOT ADDED!", "The name index could not be written",
               AlertWait::ThreeSeconds);
      break;
  }
}

}  // namespace

bool tellTempFileFailure(const Outcome& outcome, std::string_view tempName) {
  if (outcome != Happened::notCreated && outcome != Happened::notWritten) return false;
  std::string what = outcome == Happened::notCreated ? "UNABLE TO CREATE " : "UNABLE TO WRITE ";
  what += tempName;
  what += "\n\n";
  tellTempFileRefused(what);
  return true;
}

void tellOutcome(const Outcome& outcome) {
  // Each earlier outcome tells its own earlier ones first, so with A and B in the list the alerts
  // come as A, B, then this outcome.
  for (const Outcome& step : outcome.earlier) tellOutcome(step);
  tellOne(outcome);
}

void tellOutcome(const Outcome& outcome, const NotDone& notDone) {
  tellOutcome(outcome);
  // Only the outer outcome is tested: a failed earlier step has already been through tellOutcome
  // and does not bring up notDone.
  if (!outcome.ok() && !outcome.refusal())
    alertBox(notDone.line1, notDone.line2, notDone.line3, notDone.line4, AlertWait::ThreeSeconds);
}

}  // namespace rw
