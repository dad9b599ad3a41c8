// Game routine 1: the title picture, the tap prompt and the title screen's menu; the
// episode start and the continues the title screen asks for.
#include "display/graphics/color_effect_bg.h"
#include "engine/korvex.h"
#include "platform/log.h"
#include "tables/engine/episode_names.h"
#include "tables/generated/engine_investigation_data.h"

// The scenario's first part from Scenario_part_data; a number past the list starts the trial.
std::uint8_t Korvex::ScenarioFirstRoutine(std::uint8_t scenario) {
  const auto& parts = kx::tables::Scenario_part_data;
  // The index is checked because the number can come straight from a save.
  if (scenario < parts.size()) return parts[scenario];
  plat::LogError("scenario " + std::to_string(scenario) + " has no part; the trial starts");
  return RNO0_SAIBAN;
}

// Steps 0 to 3 reset the game and bring up the title scene; step 5 waits for a tap and step 4 then
// runs the menu. Step 6 is the entry after a cleared chapter: it notes the chapter and goes back
// through step 0, so m_clearChaper has to outlive Game_init.
void Korvex::Title(GLOBAL_WK& g) {
  using F = kx::nitro::KorvexFade;
  switch (g.Rno_1) {
    case 0:
      Game_init();
      SET_RNO_0123(Gwk, RNO0_TITLE, 1, 0, 0);
      Reg.BRIGHT = Reg.BRIGHT2 = 0;
      Reg.DISPCNT2 &= ~0x200u;
      break;
    case 1:
      g.Rno_1 = 2;
      break;
    case 2:
      Sub_window_req(2);  // the title sub-window
      if (titleLinks.GoToSceneTitle) titleLinks.GoToSceneTitle();
      g.Rno_1 = 3;
      break;
    case 3:
      // Nothing is drawn until the title screen exists. A missing link counts as ready, so the
      // step cannot wait forever on it.
      if (titleLinks.TitleScreenExists && !titleLinks.TitleScreenExists()) break;
      m_screenTitle = true;
      LoadTitleLogo(0);
      Reg.DISPCNT = 0x11900;
      Bgwk[0].Bg_trans_flag = 9;
      Fade.Fade_set(F::SET_FADE_IN, 1, 1, 31);
      Fade.Fade_set2(F::SET_FADE_IN, 1, 1, 31);
      Reg.BLDCNT2 = 0x944;
      Reg.BLDALPHA2 = 0x1F04;
      SwWk.Scan.flag = 1;
      // The chapter is used once: it skips the tap prompt, and clearing it brings the prompt back
      // on the next visit.
      if (m_clearChaper != 0) {
        g.Rno_1 = 4;
        if (titleLinks.EnableEpisodeSelectFade) titleLinks.EnableEpisodeSelectFade(m_clearChaper);
        m_clearChaper = 0;
      } else {
        g.Rno_1 = 5;
        if (titleLinks.DispTapScreen) titleLinks.DispTapScreen();
      }
      break;
    case 4:
      if (titleLinks.UpdateTitle && (!titleLinks.TitleScreenExists || titleLinks.TitleScreenExists()))
        titleLinks.UpdateTitle();
      // Rno_2 is left at 0 by the steps here; a 2 set from outside opens the debug menu.
      if (g.Rno_2 == 2) SET_RNO_0123(g, RNO0_DEBUG_MENU, 0, 0, 0);
      break;
    case 5:
      if (g.Fade_status != 0 || TpWk.state != 4) break;
      Se_play(17);
      if (titleLinks.EnableMenu) titleLinks.EnableMenu();
      g.Rno_1 = 4;
      break;
    case 6:
      // One is added so that 0 can mean no chapter: a cleared chapter 0 is kept as 1.
      m_clearChaper = g.Rno_3 + 1;
      g.Rno_1 = 0;
      break;
    default:
      break;
  }
}

// Type 1 gives the sepia picture of the episode-clear backdrop. The shader is reset first, so the
// sepia of an earlier call does not stay on a plain title.
void Korvex::LoadTitleLogo(int type) {
  static constexpr std::uint16_t BGD_TITLE = 3;
  Bgwk[0].Bg256_no = Bgwk[0].Bg256_no_old = BGD_TITLE;
  Vram_trans_set_bg(BGD_TITLE, VTD_GXS_LOADBG3SCR, 8, 8);
  if (G2S() == nullptr) return;
  kx::nitro::NitroBgDrawer& bg3 = *G2S()->BG[3];
  bg3.SetDefaultShader();
  bg3.ResetShaderParameter(false);
  if (type == 1) kx::nitro::BgColorEffect::CLUT_To_Sepia(bg3, 31);
}

void Korvex::EpisordStart(int episode) {
  // No picture on the story screen until the episode sets its own (twice, as the game does).
  Bg.Bg256_set3(Bgwk[0], kx::nitro::KorvexBg::BG_NONE, 0);
  Bg.Bg256_set3(Bgwk[0], kx::nitro::KorvexBg::BG_NONE, 0);
  Fade.Fade_set(kx::nitro::KorvexFade::SET_FADE_IN, 1, 1, 31);
  Fade.Fade_set2(kx::nitro::KorvexFade::SET_FADE_IN, 1, 1, 31);
  // An episode outside 1 to 4 starts scenario 0, and the table is not read for it.
  Gwk.Scenario = episode >= 1 && episode <= 4 ? kx::tables::kEpisodeFirstScenario[static_cast<std::size_t>(episode)] : 0;
  SET_RNO_0123(Gwk, ScenarioFirstRoutine(Gwk.Scenario), 0, 0, 0);
  auto& top = SwWk.Top();
  // Written directly, not through Sub_window_req, so the window on top has no chance to refuse.
  top.Rno_0 = 23, top.Rno_1 = top.Rno_2 = top.Rno_3 = 0;
}

// Reading and checking the file comes first: a missing one throws before the running game is
// changed. The break point is used only when the save was made during play, which SaveCommon marks
// with info 1; an episode-end save has 0 and starts its episode from the beginning.
void Korvex::EpisodeContinue(bool flag_breakpoint) {
  DeserializeSaveWork(ReadSaveWork());
  if (flag_breakpoint && Get_save_info() == 1)
    ContinueFromBreakPoint();
  else
    ContinueFromEpisodeStart();
}

void Korvex::ContinueFromEpisodeStart() {
  auto& top = SwWk.Top();
  top.Rno_0 = top.Rno_1 = top.Rno_2 = top.Rno_3 = 0;
  const auto& saved = Swk.Gwk;
  Gwk.Scenario = saved.Scenario;
  // Both halves are filled from the saved second half: saved entry 35 goes to 5 and 35. The saved
  // first half is not used.
  for (int i = 0; i < 30; ++i) Gwk.sw_move_flag[i] = Gwk.sw_move_flag[30 + i] = saved.sw_move_flag[30 + i];
  Gwk.FW_Mess_flag = saved.FW_Mess_flag;
  Gwk.Sce_flag_3[7] = saved.Sce_flag_3[7];
  SET_RNO_0123(Gwk, ScenarioFirstRoutine(Gwk.Scenario), 0, 0, 0);
  Fade.Fade_set2(kx::nitro::KorvexFade::SET_FADE_IN, 1, 1, 31);
  Reg.DISPCNT2 &= ~0x400u;
  SwWk.Scan.flag = 0;
}

void Korvex::BackTitleMenu() {
  // Does nothing before step 3 of Title has shown the title screen.
  if (m_screenTitle && titleLinks.BackTitle) titleLinks.BackTitle();
}
