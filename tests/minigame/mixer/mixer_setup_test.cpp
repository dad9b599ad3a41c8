// The mixer's set-up and exit: the game-id table, what each mode prepares, and everything
// put back after a run.
#include "display/sound/sound_ids.h"
#include "tables/generated/cell_objects_data.h"
#include "tests/minigame/mixer/mixer_fixture.h"

namespace kxtest {
namespace {

using namespace kx::minigame;

struct GameIdCase {
  std::uint8_t id;
  bool flag167;
  std::uint8_t recording, playType;
  std::uint32_t attr;
  bool courtMessages;  // the main window's message type becomes the court's
};

TEST_F(MixerTest, GameIdTableSetsRecordingPlayTypeAndMode) {
  const GameIdCase cases[] = {
      {0, false, 0, 0, MIXER_ATTR_TUTORIAL, true}, {1, false, 1, 1, 0, false},
      {2, false, 2, 2, 0, false},                  {3, false, 3, 0, MIXER_ATTR_DEMO, true},
      {4, false, 3, 1, MIXER_ATTR_DEMO, false},    {9, true, 1, 7, MIXER_ATTR_SYOUSAI, false},
      {9, false, 0, 7, MIXER_ATTR_SYOUSAI, false}, {42, false, 5, 7, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.id));
    Renew();
    // What the previous run left: an id without a row keeps it, 9 keeps the play type.
    mx().bgmType = 5, mx().playType = 7, mx().attr = 0;
    k().Mess.mes_type = 0;
    if (c.flag167) k().Flag_set(1, SCE2_3_03_MIXER_CHANGE_DATA, 1);
    ApplyMixerGameId(k(), c.id);
    EXPECT_EQ(mx().bgmType, c.recording);
    EXPECT_EQ(mx().playType, c.playType);
    EXPECT_EQ(mx().attr, c.attr);
    EXPECT_EQ(k().Mess.mes_type, c.courtMessages ? Korvex::MESS_TYPE_HOUTEI : 0);
  }
}

TEST_F(MixerTest, ListeningModeKeepsTheStoryBackgroundAndShowsTheBackButton) {
  k().Bgwk[0].Bg256_no = 30;
  Open(9);
  EXPECT_EQ(top().Rno_1, MIXER_R1_MAIN);
  EXPECT_EQ(k().Bgwk[0].Bg256_no, 30);
  EXPECT_EQ(sw().bar_req, SW_BAR_REQ_MIXER_0);
  EXPECT_TRUE(sw().obj_flag[SW_OBJ_BACK] & 1);
  EXPECT_EQ(mx().pGuideObj, nullptr);
  EXPECT_FLOAT_EQ(mx().tickForTime, 108.0f);
}

TEST_F(MixerTest, ChoiceModesRemoveTheStoryBackgroundAndShowBlockCellsButForRecordingTwo) {
  for (std::uint8_t id : {1, 2}) {
    SCOPED_TRACE(int(id));
    Renew();
    k().Bgwk[0].Bg256_no = 30;
    Open(id, false);
    EXPECT_EQ(k().Bgwk[0].Bg256_no, kx::nitro::KorvexBg::BG_NONE);
    EXPECT_EQ(sw().bar_req, SW_BAR_REQ_MIXER_2);
    EXPECT_FALSE(sw().obj_flag[SW_OBJ_BACK] & 1);
    EXPECT_NE(mx().pGuideObj, nullptr);
    EXPECT_FLOAT_EQ(mx().tickForTime, 66.5f);
    for (int j = 0; j < MIXER_BLOCK_NUM; ++j) EXPECT_EQ(Disp(MIXER_DISP_BLK_A + j), id == 1) << j;
    EXPECT_TRUE(Disp(MIXER_DISP_TTL));
    EXPECT_EQ(mx().ceTitle.cellIdx, 47);
  }
}

TEST_F(MixerTest, CellsArePlacedFromTheirObjectsRows) {
  Open(1);
  const auto& m = mx();
  for (int p = 0; p < MIXER_PART_NUM; ++p) {
    EXPECT_EQ(m.ceFader[p].posX - m.ceFader[0].posX, 46 * p);
    EXPECT_EQ(m.ceDec[p].posY, m.ceMax[p].posY + 64);
    EXPECT_EQ(m.ceFader[p].bgPrio, 3);
    EXPECT_EQ(m.ceNumberD[p].objPrio, 1);
  }
  // Block j's progress cell sits at its block's offset on the bar.
  for (int j = 0; j < MIXER_BLOCK_NUM; ++j)
    EXPECT_EQ(m.ceMem[j].posX - m.ceMem[0].posX, kx::tables::mixerMovePosTbl[1][j]);
  EXPECT_EQ(m.slideBasePos, m.ceMem[0].posX);
  EXPECT_EQ(m.faderBasePos, m.ceFader[0].posY);
  EXPECT_EQ(m.ceIndicator[1].cellIdx, MIXER_CELL_IND_IDLE);
}

// A listening run from open to close by key B, the story state made up to differ from what the
// mixer sets.
TEST_F(MixerTest, ExitPutsRegistersObjectsBackgroundAndMusicBack) {
  // The lower screen as its resting sub-window background leaves it, which the exit applies again.
  k().BgLayout.Sub_window_BG(13);
  k().BgLayout.Sub_window_BG(0);
  k().Reg.BG3CNT = 0x1234, k().Reg.DISPCNT = 0x1E13, k().Reg.BLDALPHA2 = 0x0707, k().Reg.BLDCNT2 = 0x2F41;
  k().Bgwk[0].Bg256_no = 30;
  k().Gwk.bgm_now = 21, k().Gwk.sound_status = SNDST_PLAY;
  k().Obj.Obj_init();
  ASSERT_NE(k().Obj.KX_ObjSet(kx::tables::OBJID_KI_01), nullptr);
  const auto reg = k().Reg;
  const int depth = sw().stack;
  Open(9);
  // What the mixer sets on both screens; the presets and the story background the exit applies
  // again set the rest (the background set clears the story BG0, so it starts hidden here).
  auto mixerOwn = [](const kx::nitro::REG_WK& r) {
    return std::vector<std::uint32_t>{r.DISPCNT, r.DISPCNT2, r.BG3CNT, r.BG3HOFS, r.BG3VOFS, r.BG3HOFS2,
                                      r.BG3VOFS2, r.BLDCNT2, r.BLDALPHA2};
  };
  EXPECT_NE(mixerOwn(k().Reg), mixerOwn(reg));
  ASSERT_EQ(k().KX_FindObjWork(kx::tables::OBJID_KI_01), nullptr);
  Press(Korvex::PAD_BUTTON_B);
  Frame();
  ASSERT_EQ(top().Rno_1, MIXER_R1_EXIT);
  Until([&] { return sw().stack == depth; }, 8);
  EXPECT_EQ(sw().stack, depth);
  EXPECT_EQ(mixerOwn(k().Reg), mixerOwn(reg));
  EXPECT_NE(k().KX_FindObjWork(kx::tables::OBJID_KI_01), nullptr);
  EXPECT_EQ(k().Bgwk[0].Bg256_no, 30);
  EXPECT_EQ(k().Gwk.bgm_now, 21);
  EXPECT_FALSE(mx().attr & MIXER_ATTR_BAK_MUTE);
  EXPECT_FALSE(k().Gwk.Status_flag[0] & Korvex::STSF_MIXER_MOVE);
  EXPECT_EQ(mx().ceFader[0].drawer, nullptr);
}

TEST_F(MixerTest, SilentStoryMusicIsMarkedNotToComeBack) {
  for (std::uint8_t status : {SNDST_STOP, SNDST_PAUSE, SNDST_PLAY, SNDST_FADEIN}) {
    SCOPED_TRACE(int(status));
    Renew();
    k().Gwk.sound_status = status;
    Open(9);
    EXPECT_EQ((mx().attr & MIXER_ATTR_BAK_MUTE) != 0, status != SNDST_PLAY && status != SNDST_FADEIN);
  }
}

TEST_F(MixerTest, SecondRunStartsWithNoChoiceAndFullFaders) {
  Open(1);
  mx().select = 3;
  mx().part[2].volMax = 0;
  mx().tickCtrBak = 900;
  sw().stack = 0;
  Open(1);
  EXPECT_EQ(mx().select, -1);
  for (const auto& p : mx().part) EXPECT_EQ(p.volMax, 128);
  EXPECT_EQ(mx().tickCtrBak, 0);
}

TEST_F(MixerTest, TouchBackgroundChoosesThePresetRestoredAtTheEnd) {
  const std::pair<std::uint16_t, std::uint32_t> cases[] = {{6, 9}, {7, 8}, {5, 0}};
  for (auto [touch, preset] : cases) {
    Renew();
    k().Bgwk[1].Bg256_no = touch;
    Open(9);
    EXPECT_EQ(mx().bakBgSetNo, preset) << touch;
  }
}

// The application's pause while the music plays: the button shows play, the position snaps to
// its block's start and the music reads stopped.
TEST_F(MixerTest, ApplicationPausePausesTheRecordingAtItsBlock) {
  Open(9);
  k().Gwk.sound_status = SNDST_PLAY;
  mx().tickCtrBak = 700;
  mx().ceButton[1].cellIdx = MIXER_CELL_PAUSE;
  k().Sound.Bgm_pause_sys(true);
  EXPECT_EQ(mx().ceButton[1].cellIdx, MIXER_CELL_PLAY);
  EXPECT_EQ(mx().tickCtrBak, 576);
  EXPECT_EQ(k().Gwk.sound_status, SNDST_STOP);
}

TEST_F(MixerTest, StepsWithoutAHandlerIdleAndDropTheRequest) {
  Open(1);
  for (std::uint8_t step : {std::uint8_t{MIXER_R1_DEMO + 1}, std::uint8_t{9}}) {
    top().Rno_1 = step;
    sw().req = 88;
    Frame();
    EXPECT_EQ(top().Rno_1, step);
    EXPECT_EQ(sw().req, 0);
  }
}

}  // namespace
}  // namespace kxtest
