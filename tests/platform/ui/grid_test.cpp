// Grid lay-out: cells line by line, the pivot shift, cell snapping with halves to even, and
// springs for smooth moves.
#include <gtest/gtest.h>

#include "platform/ui/grid.h"
#include "platform/ui/tween.h"
#include "tests/platform/ui/ui_scene.h"

namespace {

using namespace plat::ui;

// Builds grids of child nodes under the UI root, runs Reposition and compares the positions it
// leaves. The helpers make a grid of 100 x 50 cells and read the positions back in child order. A
// table of cases covers the line-by-line arrangements and pivots, and separate tests cover
// snapping, inactive children and spring moves. Each test sets the grid's properties before it
// calls Reposition. Columns grow to the right and rows grow downward, so the second row has y -50.
class GridLayout : public kxtest::UIScene {
 protected:
  Grid* MakeGrid(int children) {
    plat::Node* g = root()->CreateChild("grid");
    for (int i = 0; i < children; ++i) g->CreateChild("c" + std::to_string(i));
    auto* grid = g->AddComponent<Grid>();
    grid->cellWidth = 100;
    grid->cellHeight = 50;
    return grid;
  }
  std::vector<plat::Vec3> Positions(Grid* g) {
    std::vector<plat::Vec3> out;
    for (auto& c : g->node()->children()) out.push_back(c->transform().position);
    return out;
  }
};

struct LayoutCase {
  const char* name;
  Grid::Arrangement arrangement;
  // 0 sets no limit, so all the children share one line.
  int perLine;
  Pivot pivot;
  std::vector<plat::Vec3> expected;
  friend void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }
};

class GridCases : public GridLayout, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(GridCases, PlacesEveryChild) {
  Grid* g = MakeGrid(3);
  g->arrangement = GetParam().arrangement;
  g->maxPerLine = GetParam().perLine;
  g->pivot = GetParam().pivot;
  g->Reposition();
  EXPECT_EQ(Positions(g), GetParam().expected);
}

// The pivot shift uses the span from the first cell to the last, not the outer edges of the cells.
// Two columns and two rows span 100 x 50, so the centred case moves each cell by (-50, 25) and the
// third goes from (0, -50) to (-50, -25). Three cells in one line span 200 x 0, so BottomRight
// moves them by -200 in x alone.
INSTANTIATE_TEST_SUITE_P(
    Arrangements, GridCases,
    ::testing::Values(
        LayoutCase{"HorizontalOneLine", Grid::Arrangement::Horizontal, 0, Pivot::TopLeft, {{0, 0, 0}, {100, 0, 0}, {200, 0, 0}}},
        LayoutCase{"HorizontalTwoPerLine", Grid::Arrangement::Horizontal, 2, Pivot::TopLeft,
                   {{0, 0, 0}, {100, 0, 0}, {0, -50, 0}}},
        LayoutCase{"VerticalTwoPerLine", Grid::Arrangement::Vertical, 2, Pivot::TopLeft, {{0, 0, 0}, {0, -50, 0}, {100, 0, 0}}},
        LayoutCase{"CentredPivotShiftsByHalfTheSpan", Grid::Arrangement::Horizontal, 2, Pivot::Center,
                   {{-50, 25, 0}, {50, 25, 0}, {-50, -25, 0}}},
        LayoutCase{"BottomRightPivot", Grid::Arrangement::Horizontal, 0, Pivot::BottomRight,
                   {{-200, 0, 0}, {-100, 0, 0}, {0, 0, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GridLayout, CellSnapRoundsHalvesToTheEvenCell) {
  Grid* g = MakeGrid(3);
  g->arrangement = Grid::Arrangement::CellSnap;
  auto& c = g->node()->children();
  c[0]->transform().position = {150, -25, 3};   // 1.5 cells -> 2, -0.5 -> -0
  c[1]->transform().position = {250, 74, 0};    // 2.5 -> 2, 1.48 -> 1
  c[2]->transform().position = {-149, 125, 0};  // -1.49 -> -1, 2.5 -> 2
  // Snapping changes x and y only: the first child keeps its z of 3.
  g->Reposition();
  EXPECT_EQ(Positions(g), (std::vector<plat::Vec3>{{200, 0, 3}, {200, 50, 0}, {-100, 100, 0}}));
}

TEST_F(GridLayout, HideInactiveLeavesInactiveChildrenOutOfTheCells) {
  Grid* g = MakeGrid(3);
  g->hideInactive = true;
  g->node()->children()[0]->SetActive(false);
  g->Reposition();
  EXPECT_EQ(g->node()->children()[1]->transform().position, (plat::Vec3{0, 0, 0}));
  EXPECT_EQ(g->node()->children()[2]->transform().position, (plat::Vec3{100, 0, 0}));
}

TEST_F(GridLayout, SmoothMovesSpringToTheirCellsAndThePivotShiftsTheTargets) {
  Grid* g = MakeGrid(2);
  g->animateSmoothly = true;
  g->pivot = Pivot::Top;
  g->Reposition();
  auto& c = g->node()->children();
  auto* sp = c[1]->GetComponent<SpringPosition>();
  ASSERT_NE(sp, nullptr);  // the first child is already at its cell
  EXPECT_EQ(c[0]->GetComponent<SpringPosition>(), nullptr);
  // Two cells span 100, so the Top pivot shifts by -50. The child with a spring gets the shift in
  // its target (100 becomes 50), while the one without is moved at once from 0 to -50.
  EXPECT_EQ(sp->target, (plat::Vec3{50, 0, 0}));
  EXPECT_EQ(c[0]->transform().position, (plat::Vec3{-50, 0, 0}));
  frames().Step(200);
  EXPECT_EQ(c[1]->transform().position, (plat::Vec3{50, 0, 0}));
}

}  // namespace
