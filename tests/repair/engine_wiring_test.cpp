// The engine's own records behind the fades and the backgrounds, the frame's end steps, the
// restore's rebuilt parts and the logo's movie clearing.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/korvex.h"
#include "tables/display/object_table.h"
#include "tests/support/game_engine.h"
#include "tests/support/log_capture.h"

namespace {

using kx::nitro::KorvexFade;
using kx::nitro::OBJ_WORK;

// Counts the steps whose effect lies outside the records.
class RepairEngine : public kxtest::BareKorvex {
 public:
  // pageRedraws counts and then runs the engine's own redraw, while movieClears only counts: its
  // override doesn't call the base.
  int pageRedraws = 0, movieClears = 0;
  void Moji_restore_vram(kx::engine::MESSAGE_WK& m) override {
    ++pageRedraws;
    Korvex::Moji_restore_vram(m);
  }
  void ClearMediaPlayerCtrl() override { ++movieClears; }
};

class EngineWiring : public testing::Test {
 protected:
  std::unique_ptr<RepairEngine> k = std::make_unique<RepairEngine>();
  // A story-screen fade in that ends on its first tick.
  void EndAFadeIn(bool touch) {
    // The comma operator keeps the set and its single tick together under one branch. The touch
    // variant uses the second set of fade calls, whose state the tests read from Fade_status2.
    if (touch) k->Fade.Fade_set2(KorvexFade::SET_FADE_IN, 1, 0, 31), k->Fade.FadeControl2();
    else k->Fade.Fade_set(KorvexFade::SET_FADE_IN, 1, 0, 31), k->Fade.FadeControl();
  }
};

// --- The fades read the message works and the sub-window work ---

TEST_F(EngineWiring, WindowZeroStaysOnWhileTheActiveWindowAsksForIt) {
  // Each pass gives the bit 0x4000 to the active window and 0 to the other, so a fade that read
  // the wrong window's status2 would fail in both passes.
  for (std::uint8_t active : {0, 1}) {
    k->Gwk.Mess_active_win = active;
    (active ? k->Mess2 : k->Mess).status2 = 0x4000;
    (active ? k->Mess : k->Mess2).status2 = 0;
    k->Reg.DISPCNT = 0x2000;
    k->Reg.WIN0H = 0x00FF;
    k->Fade.FadeControl();
    EXPECT_EQ(k->Reg.DISPCNT & 0x2000, 0x2000u) << "active window " << int(active);
    EXPECT_EQ(k->Reg.WIN0H, 0x00FF);
    (active ? k->Mess2 : k->Mess).status2 = 0;
    // Same registers, but now neither window has the bit, so this tick must drop 0x2000 from
    // DISPCNT.
    k->Fade.FadeControl();
    EXPECT_EQ(k->Reg.DISPCNT & 0x2000, 0u) << "without the bit window 0 goes off";
  }
}

TEST_F(EngineWiring, TheItemWindowSetsUpWindowZeroUnlessTheSwirlRuns) {
  k->Mess.Item_win_status = 1;
  k->Gwk.Fade_timer = 0;
  k->Fade.FadeControl();
  EXPECT_EQ(k->Reg.DISPCNT & 0x2000, 0x2000u);
  EXPECT_EQ(k->Reg.WIN0V, 0x005F);
  EXPECT_EQ(k->Reg.WININ, 0x1F1F);
  EXPECT_EQ(k->Reg.WINOUT, 0x3F3F);

  // Item_win_status is still 1 here, so the swirl's status is the only input that changed since
  // the tick above.
  k->GuruGuruWork.status = 4;
  k->Fade.FadeControl();
  EXPECT_EQ(k->Reg.DISPCNT & 0x2000, 0u) << "the swirl keeps the item window's set-up away";
}

// One value of the scan line flag with the two blend registers expected once the fade in has
// ended.
struct ScanCase {
  const char* name;
  std::int8_t scan;
  std::uint16_t alpha, cnt;
};

class TouchFadeInEnd : public EngineWiring, public testing::WithParamInterface<ScanCase> {};

TEST_P(TouchFadeInEnd, TakesTheBlendOfTheScanLineFlag) {
  // The flag has to be in place before the fade runs, since its one tick is also the one that
  // leaves the final blend.
  k->SwWk.Scan.flag = GetParam().scan;
  EndAFadeIn(true);
  EXPECT_EQ(k->Gwk.Fade_status2, 0);
  EXPECT_EQ(k->Reg.BLDALPHA2, GetParam().alpha);
  EXPECT_EQ(k->Reg.BLDCNT2, GetParam().cnt);
}

INSTANTIATE_TEST_SUITE_P(Scan, TouchFadeInEnd,
                         testing::Values(ScanCase{"Off", 0, 0x071F, 0x0D42}, ScanCase{"On", 1, 0x1F04, 0x0946}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(EngineWiring, TheCharacterMosaicStartsFromTheMainWindowsBase) {
  k->Mess.all_work[0] = 3;
  k->Fade.Mosaic_set(KorvexFade::SPEFF_MOSAIC_CHAR, 0, 0);  // mask 0: only the base is left
  k->Fade.SFX_Control();
  // The base 3 goes into two neighbouring four-bit fields: 0x3000 | 0x0300 = 0x3300.
  EXPECT_EQ(k->Reg.MOSAIC, (3 << 12) | (3 << 8));
}

// --- The frame's end ---

TEST_F(EngineWiring, TheFlipClearsTheTouchScreensTransferFlagsAndKeepsTheStoryScreens) {
  // Both flags start non-zero, so a flip that cleared both or neither would show.
  k->Bgwk[0].Bg_trans_flag = 9;
  k->Bgwk[1].Bg_trans_flag = 6;
  k->systemFlip();
  EXPECT_EQ(k->Bgwk[1].Bg_trans_flag, 0);
  EXPECT_EQ(k->Bgwk[0].Bg_trans_flag, 9);
}

TEST_F(EngineWiring, TheFastForwardMarkLastsOneSubWindowFrame) {
  k->SwWk.real_fast_mes = 1;
  k->Sub_window_main();
  EXPECT_EQ(k->SwWk.real_fast_mes, 0);
}

// --- The backgrounds' deferred set reads and writes the engine's records ---

TEST_F(EngineWiring, APaletteKeepingSetStoresItsPictureInTheSaveWorkAndEscapesThePalette) {
  auto& p = k->Bgwk[0];
  // Picture 30 is asked for while 12 is the old one. After the call the record is back at 12 and
  // 30 is found only in the save work. The transfer flag 5 has bits 0 and 2 set and loses bit 0,
  // which leaves 4.
  p.Bg256_rno_0 = 7, p.u_work[0] = 6, p.Bg256_no = 30, p.Bg256_no_old = 12, p.Bg_trans_flag = 5;
  // The upper four words start at 9, so the expected 1, 0, 0, 0 can only come from the call
  // writing them.
  k->Mess.op_work = {0, 0, 0, 0, 9, 9, 9, 9};
  k->BGControlSP();
  EXPECT_EQ(k->Swk.Bgwk[0].Bg256_no, 30) << "the picture a save will show";
  EXPECT_EQ(p.Bg256_no, 12);
  EXPECT_EQ(p.Bg_trans_flag, 4) << "bit 0 cleared: the window's status2 has no bit 2";
  EXPECT_EQ(k->Mess.op_work[4], 1);
  EXPECT_EQ(k->Mess.op_work[5] | k->Mess.op_work[6] | k->Mess.op_work[7], 0);
}

TEST_F(EngineWiring, TheEscapeOfNoPictureClearsWordFourAndTheBitTheWindowNames) {
  k->Gwk.Mess_active_win = 1;
  // With bit 2 set in status2 the escape clears bit 2 of the transfer flag instead of bit 0: 5
  // becomes 1, where the test above got 4.
  k->Mess2.status2 = 4;
  k->Mess2.op_work[4] = k->Mess2.op_work[5] = 7;
  k->Bgwk[0].Bg_trans_flag = 5;
  k->BgLinks_.BG3_EscapePalet(kx::nitro::KorvexBg::BG_NONE);
  EXPECT_EQ(k->Bgwk[0].Bg_trans_flag, 1);
  EXPECT_EQ(k->Mess2.op_work[4], 0);
  EXPECT_EQ(k->Mess2.op_work[5], 7) << "only word 4 for no picture";
}

TEST_F(EngineWiring, TheMonochromeRequestOfTheActiveWindowIsTakenOnce) {
  auto& p = k->Bgwk[0];
  p.Bg256_rno_0 = 7, p.Bg256_no = 30;
  k->Mess.op_work[7] = 0xFFFD;
  k->Gwk.SpEf_status = 3;
  k->BGControlSP();
  EXPECT_EQ(k->Gwk.SpEf_status, 0) << "the request was seen";
  EXPECT_EQ(k->Mess.op_work[7], 0) << "and cleared";
}

// --- The restore ---

class Restore : public EngineWiring {
 protected:
  // Leaves the engine with no speaker object, so a test that needs one registers it and sets
  // pPlayerWk itself.
  void SetUp() override {
    k->Obj.Obj_init();
    k->KX_PutAllObjWork();
    k->Obj.pPlayerWk = nullptr;
  }
  // Fills Swk, which RestoreSaveWork reads back. A test that wants a particular saved value must
  // write it into Swk after this call, or the snapshot replaces it.
  void Snapshot() {
    k->CreateSaveWorkMain();
    k->CreateSaveWorkSub();
  }
};

TEST_F(Restore, ThePageIsDrawnAgainOnlyWhenTheMainWindowShowedIt) {
  for (std::uint8_t shown : {0, 1}) {
    // The counter starts again for each pass, so the expected number of redraws equals the flag: 0
    // for 0 and 1 for 1.
    k->pageRedraws = 0;
    k->Mess.Mess_trans_flag = shown;
    Snapshot();
    k->RestoreSaveWork();
    EXPECT_EQ(k->pageRedraws, shown) << "Mess_trans_flag " << int(shown);
  }
}

TEST_F(Restore, AnObjectSavedWithoutASequenceComesBackWithoutOne) {
  // The message cursor's row starts a sequence of its own; the saved object had none.
  const auto* row = kx::tables::FindCellAnimInfo(1);
  ASSERT_NE(row, nullptr);
  // If the row had no sequence of its own, a restore that wrongly took the row's value would also
  // give 0 and the test would prove nothing.
  ASSERT_NE(row->seqId, 0);
  OBJ_WORK* w = k->KX_GetObjWork();
  ASSERT_NE(w, nullptr);
  // The object id 1 is the one whose row was looked up above, so the restore has that row's
  // sequence at hand and must not use it.
  w->kind = 7, w->obj_id = 1, w->be_flag = OBJ_WORK::BE_ALIVE | OBJ_WORK::BE_TRANS;
  k->KX_RegistObjWork(w, w->kind);
  k->SaveObj(k->Swk.Svobjwk);
  ASSERT_EQ(k->Swk.Svobjwk[0]->seqId, 0);
  k->RestoreObj(k->Swk.Svobjwk);
  const OBJ_WORK* back = k->KX_FindObjWork(1);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->pCellAnim.seqId, 0) << "not the row's sequence " << row->seqId;
  EXPECT_EQ(back->pCellAnim.animCtrl, nullptr);
}

TEST_F(Restore, TheCloseUpFaceOfTheSpeakerIsLoadedAgain) {
  OBJ_WORK* w = k->KX_GetObjWork();
  ASSERT_NE(w, nullptr);
  w->kind = 1, w->obj_id = 0, w->player_id = 62, w->be_flag = OBJ_WORK::BE_ALIVE;
  k->KX_RegistObjWork(w, w->kind);
  k->Obj.pPlayerWk = w;
  Snapshot();
  k->Reg.BG2CNT = 0;
  // The live register and its saved copy are both zeroed after the snapshot, so bit 0x80 can't be
  // carried over from either and must come from loading the face.
  k->Swk.Reg.BG2CNT = 0;
  k->RestoreSaveWork();
  EXPECT_EQ(k->Reg.BG2CNT & 0x80, 0x80) << "the face picture's 256 colours";
}

TEST_F(Restore, ACloseUpFacePastTheTableIsLoggedAndLoadsNothing) {
  // The capture has to exist before the call, as it counts the errors logged during its life.
  kxtest::ErrorLogCapture log;
  k->Reg.BG2CNT = 0;
  k->Bg_face_load(4);
  EXPECT_EQ(k->Reg.BG2CNT, 0);
  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_NE(log.errors[0].find("close-up face 4"), std::string::npos);
}

TEST_F(Restore, ATurningSwirlGetsItsLayersBackAndAStoppedOneNothing) {
  for (std::uint8_t status : {0, 4}) {
    k->GuruGuruWork.status = status;
    k->Reg.DISPCNT = 0x402;
    Snapshot();
    // Written after the snapshot, so the restore starts from the same layers in both passes.
    k->Swk.Reg.DISPCNT = 0x402;
    k->RestoreSaveWork();
    // The mask 0x407 looks at bits 0 to 2 and bit 10. The saved 0x402 has bits 1 and 10. With
    // status 4 both are gone and bits 0 and 2 are set, giving 5; with status 0 the value comes
    // back as saved.
    if (status == 4) EXPECT_EQ(k->Reg.DISPCNT & 0x407u, 5u) << "BG0 and BG2 only";
    else EXPECT_EQ(k->Reg.DISPCNT & 0x407u, 0x402u) << "a stopped swirl leaves the layers";
  }
}

// --- The logo ---

TEST_F(EngineWiring, TheLogosEndClearsTheMoviePlayersOnlyWhenShownAgain) {
  for (std::uint8_t again : {0, 1}) {
    k->movieClears = 0;
    // The loop value goes in as Rno_2, and Rno_1 starts at 5. With no fade running, one Logo call
    // moves Rno_1 to 6 in both passes, while the movie clear happens only in the pass with Rno_2
    // at 1.
    Korvex::SET_RNO_0123(k->Gwk, Korvex::RNO0_LOGO, 5, again, 0);
    k->Gwk.Fade_status = 0;
    k->Gwk.Rno_3 = 0;
    k->Logo(k->Gwk);
    EXPECT_EQ(k->Gwk.Rno_1, 6);
    EXPECT_EQ(k->movieClears, again) << "Rno_2 " << int(again);
  }
}

}  // namespace
