// The tidy tree: each subtree is laid out on its own, then set beside its
// left neighbours as close as their outlines (the leftmost and rightmost x
// of every row) allow, and its root centred over its first and last child
// (Reingold and Tilford's rule, with whole outlines kept per subtree, which
// is quick enough for the thousand-person charts that fit on a wall).
#include "reports/chartLayout.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

#include "reports/reportText.h"

namespace rw::reports {
namespace {

struct Node {
  int person = 0;
  int depth = 0;
  ChartSide side = ChartSide::self;
  std::vector<std::size_t> children;
  double x = 0;  // relative to its parent until placed
};

// Rows of a subtree: the leftmost and rightmost box edge at each depth
// below its root.
struct Outline {
  std::vector<double> left, right;
};

class TidyTree {
 public:
  std::vector<Node> nodes;

  // Places every node; x of each is then absolute, the root's at 0.
  void place(std::size_t root) {
    layout(root);
    absolute(root, 0);
  }

 private:
  Outline layout(std::size_t n) {
    Node& node = nodes[n];
    Outline mine;
    if (node.children.empty()) {
      mine.left = {0};
      mine.right = {kBoxWidth};
      node.x = 0;
      return mine;
    }
    std::vector<double> offsets;
    Outline merged;
    for (std::size_t c : nodes[n].children) {
      Outline o = layout(c);
      double shift = 0;
      if (!offsets.empty()) {
        shift = -std::numeric_limits<double>::infinity();
        const std::size_t shared = std::min(merged.right.size(), o.left.size());
        for (std::size_t d = 0; d < shared; ++d)
          shift = std::max(shift, merged.right[d] + kBoxGap - o.left[d]);
      }
      offsets.push_back(shift);
      for (std::size_t d = 0; d < o.left.size(); ++d) {
        if (d < merged.left.size()) {
          merged.left[d] = std::min(merged.left[d], o.left[d] + shift);
          merged.right[d] = std::max(merged.right[d], o.right[d] + shift);
        } else {
          merged.left.push_back(o.left[d] + shift);
          merged.right.push_back(o.right[d] + shift);
        }
      }
    }
    // The parent centred over the first and the last child.
    const double centre = (offsets.front() + offsets.back()) / 2;
    const auto& kids = nodes[n].children;
    for (std::size_t k = 0; k < kids.size(); ++k) nodes[kids[k]].x = offsets[k] - centre;
    mine.left = {0};
    mine.right = {kBoxWidth};
    for (std::size_t d = 0; d < merged.left.size(); ++d) {
      mine.left.push_back(merged.left[d] - centre);
      mine.right.push_back(merged.right[d] - centre);
    }
    nodes[n].x = 0;
    return mine;
  }

  void absolute(std::size_t n, double at) {
    nodes[n].x += at;
    for (std::size_t c : nodes[n].children) absolute(c, nodes[n].x);
  }
};

std::string fact(const char* what, const std::string& date, const std::string& place) {
  if (date.empty() && place.empty()) return {};
  std::string out = std::string(what) + " " + date;
  if (!place.empty()) out += (date.empty() ? "" : " ") + place;
  return out;
}

class ChartBuilder {
 public:
  ChartBuilder(const Family& family, const ChartOptions& options) : family_(family), options_(options) {
    generations_ = std::clamp(options.generations, 1, kMaxChartGenerations);
  }

  // The ancestor tree: a node's children are its parents (father first).
  std::size_t ancestors(TidyTree& tree, int person, int depth, ChartSide side) {
    const std::size_t n = tree.nodes.size();
    tree.nodes.push_back({person, depth, side, {}, 0});
    placed_.insert(person);
    if (depth + 1 >= generations_) return n;
    const Person* p = family_.find(person);
    if (!p) return n;
    int k = 0;
    for (int parent : {p->father, p->mother}) {
      const ChartSide s = depth == 0 ? (k++ == 0 ? ChartSide::fathers : ChartSide::mothers) : side;
      if (parent <= 0 || placed_.count(parent) || !family_.find(parent) || !shown(parent)) continue;
      const std::size_t c = ancestors(tree, parent, depth + 1, s);
      tree.nodes[n].children.push_back(c);
    }
    return n;
  }

  // The descendant tree: a node's children are the person's children.
  std::size_t descendants(TidyTree& tree, int person, int depth) {
    const std::size_t n = tree.nodes.size();
    tree.nodes.push_back({person, depth, depth == 0 ? ChartSide::self : ChartSide::descendant, {}, 0});
    placed_.insert(person);
    if (depth + 1 >= generations_) return n;
    const Person* p = family_.find(person);
    if (!p) return n;
    for (int child : p->children) {
      if (child <= 0 || placed_.count(child) || !family_.find(child) || !shown(child)) continue;
      const std::size_t c = descendants(tree, child, depth + 1);
      tree.nodes[n].children.push_back(c);
    }
    return n;
  }

