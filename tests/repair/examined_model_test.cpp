// The 3D examination on the booted game after a whole evidence demo (scenario 4's page, led by
// touches on the next button to its end, which puts the model root back home): the examined
// model is drawn on the touch screen and the hit test finds its hot spot on the drawn model,
// not beside it nor larger.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "cinema/evidence_demo.h"
#include "display/graphics/model3d_service.h"
#include "scenario/evidence.h"
#include "script/message_file.h"
#include "subwindow/sw_status_3d.h"
#include "tests/support/examination_scene.h"

namespace kxtest {
namespace {

constexpr std::size_t kRow = 11;  // entry 10's evidence row
constexpr std::uint8_t kDemoScenario = 4;  // its trial's second page plays the evidence demo

// Scenario 4's evidence demo played page by page by taps on the next button to the page's end;
// false when a page or the end does not come.
bool PlayTheEvidenceDemo(FrameHost& fh, Korvex& k) {
  using kx::cinema::EvidenceDemo;
  StoryScene::Start(k, kDemoScenario);
  k.Message_read(Korvex::MESS_TYPE_HOUTEI);
  k.Message_set(kx::script::MESSAGE_OFFSET);
  const auto atAPage = [&] {
    return (k.Get_Active_Mess().status & Korvex::MES_ST_RT_WAIT) != 0 && !k.Sub_window_busy();
  };
  bool demoShown = false;
  for (int page = 0; page < 16 && !StoryScene::Ended(k); ++page) {
    if (!fh.StepUntil([&] { return atAPage() || StoryScene::Ended(k); }, 600)) return false;
    demoShown = demoShown || k.KX_FindObjWork(EvidenceDemo::OBJID_3D_MODEL) != nullptr;
    if (StoryScene::Ended(k)) break;
    fh.TapAt(fh.frame(), StoryScene::kNextX, StoryScene::kNextY);
    fh.StepUntil([&] { return (k.Get_Active_Mess().status & Korvex::MES_ST_RT_WAIT) == 0; }, 4);
  }
  return demoShown && StoryScene::Ended(k) && k.Model.Obj3DWork.empty();
}

// A rectangle in the touch screen's 256 x 192 units; empty while x1 < x0.
struct Area {
  int x0 = 256, y0 = 192, x1 = -1, y1 = -1;
  bool Empty() const { return x1 < x0; }
  void Add(int x, int y) { x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y); }
};

// Where the view's two pictures differ, in touch-screen units, the first picture red over blue
// there: row 11's stand-in box is brown, and the cross-hair's blue bars change shade by
// themselves from frame to frame.
Area Differing(const plat::Image& a, const plat::Image& b) {
  Area out;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      const std::size_t i = 4 * (static_cast<std::size_t>(y) * a.width + x);
      int d = 0;
      for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(a.rgba[i + c] - b.rgba[i + c]));
      if (d > 24 && a.rgba[i] > a.rgba[i + 2] + 16) out.Add((ExaminationScene::kViewX + x) / 4, (ExaminationScene::kViewY + y) / 4);
    }
  return out;
}

TEST(ExaminedModel, AfterAnEvidenceDemoItsHotSpotLiesOnTheDrawnModel) {
  FrameHost fh{ExaminationScene::WithGl()};
  ExaminationScene scene{fh};
  ASSERT_TRUE(fh.StepUntil([] { return AppCore::IsReady(); }, 200));
  // A demo shows its model with the root at the origin and puts the root home at its end.
  ASSERT_TRUE(PlayTheEvidenceDemo(fh, scene.k())) << "the evidence demo ran to its page's end";
  ASSERT_EQ(scene.k().Model.RootPosition, kx::graphics::KorvexModel::RootHome);
  ASSERT_TRUE(scene.Start()) << scene.State();
  ASSERT_TRUE(scene.OpenDetail(0)) << scene.State();
  ASSERT_TRUE(scene.Examine()) << scene.State();
  ASSERT_EQ(kx::subwindow::st3d_wk(scene.k()).model_id, kRow);
  fh.Step(2);
  auto& model = scene.Model();
  model.q = plat::Quat{};  // its box square to the camera
  fh.Step(2);
  const plat::Image with = scene.View();
  const plat::Vec3 scale = model.scale;
  model.scale = {0, 0, 0};
  fh.Step(2);
  const plat::Image without = scene.View();
  const Area drawn = Differing(with, without);
  model.scale = scale;
  fh.Step(2);
  ASSERT_FALSE(drawn.Empty()) << "the model is drawn";
  EXPECT_GE(drawn.x1 - drawn.x0, 8) << "and seen at its size";

  // A hot spot on the face of the stand-in box (six units across) towards the camera, the
  // quad (six units square) taken either way round: the hit test over the whole view.
  kx::scenario::Evidence probe(scene.k());
  probe.eviwk.pModel = &model;
  probe.eviwk.pInfo = probe.EvidenceInfoTbl[kRow].Clone();
  probe.eviwk.pInfo->onClick = nullptr;
  const plat::Mat4 face = plat::Mat4::Translate({0, 0, -3});
  probe.eviwk.pInfo->pHit = std::make_shared<const std::vector<plat::Mat4>>(
      std::vector<plat::Mat4>{face, face * plat::Mat4::Scale({-1, 1, 1})});
  probe.eviwk.pInfo->hit_num = 2;
  Area hit;
  for (int y = 40; y < 160; ++y)
    for (int x = 32; x < 224; ++x)
      if (probe.EvidenceHitCheck(x, y)) hit.Add(x, y);
  ASSERT_FALSE(hit.Empty()) << "a hot spot is found on the view";
  EXPECT_GE(hit.x0, drawn.x0 - 1);
  EXPECT_GE(hit.y0, drawn.y0 - 1);
  EXPECT_LE(hit.x1, drawn.x1 + 1);
  EXPECT_LE(hit.y1, drawn.y1 + 1);
  EXPECT_GE(hit.x1 - hit.x0, (drawn.x1 - drawn.x0) * 3 / 4) << "as large as the drawn box";
}

}  // namespace
}  // namespace kxtest
