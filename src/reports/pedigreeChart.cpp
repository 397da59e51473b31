// A chart is 40 text lines: the last column's eight places five lines
// apart (name, birth, marriage, death and where it goes on), each earlier
// place half-way between its parents, with a bracket of code page 437 line
// characters joining every child to its two parents.
#include "reports/pedigreeChart.h"

#include <unordered_map>

#include "reports/reportText.h"

namespace rw::reports {
namespace {

// The lowest place, 15, stands at row (15 - 8) * 5 = 35 and its text reaches row 39, the last of
// kRows.
constexpr int kColumns = 4, kColumnWidth = 20, kRows = 40, kLastPlaceRows = 5;
constexpr char kDown = '\xDA', kUp = '\xC0', kVertical = '\xB3', kJoin = '\xB4', kLine = '\xC4';

int generationOf(int place) {
  int g = 0;
  while ((place >> (g + 1)) != 0) ++g;
  return g;  // 1 -> 0, 2..3 -> 1, 4..7 -> 2, 8..15 -> 3
}

// Works back from the last column. Places 8 and 9 are at rows 0 and 5, so 4 is at 2, the half
// dropped; 5 is at 12, which puts 2 at 7, and with 3 at 27 place 1 comes to 17.
int rowOf(int place) {
  const int g = generationOf(place);
  if (g == kColumns - 1) return (place - 8) * kLastPlaceRows;
  return (rowOf(2 * place) + rowOf(2 * place + 1)) / 2;
}

int columnOf(int place) { return generationOf(place) * kColumnWidth; }
// The earlier columns give up three characters, for the line from the name and the two of the
// bracket.
int widthOf(int place) { return generationOf(place) == kColumns - 1 ? kColumnWidth : kColumnWidth - 3; }

// Writes over what stands there and first widens a short line with blanks. row must lie inside the
// grid.
void put(std::vector<std::string>& grid, int row, int col, const std::string& text) {
  std::string& line = grid[static_cast<std::size_t>(row)];
  if (line.size() < static_cast<std::size_t>(col) + text.size()) line.resize(static_cast<std::size_t>(col) + text.size(), ' ');
  line.replace(static_cast<std::size_t>(col), text.size(), text);
}

// With spouse 0 the first marriage will do; otherwise it must be one with that spouse, and if
// there is none the date is empty.
std::string marriageDate(const Person& p, int spouse) {
  for (const Marriage& m : p.marriages)
    if (spouse == 0 || m.spouse == spouse) return m.date;
  return {};
}

}  // namespace

std::vector<PedigreeChart> pedigreeCharts(const Family& family, int person, int generations) {
  std::vector<PedigreeChart> charts;
  std::unordered_map<int, int> chartOf;  // a person -> the chart that starts with him
  PedigreeChart first;
  first.person[1] = person;
  charts.push_back(first);
  chartOf[person] = 1;
  // charts grows inside this loop, so it goes by index and asks for the size each time; a
  // reference into it might not outlive push_back. New charts are worked through in the order of
  // their numbers.
  for (std::size_t k = 0; k < charts.size(); ++k) {
    // Must go upwards, so that a place is filled before its own parents are looked up: 1 fills 2
    // and 3, then 2 fills 4 and 5.
    for (int place = 1; place <= kChartPlaces / 2; ++place) {
      const Person* p = family.find(charts[k].person[static_cast<std::size_t>(place)]);
      if (!p) continue;
      charts[k].person[static_cast<std::size_t>(2 * place)] = p->father;
      charts[k].person[static_cast<std::size_t>(2 * place + 1)] = p->mother;
    }
    for (int place = 8; place <= kChartPlaces; ++place) {
      const int n = charts[k].person[static_cast<std::size_t>(place)];
      const Person* p = family.find(n);
      if (!p || (p->father == 0 && p->mother == 0)) continue;
      // The last column and the first place of the next chart are the same generation. When
      // firstGeneration is 1 that is generation 4: with generations 4 no chart follows, with 5 one
      // may.
      if (charts[k].firstGeneration + 3 >= generations) continue;
      const std::size_t at = static_cast<std::size_t>(place);
      // A person starts one chart at most. A further place points to the chart he already has,
      // which also ends a loop in the data.
      if (auto it = chartOf.find(n); it != chartOf.end()) {
        charts[k].continued[at] = it->second;
        charts[k].seeEarlier[at] = true;
        continue;
      }
      PedigreeChart next;
      next.number = static_cast<int>(charts.size()) + 1;
      next.firstGeneration = charts[k].firstGeneration + 3;
      next.fromChart = charts[k].number;
      next.fromPlace = place;
      next.person[1] = n;
      // Entered at once, so that the same person at a later place of this chart finds it.
      chartOf[n] = next.number;
      charts[k].continued[at] = next.number;
      charts.push_back(next);
    }
  }
  return charts;
}

std::string pedigreeDocument(const Family& family, const ReportOptions& options) {
  Unfollowed unfollowed;
  const std::vector<PedigreeChart> charts = pedigreeCharts(family, options.person, generationsFor(options));
  std::string doc;
  for (const PedigreeChart& chart : charts) {
    if (chart.number > 1) doc += '\f';
    doc += "~BCHART " + std::to_string(chart.number) + "~b";
    if (chart.fromChart)
      doc += "   continued from chart " + std::to_string(chart.fromChart) + ", place " +
             std::to_string(chart.fromPlace);
    doc += "\n\n";
    std::vector<std::string> grid(kRows);
    for (int place = 1; place <= kChartPlaces; ++place) {
      const int n = chart.person[static_cast<std::size_t>(place)];
      if (n == 0) continue;
      const Person* p = family.find(n);
      const int row = rowOf(place), col = columnOf(place), width = widthOf(place);
      if (!p) {
        unfollowed.add("number " + std::to_string(n) + " is nobody in the name index or the person file");
        continue;
      }
      if (!p->record) unfollowed.add(family.label(n) + " has no record in the person file");
      const Shown shown = shownOf(family, *p, options);
      std::string name = plainText(shown == Shown::nothing ? std::string("(living)") : p->name);
      // Cut to the column, so that a long name cannot run into the bracket.
      name = name.substr(0, static_cast<std::size_t>(width));
      put(grid, row, col, name);
      if (shown == Shown::everything && p->record) {
        const PersonRecord& r = *p->record;
        // Even places are fathers, with the mother one higher: place 4 looks for the marriage to
        // the person at place 5, and her own entry goes without the date. Place 1 has no partner
        // on the chart and takes the first marriage.
        const int spouse = place % 2 == 0 ? chart.person[static_cast<std::size_t>(place + 1)] : 0;
        const std::string married = place % 2 == 0 || place == 1 ? marriageDate(*p, spouse) : std::string();
        put(grid, row + 1, col, plainText(fitted("b. " + r.birthDate, static_cast<std::size_t>(width))));
        if (!married.empty()) put(grid, row + 2, col, plainText(fitted("m. " + married, static_cast<std::size_t>(width))));
        put(grid, row + 3, col, plainText(fitted("d. " + r.deathDate, static_cast<std::size_t>(width))));
      }
      // The number, so that the person can be typed into the person form,
      // and where the line goes on.
      std::string last = shown == Shown::nothing ? std::string() : "#" + std::to_string(n);
      if (place >= 8 && chart.continued[static_cast<std::size_t>(place)]) {
        const int to = chart.continued[static_cast<std::size_t>(place)];
        last += (chart.seeEarlier[static_cast<std::size_t>(place)] ? " see chart " : " on chart ") + std::to_string(to);
      }
      if (!last.empty()) put(grid, row + 4, col, last);
      if (place * 2 > kChartPlaces) continue;
      const int father = chart.person[static_cast<std::size_t>(2 * place)];
      const int mother = chart.person[static_cast<std::size_t>(2 * place + 1)];
      if (!father && !mother) continue;
      // The bracket: from the father's line down to the mother's, the child joining it.
      const int top = rowOf(2 * place), bottom = rowOf(2 * place + 1), bracket = columnOf(2 * place) - 2;
      // For place 1 the bracket stands in column 18, from row 7 down to row 27. It is drawn whole
      // even when only one parent is known.
      put(grid, top, bracket, std::string{kDown, kLine});
      put(grid, bottom, bracket, std::string{kUp, kLine});
      for (int r = top + 1; r < bottom; ++r) put(grid, r, bracket, std::string(1, kVertical));
      const int nameEnd = col + static_cast<int>(name.size());
      // Only blanks are filled, so that what is already drawn in the row stays.
      for (int c = nameEnd; c < bracket; ++c) {
        const std::string& line = grid[static_cast<std::size_t>(row)];
        if (c >= static_cast<int>(line.size()) || line[static_cast<std::size_t>(c)] == ' ')
          put(grid, row, c, std::string(1, kLine));
      }
      // Put last, over the upright that the loop above drew in the child's row.
      put(grid, row, bracket, std::string(1, kJoin));
    }
    while (!grid.empty() && grid.back().empty()) grid.pop_back();
    for (std::string& line : grid) {
      while (!line.empty() && line.back() == ' ') line.pop_back();
      doc += line + '\n';
    }
  }
  if (charts.size() > 1) {
    doc += "\f~BINDEX OF CHARTS~b\n\n";
    for (const PedigreeChart& chart : charts) {
      // person[1] is the one a chart starts with, so the index can be searched by that name.
      doc += fitted("  chart " + std::to_string(chart.number), 12) + personLabel(family, chart.person[1], options);
      if (chart.fromChart)
        doc += ", from chart " + std::to_string(chart.fromChart) + " place " + std::to_string(chart.fromPlace);
      doc += '\n';
    }
  }
  return doc + unfollowed.section();
}

}  // namespace rw::reports
