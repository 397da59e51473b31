// A generator of large, consistent data file sets for tests and benchmarks:
// families over several generations with remarriages, people known only to
// the name index, biographies and references in both block forms, and an
// address book. The same options always give the same bytes: the random
// numbers come from a generator of our own, not from the library's
// distributions, whose output differs between implementations.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace rw::tools {

// Only people is range-checked, by writeDataSet. dir and base are joined as they stand into file
// names, and the directory must already exist, since opening a file does not create it.
struct DataSetOptions {
  int people = 9999;  // 1 to 9999, the limit of the number index
  std::string base = "BIG";
  std::string dir = ".";
  // All draws come from the one stream this starts, so adding, removing or moving a draw in the
  // generator changes the data that follows it.
  std::uint64_t seed = 1;
  bool writeConfig = false;  // also a KINCFG.DAT selecting the set
};

// The counts are complete before the first file is opened, so they describe the generated set even
// when writing fails. people equals records plus nameOnly.
struct DataSetSummary {
  int people = 0;
  int records = 0;   // lines of .GEN
  int nameOnly = 0;  // in .NAM without a record
  int biographyBlocks = 0;
  int referenceBlocks = 0;
  int addressLines = 0;
};

namespace detail {

class Random {
 public:
  // The added constant keeps seed 0 from starting at state 0. The arithmetic is unsigned and may
  // wrap.
  explicit Random(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E5ull) {}
  // The state moves on by a fixed odd step, so it runs through all 64-bit values before repeating;
  // the shifts and multiplications scramble a copy and leave the state alone.
  std::uint64_t next() {  // splitmix64
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Gives 0 to n - 1. For n of 1 or less it returns 0 without drawing, which also avoids a
  // division by zero and leaves the stream where it was.
  int below(int n) { return n <= 1 ? 0 : static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
  // Both ends are included: between(1, 3) is 1 + below(3), thus 1, 2 or 3.
  int between(int lo, int hi) { return lo + below(hi - lo + 1); }
  // below(100) gives 0 to 99, so 0 percent never succeeds and 100 always does.
  bool chance(int percent) { return below(100) < percent; }
  // The array length is deduced, so a table can grow without a count to maintain. The result
  // refers into the table itself.
  template <typename T, std::size_t N>
  const T& pick(const T (&list)[N]) {
    return list[below(static_cast<int>(N))];
  }

 private:
  std::uint64_t state_;
};

// Surnames and places are invented or common words. Names are upper case,
// so the accented ones carry code page 437's capitals (\x90 E acute, \x9A U
// umlaut); running text gets the small letters (\x82, \x81) from titleCase.
inline const char* const kSurnames[] = {
    "ASHWORTH", "BARROW",    "BECKETT",   "BRAMLEY", "CALDER",    "CARVER",    "DALTON",    "DRAYCOTT",
    "DUB\x90",  "ELLERBY",   "FAIRLIE",   "FENWICK", "FINCH",     "GARSIDE",   "GREAVES",   "HALLAM",
    "HARLOW",   "HOLLIS",    "IRELAND",   "JESSOP",  "KEMBLE",    "KESTREL",   "K\x9AHN",   "LANGDON",
    "LEDGER",   "LOWRY",     "MARSH",     "MERRITT", "M\x9ALLER", "NEWBOLD",   "NORCROSS",  "OAKLEY",
    "ORMSBY",   "PENROSE",   "PRIOR",     "QUARRIE", "RADCLIFF",  "RIDDELL",   "ROWE",      "SALTER",
    "SHERIDAN", "STOCKDALE", "SUMNER",    "THWAITE", "TULLY",     "UNDERHILL", "VARLEY",    "WAINWRIGHT",
    "WARDLE",   "WEBSTER",   "WHITTLE",   "WYATT",   "YARDLEY",   "FAUR\x90",  "LINDQVIST", "HOLM",
    "BRENNAN",  "CORRIGAN",  "DELACROIX", "ESTRADA", "FONTAINE",  "GALLOWAY",  "HEBDEN",    "INGRAM"};
inline const char* const kMaleNames[] = {"ALBERT", "ANDR\x90", "ARTHUR",    "CHARLES", "DANIEL",    "DAVID",
                                         "EDWARD", "ERNEST",   "FREDERICK", "GEORGE",  "HAROLD",    "HENRY",
                                         "ISAAC",  "JAMES",    "JOHN",      "JONAS",   "JOSEPH",    "KARL",
                                         "LOUIS",  "MARCEL",   "MATTHEW",   "PETER",   "RICHARD",   "ROBERT",
                                         "SAMUEL", "THOMAS",   "WALTER",    "WILLIAM", "J\x9ARGEN", "OWEN"};
// The literal with the accented letter is split in two because a hex escape swallows all hex
// digits that follow it, and E is one.
inline const char* const kFemaleNames[] = {"ADA",
                                           "ALICE",
                                           "ANNA",
                                           "BEATRICE",
                                           "CHARLOTTE",
                                           "CLAIRE",
                                           "DORA",
                                           "EDITH",
                                           "ELIZA",
                                           "ELLEN",
                                           "EMMA",
                                           "FLORENCE",
                                           "GLADYS",
                                           "HANNAH",
                                           "HELEN",
                                           "IDA",
                                           "JEAN",
                                           "JOAN",
                                           "LOTTIE",
                                           "LUCY",
                                           "MARGARET",
                                           "MARY",
                                           "MARY ANN",
                                           "REN\x90"
                                           "E",
                                           "ROSE",
                                           "RUTH",
                                           "SARAH",
                                           "SIMONE",
                                           "SUSANNAH",
                                           "YVETTE"};
inline const char* const kPlaces[] = {
    "OLD MILL",    "HARROW CROSS",  "BRAMBLE FORD", "KESTON VALE",  "LOWER DENBY",  "UPPER DENBY",
    "PORT ALDER",  "NEW HALVERTON", "CEDAR RUN",    "FELDHAUSEN",   "MILLBROOK",    "ASHBY MOOR",
    "CROWLEY END", "FARTHING HILL", "GREY STOKE",   "HOLLOW OAK",   "IVYBRIDGE",    "LANTERN BAY",
    "MARSHFIELD",  "NETHERWOOD",    "OAKHAMPTON",   "PENNY STREET", "QUARRY BANK",  "RIVERSMEET",
    "SALTCOTE",    "THORNBURY",     "UNDERCLIFF",   "WESTHOLM",     "WILLOW GREEN", "VAL-SAINT-MARC",
    "BRIGHTWATER", "COLDHARBOUR",   "DEEPDALE",     "EASTON FORD",  "FOXLEY",       "GOOSE GREEN"};
inline const char* const kOccupations[] = {
    "MILLER",      "FARMER",      "CARPENTER", "BLACKSMITH",    "SCHOOLMASTER", "DRESSMAKER", "LABOURER",
    "SHOPKEEPER",  "CLERK",       "NURSE",     "TEACHER",       "MINER",        "WEAVER",     "SHIPWRIGHT",
    "WHEELWRIGHT", "COOK",        "GROCER",    "PHARMACIST",    "ENGINEER",     "POSTMASTER", "SEAMSTRESS",
    "SADDLER",     "HOUSEKEEPER", "SOLDIER",   "RAILWAY CLERK", "BOOKKEEPER",   "LIBRARIAN",  "FISHERMAN"};
// newPerson compares against the text KILLED IN ACTION, so rewording that entry here alone would
// silently switch off its check of sex and age.
inline const char* const kCauses[] = {
    "OLD AGE", "PNEUMONIA", "HEART FAILURE", "STROKE",   "CANCER",           "BRONCHITIS", "CONSUMPTION",
    "CHOLERA", "DROPSY",    "INFLUENZA",     "ACCIDENT", "KILLED IN ACTION", "FEVER"};
inline const char* const kInfantCauses[] = {"CONVULSIONS", "MEASLES", "WHOOPING COUGH",
                                            "DIPHTHERIA",  "CROUP",   "SCARLET FEVER"};
inline const char* const kChurches[] = {"ST. ALBAN'S PARISH", "METHODIST", "ROMAN CATHOLIC",
                                        "LUTHERAN",           "BAPTIST",   "QUAKER",
                                        "CONGREGATIONAL",     ""};
inline const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                      "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
inline const char* const kStreets[] = {"HIGH STREET",  "CHURCH LANE",    "MILL ROAD",  "STATION ROAD",
                                       "ORCHARD RISE", "HARBOUR STREET", "LARCH ROAD", "THE GREEN",
                                       "MARKET PLACE", "BRIDGE STREET"};
// writeAll passes place and number to a pattern that starts with %s, and year, place and number to
// one that starts with %d. A new pattern must take its arguments in one of these orders; it may
// leave out the last number, as the letter does.
inline const char* const kSources[] = {"Parish register of %s, baptisms, page %d.",
                                       "Census of %d, %s, schedule %d.",
                                       "Family Bible in the keeping of the %s branch, entry %d.",
                                       "Gravestone in the churchyard at %s, row %d.",
                                       "Civil register, %s district, volume %d.",
                                       "Letter of %d from a cousin at %s, in the family papers.",
                                       "Newspaper notice, %s Courier, page %d."};
// Each takes the person's first name, then a place.
inline const char* const kStory[] = {
    "%s spent the early years at %s, where the family kept a smallholding.",
    "After the harvest failed %s moved with the family to %s and found work there.",
    "In later life %s was known in %s for a fine singing voice and a short temper.",
    "%s kept a diary for more than thirty years; parts of it survive at %s.",
    "%s was remembered by the neighbours at %s as generous to anyone in need.",
    "%s served on the parish council and helped to build the new school at %s.",
    "A letter of %s to a brother at %s describes the great frost of that winter.",
    "There is a photograph of %s standing outside the chapel at %s.",
    "After the mill closed, %s took in lodgers at %s to make ends meet.",
    "%s is buried beside the parents in the old churchyard at %s."};
inline const char* const kBibliography[] = {
    "Parish registers, baptisms, marriages and burials, 1700-1900.",
    "Census returns, 1841-1921, on microfilm at the county record office.",
    "Civil registers of births, marriages and deaths, from 1837.",
    "Family Bibles and letters in the keeping of several branches.",
    "Passenger lists of the port, 1850-1914.",
    "Local newspapers, bound volumes in the town library.",
    "Monumental inscriptions of the old churchyard, transcribed 1978.",
    "Wills and probate records of the diocese, 1750-1858."};

// A wedding is stored twice, once in each partner's list, with spouse pointing at the other. marry
// sees to it that at least one of the two copies is recorded.
struct Marriage {
  int spouse;  // index into the people
  std::string place, date;
  bool recorded;  // written on this person's record (otherwise only on the spouse's)
};

// People refer to each other by index into people_, with -1 for an unknown parent. The number
// written to the files is the index plus one.
struct Person {
  std::string surname, given, name;
  bool male = true;
  int birthYear = 0, deathYear = 0;  // deathYear 0: living
  std::string birthDate, birthPlace, deathDate, deathPlace, cause, occupation, church;
  int father = -1, mother = -1;
  std::vector<Marriage> marriages;
  // Must be set before marry is called, which reads it to decide whose record holds the wedding.
  bool nameOnly = false;
  // 0 for no group, otherwise a letter from A to H; it goes into the .NAM line only.
  char group = 0;
};

// Counts bytes. The accented letters are single bytes in code page 437, so a cut cannot split one.
inline std::string cut(std::string s, std::size_t n) {
  if (s.size() > n) s.resize(n);
  return s;
}

inline std::string makeDate(Random& r, int year) {
  char buf[24];
  // One date in twenty reads like ABT 1843, one in twenty is the bare year, and the rest are full
  // dates such as 7 MAR 1843.
  int kind = r.below(20);
  if (kind == 0) {
    std::snprintf(buf, sizeof buf, "ABT %d", year);
  } else if (kind == 1) {
    std::snprintf(buf, sizeof buf, "%d", year);
  } else {
    // Days stop at 28 so that the date exists in any month. The longest form, 28 MAR 1843, has 11
    // characters, just the width genLine allows.
    std::snprintf(buf, sizeof buf, "%d %s %d", r.between(1, 28), kMonths[r.below(12)], year);
  }
  return buf;
}

// Works in two phases on shared state: build fills people_ and couples_, then writeAll turns them
// into text, drawing more random numbers as it goes. An object serves for one run, since a second
// would find people_ full and the random stream moved on.
class Generator {
 public:
  explicit Generator(const DataSetOptions& o) : opt_(o), r_(o.seed) {}

  bool run(DataSetSummary& sum, std::string& error) {
    build();
    sum.people = static_cast<int>(people_.size());
    return writeAll(sum, error);
  }

 private:
  // The places still free. Code that adds people checks this first, which keeps people_ within the
  // requested number.
  int capacity() const { return opt_.people - static_cast<int>(people_.size()); }

  // aliveIn: a year the person must live past (a marriage to come).
  int newPerson(const std::string& surname, bool male, int birthYear, int father, int mother,
                int aliveIn = 0) {
    // Founders and spouses who marry in have no father index, so they skip the infant deaths and
    // the places and churches taken over from a father.
    const bool child = father >= 0;
    Person p;
    p.surname = surname;
    p.male = male;
    p.given = male ? r_.pick(kMaleNames) : r_.pick(kFemaleNames);
    if (r_.chance(25)) p.given += std::string(" ") + (male ? r_.pick(kMaleNames) : r_.pick(kFemaleNames));
    // Surname first and at most 30 characters, as the .NAM line shows it; the address book builds
    // its own form with the given name first.
    p.name = cut(p.surname + " " + p.given, 30);
    p.birthYear = birthYear;
    p.birthDate = makeDate(r_, birthYear);
    p.birthPlace = father >= 0 && r_.chance(70) ? people_[father].birthPlace : r_.pick(kPlaces);
    p.father = father;
    p.mother = mother;
    p.church = father >= 0 && r_.chance(80) ? people_[father].church : r_.pick(kChurches);
    p.group = r_.chance(40) ? 0 : static_cast<char>('A' + r_.below(8));
    // Death comes one to three years after birth and the occupation stays empty. aliveIn is not
    // looked at here, which is sound because family passes it only for spouses, who have no father
    // index.
    if (child && r_.chance(6)) {
      // Died in infancy.
      p.deathYear = birthYear + 1 + r_.below(3);
      p.cause = r_.pick(kInfantCauses);
    } else {
      // The lower bound keeps a spouse alive past the wedding. One born in 1806 and married in
      // 1840 gets 1840 - 1806 + 1 = 35, so death falls in 1841 at the earliest. Without a wedding
      // aliveIn is 0, the difference is negative and 35 stands.
      int age = r_.between(std::max(35, std::min(95, aliveIn - birthYear + 1)), 95);
      // A death that would fall in 2024 or later is not recorded and the person counts as living:
      // born in 1950, an age of 70 gives a death in 2020, an age of 80 gives none.
      if (birthYear + age < 2024) {
        p.deathYear = birthYear + age;
        // A cause that fits the person: childbed fever takes young mothers,
        // battle takes men of fighting age.
        p.cause = !male && age < 45 && r_.chance(8) ? "CHILDBED FEVER" : r_.pick(kCauses);
        // A new draw can hit the same cause again, hence a loop; it ends because the table has
        // other causes. A man of 45 keeps this one, a man of 46 does not.
        while ((p.cause == std::string("KILLED IN ACTION") && (!male || age > 45)))
          p.cause = r_.pick(kCauses);
      }
      p.occupation = r_.pick(kOccupations);
    }
    // The living keep an empty death date, which writeAll tests before it uses the date as a
    // heading.
    if (p.deathYear) {
      p.deathDate = makeDate(r_, p.deathYear);
      p.deathPlace = r_.chance(75) ? p.birthPlace : r_.pick(kPlaces);
    }
    people_.push_back(std::move(p));
    return static_cast<int>(people_.size()) - 1;
  }

  // The two may come in either order but must be a man and a woman: only a's sex is looked at to
  // tell husband from wife.
  void marry(int a, int b, int year) {
    Marriage m;
    // The index picks out the wife, so seven weddings in ten, or slightly more by chance of the
    // draw, are at her birthplace.
    m.place = r_.chance(70) ? people_[people_[a].male ? b : a].birthPlace : r_.pick(kPlaces);
    m.date = makeDate(r_, year);
    const int husband = people_[a].male ? a : b, wife = husband == a ? b : a;
    // The husband's record usually holds the marriage; the wife's does half
    // the time, so that the implied spouses have something to find.
    bool onHusband = !people_[husband].nameOnly, onWife = people_[wife].nameOnly ? false : r_.chance(50);
    // Reached when the husband is known by name only and the wife's draw failed. Without this the
    // wedding would stand in no record at all.
    if (!onHusband && !onWife) onWife = true;
    // genLine has four marriage slots. family gives a person three at most, so this limit holds
    // the rule for other callers too.
    if (people_[husband].marriages.size() < 4 && people_[wife].marriages.size() < 4) {
      people_[husband].marriages.push_back({wife, m.place, m.date, onHusband});
      people_[wife].marriages.push_back({husband, m.place, m.date, onWife});
      // Queues the couple for build, which gives them children later.
      couples_.push_back({husband, wife, year});
    }
  }

  void build() {
    // Reserving the full number, which capacity keeps from being exceeded, means that people_ does
    // not reallocate while it grows and references into it stay valid.
    people_.reserve(static_cast<std::size_t>(opt_.people));
    std::size_t next = 0;
    while (capacity() > 0) {
      // couples_ serves as a queue with next as its head, so families are worked off in the order
      // of the weddings. When it runs dry, founders starts an unrelated line. If that adds no
      // couple, only one place was left and it is now filled, so the second test ends the loop.
      if (next == couples_.size()) founders();
      if (next == couples_.size()) break;  // room for one person only
      family(couples_[next++]);
    }
  }

  void founders() {
    if (capacity() < 2) {
      if (capacity() == 1) newPerson(r_.pick(kSurnames), r_.chance(50), r_.between(1760, 1800), -1, -1);
      return;
    }
    // The husband is born from 1760 to 1800 and marries at 20 to 28. The wife is at most two years
    // younger, so at least 18, and at most five years older, so at most 33; both live to 35 or
    // more and are alive at the wedding.
    int year = r_.between(1760, 1800);
    int h = newPerson(r_.pick(kSurnames), true, year, -1, -1);
    int w = newPerson(r_.pick(kSurnames), false, year + r_.between(-5, 2), -1, -1);
    marry(h, w, year + r_.between(20, 28));
  }

  struct Couple {
    int husband, wife, year;
  };

  // Adds the couple's children, then marries them off. c is taken by value because marry appends
  // to couples_, which may move its elements while this runs.
  void family(Couple c) {
    // Mostly two to seven children, now and then ten or more.
    static const int kSizes[] = {0, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 7, 8, 10, 12};
    // Ten of the fifteen entries are from 2 to 7 and two are 10 or more. This is the number wished
    // for; the loop below may stop short of it.
    int count = r_.pick(kSizes);
    int year = c.year + 1;
    // No child after the mother's forty-fifth year, nor in the year either
    // parent dies (the dates within a year fall at random).
    int last = people_[c.wife].birthYear + 45;
    // A mother born in 1800 could have children until 1845, but if she dies in 1838 the last year
    // becomes 1837. The father's death limits it in the same way.
    if (people_[c.wife].deathYear) last = std::min(last, people_[c.wife].deathYear - 1);
    if (people_[c.husband].deathYear) last = std::min(last, people_[c.husband].deathYear - 1);
    std::vector<int> kids;
    // Births are one to three years apart and stop at the last possible year, before 2015, or when
    // no places are left.
    for (int k = 0; k < count && capacity() > 0 && year < 2015 && year <= last; ++k) {
      kids.push_back(newPerson(people_[c.husband].surname, r_.chance(50), year, c.husband, c.wife));
      year += r_.between(1, 3);
    }
    // The weddings wait until all the children exist, so brothers and sisters get consecutive
    // numbers and the spouses follow them.
    for (int kid : kids) {
      Person& p = people_[kid];
      if (p.deathYear && p.deathYear - p.birthYear < 18) continue;
      if (!r_.chance(70)) continue;
      // 93 in 100 marry once; of the others, 15 in 100 may marry three times and the rest twice.
      // Fewer result if a spouse is still living, the person dies first or no places are left.
      int marriages = r_.chance(7) ? (r_.chance(15) ? 3 : 2) : 1;
      int when = people_[kid].birthYear + r_.between(19, 30);
      // A wedding must fall before the year of death, or before 2020 for the living.
      const int end = people_[kid].deathYear ? people_[kid].deathYear : 2020;
      for (int m = 0; m < marriages && capacity() > 0 && when < end; ++m) {
        const bool male = people_[kid].male;
        // A spouse of 18 to 34 who lives past the wedding year.
        int spouse = newPerson(r_.pick(kSurnames), !male, when - r_.between(18, 34), -1, -1, when);
        // Has to stand between newPerson and marry, so that the wedding is recorded on the side
        // that has a record.
        people_[spouse].nameOnly = r_.chance(3);
        marry(kid, spouse, when);
        // A widow or widower marries again a year or more after the loss.
        if (!people_[spouse].deathYear) break;
        // After a spouse's death in 1851 the next wedding falls from 1852 to 1857; the loop
        // condition then drops it if the person has died by that year.
        when = std::max(when, people_[spouse].deathYear) + r_.between(1, 6);
      }
    }
  }

  // ---- writing ----

  std::string path(const char* ext) const { return opt_.dir + "/" + opt_.base + ext; }

  // Index 0 becomes 1, and -1 becomes an empty field.
  static std::string num(int index) { return index < 0 ? std::string() : std::to_string(index + 1); }

  // Binary mode keeps the CR LF pairs as built, where text mode on some platforms would add
  // another CR.
  bool writeFile(const char* ext, const std::string& bytes, std::string& error) const {
    const std::string p = path(ext);
    std::FILE* f = std::fopen(p.c_str(), "wb");
    if (!f) {
      error = "cannot create " + p;
      return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands first so that the file is closed even after a failed write. Its result counts
    // because buffered bytes may reach the disk only now.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) error = "cannot write " + p;
    return ok;
  }

  static void line(std::string& out, const std::string& text) {
    out += text;
    out += "\r\n";
  }

  // Builds one .GEN record of 24 fields: the number, six for birth, death and parents, four
  // marriages of three fields, three for cause, occupation and church, and two empty ones. Each
  // field brings its own leading bar and is cut to its width.
  std::string genLine(int i) const {
    const Person& p = people_[static_cast<std::size_t>(i)];
    std::string s = num(i);
    auto field = [&s](const std::string& v, std::size_t n) {
      s += '|';
      s += cut(v, n);
    };
    field(p.birthDate, 11);
    field(p.birthPlace, 24);
    field(p.deathDate, 11);
    field(p.deathPlace, 24);
    field(num(p.father), 5);
    field(num(p.mother), 5);
    int slots = 0;
    for (const auto& m : p.marriages) {
      // A wedding left out here can still be found through the spouse's record.
      if (!m.recorded) continue;
      field(num(m.spouse), 5);
      field(m.place, 24);
      field(m.date, 11);
      ++slots;
    }
    // Empty slots are written out so that the cause of death keeps its position: with one recorded
    // marriage, three times three bars follow.
    for (; slots < 4; ++slots) s += "|||";
    field(p.cause, 31);
    field(p.occupation, 31);
    field(p.church, 31);
    s += "||";
    return s;
  }

  // Fills lines greedily up to 70 characters, breaking at spaces.
  static std::vector<std::string> wrap(const std::string& text) {
    std::vector<std::string> out;
    std::string cur;
    std::size_t from = 0;
    while (from < text.size()) {
      std::size_t sp = text.find(' ', from);
      std::string word = text.substr(from, sp == std::string::npos ? std::string::npos : sp - from);
      from = sp == std::string::npos ? text.size() : sp + 1;
      // The 1 is the joining space: after 64 characters a word of 5 still fits, making 70, while
      // one of 6 starts a new line.
      if (!cur.empty() && cur.size() + 1 + word.size() > 70) {
        out.push_back(cur);
        cur.clear();
      }
      // A word longer than a line is cut, since it could not be broken at a space.
      cur += (cur.empty() ? "" : " ") + cut(word, 70);
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
  }

  // The pattern must hold exactly two %s. A result longer than the buffer is cut off, not overrun.
  std::string fill(const char* pattern, const std::string& a, const std::string& b) {
    char buf[256];
    std::snprintf(buf, sizeof buf, pattern, a.c_str(), b.c_str());
    return buf;
  }

  // "OLD MILL" as it reads in running text: "Old Mill"; "REN\x90E" gives
  // "Ren\x82e".
  static std::string titleCase(std::string t) {
    // Starts at the second character, so the first keeps its capital, as does a letter after a
    // space or hyphen: VAL-SAINT-MARC becomes Val-Saint-Marc.
    for (std::size_t k = 1; k < t.size(); ++k) {
      const char before = t[k - 1];
      if (before == ' ' || before == '-') continue;
      if (t[k] >= 'A' && t[k] <= 'Z') t[k] = static_cast<char>(t[k] - 'A' + 'a');
      if (t[k] == '\x90') t[k] = '\x82';
      if (t[k] == '\x9A') t[k] = '\x81';
    }
    return t;
  }
  // Keeps the first given name only: MARY ANN gives Mary. Without a space, find returns npos and
  // substr takes the whole name.
  static std::string title(const std::string& given) { return titleCase(given.substr(0, given.find(' '))); }

  // Both forms open with an empty line and the person's number after a bar. They differ at the
  // end, where the desk form puts an empty line before the closing bar.
  static void block(std::string& out, bool deskForm, int number, const std::vector<std::string>& lines) {
    out += "\r\n|" + std::to_string(number) + "\r\n";
    for (const auto& l : lines) line(out, l);
    out += deskForm ? "\r\n|\r\n" : "|\r\n";
  }

  // Blocks are held back until all are known, so that writeBlocks can shuffle them. desk is
  // provisional, since writeBlocks may still set it.
  struct PendingBlock {
    int person;
    bool desk;
    std::vector<std::string> lines;
  };

  void writeBlocks(std::vector<PendingBlock>& blocks, std::string& out) {
    // Entries are appended as the user gets to them, not person by person.
    for (std::size_t k = blocks.size(); k > 1; --k) {
      // Swaps the last entry of a shrinking range with a random one from that range, itself
      // included, so any order can come out.
      std::swap(blocks[k - 1], blocks[static_cast<std::size_t>(r_.below(static_cast<int>(k)))]);
    }
    // The editor gathers all of a person's blocks into one at the end of the
    // file, and the entry panel appends later ones after it: only a person's
    // first block can be in the editor's form. The panel keeps at most ten
    // lines and drops empty ones but for the one after a "~B" first line.
    std::vector<bool> earlier(people_.size(), false);
    // Runs after the shuffle, because a person's first block means the first in the file, not the
    // first generated.
    for (PendingBlock& b : blocks) {
      if (earlier[static_cast<std::size_t>(b.person)]) b.desk = true;
      earlier[static_cast<std::size_t>(b.person)] = true;
      if (!b.desk) continue;
      std::vector<std::string> kept;
      const bool heading = !b.lines.empty() && b.lines[0].rfind("~B", 0) == 0;
      // Counts the lines with text, the heading among them. The blank line after a heading is not
      // counted, so a block can keep eleven lines in all.
      int text = 0;
      for (std::size_t l = 0; l < b.lines.size() && text < 10; ++l) {
        if (!b.lines[l].empty()) {
          kept.push_back(b.lines[l]);
          ++text;
        } else if (l == 1 && heading) {
          kept.push_back("");
        }
      }
      b.lines = kept;
    }
    for (const auto& b : blocks) block(out, b.desk, b.person + 1, b.lines);
  }

  // Builds all texts in memory before opening a file. The random numbers go on from where build
  // left them, so the order of the draws here matters as well.
  bool writeAll(DataSetSummary& sum, std::string& error) {
    std::string gen, nam, bio, ref, adr, bbl, dat;
    gen.reserve(people_.size() * 110);
    for (std::size_t i = 0; i < people_.size(); ++i) {
      const Person& p = people_[i];
      std::string group = p.group ? std::string(1, p.group) : std::string();
      // Everybody gets a .NAM line, in index order, so line n belongs to number n; those known by
      // name only are left out of .GEN.
      line(nam, p.name + "|" + num(static_cast<int>(i)) + "|" + cut(p.birthDate, 11) + "|" + group);
      if (p.nameOnly) {
        ++sum.nameOnly;
        continue;
      }
      line(gen, genLine(static_cast<int>(i)));
      ++sum.records;
    }

    std::vector<PendingBlock> bios, refs;
    for (std::size_t i = 0; i < people_.size(); ++i) {
      const Person& p = people_[i];
      if (p.nameOnly) continue;
      const std::string who = title(p.given);
      // Most people have a biography and references, as in a set that has
      // been worked on for years; the search reads them all.
      if (r_.chance(70)) {
        int blocks = r_.chance(25) ? 2 : 1;
        for (int b = 0; b < blocks; ++b) {
          std::string text;
          // Each sentence once per block.
          constexpr int kStories = static_cast<int>(sizeof kStory / sizeof kStory[0]);
          int order[kStories];
          for (int s = 0; s < kStories; ++s) order[s] = s;
          int sentences = r_.between(2, 9);
          for (int s = 0; s < sentences; ++s) {
            // A shuffle of just as many places as are needed: each step swaps in one of the
            // sentences not yet used. At most nine of the ten are taken, so the index stays within
            // the array.
            std::swap(order[s], order[s + r_.below(kStories - s)]);
            const std::string place = titleCase(r_.chance(50) ? p.birthPlace : std::string(r_.pick(kPlaces)));
            text += (text.empty() ? "" : " ") + fill(kStory[order[s]], who, place);
          }
          std::vector<std::string> lines = wrap(text);
          if (r_.chance(30)) {
            lines.push_back("");
            auto more = wrap(fill(r_.pick(kStory), who, titleCase(r_.pick(kPlaces))));
            lines.insert(lines.end(), more.begin(), more.end());
          }
          bios.push_back({static_cast<int>(i), r_.chance(70), lines});
        }
      }
      if (r_.chance(75)) {
        int blocks = r_.between(1, 3);
        // The headings the entry panel writes for these fields, with the
        // record's value; a field the person lacks falls back to the birth.
        static const char* const kLabels[] = {"PLACE OF BIRTH", "DATE OF BIRTH",    "PLACE OF MARRIAGE",
                                              "DATE OF DEATH",  "DATE OF MARRIAGE", "OCCUPATION"};
        for (int b = 0; b < blocks; ++b) {
          // The label is only a wish: if the person has no such date, place or occupation, the
          // last branch replaces both label and value.
          std::string label = r_.pick(kLabels), value;
          if (label == "DATE OF BIRTH") {
            value = p.birthDate;
          } else if (label == "DATE OF DEATH" && !p.deathDate.empty()) {
            value = p.deathDate;
          } else if (label == "OCCUPATION" && !p.occupation.empty()) {
            value = p.occupation;
          } else if (label == "PLACE OF MARRIAGE" && !p.marriages.empty()) {
            value = p.marriages[0].place;
          } else if (label == "DATE OF MARRIAGE" && !p.marriages.empty()) {
            value = p.marriages[0].date;
          } else {
            label = "PLACE OF BIRTH";
            value = p.birthPlace;
          }
          // writeBlocks recognises a heading by the ~B at the start of the first line. With at
          // most four sources after it, a block stays well under the ten-line limit.
          std::vector<std::string> lines{"~B " + label + ": " + value + " ~b", ""};
          int sources = r_.between(1, 4);
          for (int s = 0; s < sources; ++s) {
            char buf[160];
            const char* pattern = r_.pick(kSources);
            const std::string place = titleCase(r_.pick(kPlaces));
            // Patterns take a place and a number in either order.
            if (std::string(pattern).find("%d") < std::string(pattern).find("%s")) {
              // The first number is a year, from the birth to 59 years after it. The last one goes
              // unused in a pattern with only two places, which printf formatting allows.
              std::snprintf(buf, sizeof buf, pattern, p.birthYear + r_.below(60), place.c_str(),
                            r_.between(1, 400));
            } else {
              std::snprintf(buf, sizeof buf, pattern, place.c_str(), r_.between(1, 400));
            }
            lines.push_back(cut(buf, 70));
          }
          refs.push_back({static_cast<int>(i), r_.chance(75), lines});
        }
      }
      // Nearly everyone alive is in the address book.
      if (!p.deathYear && r_.chance(90)) {
        int lines = r_.chance(12) ? 2 : 1;
        for (int l = 0; l < lines; ++l) {
          char street[40], zip[16], home[16], work[16];
          std::snprintf(street, sizeof street, "%d %s", r_.between(1, 240), r_.pick(kStreets));
          std::snprintf(zip, sizeof zip, "%05d", r_.between(10000, 99999));
          std::snprintf(home, sizeof home, "555-%04d", r_.below(10000));
          std::snprintf(work, sizeof work, "555-%04d", r_.below(10000));
          std::string a = num(static_cast<int>(i)) + "|" + cut(p.given + " " + p.surname, 30) + "|" + street +
                          "|" + r_.pick(kPlaces) + "|" + zip + "|" + home + "|" + (r_.chance(50) ? work : "");
          // The bar and the note are added together, so an entry without a note has seven fields
          // and one with a note has eight.
          if (r_.chance(50)) a += r_.chance(50) ? "|CHRISTMAS CARD LIST" : "|BIRTHDAY " + p.birthDate;
          line(adr, a);
          ++sum.addressLines;
        }
      }
    }
    sum.biographyBlocks = static_cast<int>(bios.size());
    sum.referenceBlocks = static_cast<int>(refs.size());
    writeBlocks(bios, bio);
    writeBlocks(refs, ref);

    line(bbl, "     SOURCES");
    line(bbl, "     ");
    for (const char* b : kBibliography) line(bbl, std::string("     ") + b);
    for (const char* l : {"CAUSE OF DEATH", "OCCUPATION", "CHURCH AFFILIATION", "", "", "", "N"})
      line(dat, l);

    // Stops at the first file that fails, with error naming it. Files written before that stay on
    // disk.
    bool ok = writeFile(".GEN", gen, error) && writeFile(".NAM", nam, error) &&
              writeFile(".BIO", bio, error) && writeFile(".REF", ref, error) &&
              writeFile(".ADR", adr, error) && writeFile(".BBL", bbl, error) && writeFile(".DAT", dat, error);
    // The configuration comes last, so it is not written for a set that is incomplete.
    if (ok && opt_.writeConfig) {
      std::string cfg;
      // The loop needs a list of a single type, and as base is a std::string, the literals are
      // converted to match.
      for (const std::string& l :
           {opt_.base, std::string("0"), std::string("CAUSE OF DEATH"), std::string("OCCUPATION"),
            std::string("CHURCH AFFILIATION"), std::string(), std::string(), std::string("N"),
            std::string("N"), std::string("N"), std::string("LPT1")}) {
        line(cfg, l);
      }
      const std::string p = opt_.dir + "/KINCFG.DAT";
      std::FILE* f = std::fopen(p.c_str(), "wb");
      ok = f && std::fwrite(cfg.data(), 1, cfg.size(), f) == cfg.size();
      // A file that could not be opened must not be closed; one that was opened is closed even
      // after a failed write.
      if (f) ok = std::fclose(f) == 0 && ok;
      if (!ok) error = "cannot write " + p;
    }
    return ok;
  }

  DataSetOptions opt_;
  Random r_;
  // Only ever appended to, because an index is a person's identity in parents, marriages, couples
  // and blocks.
  std::vector<Person> people_;
  std::vector<Couple> couples_;
};

}  // namespace detail

// Writes <dir>/<base>.GEN, .NAM, .BIO, .REF, .ADR, .BBL and .DAT (and
// KINCFG.DAT when asked). Returns false, with a reason, when a file cannot be
// written.
inline bool writeDataSet(const DataSetOptions& options, DataSetSummary& summary, std::string& error) {
  // A rejected number returns before summary is touched and before any file is opened.
  if (options.people < 1 || options.people > 9999) {
    error = "the number of people must be 1 to 9999";
    return false;
  }
  // Cleared because writeAll counts some of the fields upwards from what it finds.
  summary = DataSetSummary{};
  detail::Generator g(options);
  return g.run(summary, error);
}

}  // namespace rw::tools
