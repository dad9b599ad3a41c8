/*
 * Moves a view's node with drags and, after release, springs it back until the content fits the
 * clip region again. DragScrollView passes touches to Press and Drag. Drags and spring steps both
 * go through MoveRelative, which keeps the node's position and the panel's clip offset in step. On
 * release ConstrainOffset gives the distance to go and a SpringPanel covers it frame by frame,
 * unless a new press disables it first.
 */
#include "platform/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "platform/host.h"
#include "platform/ui/panel.h"
#include "platform/ui/tween.h"
#include "platform/ui/ui_camera.h"
#include "platform/ui/widget.h"

namespace plat::ui {
namespace {

// An inactive or destroyed node leaves out its whole subtree. `any` is false until the first
// widget, whose rectangle replaces r; otherwise the empty starting rectangle would be counted as
// content.
void Unite(const Node& n, Rect& r, bool& any) {
  if (!n.activeSelf() || n.IsDestroyed()) return;
  for (auto& c : n.components())
    if (auto* w = dynamic_cast<Widget*>(c.get()); w != nullptr && w->IsActive()) {
      Rect wr = w->WorldRect();
      if (!any) {
        r = wr;
        any = true;
      } else {
        float x0 = std::min(r.x, wr.x), y0 = std::min(r.y, wr.y);
        float x1 = std::max(r.x + r.width, wr.x + wr.width), y1 = std::max(r.y + r.height, wr.y + wr.height);
        r = {x0, y0, x1 - x0, y1 - y0};
      }
    }
  for (auto& ch : n.children()) Unite(*ch, r, any);
}

}  // namespace

Panel* ScrollView::panel() const { return node()->GetComponent<Panel>(); }

Rect ScrollView::ContentBounds() const {
  Rect r;
  bool any = false;
  for (auto& ch : node()->children()) Unite(*ch, r, any);
  return r;
}

void ScrollView::MoveRelative(Vec3 rel) {
  node()->transform().position = node()->transform().position + rel;
  if (Panel* p = panel()) p->clipOffset = {p->clipOffset.x - rel.x, p->clipOffset.y - rel.y};
}

Vec3 ScrollView::ConstrainOffset() const {
  Panel* p = panel();
  if (p == nullptr) return {};
  Rect b = ContentBounds(), c = p->WorldClipRect();
  Vec3 off;
  // Content no taller than the clip region is aligned to its top. Taller content moves only when a
  // gap shows at an edge: with the clip at 0..100 and content at -70..80, the top is 20 short and
  // off.y is 20; content at 30..180 gives -30.
  if (movement != Movement::Horizontal) {
    float bt = b.y + b.height, ct = c.y + c.height;
    if (b.height <= c.height) off.y = ct - bt;
    else if (bt < ct) off.y = ct - bt;
    else if (b.y > c.y) off.y = c.y - b.y;
  }
  // The same along x, with the left edge as the side that short content is aligned to.
  if (movement != Movement::Vertical) {
    float br = b.x + b.width, cr = c.x + c.width;
    if (b.width <= c.width) off.x = c.x - b.x;
    else if (b.x > c.x) off.x = c.x - b.x;
    else if (br < cr) off.x = cr - br;
  }
  return off;
}

bool ScrollView::RestrictWithinBounds(bool instant) {
  Vec3 off = ConstrainOffset();
  // Offsets below a thousandth of a unit count as inside, so rounding does not start a spring.
  if (std::fabs(off.x) < 1e-3f && std::fabs(off.y) < 1e-3f) return false;
  if (instant) MoveRelative(off);
  else SpringPanel::Begin(node(), node()->transform().position + off, springStrength);
  return true;
}

void ScrollView::ResetPosition() {
  Panel* p = panel();
  if (p == nullptr) return;
  // A spring still running would pull the view away from the reset position.
  if (auto* sp = node()->GetComponent<SpringPanel>()) sp->SetEnabled(false);
  Rect b = ContentBounds(), c = p->WorldClipRect();
  Vec3 off;
  if (movement != Movement::Horizontal) off.y = (c.y + c.height) - (b.y + b.height);
  if (movement != Movement::Vertical) off.x = c.x - b.x;
  MoveRelative(off);
}

void ScrollView::Press(bool pressed) {
  pressed_ = pressed;
  if (pressed) {
    // The content stops where it is caught, so the spring does not work against the drag.
    if (auto* sp = node()->GetComponent<SpringPanel>()) sp->SetEnabled(false);
  } else if (restrictWithinPanel) {
    RestrictWithinBounds(false);
  }
}

void ScrollView::Drag() {
  Vec2 d = UICamera::currentTouch().delta;
  Vec3 rel{movement == Movement::Vertical ? 0.0f : d.x, movement == Movement::Horizontal ? 0.0f : d.y, 0};
  if (rel.x != 0 || rel.y != 0) MoveRelative(rel);
}

SpringPanel* SpringPanel::Begin(Node* node, Vec3 pos, float strength) {
  if (node == nullptr) return nullptr;
  auto* sp = node->GetComponent<SpringPanel>();
  if (sp == nullptr) sp = node->AddComponent<SpringPanel>();
  sp->target = pos;
  sp->strength = strength;
  // Handlers of an earlier run are dropped, so callers add theirs after Begin returns.
  sp->onFinished.clear();
  sp->SetEnabled(true);
  return sp;
}

void SpringPanel::OnFrame() {
  float dt = float(host().time().deltaTime);
  Vec3 before = node()->transform().position;
  Vec3 d = target - before;
  float f = SpringLerp(strength, dt);
  Vec3 after = before + d * f;
  Vec3 rest = target - after;
  // Within 0.1 units (0.01 squared) of the target the step lands on it exactly, which ends the
  // approach.
  bool done = rest.x * rest.x + rest.y * rest.y + rest.z * rest.z < 0.01f;
  if (done) after = target;
  Vec3 rel = after - before;
  // With a scroll view the step must go through it, or the clip region would travel with the node.
  if (auto* sv = node()->GetComponent<ScrollView>()) sv->MoveRelative(rel);
  else node()->transform().position = after;
  if (done) {
    // Disabled before the handlers run, so one that calls Begin on this node leaves the new spring
    // enabled.
    SetEnabled(false);
    Execute(onFinished, node());
  }
}

// The search starts at the parent, not at this node. A view that was found is kept; while there is
// none, each call searches again.
ScrollView* DragScrollView::scrollView() const {
  if (scrollView_ == nullptr)
    for (Node* n = node()->parent(); n != nullptr && scrollView_ == nullptr; n = n->parent())
      scrollView_ = n->GetComponent<ScrollView>();
  return scrollView_;
}

void DragScrollView::OnPress(bool pressed) {
  if (auto* sv = scrollView()) sv->Press(pressed);
}

void DragScrollView::OnDrag(Vec2) {
  if (auto* sv = scrollView()) sv->Drag();
}

}  // namespace plat::ui
