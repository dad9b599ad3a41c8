// The model viewer in its stored layout from the built pack, on engines of its own, driven by
// presses of the layout's buttons.
#include <gtest/gtest.h>

#include <cmath>

#include "display/graphics/model3d_instance.h"
#include "platform/template_data.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/label.h"
#include "platform/ui/touch_receiver.h"
#include "tables/display/paths3d.h"
#include "tests/tools/viewer_world.h"
#include "tools/debug/layout_types.h"
#include "tools/debug/screen_test_model_viewer.h"
#include "tools/debug/viewer_menu.h"

namespace {

using kx::tools::ScreenTestModelViewer;

// Degrees to radians, since the rotations are built from radians: 90 * kDeg is about 1.5708.
constexpr float kDeg = 3.14159265f / 180;

// The same rotation (q and -q are one), to a small angle.
::testing::AssertionResult SameRotation(const plat::Quat& a, const plat::Quat& b) {
  // For unit quaternions this is the cosine of half the angle between the two rotations. The limit
  // of 0.99999 therefore allows about half a degree, and the absolute value makes q and -q equal.
  const float dot = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
  if (dot > 0.99999f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ") against (" << b.x
                                       << ", " << b.y << ", " << b.z << ", " << b.w << ")";
}

// Open places the stored layout and starts its viewer, while Place alone leaves out Init. Buttons
// are driven through their own event components, so the wiring stored in the layout is tested
// along with the viewer's methods.
class ModelViewer : public kxtest::ViewerWorld {
 protected:
  // The layout as the menu makes it, with the viewer on its root.
  ScreenTestModelViewer* Place() {
    // The layout's component types are registered before Instantiate, which has to create them
    // from the stored layout.
    kx::tools::RegisterLayoutTypes(host().componentTypes());
    auto bytes = host().assets().Read(kx::tools::kModelViewerLayout, plat::AssetKind::Template);
    // Each failure returns null, which the tests assert on before they use the viewer or the
    // layout.
    if (!bytes) return nullptr;
    std::string err;
    auto proto = plat::ParseTemplate(*bytes, &err);
    if (!proto) return nullptr;
    layout_ = host().world().Instantiate(*proto, nullptr);
    auto* v = layout_->GetComponent<ScreenTestModelViewer>();
    if (v != nullptr) v->layer = &layer_;
    return v;
  }
  ScreenTestModelViewer* Open() {
    // The built pack is needed here because the layout and the models come from it.
    Start(/*builtPack=*/true);
    ScreenTestModelViewer* v = Place();
    if (v == nullptr) return nullptr;
    v->Init(menu_);
    frames().Step(2);
    return v;
  }
  // The label must be one that the layout has, as the lookup result is used directly.
  std::string Text(const char* label) { return layout_->FindDeep(label)->GetComponent<plat::ui::Label>()->text(); }
  // A click of a layout button, as a touch sends it.
  void Click(const char* button) { layout_->FindDeep(button)->GetComponent<plat::ui::EventTrigger>()->OnClick(); }
  // A press or release of a layout button, as a touch sends it.
  void Touch(const char* button, bool down) { plat::ui::SendPress(layout_->FindDeep(button), down); }
  plat::Node* layout_ = nullptr;
};

TEST_F(ModelViewer, PreviousAndNextWrapRoundTheListAndTheLabelsFollow) {
  // The list has 67 models, and the label shows the index plus one in two digits: index 5 reads
  // "06 / 67". Next at 66 gives 0 and Prev at 0 gives 66.
  struct Case {
    int from;
    const char* button;
    int to;
    const char* count;
  } cases[] = {{66, "Next", 0, "01 / 67"}, {0, "Prev", 66, "67 / 67"}, {4, "Next", 5, "06 / 67"}, {9, "Prev", 8, "09 / 67"}};
  ScreenTestModelViewer* v = Open();
  ASSERT_NE(v, nullptr) << "the layout is in the pack";
  EXPECT_EQ(Text("FileCount"), "01 / 67") << "the first model on the first frame";
  EXPECT_EQ(Text("FileName"), "3D/04_Item/itm0000");
  ASSERT_NE(v->m_model, nullptr);
  for (const auto& c : cases) {
    v->m_index = c.from;
    // The labels are read right after the click, so the change of model has to set them at once
    // and not in the next frame.
    Click(c.button);
    EXPECT_EQ(v->m_index, c.to) << c.from << " " << c.button;
    EXPECT_EQ(Text("FileCount"), c.count);
    EXPECT_EQ(Text("FileName"), kx::tables::CKEY3D_MODEL_TO_PATH_LIST[static_cast<size_t>(c.to)]);
  }
}

TEST_F(ModelViewer, AHeldTurnButtonTurnsNinetyDegreesASecondAboutTheParentsY) {
  // From the unturned start, the parent's Y and the model's own Y are the same axis. The two
  // tilted starts tell them apart.
  const plat::Quat starts[] = {{},
                               plat::Quat::AxisAngle({1, 0, 0}, 90 * kDeg),
                               plat::Quat::AxisAngle({0, 0, 1}, 45 * kDeg) * plat::Quat::AxisAngle({1, 1, 0}, 30 * kDeg)};
  ScreenTestModelViewer* v = Open();
  ASSERT_NE(v, nullptr);
  ASSERT_NE(v->m_model, nullptr);
  for (const plat::Quat& start : starts) {
    v->m_model->localRotation = start;
    Touch("Op4", true);
    EXPECT_TRUE(v->m_onPress[4]);
    // Sixty frames are one second, so each frame turns the model by 1.5 degrees.
    frames().Step(60);
    Touch("Op4", false);
    EXPECT_FALSE(v->m_onPress[4]);
    // One frame more after the release. If the turn went on, its 1.5 degrees would exceed what
    // SameRotation allows.
    frames().Step();
    // The turn stands on the left of the product, which applies it after the start rotation and so
    // about the parent's axis.
    EXPECT_TRUE(SameRotation(v->m_model->localRotation, plat::Quat::AxisAngle({0, 1, 0}, 90 * kDeg) * start));
  }
}

TEST_F(ModelViewer, HeldButtonsActInIndexOrderAndKeepActingOnTheNextModel) {
  ScreenTestModelViewer* v = Open();
  ASSERT_NE(v, nullptr);
  const plat::Vec3 at = v->m_model->localPosition;
  Touch("Op1", true);  // +x
  Touch("Op9", true);  // +z
  // Held buttons move the model by 10 units a second, so half a second gives 5 on both axes at
  // once.
  frames().Step(30);
  Touch("Op1", false);
  Touch("Op9", false);
  EXPECT_NEAR(v->m_model->localPosition.x - at.x, 5, 1e-3);
  EXPECT_NEAR(v->m_model->localPosition.z - at.z, 5, 1e-3);
  EXPECT_NEAR(v->m_model->localPosition.y - at.y, 0, 1e-6);

  Touch("Op3", true);  // -y, held across a change of model
  v->OnClickPrevNext(true);
  // The new model has a position of its own, so the distance is measured from there and not from
  // where the old model stood.
  const plat::Vec3 fresh = v->m_model->localPosition;
  frames().Step(60);
  Touch("Op3", false);
  EXPECT_NEAR(v->m_model->localPosition.y - fresh.y, -10, 1e-3) << "the new model moves from the next frame";
}

TEST_F(ModelViewer, TheRootStandsBesideTheEnginesModelsAndBackRemovesEverything) {
  // Set before Open so that the viewer finds BG0 off. It turns on bit 8 to show BG0 and bit 3 to
  // make it the 3D layer, giving 0x1308, and Back has to restore 0x1200.
  layer_.Reg.DISPCNT2 = 0x1200;
  ScreenTestModelViewer* v = Open();
  ASSERT_NE(v, nullptr);
  plat::Node* root = host().world().FindRoot("ModelTestRoot");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->parent(), nullptr);
  EXPECT_EQ(root->transform().position.z, 20);
  EXPECT_EQ(v->ModelRoot.Get(), root);
  EXPECT_EQ(layer_.Reg.DISPCNT2, 0x1308u) << "BG0 on, as the 3D layer";
  EXPECT_TRUE(g3_->PerspectiveCamera->enabled);
  // Draw items are submitted while a frame runs, so one is stepped before the list is searched for
  // an item on the 3D camera.
  frames().Step();
  bool drawn = false;
  for (const auto& item : host().renderer().submitted()) drawn = drawn || item.camera == g3_->PerspectiveCamera;
  EXPECT_TRUE(drawn) << "the model on the 3D camera";

  Click("Back");
  // The nodes are looked up after a further frame. The layout's root goes too and takes the viewer
  // with it, so v must not be used from here on.
  frames().Step();
  EXPECT_TRUE(menu_->enabled());
  EXPECT_EQ(host().world().FindRoot("ModelTestRoot"), nullptr);
  EXPECT_EQ(host().world().FindRoot("Screen_ModelViewer"), nullptr);
  EXPECT_EQ(layer_.Reg.DISPCNT2, 0x1200u);
  EXPECT_FALSE(g3_->PerspectiveCamera->enabled);
}

TEST_F(ModelViewer, WithoutInitItWaitsAndLoadsNothing) {
  // Open would call Init, so the layout is placed by hand to see the viewer's frames before it.
  Start(/*builtPack=*/true);
  ScreenTestModelViewer* v = Place();
  ASSERT_NE(v, nullptr);
  frames().Step(10);
  EXPECT_EQ(v->m_model, nullptr);
  EXPECT_TRUE(v->m_list.empty());
  EXPECT_EQ(Text("FileCount"), "");
  // A late Init is enough to start it: the list and the first model then load as they do when Init
  // comes at once.
  v->Init(menu_);
  frames().Step(2);
  EXPECT_NE(v->m_model, nullptr);
  EXPECT_EQ(Text("FileCount"), "01 / 67");
}

TEST_F(ModelViewer, AModelThatDoesNotLoadLeavesNoneAndTheButtonsDoNothing) {
  Start();  // a pack without models
  // The viewer sits on a bare node without the layout, so it also has to work with no labels to
  // write to.
  auto* v = host().world().CreateNode("Viewer")->AddComponent<ScreenTestModelViewer>();
  v->layer = &layer_;
  v->Init(menu_);
  frames().Step(2);
  EXPECT_EQ(v->m_model, nullptr);
  v->OnPointerDownOpButton(4);
  v->OnPointerDownOpButton(9);
  // Operations run from 0 to 9, so 10 is the first index outside.
  v->OnPointerDownOpButton(10);  // past the ten: ignored
  frames().Step(5);
  // False steps back. The index still wraps from 0 to 66 although neither model can load.
  v->OnClickPrevNext(false);
  EXPECT_EQ(v->m_index, 66);
  EXPECT_EQ(v->m_model, nullptr);
  // A message is a method name with an optional argument after a space. An unknown name and an
  // argument that is not a number are both refused with false.
  EXPECT_FALSE(v->ReceiveMessage("NoSuchOperation"));
  EXPECT_FALSE(v->ReceiveMessage("OnPointerDownOpButton x"));
}

TEST_F(ModelViewer, AMissingLayoutIsLoggedAndTheMenuStays) {
  Start();  // a pack without the layout
  auto* menu = host().world().CreateNode("DebugMenu")->AddComponent<kx::tools::DebugViewerMenu>();
  frames().Step();
  menu->OpenModelViewer();
  frames().Step();
  // The menu must not disable itself when the layout is missing, or no panel would be left to go
  // on from.
  EXPECT_TRUE(menu->enabled());
  EXPECT_EQ(Logged("no model viewer layout _Debug/Screen_ModelViewer"), 1);
  EXPECT_EQ(host().world().FindRoot("ModelTestRoot"), nullptr);
}

}  // namespace
