/*
 * Places nodes in cells counted from the top-left and then, for other pivots, shifts them all by a
 * share of the grid's extent. Reposition gathers the children and hands them to ResetPosition,
 * which writes each position or starts a spring towards it. OnFrame lays out again when
 * repositionNow is set, and each layout clears that flag.
 */
#include "platform/ui/grid.h"

#include <algorithm>
#include <cmath>

#include "platform/host.h"
#include "platform/ui/tween.h"

namespace plat::ui {

Vec2 PivotOffset(Pivot p) {
  switch (p) {
    case Pivot::TopLeft: return {0, 1};
    case Pivot::Top: return {0.5f, 1};
    case Pivot::TopRight: return {1, 1};
    case Pivot::Left: return {0, 0.5f};
    case Pivot::Center: return {0.5f, 0.5f};
    case Pivot::Right: return {1, 0.5f};
    case Pivot::BottomLeft: return {0, 0};
    case Pivot::Bottom: return {0.5f, 0};
    case Pivot::BottomRight: return {1, 0};
  }
  return {0, 1};
}

std::vector<Node*> Grid::GetChildList() const {
  std::vector<Node*> out;
  for (auto& ch : node()->children()) {
    if (ch->IsDestroyed()) continue;
    if (hideInactive && !ch->activeSelf()) continue;
    out.push_back(ch.get());
  }
  return out;
}

void Grid::Reposition() {
  if (!initDone_) Init();
  ResetPosition(GetChildList());
}

void Grid::ResetPosition(const std::vector<Node*>& list) {
  repositionNow = false;
  int x = 0, y = 0, maxX = 0, maxY = 0;
  std::vector<SpringPosition*> springs(list.size(), nullptr);
  for (size_t i = 0; i < list.size(); ++i) {
    Node* t = list[i];
    Vec3 pos = t->transform().position;
    Vec3 target = pos;
    if (arrangement == Arrangement::CellSnap) {
      // Halves go to the even cell (the default rounding mode).
      if (cellWidth > 0) target.x = std::nearbyint(pos.x / cellWidth) * cellWidth;
      if (cellHeight > 0) target.y = std::nearbyint(pos.y / cellHeight) * cellHeight;
    } else if (arrangement == Arrangement::Horizontal) {
      // x counts cells within a line and y counts lines; rows go downwards, hence the minus.
      // Vertical swaps the two roles.
      target = {cellWidth * x, -cellHeight * y, pos.z};
    } else {
      target = {cellWidth * y, -cellHeight * x, pos.z};
    }
    Vec3 d = target - pos;
    // Nodes nearer than 0.01 units (0.0001 squared) are put in place without a spring.
    if (animateSmoothly && d.x * d.x + d.y * d.y + d.z * d.z >= 0.0001f) {
      auto* sp = SpringPosition::Begin(t, target, springStrength);
      sp->ignoreTimeScale = true;
      // Kept so that the pivot shift below changes the spring's target, not the position it starts
      // from.
      springs[i] = sp;
    } else {
      t->transform().position = target;
    }
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
    // With maxPerLine 0 the line never wraps, so y stays 0.
    if (++x >= maxPerLine && maxPerLine > 0) {
      x = 0;
      ++y;
    }
  }
  if (pivot == Pivot::TopLeft) return;
  Vec2 po = PivotOffset(pivot);
  float fx, fy;
  if (arrangement == Arrangement::Horizontal) {
    // Five nodes, three per line, 200 unit cells, Center: maxX is 2 and maxY is 1, so fx is 200
    // and fy is -100. Columns 0..400 become -200..200, rows 0 and -200 become 100 and -100.
    fx = std::lerp(0.0f, maxX * cellWidth, po.x);
    fy = std::lerp(-maxY * cellHeight, 0.0f, po.y);
  } else {
    fx = std::lerp(0.0f, maxY * cellWidth, po.x);
    fy = std::lerp(-maxX * cellHeight, 0.0f, po.y);
  }
  for (size_t i = 0; i < list.size(); ++i) {
    if (springs[i] != nullptr) {
      springs[i]->target.x -= fx;
      springs[i]->target.y -= fy;
    } else {
      list[i]->transform().position.x -= fx;
      list[i]->transform().position.y -= fy;
    }
  }
}

void Grid::OnStart() {
  Init();
  Reposition();
}

void Grid::OnFrame() {
  if (repositionNow) Reposition();
}

}  // namespace plat::ui
