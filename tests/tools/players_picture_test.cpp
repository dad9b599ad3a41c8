// The game started headless with pictures: the movie viewer on a clip's frame and the sound
// viewer during a music fade-out, both opened from the debug menu, and the hidden code over
// the title. Each is compared with its golden picture.
#include <gtest/gtest.h>

#include <functional>

#include "app/app_core.h"
#include "app/screens/screen_title.h"
#include "assets/gen/cinema_clip_span.h"
#include "assets/gen/clip_frame_code.h"
#include "display/sound/sound_control.h"
#include "engine/korvex.h"
#include "platform/host.h"
#include "platform/ui/label.h"
#include "tests/platform/render/golden.h"
#include "tests/tools/debug_menu_game.h"
#include "tests/tools/gui_press.h"
#include "tools/debug/debug_node.h"
#include "tools/debug/rom_exd_waiter.h"
#include "tools/debug/screen_test_movie.h"
#include "tools/debug/screen_test_sound.h"

namespace {

class PlayersPicture : public kxtest::DebugMenuGame {
 protected:
  // Tests on this fixture get the debug menu by default; the hidden code's fixture passes false to
  // start without it.
  explicit PlayersPicture(bool debugMenu = true) : DebugMenuGame(debugMenu) {}
  template <class Viewer>
  Viewer* Shown() {
    // Looks for whichever node carries the viewer component, so a test need not know the node's
    // name. Null means that the viewer is not open.
    plat::Node* n = FindIf([](plat::Node* n) { return n->GetComponent<Viewer>() != nullptr; });
    return n != nullptr ? n->GetComponent<Viewer>() : nullptr;
  }
  // nth counts from 0 among controls with the same label, so 1 presses the second one.
  bool Press(const std::string& label, int nth = 0) { return kxtest::PressControl(fh_, label, nth); }
  // With no GUI layer present the answer is false, so a test fails on its expectation and not on a
  // null pointer.
  bool Shows(const std::string& label) {
    auto* gui = kx::tools::GuiLayer::Find();
    return gui != nullptr && gui->FindControl(label) != nullptr;
  }
};

TEST_F(PlayersPicture, TheMovieViewerShowsTheClipsFrameOnTheStoryScreen) {
  OpenMenu();
  TapNode(MenuNode("Movie"));
  auto* v = Shown<kx::tools::ScreenTestMovie>();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->BG, engine().G2S()->BG[3].get()) << "the story screen's BG3";
  // The buttons are load, play and pause, pressed in that order. Position and screenshot are both
  // read after the pause, so they belong to the same moment.
  ASSERT_TRUE(Press("ロード"));
  ASSERT_TRUE(Press("再生"));
  fh_.Step(20);
  ASSERT_TRUE(Press("ポーズ"));
  fh_.Step(5);
  ASSERT_NE(v->m_movie, nullptr);
  const int pos = v->m_movie->GetSeekPosition();
  EXPECT_TRUE(Shows("SeekPosition : " + std::to_string(pos)));
  EXPECT_TRUE(Shows("Size : 480 * 360"));
  const plat::Image shot = fh_.Screenshot();
  // The frame number is read back from the pixels of this top 1024 by 768 part of the screenshot,
  // which shows what was really drawn.
  const plat::Image upper = kxtest::Crop(shot, 0, 0, 1024, 768);
  const uint32_t frame = kxgen::ReadFrameCode(upper.rgba.data(), upper.width, upper.height);
  const int rate = kxgen::CinemaClipSpan(0).rate;
  // The position is in milliseconds: at a rate of 30, position 333 gives 333 * 30 / 1000 = 9 in
  // whole numbers. The tolerance of one frame covers the rounding.
  EXPECT_NEAR(static_cast<int>(frame), pos * rate / 1000, 1) << "the picture of the paused position";
  // A third of the rate is a third of a second of clip, about the 20 frames stepped while playing.
  // It rules out a clip stuck at its start, where position and picture would agree as well.
  EXPECT_GE(frame, static_cast<uint32_t>(rate / 3)) << "it played a while";
  EXPECT_TRUE(kxtest::MatchesGolden("debug_movie_viewer_paused", shot));
}

TEST_F(PlayersPicture, TheSoundViewerDuringAMusicFadeOut) {
  OpenMenu();
  TapNode(MenuNode("Sound"));
  auto* v = Shown<kx::tools::ScreenTestSound>();
  ASSERT_NE(v, nullptr);
  // Picks the second " > " control, the one that moves the music selection, as the next check
  // confirms.
  ASSERT_TRUE(Press(" > ", 1));
  EXPECT_EQ(v->m_selectBGM, 1);
  ASSERT_TRUE(Press(" BGM再生 "));
  fh_.Step(30);
  ASSERT_TRUE(Press(" BGMフェードアウト"));
  // Ten frames leave the fade still under way, which the next checks and the picture depend on.
  fh_.Step(10);
  ASSERT_NE(SoundControl::SharedInstance, nullptr);
  EXPECT_TRUE(SoundControl::SharedInstance->IsMusicFadeRunning());
  EXPECT_TRUE(Shows(" Status   : SOUND_STATUS_PAUSEED"));
  EXPECT_TRUE(kxtest::MatchesGolden("debug_sound_viewer_fading_out", fh_.Screenshot()));
}

class HiddenCodePicture : public PlayersPicture {
 protected:
  HiddenCodePicture() : PlayersPicture(false) {}
};

TEST_F(HiddenCodePicture, TheCodeOverTheTitle) {
  ASSERT_TRUE(Waits([&] { return AtTitle(); }));
  // A drag on the upper screen, which the title does not take as a touch.
  auto f = fh_.frame() + 1;
  // The first move goes from 200 to 221, the jump that starts the watcher's count, and the others
  // add one unit each. That makes 151 counted moves, the number that opens the overlay; the 160
  // frames stepped cover them all.
  fh_.PointerDownAt(f, 200, 300);
  for (int k = 1; k <= 151; ++k) fh_.PointerMoveAt(f + k, 220.0f + k, 300);
  fh_.Step(160);
  ASSERT_NE(kx::tools::RomExdWaiter::Overlay(), nullptr) << "the watcher started with the boot";
  EXPECT_TRUE(AtTitle()) << "the overlay changes nothing";
  EXPECT_TRUE(Shows("KX7Q-2M9D-R4EX-0001"));
  EXPECT_TRUE(kxtest::MatchesGolden("hidden_code_over_title", fh_.Screenshot()));
}

}  // namespace
