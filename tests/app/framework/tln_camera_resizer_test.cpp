// Camera resizers: the letterbox viewport for a design size, the camera's placement, the
// black background camera, refitting when the screen changes size, and marker viewports.
#include <gtest/gtest.h>

#include "app/framework/tln_camera_resizer.h"
#include "app/framework/tln_resize_camera_viewport.h"
#include "tests/app/shell_scene.h"

namespace {

// w and h are the screen in pixels, sx and sy the design size; expected is in fractions of the
// screen. PrintTo makes gtest show the case's name in place of its raw bytes.
struct ViewportCase {
  const char* name;
  float w, h, sx, sy;
  plat::Rect expected;
  friend void PrintTo(const ViewportCase& c, std::ostream* os) { *os << c.name; }
};

class Viewports : public ::testing::TestWithParam<ViewportCase> {};

TEST_P(Viewports, Letterbox) {
  const auto& c = GetParam();
  // Only the ratio of the design size matters. For 2160 x 960 and a 960 x 640 design, the picture
  // is 960 * 1.5 = 1440 wide, which is 2/3 of the screen, and each side bar takes half of the
  // rest, 1/6.
  plat::Rect r = ResizedViewport(c.w, c.h, c.sx, c.sy);
  EXPECT_NEAR(r.x, c.expected.x, 1e-4);
  EXPECT_NEAR(r.y, c.expected.y, 1e-4);
  EXPECT_NEAR(r.width, c.expected.width, 1e-4);
  EXPECT_NEAR(r.height, c.expected.height, 1e-4);
}

// For 1024 x 768 the picture is 1024 / 1.5 = 682.67 high, 0.888889 of the screen, with a bar of
// 0.0555556 at each end. For 1080 x 2340 and a 320 x 480 design it is 1620 high, 0.6923077 of the
// screen.
INSTANTIATE_TEST_SUITE_P(
    Screens, Viewports,
    ::testing::Values(ViewportCase{"Wide2160x960BarsLeftAndRight", 2160, 960, 960, 640, {1 / 6.0f, 0, 2 / 3.0f, 1}},
                      ViewportCase{"Narrow1024x768BarsAboveAndBelow", 1024, 768, 960, 640, {0, 0.0555556f, 1, 0.888889f}},
                      ViewportCase{"SameAspectFills", 1920, 1280, 960, 640, {0, 0, 1, 1}},
                      ViewportCase{"PortraitWidgetDesign", 1024, 1536, 320, 480, {0, 0, 1, 1}},
                      ViewportCase{"TallPhoneWidgetDesign", 1080, 2340, 320, 480, {0, 0.1538462f, 1, 0.6923077f}}),
    [](const auto& info) { return std::string(info.param.name); });

class Resizers : public kxtest::ShellScene {};

TEST_F(Resizers, The2DResizerCentresTheCameraSizesItAndAddsOneBlackBackgroundCamera) {
  plat::Node* n = host().world().CreateNode("cam2d");
  auto* cam = n->AddComponent<plat::ui::UICamera>();
  auto* r = n->AddComponent<TlnCameraResizer2D>();
  // No frame has run yet, so adding the component is enough to place the camera. The centre of a
  // 960 x 640 area that starts at the origin and extends downwards is (480, -320), and the
  // orthographic size is half the height, 320.
  EXPECT_EQ(n->transform().position, (plat::Vec3{480, -320, 0}));
  EXPECT_FLOAT_EQ(cam->orthographicSize, 320);
  plat::Node* bg = n->Find("BGCamera");
  ASSERT_NE(bg, nullptr);
  auto* bgc = bg->GetComponent<plat::ui::UICamera>();
  // An empty mask draws no objects; the camera only clears to black.
  EXPECT_EQ(bgc->cullingMask, 0);
  EXPECT_EQ(bgc->clearFlags, plat::render::ClearMode::Color);
  EXPECT_EQ(bgc->backgroundColor, (plat::Color{0, 0, 0, 1}));
  EXPECT_FLOAT_EQ(bgc->orthographicSize, 320);
  r->CreateBackgroundCamera();  // one exists already
  // Adding the comparison's result counts the matching children, which shows that the second call
  // made no duplicate.
  int count = 0;
  for (auto& ch : n->children()) count += ch->name() == "BGCamera";
  EXPECT_EQ(count, 1);
}

// The two sizes put the bars on different axes, first left and right, then above and below, so a
// fit left over from the earlier size would be noticed.
TEST_F(Resizers, AResizerFitsAgainWhenTheScreenChangesSize) {
  plat::Node* n = host().world().CreateNode("cam2d");
  auto* cam = n->AddComponent<plat::ui::UICamera>();
  auto* r = n->AddComponent<TlnCameraResizer2D>();
  r->IsCreateBackCamera = false;
  host().SetScreenSize(2160, 960);
  frames().Step();
  EXPECT_NEAR(cam->rect.x, 1 / 6.0f, 1e-4);
  host().SetScreenSize(1024, 768);
  frames().Step();
  EXPECT_NEAR(cam->rect.y, 0.0555556f, 1e-4);
  EXPECT_NEAR(cam->rect.height, 0.888889f, 1e-4);
}

TEST_F(Resizers, TheWidgetResizerSetsSizeOneAndAHiddenBackgroundCamera) {
  plat::Node* n = host().world().CreateNode("ui");
  auto* cam = n->AddComponent<plat::ui::UICamera>();
  n->AddComponent<TlnWidgetCameraResizer>();
  EXPECT_FLOAT_EQ(cam->orthographicSize, 1);
  plat::Node* bg = n->Find("BGCamera");
  ASSERT_NE(bg, nullptr);
  EXPECT_EQ(bg->transform().scale, (plat::Vec3{0, 0, 0}));
  // The lowest 32-bit int is a power of two, so a float holds it exactly and no rounding enters
  // the comparison.
  EXPECT_FLOAT_EQ(bg->GetComponent<plat::ui::UICamera>()->depth, -2147483648.0f);
}

// The device spans 1024 x 1536 units around the origin. A marker at (-512, 768) maps to x 0 and
// the top edge, and one at the origin to 0.5 on both axes, so the rect is the upper left quarter:
// x 0, y 0.5, width and height 0.5.
TEST_F(Resizers, AMarkerViewportFollowsTheMarkersAndKeepsItsRectWhenTheyCross) {
  camera()->isMainCamera = true;
  plat::Node* n = host().world().CreateNode("sub");
  auto* sub = n->AddComponent<plat::ui::UICamera>();
  sub->cullingMask = 0;
  auto* fit = n->AddComponent<TlnResizeCameraViewport2D>();
  plat::Node* tl = root()->CreateChild("tl");
  plat::Node* br = root()->CreateChild("br");
  tl->transform().position = {-512, 768, 0};  // top-left of the device
  br->transform().position = {0, 0, 0};       // its centre
  // The markers are assigned after the component is added, so frames must run before the rect can
  // follow them.
  fit->TopLeft = tl;
  fit->BottomRight = br;
  frames().Step(2);
  EXPECT_NEAR(sub->rect.x, 0, 1e-5);
  EXPECT_NEAR(sub->rect.y, 0.5f, 1e-5);
  EXPECT_NEAR(sub->rect.width, 0.5f, 1e-5);
  EXPECT_NEAR(sub->rect.height, 0.5f, 1e-5);
  EXPECT_NEAR(sub->orthographicSize, 0.5f, 1e-5);
  // Width and height would both turn negative here. The last good rect is kept, and IsValid
  // reports that the markers no longer describe one.
  tl->transform().position = {100, -100, 0};  // crossed: right of and below the other
  frames().Step();
  EXPECT_NEAR(sub->rect.width, 0.5f, 1e-5);
  EXPECT_FALSE(fit->IsValid());
}

}  // namespace
