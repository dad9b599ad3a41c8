// The 3D examination played headless on the booted game through the stand-in window, by
// touches: court-record entry 10's model in its first pose, the cursor dragged onto a hot spot,
// the close-up's glide; then entry 19, its skip taken off as the tutorial takes it, playing its
// own demo with its fades and its parts erased. The pictures are the camera's part of the
// lower screen.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include "app/app_core.h"
#include "scenario/evidence.h"
#include "tables/generated/engine_evidence_data.h"
#include "tests/platform/render/golden.h"
#include "tests/support/evidence_windows.h"
#include "tests/support/frame_host.h"

namespace kxtest {
namespace {

constexpr std::uint16_t kEntryClasp = 10, kEntryCard = 19;  // rows 11 and 1
constexpr std::uint32_t kClaspRemark = 129, kSleeveRemark = 138;

class EvidenceRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fh_.StepUntil([] { return AppCore::IsReady(); }, 200)) << "the game did not boot";
    Korvex& k = engine();
    k.Game_init();
    k.Reg.BRIGHT = k.Reg.BRIGHT2 = 0;  // as the title hands over
    k.Gwk.Scenario = 14;
    Korvex::SET_RNO_0123(k.Gwk, Korvex::RNO0_SAIBAN, 0, 0, 0);
    // The opening has run; the court window is up.
    ASSERT_TRUE(Until([&] {
      return (engine().Mess.status & (Korvex::MES_ST_RT_WAIT | Korvex::MES_ST_LOOP)) != 0 &&
             engine().SwWk.Top().Rno_0 == kx::engine::SW_HOUTEI;
    })) << State();
    k.Message_read(Korvex::MESS_TYPE_HOUTEI);  // the remarks' page
    window_ = EvidenceWindow::Install(k);
  }
  static FrameHost::Options WithGl() {
    FrameHost::Options o;
    o.gl = true;
    o.assetsDir = std::filesystem::path(KX_TEST_BINARY_DIR) / "pack";
    return o;
  }
  Korvex& engine() { return *AppCore::SharedInstance()->Korvex(); }
  bool Until(const std::function<bool()>& pred, unsigned long long frames = 600) { return fh_.StepUntil(pred, frames); }
  std::string State() {
    const Korvex& k = engine();
    return "routine " + std::to_string(k.Gwk.Rno_0) + "/" + std::to_string(k.Gwk.Rno_1) + " message " +
           std::to_string(k.Mess.now_no) + " status " + std::to_string(k.Mess.status) + " active " + std::to_string(k.Gwk.Mess_active_win) + " stack " +
           std::to_string(k.SwWk.stack) + " window " + std::to_string(k.SwWk.Top().Rno_0) + "/" + std::to_string(k.SwWk.Top().Rno_1);
  }
  std::uint8_t Step() { return engine().SwWk.Top().Rno_1; }
  bool Examining() { return engine().SwWk.Top().Rno_0 == kx::engine::SW_STATUS_3D && Step() == EvidenceWindow::kExamine; }
  plat::Image View() {
    return Crop(fh_.Screenshot(), static_cast<int>(EvidenceWindow::kViewX), 768 + static_cast<int>(EvidenceWindow::kViewY),
                static_cast<int>(EvidenceWindow::kViewW), static_cast<int>(EvidenceWindow::kViewH));
  }
  kx::graphics::OBJ3D_WORK& Model() { return *engine().Model.Obj3DWork.back(); }
  bool Shown(const char* node) {
    auto& m = *Model().mesh;
    const int n = m.FindNode(node);
    return n >= 0 && m.NodeActive(n);
  }
  // Where box `box` of `row` lies on the touch screen now, its middle rounded.
  std::pair<int, int> BoxCentre(std::size_t row, std::size_t box) {
    const kx::scenario::Evidence probe(engine());
    const auto& mesh = *Model().mesh;
    const plat::Mat4 t = plat::Mat4::TRS(mesh.localPosition, mesh.localRotation, mesh.localScale);
    const plat::Vec3 s = probe.calcScreenPos((t * (*probe.EvidenceInfoTbl[row].pHit)[box]).TransformPoint({}));
    return {static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y))};
  }
  // A drag that moves the cursor by (dx, dy): out past the end and back, each move over the
  // panel's jitter.
  void DragBy(int dx, int dy) {
    const unsigned long long f = fh_.frame();
    const float x = 4.0f * 100, y = 4.0f * 60;
    fh_.TouchDownAt(f + 1, x, y);
    fh_.TouchMoveAt(f + 3, x + 4.0f * (dx + 20), y + 4.0f * dy);
    fh_.TouchMoveAt(f + 5, x + 4.0f * dx, y + 4.0f * dy);
    fh_.TouchUpAt(f + 7, x + 4.0f * dx, y + 4.0f * dy);
    fh_.Step(10);
  }
  void Tap() { fh_.TapAt(fh_.frame() + 1, 4.0f * 100, 4.0f * 60); }
  bool CloseUpAt(int frames) { return Until([&] { return window_->closeUpFrames == frames + 1; }, 200); }

  FrameHost fh_{WithGl()};
  std::shared_ptr<EvidenceWindow> window_;
};

