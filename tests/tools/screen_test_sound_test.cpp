// The sound viewer over the sound service on the fixture pack's clips, driven by presses of
// its panel's controls.
#include <gtest/gtest.h>

#include "display/sound/sound_clip_name_helper.h"
#include "platform/audio/audio_source.h"
#include "tests/display/sound/sound_fixture.h"
#include "tests/tools/gui_press.h"
#include "tools/debug/screen_test_sound.h"

namespace {

using kx::tools::ScreenTestSound;

// Presses the sound viewer's controls and compares its labels and selected numbers with the state
// of the sound service. SetUp runs the base fixture first, then creates a disabled menu and a
// viewer that is initialised with it, and steps two frames before the test body. Tests write the
// selected numbers directly and step a frame so that the panel shows them. The mapping from status
// bits to text is checked apart, without a fixture, as it needs nothing but the number.
struct SoundMenu : plat::ComponentOf<SoundMenu> {};

class SoundViewer : public kxtest::SoundTest {
 protected:
  void SetUp() override {
    // The base goes first, because the lines below already use its host.
    SoundTest::SetUp();
    menu_ = host().world().CreateNode("Menu")->AddComponent<SoundMenu>();
    menu_->SetEnabled(false);
    viewer_ = host().world().CreateNode("Viewer")->AddComponent<ScreenTestSound>();
    viewer_->Init(menu_);
    Step(2);
  }
  bool Press(const std::string& label, int nth = 0) { return kxtest::PressControl(*frames_, label, nth); }
  bool Shows(const std::string& label) {
    auto* gui = kx::tools::GuiLayer::Find();
    return gui != nullptr && gui->FindControl(label) != nullptr;
  }
  // Reads the track itself and not the service's status, since the two can differ: during a
  // fade-out the status already reads paused while the track still plays. The track may be null,
  // so it is checked first.
  bool MusicPlays() { return sound().BGMTrack() && sound().BGMTrack()->isPlaying(); }

