#pragma once
// Scroll views: a node with a clipping panel whose content follows drags along its axis and
// springs back inside the clip region on release. Moving the view moves its node and shifts
// the panel's clip offset the other way, so the clip region stays where it is on screen.
#include <vector>

#include "platform/math.h"
#include "platform/node.h"
#include "platform/ui/event_delegate.h"
#include "platform/ui/touch_receiver.h"

namespace plat::ui {

class Panel;

class ScrollView : public ComponentOf<ScrollView> {
 public:
  enum class Movement { Horizontal, Vertical, Unrestricted };
  Movement movement = Movement::Vertical;
  bool restrictWithinPanel = true;
  float springStrength = 13.0f;

  Panel* panel() const;
  // The content's bounding box in world units (every active widget below the node).
  Rect ContentBounds() const;
  void MoveRelative(Vec3 relative);
  void MoveAbsolute(Vec3 absolute) { MoveRelative(absolute); }
  // Offset that would bring the content back inside the clip region (zero when it is).
  Vec3 ConstrainOffset() const;
  // Moves back inside the bounds at once or with a spring; false when already inside.
  bool RestrictWithinBounds(bool instant);
  // The content's top-left corner to the clip region's top-left corner.
  void ResetPosition();
  // The toolkit has no scroll bars yet: bounds are recomputed on use, nothing to update.
  void UpdateScrollbars(bool /*recalculateBounds*/) { ++scrollbarUpdates_; }
  int scrollbarUpdates() const { return scrollbarUpdates_; }

  // Touch forwarding (from the view or a DragScrollView below it).
  void Press(bool pressed);
  // Follows the current touch's movement along the view's axis.
  void Drag();
  bool isDragging() const { return pressed_; }

 private:
  bool pressed_ = false;
  int scrollbarUpdates_ = 0;
};

// Springs a scroll view to a target local position, keeping its clip region in place.
class SpringPanel : public ComponentOf<SpringPanel> {
 public:
  Vec3 target;
  float strength = 10.0f;
  std::vector<EventDelegate> onFinished;
  static SpringPanel* Begin(Node* node, Vec3 pos, float strength);

 protected:
  void OnFrame() override;
};

// Forwards presses and drags of its node to the scroll view among its parents.
class DragScrollView : public Component, public TouchReceiver {
 public:
  std::unique_ptr<Component> Clone() const override { return std::make_unique<DragScrollView>(*this); }
  // Found among the parents on first use when not set.
  ScrollView* scrollView() const;
  void SetScrollView(ScrollView* v) { scrollView_ = v; }
  void OnPress(bool pressed) override;
  void OnDrag(Vec2 delta) override;

 protected:
  mutable ScrollView* scrollView_ = nullptr;
};

}  // namespace plat::ui
