/*
 * Places items one after another from the list's origin, scrolls the surrounding view to a chosen
 * item and passes item touches on to that view. Items_ decides the order: adding, inserting and
 * removing change that vector, and positions follow at the next Reposition, so a batch of edits
 * needs one call at its end. Reposition also records where the view stands, and ScrollAt measures
 * from there. The loop component reorders the same vector but moves the nodes itself.
 */
#include "app/widgets/ui_list.h"

#include <algorithm>
#include <cmath>

#include "app/framework/node_extension.h"
#include "platform/ui/collider.h"
#include "platform/ui/panel.h"
#include "platform/ui/tween.h"

namespace {

// The search begins at the node passed in, so callers pass their parent to leave their own node
// out; the nearest match wins.
template <class T>
T* FindInParents(plat::Node* n) {
  for (; n != nullptr; n = n->parent())
    if (auto* t = n->GetComponent<T>()) return t;
  return nullptr;
}

// Goes depth first in child order, which becomes the layout order. An inactive child is skipped
// with its whole subtree; a disabled item is left out, but its children are still searched.
void CollectItems(plat::Node& n, std::vector<UIListItem*>& out) {
  for (auto& ch : n.children()) {
    if (!ch->ActiveInHierarchy()) continue;
    if (auto* it = ch->GetComponent<UIListItem>(); it != nullptr && it->enabled()) out.push_back(it);
    CollectItems(*ch, out);
  }
}

}  // namespace

void UIListItem::OnPress(bool pressed) {
  if (!enabled() || !node()->ActiveInHierarchy()) return;
  isTapping_ = pressed;
  if (auto* sv = scrollView()) sv->Press(pressed);
  if (DidTapEvent) DidTapEvent(*this, pressed);
}

void UIListItem::OnDrag(plat::Vec2 delta) {
  if (!enabled() || !node()->ActiveInHierarchy() || scrollView() == nullptr) return;
  if (AdjustDragInputFunc) delta = AdjustDragInputFunc(*this, delta);
  scrollView()->Drag();  // the view reads the touch itself; the adjusted delta is the event's
  if (DidDragEvent) DidDragEvent(*this, delta);
}

void UIListItem::OnDestroy() {
  AdjustDragInputFunc = nullptr;
  DidTapEvent = nullptr;
  DidDragEvent = nullptr;
}

// A view once found is kept, while a failed search is repeated at the next call.
plat::ui::ScrollView* UIList::DraggablePanel() const {
  if (m_draggablePanel == nullptr) m_draggablePanel = FindInParents<plat::ui::ScrollView>(node()->parent());
  return m_draggablePanel;
}

void UIList::OnStart() {
  mStarted = true;
  if (IsFindListItemInChildren) {
    Items_.clear();
    CollectItems(*node(), Items_);
  }
  Reposition(true);
}

void UIList::OnFrame() {
  if (!repositionNow) return;
  repositionNow = false;
  Reposition(true);
}

bool UIList::TakesPlace(const UIListItem* item) const {
  return !hideInactive || item->node()->ActiveInHierarchy();
}

float UIList::ItemSize(const UIListItem* item) const {
  return arrangement == Arrangement::Vertical ? item->LocalCellHeight() : item->LocalCellWidth();
}

// Before OnStart the request is just noted, and OnFrame later carries it out with a reset,
// whatever was asked. Three vertical items of height 200 get y 0, -200 and -400; z is kept.
void UIList::Reposition(bool bResetPosition) {
  if (!mStarted) {
    repositionNow = true;
    return;
  }
  float offset = 0;
  for (UIListItem* item : Items_) {
    if (!TakesPlace(item)) continue;
    auto& p = item->node()->transform().position;
    if (arrangement == Arrangement::Vertical) {
      p = {0, offset, p.z};
      offset -= item->LocalCellHeight();
    } else {
      p = {offset, 0, p.z};
      offset += item->LocalCellWidth();
    }
  }
  if (auto* sv = DraggablePanel()) {
    sv->UpdateScrollbars(true);
    if (bResetPosition) sv->ResetPosition();
    // Read after the reset, so that it is the baseline of the new layout.
    mInitDragPos = sv->node()->transform().position;
  }
}