  bool shown(int person) const {
    const Person* p = family_.find(person);
    ReportOptions o;
    o.living = options_.living;
    o.today = options_.today;
    return p && shownOf(family_, *p, o) != Shown::nothing;
  }

  std::vector<std::string> linesOf(int person, bool withSpouses) const {
    const Person* p = family_.find(person);
    std::vector<std::string> lines{family_.nameOf(person)};
    ReportOptions o;
    o.living = options_.living;
    o.today = options_.today;
    if (!p || shownOf(family_, *p, o) != Shown::everything) return lines;
    if (const PersonRecord* r = p->record) {
      for (const std::string& f :
           {fact("b.", r->birthDate, r->birthPlace), fact("d.", r->deathDate, r->deathPlace)})
        if (!f.empty()) lines.push_back(f);
    }
    if (withSpouses)
      for (const Marriage& m : p->marriages) {
        if (m.spouse <= 0 || !shown(m.spouse)) continue;
        // A spouse with a box of their own is named by number only, so
        // that each name is on the chart once.
        lines.push_back(placed_.count(m.spouse) ? "m. #" + std::to_string(m.spouse)
                                                : "m. " + family_.nameOf(m.spouse));
      }
    return lines;
  }

  int generations_ = 4;
  std::unordered_set<int> placed_;

 private:
  const Family& family_;
  const ChartOptions& options_;
};

// Boxes of a placed tree, rows growing up (ancestors) or down.
void addBoxes(ChartLayout& out, const TidyTree& tree, const ChartBuilder& b, bool upward, bool skipRoot,
              std::size_t rootBox) {
  std::vector<std::size_t> boxOf(tree.nodes.size(), rootBox);
  for (std::size_t n = 0; n < tree.nodes.size(); ++n) {
    if (n == 0 && skipRoot) continue;
    const Node& node = tree.nodes[n];
    ChartBox box;
    box.person = node.person;
    box.generation = upward ? node.depth : -node.depth;
    box.side = node.side;
    box.x = node.x;
    box.y = (upward ? -node.depth : node.depth) * (kBoxHeight + kRowGap);
    box.lines = b.linesOf(node.person, !upward);
    boxOf[n] = out.boxes.size();
    out.boxes.push_back(std::move(box));
  }
  for (std::size_t n = 0; n < tree.nodes.size(); ++n)
    for (std::size_t c : tree.nodes[n].children)
      out.links.push_back(upward ? ChartLink{boxOf[c], boxOf[n]} : ChartLink{boxOf[n], boxOf[c]});
}

}  // namespace

ChartLayout layoutChart(const Family& family, const ChartOptions& options) {
  ChartLayout out;
  out.setName = family.base();
  if (!family.find(options.person)) return out;
  static constexpr const char* kTitles[] = {"ANCESTOR CHART", "DESCENDANT CHART", "HOURGLASS CHART"};
  out.title = std::string(kTitles[static_cast<int>(options.kind)]) + " OF " + family.label(options.person);

  ChartBuilder b(family, options);
  const bool up = options.kind != ChartKind::descendants;
  const bool down = options.kind != ChartKind::ancestors;
  TidyTree upper, lower;
  if (up) {
    b.ancestors(upper, options.person, 0, ChartSide::self);
    upper.place(0);
  }
  if (down) {
    // The hourglass's root is the ancestors' root: placed again below.
    if (up) b.placed_.erase(options.person);
    b.descendants(lower, options.person, 0);
    lower.place(0);
  }
  if (up) addBoxes(out, upper, b, true, false, 0);
  if (down) addBoxes(out, lower, b, false, up, 0);
  if (up && down) out.boxes[0].lines = b.linesOf(options.person, true);

  // Move everything to start at 0, 0.
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool first = true;
  for (const ChartBox& box : out.boxes) {
    if (first || box.x < minX) minX = box.x;
    if (first || box.y < minY) minY = box.y;
    if (first || box.x + kBoxWidth > maxX) maxX = box.x + kBoxWidth;
    if (first || box.y + kBoxHeight > maxY) maxY = box.y + kBoxHeight;
    first = false;
  }
  for (ChartBox& box : out.boxes) {
    box.x -= minX;
    box.y -= minY;
  }
  out.width = maxX - minX;
  out.height = maxY - minY;
  return out;
}

bool boxesOverlap(const ChartLayout& layout) {
  // Every pair, so that the check owes nothing to how the rows were made.
  const auto& b = layout.boxes;
  for (std::size_t i = 0; i < b.size(); ++i)
    for (std::size_t j = i + 1; j < b.size(); ++j)
      if (b[i].x < b[j].x + kBoxWidth && b[j].x < b[i].x + kBoxWidth && b[i].y < b[j].y + kBoxHeight &&
          b[j].y < b[i].y + kBoxHeight)
        return true;
  return false;
}

}  // namespace rw::reports
