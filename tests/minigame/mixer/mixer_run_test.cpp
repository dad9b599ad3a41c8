// The mixer on the booted game, opened by the stand-in scripts and played by touches: listening
// mode from the hall's conversation with the transport, block taps and fader drags, closed by
// the back button; recording 1's part choice from the same hall; recording 2's block choice from
// scenario 10's second trial page. Golden pictures at rest, playing with the faders down and in
// the choice mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/sound/sound_ids.h"
#include "minigame/mixer.h"
#include "subwindow/sw_stack.h"
#include "tables/engine/minigame_tables.h"
#include "tests/scenario/investigation_run_fixture.h"
#include "tests/support/named_message.h"
#include "tests/support/story_scene.h"

namespace kxtest {
namespace {

using namespace kx::engine;
using namespace kx::minigame;
using W = InvestigationWindows;
constexpr std::uint8_t kHall = 3;
constexpr std::uint32_t kStoryTune = 3;

class MixerRun : public InvestigationRunTest {
 protected:
  SUB_WINDOW_WK& sw() { return engine().SwWk; }
  SUBW_MIXER_WORK& mx() { return *engine().pMx; }
  bool Running() { return sw().Top().Rno_0 == SW_MIXER && sw().Top().Rno_1 == MIXER_R1_MAIN && sw().Top().Rno_2 == 2; }
  bool Playing() { return gwk().sound_status != SNDST_STOP; }
  // A tap at (x, y) of the lower screen, 256 x 192 units.
  void TapPx(float x, float y) { fh_.TapAt(fh_.frame() + 1, 4 * x, 4 * y); }
  void TapPlay() { TapPx(132, 152); }
  void TapRewind() { TapPx(64, 152); }
  void TapForward() { TapPx(198, 152); }
  void TapPart(int p) { TapPx(16 + 48.0f * p + 16, 112); }
  void TapBlock(int j) {
    const unsigned r = mx().bgmType;
    TapPx(kx::tables::mixerMovePosTbl[r][j] + 40 + kx::tables::mixerMoveBlkTbl[r][j] / 2.0f, 132);
  }
  // Pulls part p's fader from its top to the bottom of its travel, a few pixels a frame: what
  // the window makes of a mouse drag on the lower screen.
  void DragFaderDown(int p) {
    const float x = 4 * (19 + 46.0f * p + 16);
    unsigned long long f = fh_.frame() + 1;
    fh_.TouchDownAt(f, x, 4 * 40);
    for (int y = 44; y <= 104; y += 6) fh_.TouchMoveAt(++f, x, 4.0f * y);
    fh_.TouchUpAt(++f, x, 4 * 104);
    fh_.Step(f - fh_.frame() + 1);
  }
  // A mouse click on the indicator (the pointer in both screens' units, the lower screen under
  // the upper one).
  void ClickIndicator() { fh_.PointerTapAt(fh_.frame() + 1, 4 * 21, kLower + 4 * 139); }
  static constexpr float kLower = 768;
  // The hall's menu after scenario 2's opening, its music playing.
  void ToTheHall() {
    Korvex& k = engine();
    k.Game_init();
    k.Reg.BRIGHT = k.Reg.BRIGHT2 = 0;
    k.Gwk.Scenario = 2;
    for (std::uint32_t f : {32u, 36u, 47u, 49u, 66u, 85u}) k.Flag_set(0u, f, 1u);
    Korvex::SET_RNO_0123(k.Gwk, Korvex::ScenarioFirstRoutine(2), 0, 0, 0);
    ASSERT_TRUE(Until([&] { return PageWaits() && sw().Rtn[0].Rno_0 == SW_TANTEI && sw().Rtn[0].Rno_1 == 2; }))
        << State();
    Tap(W::kNext);
    ASSERT_TRUE(Until([&] { return Idle() && W::MenuAtRest(k) && gwk().Room == kHall; })) << State();
    k.BgmRequest(kStoryTune, 0, 256);
    ASSERT_TRUE(Until([&] { return gwk().sound_status == SNDST_PLAY; }, 30));
  }
  // The talk window on top of the menu starts the named message of the hall, whose first page
  // leads to the mixer.
  void TalkToTheMixer(const std::string& name) {
    Korvex& k = engine();
    const auto mess = static_cast<std::uint16_t>(NamedMessage("investigation.mes", name));
    ASSERT_NE(mess, 0) << name;
    kx::subwindow::SwPush(sw(), kx::subwindow::SwRno(sw().Top().Rno_0, sw().Top().Rno_1),
                          kx::subwindow::SwRno(SW_KAIWA));
    Korvex::SET_RNO_0123(k.Gwk, Korvex::RNO0_TANTEI, Korvex::RNO1_TANTEI_MAIN, 0, 0);
    k.Mess_window_set(Korvex::ST_MES_WIN_IN);
    k.Message_set(mess);
    ASSERT_TRUE(Until([&] { return PageWaits() && sw().Top().Rno_0 == SW_KAIWA && sw().Top().Rno_1 == 2; }))
        << State();
    Tap(W::kNext);
    ASSERT_TRUE(Until([&] { return Running(); }, 240)) << State() << " window " << int(sw().Top().Rno_0);
  }
  // The names of the loaded textures, in their order.
  std::vector<std::string> Textures() {
    std::vector<std::string> names;
    for (const auto& t : engine().Tex.LoadTextureInfo)
      if (t) names.push_back(t->name);
    return names;
  }
  // The centre of the registered rectangle whose handler is named, in 1024 x 768 units.
  bool TapHandler(const std::string& handler) {
    for (const auto& r : engine().TpWk.TpCheckInfo) {
      if (!(r.flag & 1) || r.func != handler) continue;
      fh_.TapAt(fh_.frame() + 1, 4.0f * (r.x + r.w / 2.0f), 4.0f * (r.y + r.h / 2.0f));
      return true;
    }
    return false;
  }
};

TEST_F(MixerRun, ListeningModeByTouchesClosedByTheBackButton) {
  ToTheHall();
  const int depth = sw().stack;
  const auto textures = Textures();
  ASSERT_FALSE(textures.empty()) << "the hall has textures to keep";
  TalkToTheMixer("mixer_listen");
  EXPECT_EQ(sw().stack, depth + 2);
  EXPECT_TRUE(mx().attr & MIXER_ATTR_SYOUSAI);
  EXPECT_FALSE(Playing()) << "the story music stops under the mixer";
  EXPECT_TRUE(Shows("mixer_at_rest"));

  // Play, and the position follows the music; pause goes back to the block's start.
  TapPlay();
  ASSERT_TRUE(Until([&] { return Playing(); }, 5));
  fh_.Step(60);
  // A second at 108 ticks a second; the audio output runs a little ahead of the simulated clock,
  // by how much depends on the machine's load.
  EXPECT_NEAR(mx().tickCtrBak, 108, 8);
  TapPlay();
  ASSERT_TRUE(Until([&] { return !Playing(); }, 5));
  fh_.Step(2);
  EXPECT_EQ(mx().tickCtrBak, 0);
  TapForward();
  fh_.Step(3);
  EXPECT_EQ(mx().tickCtrBak, 576);
  TapForward();
  fh_.Step(3);
  EXPECT_EQ(mx().tickCtrBak, 960);
  TapRewind();
  fh_.Step(3);
  EXPECT_EQ(mx().tickCtrBak, 576) << "within 96 ticks of block 2's start: the block before";

  // A block tap plays from its start; the faders pulled down silence the parts.
  TapBlock(2);
  ASSERT_TRUE(Until([&] { return Playing(); }, 5));
  fh_.Step(10);
  EXPECT_GE(mx().tickCtrBak, 960);
  ClickIndicator();
  fh_.Step(3);
  EXPECT_TRUE(mx().attr & MIXER_ATTR_IND_D_OFF) << "the indicator clicked while playing turns off";
  EXPECT_EQ(mx().ceIndicator[0].cellIdx, MIXER_CELL_IND_IDLE);
  for (int p = 0; p < MIXER_PART_NUM; ++p) DragFaderDown(p);
  for (int p = 0; p < MIXER_PART_NUM; ++p) EXPECT_EQ(mx().part[p].volMax, 0) << p;
  // Past the peak markers' 128 frames: what the level display shows no longer hangs on when the
  // mixed output last rose.
  fh_.Step(140);
  EXPECT_TRUE(Playing());
  for (int p = 0; p < MIXER_PART_NUM; ++p) EXPECT_EQ(mx().part[p].dispFlg, 0) << p;
  // The faders' rows of the lower screen (y 130 on): the block bar and indicator above them
  // follow the music's position, which varies by a few ticks from run to run.
  EXPECT_TRUE(MatchesGolden("mixer_playing_faders_down", Crop(fh_.Screenshot(), 0, 768 + 4 * 130, 1024, 4 * 62)));

  // The back button closes it: the stack is popped and the story music comes back.
  ASSERT_TRUE(TapHandler("TpTouchBackButton"));
  ASSERT_TRUE(Until([&] { return sw().Top().Rno_0 != SW_MIXER; }, 120)) << State();
  EXPECT_EQ(sw().stack, depth + 1);
  EXPECT_EQ(sw().Top().Rno_0, SW_KAIWA);
  EXPECT_FALSE(gwk().Status_flag[0] & Korvex::STSF_MIXER_MOVE);
  EXPECT_EQ(gwk().bgm_now, kStoryTune);
  EXPECT_EQ(Textures(), textures);
  EXPECT_TRUE(Until([&] { return gwk().sound_status == SNDST_FADEIN || gwk().sound_status == SNDST_PLAY; }, 10));
  // The conversation goes on to its page after the mixer.
  EXPECT_EQ(gwk().Mess_move_flag, 1);
  EXPECT_TRUE(Until([&] { return PageWaits(); }, 240)) << State();
}

TEST_F(MixerRun, RecordingOnePartChosenChangedAndCancelled) {
  ToTheHall();
  TalkToTheMixer("mixer_parts");
  EXPECT_EQ(mx().bgmType, 1);
  TapPlay();
  ASSERT_TRUE(Until([&] { return Playing(); }, 5));
  fh_.Step(20);
  TapPart(0);
  ASSERT_TRUE(Until([&] { return mx().select == 0; }, 5));
  EXPECT_FALSE(Playing()) << "a choice pauses the music";
  fh_.Step(140);  // the level display of the playing part settled, as above
  EXPECT_TRUE(MatchesGolden("mixer_choice", fh_.Screenshot()));
  TapPart(2);
  ASSERT_TRUE(Until([&] { return mx().select == 2; }, 5));
  ASSERT_TRUE(Until([&] { return sw().Top().Rno_4 == 0; }, 120)) << "the buttons come back";
  TapPart(0);
  ASSERT_TRUE(Until([&] { return mx().select == 0; }, 5));
  ASSERT_TRUE(Until([&] { return sw().Top().Rno_4 == 0; }, 120));
  TapPart(0);
  ASSERT_TRUE(Until([&] { return mx().select == -1; }, 5)) << "the chosen part tapped again cancels";
  // The transport is back.
  fh_.Step(5);
  TapPlay();
  EXPECT_TRUE(Until([&] { return Playing(); }, 5));
}

TEST_F(MixerRun, RecordingTwoBlockChosenFromTheTrialPage) {
  Korvex& k = engine();
  k.Game_init();
  k.Reg.BRIGHT = k.Reg.BRIGHT2 = 0;
  k.Reg.DISPCNT = 0x11800;
  k.Gwk.Scenario = 10;
  Korvex::SET_RNO_0123(k.Gwk, Korvex::RNO0_SAIBAN, 1, 0, 0);
  // The second page of the scenario's trial: the page after its first.
  k.Mess.houtei_page = k.Mess2.houtei_page = 1;
  k.Mess.file_index = k.get_hotei_mess_top(10);
  k.Message_read(Korvex::MESS_TYPE_HOUTEI);
  k.Gwk.Mess_move_flag = 1;
  k.Message_set(kx::script::MESSAGE_OFFSET);
  if (k.titleLinks.GoToSceneSaiban) k.titleLinks.GoToSceneSaiban(nullptr);
  k.Sub_window_req(SW_REQ_HOUTEI);
  ASSERT_TRUE(Until([&] { return StoryScene::WaitsAtAPage(k); })) << State();
  fh_.TapAt(fh_.frame() + 1, StoryScene::kNextX, StoryScene::kNextY);
  ASSERT_TRUE(Until([&] { return Running(); }, 240)) << State() << " window " << int(sw().Top().Rno_0);
  EXPECT_EQ(mx().bgmType, 2);
  TapPart(1);
  fh_.Step(3);
  EXPECT_EQ(mx().select, -1) << "recording 2 chooses blocks, not parts";
  TapBlock(1);
  ASSERT_TRUE(Until([&] { return mx().select == 1; }, 5));
  EXPECT_EQ(sw().bar_req == SW_BAR_REQ_MIXER_1 || sw().bar_req == 0, true);
  for (int j = 0; j < MIXER_BLOCK_NUM; ++j) EXPECT_EQ(DispOn(mx(), MIXER_DISP_BLK_A + j), j == 1) << j;
}

}  // namespace
}  // namespace kxtest
