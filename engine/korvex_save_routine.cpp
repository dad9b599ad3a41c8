// Game routine 10 (the player's save through the save/load screen) and 11 (the
// episode-clear backdrop).
#include "engine/korvex.h"

// Clearing isSaveProcessing lets step 2 of Save go on. The cursor is kept as the choice: 0 leaves
// for the title, and in that case both fade-outs start here; another value carries on with the
// game or the next part.
void Korvex::SaveProcessingEnd(int cursor) {
  isSaveProcessing = false;
  Gwk.Cursol = static_cast<std::uint8_t>(cursor);
  if (cursor == 0) {
    Fade.Fade_set(kx::nitro::KorvexFade::SET_MFADE_OUT, 1, 0, 31);
    Fade.Fade_set2(kx::nitro::KorvexFade::SET_MFADE_OUT, 1, 0, 31);
    FadeControl();
    FadeControl2();
  }
}

// Chooses where an episode-end save leads. The message work is picked before Mess_active_win is
// cleared, so sce_end_flag is read and reset in the same window's work. A chapter of -1 means the
// routine was already chosen above.
void Korvex::common_save_clear(GLOBAL_WK& g) {
  auto& w = g.Mess_active_win ? Mess2 : Mess;
  int chapter = -1;
  if (g.Cursol == 0) {
    SET_RNO_0123(g, RNO0_TITLE, 0, 0, 0);
  } else if (w.sce_end_flag) {
    chapter = g.now_chapter;
  } else if (g.Scenario != 1) {
    g.Mess_active_win = 0;
    Mess.now_no = 128;
    SET_RNO_0123(g, ScenarioFirstRoutine(g.Scenario), 0, 0, 0);
    Sub_window_req(36);
  } else {
    chapter = g.now_chapter - 1;
  }
  // The chapter travels in Rno_3 to title step 6, which opens the episode select for it: chapter 2
  // arrives as 2 and is kept there as 3.
  if (chapter >= 0) {
    w.sce_end_flag = 0;
    g.Mess_active_win = 0;
    g.Mess_move_flag = 0;
    Mess.Mess_trans_flag = 0;
    SET_RNO_0123(g, RNO0_TITLE, 6, 0, static_cast<std::uint8_t>(chapter));
  }
}

// Runs one step per call: 0, 1, 2, 3, 7, then 4 for a save made during play or 5 for one at an
// episode's end. Rno_3 tells the two apart and must keep its value until step 7.
void Korvex::Save(GLOBAL_WK& g) {
  switch (g.Rno_1) {
    case 0:
      CreateSaveWorkSub();
      g.Mess_move_flag = 0;
      Sub_window_req(34);
      g.Rno_1 = 1;
      break;
    case 1:
      if (g.Fade_status != 0) break;
      // Set before the screen is started, so a screen that ends at once through SaveProcessingEnd
      // is not waited for.
      isSaveProcessing = true;
      if (titleLinks.StartSaveCommon) titleLinks.StartSaveCommon(g.Rno_3 != 0);
      else isSaveProcessing = false, g.Cursol = 1;  // no screen: straight back to the game
      IsBlockTouches(true);
      g.Rno_1 = 2;
      break;
    case 2:
      if (isSaveProcessing || SwWk.bar_req != 0) break;
      IsBlockTouches(false);
      g.Rno_2 = 0;
      g.Rno_1 = 3;
      break;
    case 3:
      if (g.Fade_status != 0) break;
      g.Rno_1 = 7, g.Rno_2 = 0;
      break;
    case 4:
      if (g.Fade_status2 != 0 || Sub_window_busy()) break;
      if (g.Cursol == 0) {
        SET_RNO_0123(g, RNO0_TITLE, 0, 0, 0);
      } else {
        SET_RNO_FromBackUp();
        // Step 0 cleared this flag to stop the text; its value comes back from the save work.
        g.Mess_move_flag = Swk.Gwk.Mess_move_flag;
        g.Obj_flag |= 3;
        g.bgm_save_flag = 0;  // the music's resume joins with the save entry's pause
        Sub_window_req(35);
        g.Mess_active_win = 0;
      }
      break;
    case 5:
      if (g.Fade_status != 0) break;
      common_save_clear(g);
      break;
    case 7:
      g.Rno_1 = g.Rno_3 != 0 ? 5 : 4;
      g.Rno_2 = 0;
      break;
    default:
      break;
  }
}

void Korvex::Episode_clear(GLOBAL_WK& g) {
  using F = kx::nitro::KorvexFade;
  switch (g.Rno_1) {
    case 0:
      g.Mess_move_flag = 0;
      Mess.Mess_trans_flag = 0;
      Fade.Fade_set(F::SET_FADE_OUT, 0, 1, 31);
      g.Rno_1 = 1;
      break;
    case 1:
      LoadTitleLogo(1);
      Reg.DISPCNT = 0x11900;
      Bgwk[0].Bg_trans_flag = 9;
      Se_play(8);
      Fade.Fade_set(F::SET_FADE_IN, 0, 1, 31);
      g.Rno_1 = 2;
      // This must follow the plain assignment above, which would drop the bit: 0x11900 becomes
      // 0x11D00.
      Reg.DISPCNT |= 0x400;
      Fade.Fade_set2(F::SET_FADE_IN, 0, 1, 31);
      break;
    default:
      break;
  }
}
