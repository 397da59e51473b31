// A chart of a family as boxes and lines on a plane, before it is drawn:
// the ancestors of a person (up to 8 generations), the descendants with
// their spouses, or both (the hourglass). The layout is a tidy tree: no two
// boxes overlap, parents stand centred over their children (over their
// parents for an ancestor chart), and a person is placed once however often
// the records lead to them, so a tree that loops still ends.
#pragma once
#include <string>
#include <vector>

#include "reports/familyModel.h"
#include "reports/reportOptions.h"

namespace rw::reports {

enum class ChartKind { ancestors, descendants, hourglass };
enum class ChartColours { byLine, byGeneration, none };

struct ChartOptions {
  ChartKind kind = ChartKind::ancestors;
  int person = 0;
  int generations = 4;
  ChartColours colours = ChartColours::byLine;
  LivingRule living = LivingRule::full;
  long today = 0;  // a day number, for who is living
};

inline constexpr int kMaxChartGenerations = 8;
inline constexpr double kBoxWidth = 170, kBoxHeight = 58;  // points
inline constexpr double kBoxGap = 14, kRowGap = 40;

// Which side of the family a box belongs to, for colouring by line.
enum class ChartSide { self, fathers, mothers, descendant };

struct ChartBox {
  int person = 0;
  int generation = 0;  // up from the person (ancestors) positive, down negative
  ChartSide side = ChartSide::self;
  double x = 0, y = 0;             // the box's top left corner, points
  std::vector<std::string> lines;  // code page 437: name, birth, death, spouses
};

struct ChartLink {
  std::size_t upper, lower;  // box indices: a parent's box and a child's
};

struct ChartLayout {
  std::vector<ChartBox> boxes;
  std::vector<ChartLink> links;
  double width = 0, height = 0;  // the extent; boxes start at 0, 0
  std::string title, setName;
};

// The chart of options.person in family; an empty layout for nobody.
ChartLayout layoutChart(const Family& family, const ChartOptions& options);

// Whether any two boxes overlap.
bool boxesOverlap(const ChartLayout& layout);

}  // namespace rw::reports
