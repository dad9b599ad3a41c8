// The stand-in scene of the scene objects played headless on the booted game from the pack's
// message file, page by page through touches on "next": the desk under the witness on each
// background and on none, the shout bubble, the marker's moves and glide, and the witness's
// overlays, each compared with its golden picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/app_core.h"
#include "platform/image.h"
#include "tests/support/booted_pack.h"
#include "tables/generated/cell_objects_data.h"
#include "tests/support/scene_objects_scene.h"

namespace kxtest {
namespace {

using kx::nitro::OBJ_WORK;

class SceneObjectsRun : public BootedPackTest {
 protected:
  void SetUp() override {
    BootedPackTest::SetUp();
    if (HasFatalFailure()) return;
    SceneObjectsScene::Start(engine());
  }
  bool Until(const std::function<bool()>& pred, unsigned long long frames = 400) { return fh_.StepUntil(pred, frames); }
  bool WaitsAtAPage() { return StoryScene::WaitsAtAPage(engine()); }
  // Touches "next" and runs until the following page waits (or the scene ends).
  void NextPage() {
    fh_.TapAt(fh_.frame() + 1, StoryScene::kNextX, StoryScene::kNextY);
    ASSERT_TRUE(Until([&] { return !WaitsAtAPage(); }, 20)) << "the page did not pass";
    ASSERT_TRUE(Until([&] { return WaitsAtAPage() || StoryScene::Ended(engine()); }));
  }
  OBJ_WORK* Find(std::uint16_t id) { return engine().KX_FindObjWork(id); }
  // The story screen's middle, where the witness and the desk stand.
  plat::Image DeskArea() { return Crop(fh_.Screenshot(), 256, 192, 512, 480); }
};

TEST_F(SceneObjectsRun, TheDeskFollowsTheBackgroundAndTheWitness) {
  struct Page {
    const char* golden;
    std::uint16_t bg;
    std::uint16_t deskSeq;
    std::uint8_t flip;
  };
  const std::vector<Page> pages{
      {"scene_desk_bg24", 24, 885, 0},       {"scene_desk_bg25_mirrored", 25, 885, 1},
      {"scene_desk_bg26", 26, 889, 0},       {"scene_desk_bg31", 31, 887, 0},
      {"scene_desk_bg32_mirrored", 32, 887, 1}, {"scene_desk_bg33", 33, 888, 0},
      {"scene_desk_none_motion40", 4095, 885, 0}, {"scene_desk_none_other_motion", 4095, 888, 0},
  };
  ASSERT_TRUE(Until([&] { return WaitsAtAPage(); }));
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const Page& p = pages[i];
    SCOPED_TRACE(p.golden);
    if (i > 0) NextPage();
    Korvex& k = engine();
    EXPECT_EQ(k.Bgwk[0].Bg256_no, p.bg);
    OBJ_WORK* desk = Find(kx::tables::OBJID_TABLE);
    ASSERT_NE(desk, nullptr);
    EXPECT_EQ(desk->pCellAnim.seqId, p.deskSeq);
    EXPECT_EQ(desk->hv_flip, p.flip);
    EXPECT_NE(desk->be_flag & OBJ_WORK::BE_TRANS, 0u);
    EXPECT_TRUE(MatchesGolden(p.golden, DeskArea()));
  }
}

TEST_F(SceneObjectsRun, TheShoutBubbleShakesThenGoes) {
  ASSERT_TRUE(Until([&] { return WaitsAtAPage(); }));
  for (int page = 1; page < SceneObjectsScene::kShoutPage; ++page) NextPage();
  fh_.TapAt(fh_.frame() + 1, StoryScene::kNextX, StoryScene::kNextY);
  ASSERT_TRUE(Until([&] { return Find(kx::tables::OBJID_IGIARI) != nullptr; }, 30));
  OBJ_WORK* bubble = Find(kx::tables::OBJID_IGIARI);
  // Frame 0 of the bubble is its first move; a displayed frame runs two.
  struct Shot {
    const char* golden;
    std::uint32_t timer;
  };
  for (const Shot& s : {Shot{"scene_bubble_frame_0", 1}, Shot{"scene_bubble_frame_30", 31}}) {
    ASSERT_TRUE(Until([&] { return bubble->timer >= s.timer; }, 40));
    EXPECT_LE(bubble->timer, s.timer + 1);
    EXPECT_TRUE(MatchesGolden(s.golden, TouchScreen())) << s.golden;
  }
  ASSERT_TRUE(Until([&] { return Find(kx::tables::OBJID_IGIARI) == nullptr; }, 40));
  EXPECT_TRUE(MatchesGolden("scene_bubble_frame_61", TouchScreen()));
}

TEST_F(SceneObjectsRun, TheMarkerMovesGlidesBlinksAndTurns) {
  ASSERT_TRUE(Until([&] { return WaitsAtAPage(); }));
  for (int page = 1; page <= SceneObjectsScene::kShoutPage; ++page) NextPage();
  fh_.TapAt(fh_.frame() + 1, StoryScene::kNextX, StoryScene::kNextY);
  Korvex& k = engine();
  ASSERT_TRUE(Until([&] { return k.get_expl_work(SceneObjectsScene::kMarkerExpl) != nullptr; }, 30));
  OBJ_WORK* marker = k.get_expl_work(SceneObjectsScene::kMarkerExpl);
  // The script waits on the move to the right, then on the glide.
  ASSERT_TRUE(Until([&] { return marker->expl().dir() == 4 && marker->expl().dot() >= 15; }, 60));
  EXPECT_FALSE(WaitsAtAPage());
  EXPECT_TRUE(MatchesGolden("scene_marker_glide_half_way", StoryScreen()));
  ASSERT_TRUE(Until([&] { return WaitsAtAPage(); }));
  EXPECT_EQ(marker->expl().posX(), 180);
  EXPECT_EQ(marker->expl().posY(), 120);
  EXPECT_EQ(marker->expl().angle(), 64);
  EXPECT_NE(marker->expl().status() & Korvex::EXPL_ST_BLINK, 0);
  ASSERT_TRUE(Until([&] { return (marker->be_flag & OBJ_WORK::BE_TRANS) != 0; }, 40));
  EXPECT_NE(Find(90), nullptr) << "the pointer hangs off it";
  EXPECT_TRUE(MatchesGolden("scene_marker_turned", StoryScreen()));
}

TEST_F(SceneObjectsRun, TheWitnessesMotionsBringTheirOverlays) {
  ASSERT_TRUE(Until([&] { return WaitsAtAPage(); }));
  for (int page = 1; page < SceneObjectsScene::kOverlayPage; ++page) NextPage();
  Korvex& k = engine();
  auto overlays = [&] {
    std::vector<std::uint16_t> seqs;
    for (auto* l : k.GetRangeObjWorkList(2, 2))
      for (OBJ_WORK* w : *l)
        if (!w->killed() && w->obj_id == kx::tables::OBJID_PLEFFECT) seqs.push_back(w->seal().seqId());
    return seqs;
  };
  fh_.TapAt(fh_.frame() + 1, StoryScene::kNextX, StoryScene::kNextY);
  ASSERT_TRUE(Until([&] { return k.Obj.pPlayerWk->pCellAnim.seqId == 690 && overlays().size() == 2; }, 30));
  EXPECT_EQ(overlays(), (std::vector<std::uint16_t>{694, 692}));
  EXPECT_TRUE(MatchesGolden("scene_overlays_690", StoryScreen()));
  ASSERT_TRUE(Until([&] { return WaitsAtAPage(); }));
  EXPECT_EQ(k.Obj.pPlayerWk->pCellAnim.seqId, 691) << "690 ended and the queue played 691";
  EXPECT_EQ(overlays(), (std::vector<std::uint16_t>{694, 693}));
  EXPECT_TRUE(MatchesGolden("scene_overlays_691", StoryScreen()));
  NextPage();
  ASSERT_TRUE(StoryScene::Ended(k));
  ASSERT_TRUE(Until([&] { return overlays() == std::vector<std::uint16_t>{699}; }, 10));
  EXPECT_EQ(k.Obj.pPlayerWk->pCellAnim.seqId, 700);
  EXPECT_TRUE(MatchesGolden("scene_overlays_700", StoryScreen()));
}

// One object pass on the booted game, its cells registered for drawing as a frame does.
class SceneObjectsDrawn : public SceneObjectsRun {
 protected:
  bool DrawnInAPass(const OBJ_WORK& w) {
    Korvex& k = engine();
    k.VnsCellManagerFrameBeginReset();
    k.KX_ObjMove();
    drawn_.clear();
    for (const auto& r : k.RegisteredCells()) drawn_.push_back(r.info);
    return std::find(drawn_.begin(), drawn_.end(), &w.pCellAnim.info) != drawn_.end();
  }
  bool WasDrawn(const OBJ_WORK& w) const {
    return std::find(drawn_.begin(), drawn_.end(), &w.pCellAnim.info) != drawn_.end();
  }
  std::vector<const kx::nitro::VNS_CellRegInfo*> drawn_;
};

TEST_F(SceneObjectsDrawn, AWorkThatEndsInAPassIsNotDrawnInIt) {
  Korvex& k = engine();
  OBJ_WORK* ending = k.Obj.KX_ObjSet(kx::tables::OBJID_IGIARI);
  OBJ_WORK* going = k.Obj.KX_ObjSet(kx::tables::OBJID_MATTA);
  OBJ_WORK* zero = k.Obj.KX_ObjSet(kx::tables::OBJID_KURAE);
  ASSERT_TRUE(ending && going && zero);
  ASSERT_TRUE(DrawnInAPass(*ending)) << "a bubble is drawn";
  ending->timer = 60;  // its last frame
  zero->id = 0;        // a work of program 0 is put away at its first move
  EXPECT_FALSE(DrawnInAPass(*ending));
  EXPECT_FALSE(WasDrawn(*zero));
  EXPECT_TRUE(WasDrawn(*going));
  EXPECT_EQ(Find(kx::tables::OBJID_IGIARI), nullptr);
  EXPECT_EQ(Find(kx::tables::OBJID_KURAE), nullptr);
}

TEST_F(SceneObjectsDrawn, TheDeskInFrontOfAFadingWitnessIsDrawnDirectly) {
  Korvex& k = engine();
  ASSERT_TRUE(Until([&] { return WaitsAtAPage(); }));
  OBJ_WORK* desk = Find(kx::tables::OBJID_TABLE);
  ASSERT_NE(desk, nullptr);
  ASSERT_TRUE(DrawnInAPass(*desk));
  ASSERT_NE(desk->pCellAnim.animCtrl, nullptr);
  EXPECT_TRUE(desk->pCellAnim.animCtrl->IsBridged()) << "through the off-screen renderer";
  // A slow fade of the witness, so that it still fades when the desk looks.
  k.Gwk.Fade_speed = 16;
  k.Gwk.Fade_time = 200;
  k.Gwk.Fade_timer = 0;
  k.Obj.pPlayerWk->be_flag |= OBJ_WORK::BE_FADE;
  DrawnInAPass(*desk);
  EXPECT_FALSE(desk->pCellAnim.animCtrl->IsBridged());
  k.Gwk.minuku_mode_on = 1;  // the perceive mode hides it, and routes it off screen again
  EXPECT_FALSE(DrawnInAPass(*desk));
  EXPECT_TRUE(desk->pCellAnim.animCtrl->IsBridged());
}

}  // namespace
}  // namespace kxtest