UIListItem* UIList::AddItem(UIListItem* item) {
  if (item == nullptr) return nullptr;
  TellunTln::NodeExtension::ExtentionAddChild(node(), item->node());
  Items_.push_back(item);
  return item;
}

UIListItem* UIList::CreateItem(const plat::Node* templ) {
  plat::Node* n = TellunTln::NodeExtension::ExtentionCreateChild(node(), templ);
  if (n == nullptr) return nullptr;
  auto* item = n->GetComponent<UIListItem>();
  if (item != nullptr) Items_.push_back(item);
  return item;
}

// An index outside the list appends. The item is neither parented nor positioned here. In a
// vertical list the view moves up by the item's height, which offsets the shift down that a later
// Reposition(false) gives the items after it.
void UIList::InsertItem(int idx, UIListItem* item) {
  if (item == nullptr) return;
  int before = static_cast<int>(Items_.size());
  if (idx >= 0 && idx < before) Items_.insert(Items_.begin() + idx, item);
  else Items_.push_back(item);
  if (auto* sv = DraggablePanel()) {
    if (idx <= before) {
      if (arrangement == Arrangement::Vertical) sv->MoveRelative({0, item->LocalCellHeight(), 0});
      else sv->MoveRelative({item->LocalCellWidth(), 0, 0});
    }
    sv->UpdateScrollbars(true);
  }
}

void UIList::RemoveAt(int idx, bool bDestroy) {
  if (idx < 0 || idx >= static_cast<int>(Items_.size())) return;
  if (bDestroy) Items_[idx]->node()->Destroy();
  Items_.erase(Items_.begin() + idx);
}

void UIList::RemoveRange(int idx, int count, bool bDestroy) {
  if (idx < 0 || count <= 0 || idx + count - 1 >= static_cast<int>(Items_.size())) return;
  // Goes from the back because each erase shifts the later indices: index 2 and count 3 remove 4,
  // 3, 2. A range that does not fit entirely removes nothing.
  for (int i = idx + count - 1; i >= idx; --i) RemoveAt(i, bDestroy);
}

void UIList::ClearItems(bool bDestroyed) {
  if (bDestroyed)
    for (UIListItem* it : Items_) it->node()->Destroy();
  Items_.clear();
}

float UIList::GetTotalItemSize() const {
  float total = 0;
  for (const UIListItem* it : Items_)
    if (TakesPlace(it)) total += ItemSize(it);
  return total;
}

