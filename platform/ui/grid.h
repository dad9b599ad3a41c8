#pragma once
// Grids: the node's children laid out in cells, line by line.
#include <vector>

#include "platform/math.h"
#include "platform/node.h"

namespace plat::ui {

enum class Pivot { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
// (0..1 from the left, 0..1 from the bottom) of a pivot.
Vec2 PivotOffset(Pivot p);

class Grid : public Component {
 public:
  enum class Arrangement { Horizontal, Vertical, CellSnap };
  Arrangement arrangement = Arrangement::Horizontal;
  int maxPerLine = 0;
  float cellWidth = 200, cellHeight = 200;
  Pivot pivot = Pivot::TopLeft;
  bool animateSmoothly = false;
  bool hideInactive = false;
  bool repositionNow = false;
  float springStrength = 15.0f;

  std::unique_ptr<Component> Clone() const override { return std::make_unique<Grid>(*this); }

  bool initDone() const { return initDone_; }
  void Init() { initDone_ = true; }
  // The children that take a cell, in order (active ones only with hideInactive).
  std::vector<Node*> GetChildList() const;
  void Reposition();
  // Lays out exactly these nodes (positions from the cell index; z kept).
  void ResetPosition(const std::vector<Node*>& list);

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  bool initDone_ = false;
};

}  // namespace plat::ui