  SoundMenu* menu_ = nullptr;
  ScreenTestSound* viewer_ = nullptr;
};

TEST_F(SoundViewer, TheArrowsStepBothNumbersClampedWithoutWrapping) {
  struct Case {
    bool bgm;
    int from;
    const char* button;
    // Steps of 1, 10 and 100 stop at the ends, 0 to 206 for effects and 0 to 95 for music. So 57 -
    // 100 gives 0, 150 + 100 gives 206 and 90 + 10 gives 95, while 12 - 10 stays in range and
    // gives 2.
    int to;
  } cases[] = {{false, 57, " <<< ", 0}, {false, 150, " >>> ", 206}, {false, 206, " > ", 206}, {false, 0, " < ", 0},
               {false, 12, " << ", 2},  {false, 5, " >> ", 15},     {true, 0, " >>> ", 95},   {true, 90, " >> ", 95},
               {true, 95, " > ", 95},   {true, 3, " << ", 0},       {true, 40, " < ", 39}};
  for (const auto& c : cases) {
    (c.bgm ? viewer_->m_selectBGM : viewer_->m_selectSE) = c.from;
    Step();
    // Both rows carry the same arrow labels: the first match is the effect row, the second the
    // music row.
    ASSERT_TRUE(Press(c.button, c.bgm ? 1 : 0));
    EXPECT_EQ(c.bgm ? viewer_->m_selectBGM : viewer_->m_selectSE, c.to) << (c.bgm ? "BGM " : "SE ") << c.button << " at " << c.from;
  }
  // The last music case ends at 39. The effect number still stands at 15 from its own last case,
  // so the music arrows did not move it.
  EXPECT_TRUE(Shows(" BGM No. 039"));
  EXPECT_TRUE(Shows(" SE No. 015")) << "at least three digits";
}

TEST_F(SoundViewer, FileNameAndLoopLinesFollowTheNumbers) {
  struct Case {
    int bgm;
    const char* loop;
  } cases[] = {{1, " Loop     : True"}, {11, " Loop     : False"}, {21, " Loop     : False"}, {93, " Loop     : False"}};
  for (const auto& c : cases) {
    viewer_->m_selectBGM = c.bgm;
    Step();
    // The expected name comes from the helper, so the panel is checked against the same lookup and
    // not against a copied list.
    const std::string name = SoundClipNameHelper::GetBgmFileName(static_cast<uint32_t>(c.bgm));
    EXPECT_TRUE(Shows(" FileName : " + name)) << "BGM " << c.bgm;
    EXPECT_TRUE(Shows(c.loop)) << "BGM " << c.bgm;
  }
  // The loop ends on 93, so the line shown now is the bare prefix with nothing after it.
  EXPECT_TRUE(Shows(" FileName : ")) << "BGM 93 has no name";
  viewer_->m_selectSE = 3;
  Step();
  EXPECT_TRUE(Shows(" FileName : " + SoundClipNameHelper::GetSeFileName(3)));
}

TEST(SoundViewerStatus, EachSingleBitNamesItsStatusAndAnythingElseReadsStopped) {
  struct Case {
    uint32_t status;
    const char* text;
  } cases[] = {{0, "SOUND_STATUS_STOPPED"},      {1, "SOUND_STATUS_PLAYING"},      {2, "SOUND_STATUS_FADEIN"},
               {4, "SOUND_STATUS_FADEOUT"},      {8, "SOUND_STATUS_VOLUME_MOVE"},  {16, ""},
               {32, "SOUND_STATUS_PAUSING"},     {64, "SOUND_STATUS_PAUSEED"},     {128, "SOUND_STATUS_PAUSE_END"},
               {3, "SOUND_STATUS_STOPPED"},      {0x41, "SOUND_STATUS_STOPPED"},   {256, "SOUND_STATUS_STOPPED"},
               {0xFFFFFFFF, "SOUND_STATUS_STOPPED"}};
  // The value is compared whole and not bit by bit: 3 holds the bits of 1 and 2 but reads stopped,
  // and so does 0x41, which is 64 with 1. Bit 16 has an empty text of its own, and 256, past the
  // last named bit, reads stopped again.
  for (const auto& c : cases) EXPECT_EQ(ScreenTestSound::StatusText(c.status), c.text) << c.status;
}

TEST_F(SoundViewer, TheStatusLineReadsTheServiceAndAFadeOutReadsPausedAtOnce) {
  viewer_->m_selectBGM = 1;
  Step();
  EXPECT_TRUE(Shows(" Status   : SOUND_STATUS_STOPPED"));
  ASSERT_TRUE(Press(" BGM再生 "));
  EXPECT_TRUE(Shows(" Status   : SOUND_STATUS_PLAYING"));
  EXPECT_TRUE(MusicPlays());
  // Kept to show that the fade-in button, pressed while music plays, neither restarts nor replaces
  // the track.
  auto track = sound().BGMTrack();
  ASSERT_TRUE(Press(" BGMフェードイン ")) << "already playing: nothing changes";
  EXPECT_EQ(sound().GetStatusBGM(), SOUND_STATUS_PLAYING);
  EXPECT_EQ(sound().BGMTrack(), track);
  ASSERT_TRUE(Press(" BGMフェードアウト"));
  EXPECT_EQ(sound().GetStatusBGM(), SOUND_STATUS_PAUSEED);
  EXPECT_TRUE(Shows(" Status   : SOUND_STATUS_PAUSEED"));
  EXPECT_TRUE(MusicPlays()) << "still fading";
  // The track stops when the fade is over, although the status has read paused since the press.
  EXPECT_TRUE(StepUntilFadeEnds());
  EXPECT_FALSE(MusicPlays());
  // The same button that did nothing during playback starts a fade-in now that the music has
  // stopped.
  ASSERT_TRUE(Press(" BGMフェードイン "));
  EXPECT_TRUE(Shows(" Status   : SOUND_STATUS_FADEIN"));
  ASSERT_TRUE(Press(" BGM停止 "));
  EXPECT_TRUE(Shows(" Status   : SOUND_STATUS_STOPPED"));
}

TEST_F(SoundViewer, ANumberWithoutAFilePlaysNothing) {
  viewer_->m_selectBGM = 21;
  Step();
  // The buttons are there and can be pressed; it is the number that leads to no sound, for the
  // plain start as for the fade-in.
  ASSERT_TRUE(Press(" BGM再生 "));
  ASSERT_TRUE(Press(" BGMフェードイン "));
  EXPECT_EQ(sound().GetStatusBGM(), SOUND_STATUS_STOPPED);
  EXPECT_FALSE(MusicPlays());
}

TEST_F(SoundViewer, EffectButtonsLeaveTheMusicAloneAndBackStopsBoth) {
  viewer_->m_selectBGM = 1;
  // A looping effect does not run out by itself, so an empty track list after the stop button is
  // the button's doing.
  viewer_->m_selectSE = 23;  // a looping effect
  Step();
  ASSERT_TRUE(Press(" BGM再生 "));
  ASSERT_TRUE(Press(" SE再生 "));
  ASSERT_FALSE(sound().SETracks().empty());
  ASSERT_TRUE(Press(" SE停止 "));
  EXPECT_TRUE(sound().SETracks().empty());
  EXPECT_TRUE(MusicPlays());
  ASSERT_TRUE(Press(" SEフェードイン "));
  ASSERT_FALSE(sound().SETracks().empty());
  ASSERT_TRUE(Press(" SEフェードアウト"));
  // Fading the effect must touch neither the music's track nor its status.
  EXPECT_TRUE(MusicPlays());
  EXPECT_EQ(sound().GetStatusBGM(), SOUND_STATUS_PLAYING);

  // Both kinds sound again before the back button, so the silence checked below comes from that
  // press.
  ASSERT_TRUE(Press(" SE再生 "));
  ASSERT_TRUE(Press(" 戻る "));
  EXPECT_FALSE(viewer_->enabled());
  EXPECT_TRUE(menu_->enabled());
  EXPECT_EQ(sound().GetStatusBGM(), SOUND_STATUS_STOPPED);
  EXPECT_FALSE(MusicPlays());
  EXPECT_TRUE(sound().SETracks().empty());
  EXPECT_FALSE(Shows(" 戻る ")) << "a disabled viewer draws no panel";
  viewer_->SetEnabled(true);
  Step();
  EXPECT_TRUE(Shows(" SE No. 023")) << "the numbers as they were left";
  EXPECT_TRUE(Shows(" BGM No. 001"));
}

}  // namespace
