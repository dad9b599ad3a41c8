// The mixer on the booted game, opened by the stand-in scripts and played by touches: listening
// mode from the hall's conversation with the transport, block taps and fader drags, closed by
// the back button; recording 1's part choice from the same hall; recording 2's block choice from
// scenario 10's second trial page. Golden pictures at rest, playing with the faders down and in
// the choice mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/sound/sound_ids.h"
#include "minigame/mixer/mixer.h"
#include "subwindow/sw_stack.h"
#include "tables/engine/minigame_tables.h"
#include "tests/minigame/mixer/mixer_run_fixture.h"
#include "tests/support/named_message.h"
#include "tests/support/story_scene.h"

namespace kxtest {
namespace {

using namespace kx::engine;
using namespace kx::minigame;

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
  // About a second at 108 ticks a second: the mixer's lead over the simulated clock is the same
  // in every run, so the position is exact.
  EXPECT_EQ(mx().tickCtrBak, 107);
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
  StartTrialPage(1, 0);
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
