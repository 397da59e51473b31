/*
 * Runs a series of passes over a loaded data set and gathers the irregularities as findings, going
 * on after each one. The first passes count how often a number occurs among names and records, and
 * the later ones look numbers up in those two maps, so the counting has to come first. Dates are
 * then tried with the set's own day and month order, parents are followed upward to find loops,
 * and entry blocks and addresses are matched to names. Findings stand in the order of the passes,
 * and the set itself is only read.
 */
#include "interchange/dataSetCheck.h"

#include <unordered_map>
#include <unordered_set>

#include "interchange/gedcomDate.h"
#include "store/personFields.h"
#include "store/storedDate.h"

namespace rw::interchange {
namespace {

constexpr int kRecordFields = kPersonFieldCount;

}  // namespace

std::vector<CheckFinding> checkDataSet(const DataSet& set, const std::vector<int>& genFields) {
  std::vector<CheckFinding> out;
  auto add = [&out](const char* kind, std::string what) { out.push_back({kind, std::move(what)}); };
  const bool usa = set.usaDateFormat == "Y";

  for (std::size_t k = 0; k < genFields.size(); ++k) {
    if (genFields[k] != kRecordFields)
      add(".GEN lines without 24 fields", "line " + std::to_string(k + 1) + ": " +
                                              std::to_string(genFields[k]) +
                                              (genFields[k] == 1 ? " field" : " fields"));
  }

  std::unordered_map<std::string, int> nameCount, recordCount;
  for (const auto& e : set.names) {
    // Testing for exactly 2 tells a number once, at its second use; a third or fourth use adds
    // nothing.
    if (++nameCount[e.number] == 2) add("numbers used twice in the name index", "number " + e.number);
  }
  for (const auto& r : set.records) {
    if (++recordCount[r.number] == 2) add("numbers used twice in the person file", "number " + r.number);
  }
  for (const auto& r : set.records) {
    // The -1 below stops a second finding for a number that has several records, yet keeps its key
    // in the map. The later passes ask count(), so the number still passes as having a record.
    if (!nameCount.count(r.number) && recordCount[r.number] > 0) {
      add("records without a name entry", "number " + r.number);
      recordCount[r.number] = -1;  // told once
    }
  }
  for (const auto& e : set.names) {
    if (!recordCount.count(e.number)) {
      add("names without a record (people known only by name)", e.number + " " + e.name);
      // This changes the finding just added, so it must directly follow that add.
      out.back().fault = false;
    }
  }

  // A father, mother or spouse number must be someone's: a name or a record.
  for (const auto& r : set.records) {
    // An empty number means nobody is named, which is no finding.
    const auto known = [&](const std::string& n) { return n.empty() || nameCount.count(n) || recordCount.count(n); };
    const auto tell = [&](const char* role, const std::string& n) {
      if (!known(n)) add("father, mother or spouse numbers that no person has", "number " + r.number + ", " + role + ": " + n);
    };
    tell("father", r.fatherNumber);
    tell("mother", r.motherNumber);
    for (const std::string& s : r.spouseNumber) tell("spouse", s);
  }

  auto date = [&](const std::string& number, const char* field, const std::string& value) {
    // Empty dates are passed over; for the others only whether they parse matters, and the GEDCOM
    // text is dropped.
    if (!value.empty() && !parseStoredDate(value, usa))
      add("dates that do not parse", "number " + number + ", " + field + ": " + value);
  };
  for (const auto& r : set.records) {
    date(r.number, "birth", r.birthDate);
    // The undated forms of death and marriage hold no date to parse, so they are kept from the
    // check.
    if (!isUndatedDeath(r.deathDate)) date(r.number, "death", r.deathDate);
    for (const std::string& d : r.marriageDate)
      if (!isUndatedMarriage(d)) date(r.number, "marriage", d);
  }
  for (const auto& e : set.names) date(e.number, "birth in the name index", e.birthDate);

  // Own parent or ancestor: walk each person's line of parents with an
  // explicit stack (a set can be 9999 generations deep, a call stack not).
  std::unordered_map<std::string, const PersonRecord*> byNumber;
  // emplace keeps the first record of a number, so the walk follows that one's parents when a
  // number is used twice.
  for (const auto& r : set.records) byNumber.emplace(r.number, &r);
  // unseen must stay the first value: state[] creates a missing entry as 0, which has to mean not
  // yet visited.
  enum : char { unseen, onPath, done };
  std::unordered_map<std::string, char> state;
  std::unordered_set<std::string> told;
  // Every record is its own parent's check, also a second record of a number.
  for (const auto& r : set.records) {
    // told is shared with the walk below, so a number named here is not named again there as its
    // own parent.
    if ((r.fatherNumber == r.number || r.motherNumber == r.number) && told.insert(r.number).second)
      add("people who are their own parent or ancestor", "number " + r.number);
  }
  for (const auto& start : set.records) {
    // Numbers finished in an earlier walk are skipped, so shared ancestors are not climbed again
    // from each descendant.
    if (state[start.number] != unseen) continue;
    struct Frame {
      const PersonRecord* person;
      int next;  // 0 father, 1 mother, 2 finished
    };
    std::vector<Frame> stack{{&start, 0}};
    state[start.number] = onPath;
    while (!stack.empty()) {
      Frame& f = stack.back();
      // Both parents have been followed. Marking the person done, not unseen, lets another child
      // reach them later without it looking like a loop.
      if (f.next == 2) {
        state[f.person->number] = done;
        stack.pop_back();
        continue;
      }
      // The step advances before the parent is looked at, so each continue below moves on to the
      // next parent. The string belongs to the record, not the frame, and stays valid when the
      // stack grows; f does not, and is not used after the push.
      const std::string& parent = f.next++ == 0 ? f.person->fatherNumber : f.person->motherNumber;
      if (parent.empty()) continue;
      if (parent == f.person->number) {
        if (told.insert(parent).second)
          add("people who are their own parent or ancestor", "number " + parent);
        continue;
      }
      auto it = byNumber.find(parent);
      // Somebody without a record has no known parents, so the line ends here.
      if (it == byNumber.end()) continue;
      char& s = state[parent];
      if (s == onPath) {
        // Everyone on the loop, from that parent down to this child, is
        // his own ancestor: name them all in one finding.
        std::size_t from = stack.size();
        while (from > 0 && stack[from - 1].person->number != parent) --from;
        // The search stops one past the parent's place. With 5, 7, 9 on the stack and 7 as the
        // parent of 9, from stops at 2 and becomes 1, giving the loop "7, 9".
        if (from > 0) --from;
        bool fresh = false;
        std::string numbers;
        constexpr std::size_t kShown = 20;
        for (std::size_t k = from; k < stack.size(); ++k) {
          // The insert stands before the || so that it runs for everyone on the loop, even once
          // fresh is true.
          fresh = told.insert(stack[k].person->number).second || fresh;
          if (k - from < kShown) numbers += (k == from ? "" : ", ") + stack[k].person->number;
        }
        const std::size_t loop = stack.size() - from;
        if (loop > kShown) numbers += " and " + std::to_string(loop - kShown) + " more";
        if (fresh)
          add("people who are their own parent or ancestor", (loop == 1 ? "number " : "numbers ") + numbers);
      } else if (s == unseen) {
        s = onPath;
        stack.push_back({it->second, 0});
      }
    }
  }

  for (const auto* which : {&set.biographies, &set.references}) {
    const char* file = which == &set.biographies ? ".BIO" : ".REF";
    for (const auto& b : *which) {
      // A record alone does not satisfy this check; the number must be in the name index. A block
      // can give this finding and the next one too.
      if (!nameCount.count(b.number))
        add("entries and addresses without a name entry",
            std::string(file) + ": the block of number " + b.number + " at byte " + std::to_string(b.start));
      if (!b.closed)
        add("entry blocks without a closing bar",
            std::string(file) + ": the block of number " + b.number + " at byte " + std::to_string(b.start));
    }
  }
  for (const auto& a : set.addresses) {
    if (!nameCount.count(a.number))
      add("entries and addresses without a name entry",
          ".ADR: the line of number " + a.number + " " + a.labelName);
  }
  return out;
}

}  // namespace rw::interchange
