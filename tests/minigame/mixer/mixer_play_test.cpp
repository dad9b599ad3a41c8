// The mixer's play step: transport by block, faders, the choice of a part or block, the
// indicator, the level display and the pulsing.
#include "display/sound/sound_ids.h"
#include "tests/minigame/mixer/mixer_fixture.h"

namespace kxtest {
namespace {

using namespace kx::minigame;

enum class Key { Play, Rewind, Forward };

// A key has two separate results. One that starts playback leaves tickCtrBak as it was and shows
// in slidePartTickNum, while one that seeks or pauses moves tickCtrBak and starts nothing.
struct TickCase {
  const char* what;
  std::uint16_t tick;
  bool playing;
  Key key;
  std::uint16_t position;  // tickCtrBak afterwards
  int startedAt;           // the block playback started from, -1 none
};

// The blocks of recording 0 start at ticks 0, 576, 960 and 1344, and the last one ends at 1728.
// Rewind depends on the distance from the block's start: 600 is 24 ticks into block 1 and goes
// back to 0, while 700 is 124 ticks in and goes to 576.
TEST_F(MixerTest, TransportMovesByBlock) {
  const TickCase cases[] = {
      {"rewind near a block start goes to the block before", 600, false, Key::Rewind, 0, -1},
      {"rewind inside a block goes to its start", 700, false, Key::Rewind, 576, -1},
      {"fast-forward goes to the next block", 600, false, Key::Forward, 960, -1},
      {"fast-forward in the last block does nothing", 1500, false, Key::Forward, 1500, -1},
      {"rewind far past the end does nothing", 1728 + 96, false, Key::Rewind, 1728 + 96, -1},
      {"play at the end restarts from block 0", 1728, false, Key::Play, 1728, 0},
      {"play inside a block plays from its start", 1100, false, Key::Play, 1100, 2},
      {"pause mid block 2 goes to its start", 1200, true, Key::Play, 960, -1},
      {"rewind while playing restarts the block", 700, true, Key::Rewind, 700, 1},
      {"fast-forward while playing plays the next block", 100, true, Key::Forward, 100, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Renew();
    Open(9);  // recording 0
    k().Gwk.sound_status = c.playing ? SNDST_PLAY : SNDST_STOP;
    mx().tickCtrBak = c.tick;
    // No block starts at a negative tick, so a -1 still here after the key shows that playback was
    // not started.
    mx().slidePartTickNum = -1;
    tpBgmPlay(k(), 2);
    const std::uint16_t key = c.key == Key::Play     ? Korvex::PAD_BUTTON_A
                              : c.key == Key::Rewind ? Korvex::PAD_BUTTON_L
                                                     : Korvex::PAD_BUTTON_R;
    Press(key);
    tpBgmPlay(k(), 2);
    EXPECT_EQ(mx().tickCtrBak, c.position);
    if (c.startedAt < 0) {
      EXPECT_EQ(mx().slidePartTickNum, -1);
    } else {
      EXPECT_EQ(mx().slidePartTickNum, kx::tables::mixerTickNumTbl[0][c.startedAt]);
      EXPECT_EQ(mx().ceButton[1].cellIdx, MIXER_CELL_PAUSE);
      EXPECT_EQ(k().Gwk.bgm_vol, 127);
    }
    if (c.playing && c.key == Key::Play) {
      EXPECT_EQ(k().Gwk.sound_status, SNDST_STOP);
      EXPECT_EQ(mx().ceButton[1].cellIdx, MIXER_CELL_PLAY);
    }
  }
}

// HoldAt and Joy.on are held states without a fresh press, so the pressed look has to follow what
// is held now. When the pad replaces the touch, rewind goes dark in the same call that lights
// fast-forward.
TEST_F(MixerTest, TransportButtonsShowPressedWhileHeld) {
  Open(9);
  HoldAt(60, 150, 150);
  tpBgmPlay(k(), 2);
  EXPECT_TRUE(Disp(MIXER_DISP_REW));
  EXPECT_FALSE(Disp(MIXER_DISP_FF));
  NoTouch();
  k().Joy.on = Korvex::PAD_BUTTON_R;
  tpBgmPlay(k(), 2);
  EXPECT_FALSE(Disp(MIXER_DISP_REW));
  EXPECT_TRUE(Disp(MIXER_DISP_FF));
}

// The fader travels 51 dots down from y 46, and the volume is 128 * (51 - offset) / 51 rounded
// down: y 60 is offset 14, so 128 * 37 / 51 gives 92. Touches above 46 or below 97 are held at the
// ends, 128 and 0.
TEST_F(MixerTest, FaderFollowsTheTouchAndSetsThePartVolume) {
  const std::pair<std::uint16_t, std::int16_t> cases[] = {{46, 128}, {60, 92}, {97, 0}, {30, 128}, {120, 0}};
  for (auto [y, vol] : cases) {
    SCOPED_TRACE(y);
    Renew();
    Open(9);
    // The faders stand 46 dots apart, so this x is 19 + 138 + 10 = 167. The grab point stays at y
    // 50 while the current y varies; part 2 beside it must keep its 128.
    HoldAt(19 + 46 * 3 + 10, 50, y);  // part 3's fader, grabbed near its top
    tpVolume(k());
    EXPECT_EQ(mx().part[3].volMax, vol);
    EXPECT_EQ(mx().ceFader[3].posY - mx().faderBasePos, std::clamp(y - 46, 0, 51));
    EXPECT_EQ(mx().part[2].volMax, 128);
  }
}

// A tap on block 2 has two meanings. In game 2 it becomes the choice, and the position returns to
// the start of the block it was in; in game 1 the choice stays -1 and playback starts from the
// tapped block.
TEST_F(MixerTest, RecordingTwoChoosesABlockWhereOthersStartPlayback) {
  Open(2);
  const auto& pos = kx::tables::mixerMovePosTbl[2];
  Tap(16 + 48 * 1 + 5, 110);  // a part number: nothing
  Frame();
  EXPECT_EQ(mx().select, -1);
  mx().tickCtrBak = 1000;
  Tap(static_cast<std::uint16_t>(pos[2] + 40 + 3), 130);
  Frame();
  EXPECT_EQ(mx().select, 2);
  EXPECT_EQ(k().Gwk.sound_status, SNDST_STOP);
  EXPECT_EQ(mx().tickCtrBak, kx::tables::mixerTickNumTbl[2][1]);  // 1000 lies in block 1
  for (int j = 0; j < MIXER_BLOCK_NUM; ++j) EXPECT_EQ(Disp(MIXER_DISP_BLK_A + j), j == 2) << j;
  EXPECT_EQ(sw().bar_req, SW_BAR_REQ_MIXER_1);

  Renew();
  Open(1);
  mx().slidePartTickNum = -1;
  Tap(static_cast<std::uint16_t>(kx::tables::mixerMovePosTbl[1][2] + 40 + 3), 130);
  Frame();
  EXPECT_EQ(mx().select, -1);
  EXPECT_EQ(mx().slidePartTickNum, kx::tables::mixerTickNumTbl[1][2]);
}

TEST_F(MixerTest, PartChoiceChangesAndCancels) {
  Open(1);
  // NoTouch after the frame ends the touch, so that a second tap on the same number counts as a
  // new one.
  auto tapPart = [&](int p) {
    Tap(static_cast<std::uint16_t>(16 + 48 * p + 10), 110);
    Frame();
    NoTouch();
  };
  tapPart(0);
  EXPECT_EQ(mx().select, 0);
  EXPECT_TRUE(Disp(MIXER_DISP_NUM1_U + 0));
  EXPECT_FALSE(Disp(MIXER_DISP_NUM1_D + 1));
  EXPECT_FALSE(Disp(MIXER_DISP_PLAY));
  EXPECT_EQ(k().Reg.BLDALPHA2, 0x0010) << "the chosen number shows fully at once";
  tapPart(2);
  EXPECT_EQ(mx().select, 2);
  // Going straight from one chosen part to another puts 255 in Rno_4 for a frame, while the
  // numbers on the panel have already changed over.
  EXPECT_EQ(top().Rno_4, 255);
  EXPECT_FALSE(Disp(MIXER_DISP_NUM1_U + 0));
  EXPECT_TRUE(Disp(MIXER_DISP_NUM1_U + 2));
  Frame();  // the buttons have left: the set comes back
  EXPECT_EQ(top().Rno_4, 0);
  // A tap on the number already chosen withdraws the choice and brings the candidates and the
  // transport back.
  tapPart(2);
  EXPECT_EQ(mx().select, -1);
  for (int p = 0; p < MIXER_PART_NUM; ++p) EXPECT_TRUE(Disp(MIXER_DISP_NUM1_D + p)) << p;
  EXPECT_FALSE(Disp(MIXER_DISP_NUM1_U + 2));
  EXPECT_TRUE(Disp(MIXER_DISP_PLAY));
  EXPECT_EQ(sw().bar_req, SW_BAR_REQ_MIXER_2);

  // B withdraws a choice just as the second tap does; X with a part chosen goes on to presenting.
  tapPart(4);
  Press(Korvex::PAD_BUTTON_B);
  Frame();
  EXPECT_EQ(mx().select, -1);
  tapPart(1);
  Press(Korvex::PAD_BUTTON_X);
  Frame();
  EXPECT_EQ(top().Rno_1, MIXER_R1_KURAE);
}

TEST_F(MixerTest, ListeningModeIgnoresPartNumbersAndClosesOnTheExitRequest) {
  Open(9);
  Tap(16 + 10, 110);
  Frame();
  EXPECT_EQ(mx().select, -1);
  NoTouch();
  // The request is cleared in the frame that acts on it, so a later frame does not find it again.
  sw().req = 88;
  Frame();
  EXPECT_EQ(top().Rno_1, MIXER_R1_EXIT);
  EXPECT_EQ(sw().req, 0);
}

// The toggle needs playback and a fresh touch together: the first call ignores the tap while
// stopped, the second takes it, and a touch still held must not flip it back. Stopping clears the
// bit.
TEST_F(MixerTest, IndicatorTogglesOnlyWhilePlaying) {
  Open(9);
  Tap(21, 139);
  tpBgmPlay(k(), 2);
  EXPECT_FALSE(mx().attr & MIXER_ATTR_IND_D_OFF);
  k().Gwk.sound_status = SNDST_PLAY;
  tpBgmPlay(k(), 2);
  EXPECT_TRUE(mx().attr & MIXER_ATTR_IND_D_OFF);
  dispPlayingBar(k());
  EXPECT_EQ(mx().ceIndicator[0].cellIdx, MIXER_CELL_IND_IDLE);
  k().TpWk.state = kx::engine::TP_WK::TP_HOLD;  // held, not a fresh touch
  tpBgmPlay(k(), 2);
  EXPECT_TRUE(mx().attr & MIXER_ATTR_IND_D_OFF);
  NoTouch();
  k().Gwk.sound_status = SNDST_STOP;
  tpBgmPlay(k(), 2);
  EXPECT_FALSE(mx().attr & MIXER_ATTR_IND_D_OFF);
}

// Two units of progress share a cell. A block already passed is drawn with the full 58, cell (58 -
// 1) / 2 + 16 = 44, and the current one with 30, cell 31.
TEST_F(MixerTest, BlockBarShowsReachedBlocksAndProgress) {
  Open(1);
  mx().tickCtrBak = 4032 + 768;  // half way through block 2 of recording 1
  dispPlayingBar(k());
  for (int j = 0; j < MIXER_BLOCK_NUM; ++j) {
    EXPECT_EQ(Disp(MIXER_DISP_MEM_A + j), j <= 2) << j;
    EXPECT_EQ(mx().ceBlock[j].cellIdx, j <= 2 ? j + 4 : j) << j;
  }
  EXPECT_EQ(mx().slideMovePos, 30);
  EXPECT_EQ(mx().ceMem[2].cellIdx, 30 / 2 + 16);
  EXPECT_EQ(mx().ceMem[0].cellIdx, (58 - 1) / 2 + 16);
  EXPECT_EQ(mx().ceIndicator[0].cellIdx, MIXER_CELL_IND_IDLE);
}

// Without a sound service every level reads 0: a stored level below it is a rise.
TEST_F(MixerTest, PeakMarkerIsGoneInThe129thFrameAfterTheLastRise) {
  Open(9);
  auto& part = mx().part[1];
  part.length = -1;
  dispVolumeBar(k());
  EXPECT_EQ(part.dispFlg, MIXER_DISP_PART_MAX | MIXER_DISP_PART_DEC);
  EXPECT_EQ(part.volMoveCtr, 96);
  EXPECT_EQ(mx().ceMax[1].posY, mx().volBasePos - 64);
  // The call above loaded the counter with 96, so the decay shows for 96 more calls and the peak
  // marker outlasts it by 32.
  for (int f = 1; f <= 128; ++f) {
    dispVolumeBar(k());
    ASSERT_TRUE(part.dispFlg & MIXER_DISP_PART_MAX) << f;
    ASSERT_EQ((part.dispFlg & MIXER_DISP_PART_DEC) != 0, f <= 96) << f;
  }
  dispVolumeBar(k());
  EXPECT_FALSE(part.dispFlg & MIXER_DISP_PART_MAX);
  // A fader at the bottom leaves no marker at all.
  part.volMax = 1, part.length = -1;
  dispVolumeBar(k());
  EXPECT_EQ(part.dispFlg, 0);
}

// With 96 frames left the cell is the first, 15. After 95 more calls one frame is left: (3072 -
// 32) / 96 is 31, so the cell is 46.
TEST_F(MixerTest, DecayCellsRunFromFifteenUp) {
  Open(9);
  auto& part = mx().part[0];
  part.length = -1;
  dispVolumeBar(k());
  EXPECT_EQ(mx().ceDec[0].cellIdx, 15);  // 96 frames left
  for (int i = 0; i < 95; ++i) dispVolumeBar(k());
  EXPECT_EQ(part.volMoveCtr, 1);
  EXPECT_EQ(mx().ceDec[0].cellIdx, (3072 - 32) / 96 + 15);
}

// Invisible 16 frames, brightening over 32, fading over 32; a fresh choice shows at once.
TEST_F(MixerTest, FlashButtonPulsesOverItsCycle) {
  Open(9);
  // Open has already run frames, so the cycle is put back to its start before frames are counted.
  mx().fadeFlg = 0, mx().fadeCtr = 0;
  // The low five bits of BLDALPHA2 weigh the buttons and bits 8 to 12 what lies behind them. The
  // two add up to 16, so 0x1000 is invisible and 0x0010 fully shown.
  auto eva = [&] { return k().Reg.BLDALPHA2 & 0x1F; };
  auto evb = [&] { return (k().Reg.BLDALPHA2 >> 8) & 0x1F; };
  for (int f = 0; f < 16; ++f) {
    flashButton(k());
    ASSERT_EQ(k().Reg.BLDALPHA2, 0x1000) << f;
  }
  int last = -1;
  for (int f = 0; f < 31; ++f) {
    flashButton(k());
    ASSERT_GE(eva(), last) << f;
    ASSERT_EQ(eva() + evb(), 16) << f;
    last = eva();
  }
  flashButton(k());
  EXPECT_EQ(eva(), 16);
  EXPECT_EQ(mx().fadeFlg, 2);
  for (int f = 0; f < 32; ++f) {
    flashButton(k());
    // The 32nd brightening frame did not update last, which still holds the value of the 31st; the
    // slack of one lets the fade begin one step above it.
    ASSERT_LE(eva(), last + 1) << f;
    last = eva();
  }
  EXPECT_EQ(eva(), 0);
  EXPECT_EQ(mx().fadeFlg, 0);
  // Flag 1 with counter 31 is the last brightening frame, so a single call reaches full strength.
  mx().fadeFlg = 1, mx().fadeCtr = 31;
  flashButton(k());
  EXPECT_EQ(k().Reg.BLDALPHA2, 0x0010);
}

TEST_F(MixerTest, EntrySubStepsWaitForTheFadeThenShowTheCandidates) {
  k().SwFlag = 1;
  sw().stack = 1;
  sw().Rtn[1] = kx::engine::ROUTINE{};
  sw().Rtn[1].Rno_0 = SW_MIXER;
  Until([&] { return top().Rno_1 != 0; }, 12);
  ASSERT_EQ(top().Rno_1, MIXER_R1_MAIN);
  // Sw_Mixer is called directly because Frame would clear the fade status first. While a fade
  // runs, the entry has to stay in sub-step 0.
  k().Gwk.Fade_status = 1;
  kx::minigame::Sw_Mixer(k(), sw());
  EXPECT_EQ(top().Rno_2, 0);
  Frame();
  EXPECT_EQ(top().Rno_2, 1);
  EXPECT_EQ(k().Reg.BLDCNT2, 0x840);
  Frame();
  EXPECT_EQ(top().Rno_2, 2);
  EXPECT_TRUE(Disp(MIXER_DISP_PLAY));
  EXPECT_EQ(mx().ceButton[1].objMode, 1);
  for (int p = 0; p < MIXER_PART_NUM; ++p) EXPECT_EQ(mx().ceNumberD[p].objMode, 1);
}

TEST_F(MixerTest, GuideRisesToItsRestingPlace) {
  Open(1);
  ASSERT_NE(mx().pGuideObj, nullptr);
  // Forty frames cover the whole climb, after which both objects rest at the same height.
  Frames(40);
  EXPECT_EQ(mx().pGuideObj->pos_y, 96);
  EXPECT_EQ(mx().pCurObj->pos_y, 96);
  EXPECT_TRUE(mx().attr & MIXER_ATTR_GUIDEOBJ);
}

}  // namespace
}  // namespace kxtest
