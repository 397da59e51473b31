#include "menu/packageDriver.h"

#include <csignal>
#include <string>
#include <vector>

#include "menu/lockRefusal.h"
#include "menu/mainMenu.h"
#include "platform/dos.h"
#include "store/dataSetLock.h"
#include "store/dataSetStart.h"
#include "store/settings.h"
#include "telling/displaySettings.h"
#include "toolkit/banner.h"
#include "toolkit/boxes.h"

namespace rw::menu {
namespace {

// A menu program that fails this often in a row is not started again.
constexpr int kMenuAttempts = 3;

// The menu's screen as it stands between programs: the terminal shows it
// for the moment between one program's end and the next one's start.
void paintMenuScreen() {
  loadDisplayedSettings();
  showBanner(menuImage().bytes, settings().baseName, settings().outputDevice);
}

void tellOnMenuScreen(const std::string& line1, const std::string& line2, const std::string& line3 = {}) {
  paintMenuScreen();
  alertBox(line1, line2, line3, "", AlertWait::ThreeSeconds);
}

std::string howItEnded(const platform::ChildExit& e) {
  if (e.end == platform::ChildExit::End::NotStarted) return "COULD NOT BE STARTED";
  if (e.end == platform::ChildExit::End::Killed) return "WAS STOPPED BY SIGNAL " + std::to_string(e.code);
  return "ENDED WITH STATUS " + std::to_string(e.code);
}

// A refused program's words from its standard error, as one sentence: its
// "KINDESK: " is the alert's title already.
std::string refusalWords(const std::string& errors) {
  std::string words;
  for (char c : errors) words += (c == '\n' || c == '\r' || c == '\t') ? ' ' : c;
  if (const std::size_t colon = words.find(": ");
      colon != std::string::npos && colon < 12 && words.find(' ') > colon)
    words.erase(0, colon + 2);
  while (!words.empty() && words.back() == ' ') words.pop_back();
  return words.empty() ? std::string("It did not start.") : words;
}

bool isMenuStatus(int status) { return status == kQuit || (status >= kDataEntry && status <= kAddressBook); }

void runItem(const MenuItemProgram& item, const ProgramFinder& findProgram) {
  const std::string path = findProgram(item.program);
  if (path.empty()) {
    tellOnMenuScreen(std::to_string(item.status - 100) + " " + item.title, "IS NOT INSTALLED");
    return;
  }
  // The set's lock, held for the program's run and handed over to it: a set
  // that another program has is refused here, on the menu's screen, where
  // the user sees why.
  paintMenuScreen();
  const DataSetLock lock = lockDataSet(settings());
  if (!lock.held()) {
    tellLockRefused(item.title, lock.refusal());
    return;
  }
  // A program's own exit status (KINDESK's change count) needs no answer;
  // a refused start does: the menu comes straight back and would hide why.
  std::string errors;
  const platform::ChildExit e = platform::dos().runChildTellingErrors(path, {}, errors);
  if (e.end == platform::ChildExit::End::Exited && e.code == kRefusedStartStatus) {
    paintMenuScreen();
    tellLockRefused(item.title, refusalWords(errors));
  } else if (e.end != platform::ChildExit::End::Exited) {
    tellOnMenuScreen(item.title, howItEnded(e), "BACK TO THE MENU");
  }
}

}  // namespace

int runPackage(const ProgramFinder& findProgram, bool start) {
  const std::string menuProgram = findProgram("kinmenu");
  if (menuProgram.empty()) {
    tellOnMenuScreen("THE MENU PROGRAM KINMENU", "IS NOT INSTALLED");
    return 1;
  }
  // A folder without a configuration has never been set up.
  bool firstRun = start || !platform::dos().exists(configFileName());
  paintMenuScreen();
  int failures = 0;
  for (;;) {
    const std::vector<std::string> args =
        firstRun ? std::vector<std::string>{"START"} : std::vector<std::string>{};
    firstRun = false;
    const platform::ChildExit e = platform::dos().runChild(menuProgram, args);
    if (e.end == platform::ChildExit::End::Killed && e.code == SIGINT) return 128 + SIGINT;
    if (e.end != platform::ChildExit::End::Exited || !isMenuStatus(e.code)) {
      if (++failures >= kMenuAttempts) {
        tellOnMenuScreen("THE MENU PROGRAM", howItEnded(e), "ROOTWEAVE STOPS");
        return 1;
      }
      tellOnMenuScreen("THE MENU PROGRAM", howItEnded(e), "IT IS STARTED AGAIN");
      continue;
    }
    failures = 0;
    if (e.code == kQuit) return 0;
    for (const MenuItemProgram& item : kMenuItemPrograms)
      if (item.status == e.code) runItem(item, findProgram);
  }
}

}  // namespace rw::menu
