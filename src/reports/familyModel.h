// The family of a data file set in memory: everyone by number, with the
// parents, spouses and children that the records tell, read once through
// the store's readers. A number may have a name and no record, a record and
// no name, or point at nobody; the model keeps what it can and counts what
// it could not follow, and a walk over it never loops (see the reports).
#pragma once
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "store/dataSet.h"
#include "store/storedDate.h"

namespace rw::reports {

enum class Sex { unknown, male, female };

struct Marriage {
  int spouse = 0;  // a person number, 0 when the slot names nobody readable
  std::string place, date;
};

struct Person {
  int number = 0;
  std::string name;                    // from the name index; empty when it has none
  const PersonRecord* record = nullptr;  // null when the person file has no line
  int father = 0, mother = 0;          // 0: none
  std::vector<Marriage> marriages;     // the record's slots, then those other records imply
  std::vector<int> children;           // in .GEN order
  std::optional<StoredDate> birth, death;
  Sex sex = Sex::unknown;              // as the records imply it: someone's father or mother
  std::vector<const EntryBlock*> biographies, references;
  std::vector<const AddressLine*> addresses;
};

class Family {
 public:
  Family() = default;
  explicit Family(DataSet set);
  Family(const Family&) = delete;
  Family& operator=(const Family&) = delete;
  Family(Family&&) = default;
  Family& operator=(Family&&) = default;

  // Null when the number is nobody's.
  const Person* find(int number) const;
  const std::vector<Person>& people() const { return people_; }
  const DataSet& set() const { return set_; }
  bool usaDates() const { return set_.usaDateFormat == "Y"; }
  // The set's base name, as the headings name it.
  const std::string& base() const { return base_; }
  void setBase(std::string base) { base_ = std::move(base); }

  // The name, or "(no name)" for a number the name index does not know.
  std::string nameOf(int number) const;
  // "JOHN SMITH (#12)" style: name and number.
  std::string label(int number) const;
  // Parents as a person's own record names them; 0 when none.
  std::vector<int> parentsOf(int number) const;

  // Numbers in the files that are no person number (empty is fine): told by
  // the reports as what they could not follow.
  const std::vector<std::string>& unreadableNumbers() const { return unreadable_; }

 private:
  int numberOf(const std::string& text, const char* where);
  Person& personFor(int number);
  DataSet set_;
  std::string base_;
  std::vector<Person> people_;
  std::unordered_map<int, std::size_t> byNumber_;
  std::vector<std::string> unreadable_;
};

// A person number as the files write it: 1 to 5 digits, above 0. 0 when not.
int personNumber(const std::string& text);

// Reads the set of base name base. False (error set) when its name index
// or person file cannot be read.
bool readFamily(const std::string& base, Family& family, std::string& error);

}  // namespace rw::reports
