/*
 * Keeps the list's order in a vector of its own, apart from the node tree, so items can be
 * reordered without touching their parents. UIListItem supplies sizes and touch callbacks, UIList
 * turns the vector into positions, and UIListItemInfinityLoop sits on an item's node and edits the
 * vector through Items().
 */
#pragma once
// A scrolling list of items under a scroll view, its item component, and an endless
// carousel that moves the outer items around as the view scrolls.
#include <functional>
#include <vector>

#include "platform/math.h"
#include "platform/node.h"
#include "platform/ui/scroll_view.h"

class UIListItem : public plat::ui::DragScrollView {
 public:
  float CellWidth = 200, CellHeight = 200;
  std::function<plat::Vec2(UIListItem&, plat::Vec2)> AdjustDragInputFunc;
  std::function<void(UIListItem&, bool)> DidTapEvent;
  std::function<void(UIListItem&, plat::Vec2)> DidDragEvent;

  std::unique_ptr<plat::Component> Clone() const override { return std::make_unique<UIListItem>(*this); }
  // Layout uses the scaled size: a width of 200 at scale 0.5 takes up 100.
  float LocalCellWidth() const { return CellWidth * node()->transform().scale.x; }
  float LocalCellHeight() const { return CellHeight * node()->transform().scale.y; }
  bool IsTapping() const { return isTapping_; }

  void OnPress(bool pressed) override;
  void OnDrag(plat::Vec2 delta) override;

 protected:
  void OnDestroy() override;

 private:
  bool isTapping_ = false;
};

class UIList : public plat::ComponentOf<UIList> {
 public:
  enum class Arrangement { Horizontal = 0, Vertical = 1 };
  Arrangement arrangement = Arrangement::Vertical;
  // Set to have the next frame lay out again and reset the view.
  bool repositionNow = false;
  // When off, inactive items keep their place in the layout.
  bool hideInactive = true;
  // When set, OnStart replaces the items added so far with those found in the tree.
  bool IsFindListItemInChildren = false;

  UIList() = default;
  // A copy collects its own items.
  UIList(const UIList& o)
      : plat::ComponentOf<UIList>(o), arrangement(o.arrangement), repositionNow(o.repositionNow),
        hideInactive(o.hideInactive), IsFindListItemInChildren(o.IsFindListItemInChildren) {}

  plat::ui::ScrollView* DraggablePanel() const;
  // Changes made through this reference move no node until Reposition.
  std::vector<UIListItem*>& Items() { return Items_; }
  plat::Vec3 initDragPos() const { return mInitDragPos; }

  void Reposition(bool bResetPosition);
  UIListItem* AddItem(UIListItem* item);
  UIListItem* CreateItem(const plat::Node* templ);
  void InsertItem(int idx, UIListItem* item);
  void RemoveAt(int idx, bool bDestroy);
  void RemoveRange(int idx, int count, bool bDestroy);
  void ClearItems(bool bDestroyed);
  float GetTotalItemSize() const;
  void ScrollAt(int idx, bool isAnimation);
  bool IsTapping() const;
  void SetIsEnableTap(bool on);

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  bool TakesPlace(const UIListItem* item) const;
  float ItemSize(const UIListItem* item) const;
  mutable plat::ui::ScrollView* m_draggablePanel = nullptr;
  // Plain pointers in layout order; an item destroyed elsewhere has to be removed from here as
  // well.
  std::vector<UIListItem*> Items_;
  bool mStarted = false;
  // The view's position at the last Reposition, the zero point for scrolling.
  plat::Vec3 mInitDragPos;
};

class UIListItemInfinityLoop : public plat::ComponentOf<UIListItemInfinityLoop> {
 public:
  // Distance between neighbouring items; half of it is the limit for being centred.
  float CELL_WIDTH = 540;
  // How many items should remain beyond the centred one on either side before an outer item is
  // moved over.
  int ListItemIndexSideOffset = 1;

  float CenterDistanceX() const;
  bool IsInCenter() const { return CenterDistanceX() < CELL_WIDTH / 2; }

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  plat::ui::ScrollView* m_dragPanel = nullptr;
  UIList* m_list = nullptr;
};
