// Faults found by checking the subsystems against their description, on an engine without
// screens: one case each, failing before its mend.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "assets/gen/cinema_clip_span.h"
#include "display/graphics/model3d_interp.h"
#include "display/movie/movie_controller.h"
#include "engine/inspect_spots.h"
#include "engine/korvex.h"
#include "engine/tantei_wk.h"
#include "tables/generated/engine_investigation_data.h"
#include "tests/cinema/sw_vx_movie_fixture.h"
#include "tests/support/game_engine.h"
#include "tests/support/log_capture.h"

namespace kxtest {
namespace {

// An interpolation of n steps of 1/n ends on its nth step, not one later.
TEST(InterpolationEnd, NStepsOfOneNthEndOnTheNth) {
  for (int n : {2, 30, 45, 60, 90, 120}) {
    SCOPED_TRACE(n);
    kx::graphics::QuatSlerp s;
    kx::graphics::PosLerp l;
    kx::graphics::KX_QuatSetupSLERP(s, plat::Quat{}, plat::Quat::AxisAngle({0, 1, 0}, 1.5f), 1.0f / n);
    kx::graphics::KX_PosSetupLERP(l, {0, 0, 0}, {0, 0, 10}, 1.0f / n);
    plat::Quat q;
    plat::Vec3 p;
    int turned = 0, moved = 0;
    while (turned < 2 * n && !kx::graphics::KX_QuatUpdateSLERP(s, q)) ++turned;
    while (moved < 2 * n && !kx::graphics::KX_PosUpdateLERP(l, p)) ++moved;
    EXPECT_EQ(turned + 1, n);
    EXPECT_EQ(moved + 1, n);
    EXPECT_EQ(p.z, 10);
  }
}

// Every call-back of the cinema's tables has its picture shown before the movie layer tells
// the clip's end (it does so EndMargin seconds early).
TEST(StandInClips, HoldEveryCallBackBeforeTheirReportedEnd) {
  for (std::size_t film = 0; film < kx::tables::film_tbl.size(); ++film) {
    const auto& row = kx::tables::film_tbl[film];
    const kxgen::ClipSpan span = kxgen::CinemaClipSpan(film);
    for (const auto& fill : kx::tables::kCinemaCallBackFills) {
      if (!row.pTbl || fill.table != *row.pTbl) continue;
      const double shownAt = static_cast<double>(fill.FreamNo - span.first) / span.rate;
      EXPECT_LT(shownAt, span.seconds() - MovieController::EndMargin)
          << "film " << film << " call-back at frame " << fill.FreamNo << " of " << span.last;
    }
  }
}

// A room with no picture (4095) asks for none and logs nothing; a number past the table still
// does.
TEST(PictureTransfer, NoneIsNothingToLoad) {
  const auto kOwner = kxtest::MakeEngine();
  Korvex& k = *kOwner;
  {
    ErrorLogCapture log;
    k.Vram_trans_set_bg(4095, Korvex::VTD_GXS_LOADBG3SCR, 8, 8);
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
  }
  ErrorLogCapture log;
  k.Vram_trans_set_bg(60000, Korvex::VTD_GXS_LOADBG3SCR, 8, 8);
  EXPECT_FALSE(log.errors.empty());
}

// Scenario 9's room 20: table b copied over table a keeps a's last spot, whose box is b's last;
// examining it gives b's message there, 134.
TEST(InspectTables, TheLastSpotOfRoom20sSecondTableGives134) {
  using kx::tables::Sce2_2_room014a_ck_mess_tbl;
  using kx::tables::Sce2_2_room014b_ck_mess_tbl;
  const auto kOwner = kxtest::MakeEngine();
  Korvex& k = *kOwner;
  kx::engine::LoadInspectCleared(k, Sce2_2_room014a_ck_mess_tbl);
  kx::engine::InspectDataExtension::Copy(Sce2_2_room014b_ck_mess_tbl, k.Inspect_wk);
  const auto& b5 = *k.Inspect_wk[5];
  const auto& kept = *k.Inspect_wk[6];
  EXPECT_EQ(b5.message, 134);
  EXPECT_EQ(kept.message, Sce2_2_room014a_ck_mess_tbl[6].message) << "a's last row stays";
  EXPECT_EQ((std::array{b5.x0, b5.y0, b5.x2, b5.y2}), (std::array{kept.x0, kept.y0, kept.x2, kept.y2}));
}

// The movie window's chapter music, at its opening and after a jump, is at full volume.
TEST_F(SwVxMovieTest, ChapterMusicIsAtFullVolume) {
  Playing();
  ASSERT_GE(Until([&] { return k->Films().VXM_GetVideoFrame() >= 500; }), 0);
  Frame(0x100);  // R
  ASSERT_GE(Until([&] { return Top().Rno_2 == 0; }), 0);
  ASSERT_EQ(k->bgmVol_.size(), 2u);
  EXPECT_EQ(k->bgmVol_, (std::vector<std::uint32_t>{256, 256}));
}

}  // namespace
}  // namespace kxtest