TEST_F(EvidenceRun, ADraggedCursorOnAHotSpotThenTheCloseUpsOfTwoEntries) {
  // Entry 10: row 11's model in its first pose, its cards hidden.
  EvidenceWindow::Open(engine(), kEntryClasp);
  ASSERT_TRUE(Until([&] { return Examining(); }, 10));
  fh_.Step(2);
  EXPECT_FALSE(Shown("card01") || Shown("card2") || Shown("card3"));
  EXPECT_TRUE(Shown("cap"));
  EXPECT_TRUE(MatchesGolden("evidence_entry10_first_pose", View()));

  // The cursor dragged onto box 5's middle finds it; a tap there starts the close-up.
  const auto [x, y] = BoxCentre(11, 5);
  DragBy(x - window_->cursorX, y - window_->cursorY);
  EXPECT_EQ(window_->cursorX, x);
  EXPECT_EQ(window_->cursorY, y);
  EXPECT_EQ(window_->hit, 1);
  EXPECT_EQ(Step(), EvidenceWindow::kExamine) << "a drag is no tap";
  Tap();
  ASSERT_TRUE(CloseUpAt(0));
  EXPECT_TRUE(MatchesGolden("evidence_entry10_glide_frame00", View()));
  ASSERT_TRUE(CloseUpAt(15));
  EXPECT_TRUE(MatchesGolden("evidence_entry10_glide_frame15", View()));
  ASSERT_TRUE(CloseUpAt(30));
  EXPECT_EQ(Step(), EvidenceWindow::kMessage) << "the glide ends at its thirtieth frame";
  EXPECT_TRUE(MatchesGolden("evidence_entry10_glide_frame30", View()));
  EXPECT_EQ(window_->message, kClaspRemark) << "box 5's message";
  EXPECT_EQ(engine().Mess.now_no, kClaspRemark);

  // Entry 19: row 1, whose own demo plays once the tutorial has taken its skip off.
  engine().SwWk.req = kx::engine::SW_REQ_STATUS_3D_EXIT;
  fh_.Step(2);
  EvidenceWindow::Open(engine(), kEntryCard);
  ASSERT_TRUE(Until([&] { return Examining(); }, 10)) << State();
  engine().subWindowLinks.evidence.EvidenceDemoSkipOff();
  fh_.Step(2);
  EXPECT_FALSE(Shown("card01"));
  EXPECT_TRUE(Shown("card2") && Shown("card3") && Shown("cap"));
  EXPECT_TRUE(MatchesGolden("evidence_entry19_first_pose", View()));
  const auto [x2, y2] = BoxCentre(1, 2);
  DragBy(x2 - window_->cursorX, y2 - window_->cursorY);
  ASSERT_EQ(window_->hit, 1);
  Tap();
  ASSERT_TRUE(Until([&] { return Step() == EvidenceWindow::kCloseUp; }, 10));

  // Its fade out ends with the cards and cap erased; the picture comes back without them.
  ASSERT_TRUE(Until([&] { return engine().Gwk.Fade_status2 != 0; }, 300)) << "the fade out";
  ASSERT_TRUE(Until([&] { return !Shown("cap"); }, 120));
  EXPECT_FALSE(Shown("card01") || Shown("card2") || Shown("card3"));
  ASSERT_TRUE(Until([&] { return engine().Gwk.Fade_status2 == 0; }, 120)) << "the fade in";
  EXPECT_TRUE(MatchesGolden("evidence_entry19_cards_and_cap_erased", View()));
  // Then all drawn again but the cap and two cards, gliding to its second pose.
  ASSERT_TRUE(Until([&] { return Shown("card01"); }, 60));
  EXPECT_FALSE(Shown("cap") || Shown("card2") || Shown("card3"));
  EXPECT_TRUE(MatchesGolden("evidence_entry19_card01_shown_again", View()));
  ASSERT_TRUE(Until([&] { return Step() == EvidenceWindow::kMessage; }, 200));
  // Its second pose lies below the camera's view with the stand-in camera; the pose is read.
  EXPECT_EQ(Model().pos, kx::scenario::ToVec(kx::tables::item01_p_tbl[1]));
  EXPECT_EQ(window_->message, kSleeveRemark) << "row 1's own message, put back by box 2";
  EXPECT_EQ(engine().Mess.now_no, kSleeveRemark);
}

}  // namespace
}  // namespace kxtest