// Needs positions and mInitDragPos from an earlier Reposition. For a vertical item at y -1000 the
// view must stand 1000 above its baseline; if it is already 400 up, move is 600. Content that fits
// the clip region is not scrolled.
void UIList::ScrollAt(int idx, bool isAnimation) {
  plat::ui::ScrollView* sv = DraggablePanel();
  if (idx < 0 || idx >= static_cast<int>(Items_.size()) || sv == nullptr || sv->panel() == nullptr) return;
  plat::ui::Panel* panel = sv->panel();
  bool vertical = arrangement == Arrangement::Vertical;
  float clip = vertical ? panel->baseClipRegion.height : panel->baseClipRegion.width;
  if (GetTotalItemSize() <= clip) return;
  plat::Vec3 item = Items_[idx]->node()->transform().position;
  plat::Vec3 p = sv->node()->transform().position;
  // Both axes bring the item to the clip region's leading edge (top, or left).
  float move = vertical ? -(item.y + (p.y - mInitDragPos.y)) : -(item.x + (p.x - mInitDragPos.x));
  plat::Vec3 delta = vertical ? plat::Vec3{0, move, 0} : plat::Vec3{move, 0, 0};
  if (!isAnimation) {
    sv->MoveRelative(delta);
    sv->RestrictWithinBounds(false);
    return;
  }
  const UIListItem* last = Items_.back();
  plat::Vec3 lp = last->node()->transform().position;
  // The tween's target is limited before it starts. With ten items of 200 and a clip of 800 the
  // last y is -1800, so with a baseline of 0 the bound is 200 + 1800 - 800 = 1200, and a target of
  // 1600 stops there. The horizontal case mirrors the signs.
  if (vertical) {
    if (mInitDragPos.y > p.y + move) {
      move = mInitDragPos.y - p.y;
    } else {
      float bound = last->LocalCellHeight() - lp.y - clip + mInitDragPos.y;
      if (p.y + move > bound) move = bound - p.y;
    }
  } else {
    if (mInitDragPos.x < p.x + move) {
      move = mInitDragPos.x - p.x;
    } else {
      float bound = mInitDragPos.x - (lp.x + last->LocalCellWidth() - clip);
      if (p.x + move < bound) move = bound - p.x;
    }
  }
  delta = vertical ? plat::Vec3{0, move, 0} : plat::Vec3{move, 0, 0};
  plat::ui::TweenPosition::Begin(sv->node(), 0.2f, p + delta);
  sv->RestrictWithinBounds(false);
  // The tween moves the node without the clip offset: keep the clip region in place.
  if (vertical) panel->baseClipRegion.y -= move;
  else panel->baseClipRegion.x -= move;
}

bool UIList::IsTapping() const {
  return std::any_of(Items_.begin(), Items_.end(), [](const UIListItem* it) { return it->IsTapping(); });
}

void UIList::SetIsEnableTap(bool on) {
  for (UIListItem* it : Items_) {
    if (auto* c = it->node()->GetComponent<plat::ui::BoxCollider>()) c->SetEnabled(on);
    it->SetEnabled(on);
  }
}

void UIListItemInfinityLoop::OnStart() {
  m_dragPanel = FindInParents<plat::ui::ScrollView>(node()->parent());
  m_list = FindInParents<UIList>(node()->parent());
}

float UIListItemInfinityLoop::CenterDistanceX() const {
  // Large enough that an item without a view does not count as centred at ordinary cell widths.
  if (m_dragPanel == nullptr) return 100000000.0f;
  return std::fabs(m_dragPanel->node()->transform().position.x + node()->transform().position.x);
}

void UIListItemInfinityLoop::OnFrame() {
  if (m_dragPanel == nullptr || m_list == nullptr) return;
  float d = m_dragPanel->node()->transform().position.x + node()->transform().position.x;
  // d is the item's offset from the centre. Each item checks just itself, and acts while it is
  // between half a cell and a full cell away, 270 to 540 by default.
  if (std::fabs(d) < CELL_WIDTH / 2 || std::fabs(d) > CELL_WIDTH) return;
  auto& items = m_list->Items();
  auto it = std::find_if(items.begin(), items.end(), [&](UIListItem* i) { return i->node() == node(); });
  if (it == items.end() || items.empty()) return;
  int index = static_cast<int>(it - items.begin()), count = static_cast<int>(items.size());
  // With items A, B, C at 0, 540, 1080 and a side offset of 1, B drifting left to d = -300 sends A
  // to 1620 and the order becomes B, C, A. B is then at index 0, so it does not trigger again on
  // the next frame. The other branch does the reverse for a drift to the right.
  if (d < 0 && index + ListItemIndexSideOffset + 1 == count) {
    UIListItem* first = items.front();
    UIListItem* last = items.back();
    first->node()->transform().position.x = last->node()->transform().position.x + last->LocalCellWidth();
    items.erase(items.begin());
    items.push_back(first);
  } else if (d >= 0 && index == ListItemIndexSideOffset) {
    UIListItem* first = items.front();
    UIListItem* last = items.back();
    last->node()->transform().position.x = first->node()->transform().position.x - last->LocalCellWidth();
    items.pop_back();
    items.insert(items.begin(), last);
  } else {
    return;
  }
  m_dragPanel->UpdateScrollbars(true);
}
