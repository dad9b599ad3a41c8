// Sliders: a press or drag sets the value from where the touch is along the widget, the
// thumb follows and onChange runs only on a change.
#include <gtest/gtest.h>

#include "platform/ui/collider.h"
#include "platform/ui/slider.h"
#include "platform/ui/widget.h"
#include "tests/platform/ui/ui_scene.h"

namespace {

using namespace plat::ui;

class Sliders : public kxtest::UIScene {};

TEST_F(Sliders, APressAndADragSetTheValueAndMoveTheThumb) {
  plat::Node* n = root()->CreateChild("slider");
  n->transform().position = {0, -300, 0};
  auto* w = n->AddComponent<SolidRect>();
  w->width = 400;
  w->height = 40;
  n->AddComponent<BoxCollider>()->size = {400, 40, 0};
  n->CreateChild("thumb");
  auto* s = n->AddComponent<Slider>();
  s->thumb = "thumb";
  int changes = 0;
  s->onChange.push_back(EventDelegate([&] { ++changes; }));
  frames().TouchDownAt(frames().frame(), 512 + 100, 300);  // 3/4 along
  frames().Step(1);
  EXPECT_FLOAT_EQ(s->value(), 0.75f);
  EXPECT_FLOAT_EQ(n->Find("thumb")->transform().position.x, 100);
  frames().TouchMoveAt(frames().frame(), 512 + 400, 300);  // past the end: clamped
  frames().TouchUpAt(frames().frame() + 1, 512 + 400, 300);
  frames().Step(3);
  EXPECT_FLOAT_EQ(s->value(), 1.0f);
  EXPECT_EQ(changes, 2);
  s->SetValue(1.0f);
  EXPECT_EQ(changes, 2);
}

}  // namespace
