#pragma once
// The booted game with the hall's conversations and the trial pages that open the mixer, played
// by touches on its transport, parts, blocks and faders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/sound/sound_ids.h"
#include "minigame/mixer/mixer.h"
#include "subwindow/sw_stack.h"
#include "tables/engine/minigame_tables.h"
#include "tests/scenario/investigation_run_fixture.h"
#include "tests/support/named_message.h"
#include "tests/support/story_scene.h"
#include "tests/support/tap_shown.h"

namespace kxtest {

using W = InvestigationWindows;
inline constexpr std::uint8_t kHall = 3;
inline constexpr std::uint32_t kStoryTune = 3;

class MixerRun : public InvestigationRunTest {
 protected:
  kx::engine::SUB_WINDOW_WK& sw() { return engine().SwWk; }
  kx::engine::SUBW_MIXER_WORK& mx() { return kx::minigame::Mx(engine()); }
  bool Running() {
    const auto& top = sw().Top();
    return top.Rno_0 == kx::minigame::SW_MIXER && top.Rno_1 == kx::minigame::MIXER_R1_MAIN && top.Rno_2 == 2;
  }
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
    ASSERT_TRUE(Until([&] {
      return PageWaits() && sw().Rtn[0].Rno_0 == kx::engine::SW_TANTEI && sw().Rtn[0].Rno_1 == 2;
    })) << State();
    Tap(W::kNext);
    ASSERT_TRUE(Until([&] { return Idle() && W::MenuAtRest(k) && gwk().Room == kHall; })) << State();
    k.BgmRequest(kStoryTune, 0, 256);
    ASSERT_TRUE(Until([&] { return gwk().sound_status == SNDST_PLAY; }, 30));
  }
  // The talk window on top of the menu starts the named message of the hall, whose first page
  // leads to the mixer; then its play step runs.
  void TalkToTheMixer(const std::string& name) {
    StartTalk(name);
    ASSERT_TRUE(Until([&] { return Running(); }, 240)) << State() << " window " << int(sw().Top().Rno_0);
  }
  // The same up to the touch on the first page's next button.
  void StartTalk(const std::string& name) {
    Korvex& k = engine();
    const auto mess = static_cast<std::uint16_t>(NamedMessage("investigation.mes", name));
    ASSERT_NE(mess, 0) << name;
    kx::subwindow::SwPush(sw(), kx::subwindow::SwRno(sw().Top().Rno_0, sw().Top().Rno_1),
                          kx::subwindow::SwRno(kx::engine::SW_KAIWA));
    Korvex::SET_RNO_0123(k.Gwk, Korvex::RNO0_TANTEI, Korvex::RNO1_TANTEI_MAIN, 0, 0);
    k.Mess_window_set(Korvex::ST_MES_WIN_IN);
    k.Message_set(mess);
    ASSERT_TRUE(Until([&] {
      return PageWaits() && sw().Top().Rno_0 == kx::engine::SW_KAIWA && sw().Top().Rno_1 == 2;
    })) << State();
    Tap(W::kNext);
  }
  // Trial page `page` of scenario 10 (from 0) started at its message `message`, the first page
  // of the message touched on.
  void StartTrialPage(int page, int message) {
    Korvex& e = engine();
    e.Game_init();
    e.Reg.BRIGHT = e.Reg.BRIGHT2 = 0;
    e.Reg.DISPCNT = 0x11800;
    e.Gwk.Scenario = 10;
    Korvex::SET_RNO_0123(e.Gwk, Korvex::RNO0_SAIBAN, 1, 0, 0);
    // The read steps on from the page before.
    e.Mess.houtei_page = e.Mess2.houtei_page = static_cast<std::uint8_t>(page);
    e.Mess.file_index = static_cast<std::uint16_t>(e.get_hotei_mess_top(10) + page - 1);
    e.Message_read(Korvex::MESS_TYPE_HOUTEI);
    e.Gwk.Mess_move_flag = 1;
    e.Message_set(static_cast<std::uint32_t>(kx::script::MESSAGE_OFFSET + message));
    if (e.titleLinks.GoToSceneSaiban) e.titleLinks.GoToSceneSaiban(nullptr);
    e.Sub_window_req(kx::engine::SW_REQ_HOUTEI);
    ASSERT_TRUE(Until([&] { return StoryScene::WaitsAtAPage(e); })) << State();
    fh_.TapAt(fh_.frame() + 1, StoryScene::kNextX, StoryScene::kNextY);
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
      kxtest::TapAtRect(fh_, fh_.frame() + 1, r);
      return true;
    }
    return false;
  }
};

}  // namespace kxtest
