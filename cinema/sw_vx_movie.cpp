/*
 * Runs the lower-screen video viewer as a state machine on the top entry of the sub-window stack:
 * Rno_1 picks start, play or exit and Rno_2 the step inside it, one step per call. A step that has
 * to wait returns without changing Rno_2 and is entered again. The start keeps the music number,
 * registers, textures and message window in wk_ and texRecord_ before the movie takes their place,
 * and the exit puts them back in stages and pops the stack. Bits in attr note what the start found
 * or took away, so that the exit restores only what was there.
 */
#include "cinema/sw_vx_movie.h"

#include <string>

#include "display/graphics/affine_bg.h"
#include "display/sound/sound_control.h"
#include "engine/korvex.h"
#include "platform/log.h"
#include "tables/engine/minigame_tables.h"
#include "tables/generated/cell_objects_data.h"
#include "engine/minigame_window_links.h"

namespace kx::cinema {

namespace {

using kx::engine::ROUTINE;
using kx::engine::SUB_WINDOW_WK;
using kx::engine::SUBW_VXMOVIE_WORK;
using kx::nitro::KorvexBg;
namespace tb = kx::tables;

constexpr std::uint16_t PAD_B = 0x2, PAD_R = 0x100, PAD_L = 0x200;
constexpr int BTN_VIDEO = 35, BTN_DISP_OFF = 37;
constexpr std::uint8_t BAR_IDLE = 2, BAR_VIDEO = 100;
constexpr std::uint32_t OBJID_3MOVIE_SND = 212;
constexpr std::uint32_t STSF_SUBWIN_BUSY = 0x80000000u;
constexpr std::uint8_t SNDST_PLAY = 4, SNDST_FADE_IN = 8;
constexpr std::uint32_t MES_TYPE_VIDEO = 10;
constexpr std::uint32_t SE_CANCEL = 3;
constexpr std::uint32_t kFullVolume = 256;  // on the 0-256 scale, as every other caller asks
constexpr std::uint32_t CHAPTER_GRACE = 30;  // L within a chapter's first frames goes one further back
// At its size about the screen's centre, with no offset.
const kx::graphics::AFFINE_BG_PRM kIdentity{4096, 0, 128, 96, 0, 0, 0};

bool LowerFading(const Korvex& k) { return k.Gwk.Fade_status2 != 0; }

tb::MovieChapter Chapter(int c) {
  // The tables hold six chapters; ChapterFor never leaves them.
  return tb::MovieChapterAt(static_cast<std::size_t>(c)).value_or(tb::MovieChapter{0, 0, 0, 128});
}

// With no sound control there is nothing to load, so true keeps start step 3 from waiting for
// ever.
bool BgmLoaded() { return SoundControl::SharedInstance == nullptr || SoundControl::SharedInstance->IsBGMLoaded(); }

}  // namespace

const std::array<SwVxMovie::Handler, 3> SwVxMovie::kRno1Tbl = {
    &SwVxMovie::swMovieInit,
    &SwVxMovie::swMovieMain,
    &SwVxMovie::swMovieExit,
};

void SwVxMovie::Sw_VxMovie(SUB_WINDOW_WK& sw) {
  const std::uint8_t rno = sw.Top().Rno_1;
  if (rno >= kRno1Tbl.size()) {
    plat::LogError("movie sub-window: step " + std::to_string(rno) + " does not exist");
    return;
  }
  (this->*kRno1Tbl[rno])(sw);
}

// Relies on the chapter starts rising. L takes the last chapter that began more than 30 frames
// ago: with a start at 1000, frame 1031 replays that chapter but frame 1030 goes to the one
// before. If none qualifies it wraps to chapter 5. R takes the first start still ahead, or wraps
// to 0 in the last chapter. L wins when both are new.
int SwVxMovie::ChapterFor(std::uint32_t frame, bool l, bool r) {
  const auto& top = tb::swMovieFrameTop;
  if (l) {
    for (int c = 5; c >= 0; --c)
      if (top[static_cast<std::size_t>(c)] + CHAPTER_GRACE < frame) return c;
    return 5;
  }
  if (r) {
    for (int c = 1; c <= 5; ++c)
      if (frame < top[static_cast<std::size_t>(c)]) return c;
    return 0;
  }
  return -1;
}

void SwVxMovie::SetObjDispFlag(SUB_WINDOW_WK& sw, int set) {
  if (k_.MiniGameWindow().SetObjDispFlag) k_.MiniGameWindow().SetObjDispFlag(k_, sw, set);
}

// Serves the jumps and the restart. Start step 4 makes the same requests itself, because it sets
// up the caption window and reads the messages in between.
void SwVxMovie::ChapterSoundAndCaption(int chapter) {
  const tb::MovieChapter c = Chapter(chapter);
  k_.BgmRequest(c.bgm, 0, kFullVolume);
  k_.Gwk.bgm_now = static_cast<std::uint8_t>(c.bgm);
  k_.Message_set2(c.message, 1);
  k_.Mess2.status |= Korvex::MES_ST_BG0MESS;
}

// --- start ----------------------------------------------------------------------------------

void SwVxMovie::swMovieInit(SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  SUBW_VXMOVIE_WORK& w = wk_;
  auto& r = k_.Reg;
  switch (top.Rno_2) {
    case 0:
      // Stays set through the whole viewer; the last exit step clears it.
      k_.Gwk.Status_flag[0] |= STSF_SUBWIN_BUSY;
      w.attr = 0;
      // Noted before the fade-out below: if no music was playing or fading in, the exit must not
      // fade any in.
      if (k_.Gwk.sound_status != SNDST_PLAY && k_.Gwk.sound_status != SNDST_FADE_IN)
        w.attr |= SUBW_VXMOVIE_WORK::ATTR_NO_BGM_FADE;
      w.bakBgmNo = k_.Gwk.bgm_now;
      k_.Bgm_fadeout(VXMOVIE_BGM_FADE_TIME);
      // Only starts the preload; step 3 holds the movie back until it is done.
      sound_.SoundLoadBgms(tb::swMovieBgmNo);
      top.Rno_2 = 1;
      break;
    case 1:
      if (LowerFading(k_)) return;
      if (k_.KX_FindObjWork(tb::OBJID_GUIDE_CUR) != nullptr) {
        w.attr |= SUBW_VXMOVIE_WORK::ATTR_GUIDE_OBJ;
        k_.Obj.KX_ObjKill(tb::OBJID_GUIDE_CUR);
        // The first guide object found replaces this value. If the cursor stood alone, the exit
        // still sets OBJID_GUIDE_00 along with it.
        w.bakGuideObjNo = tb::OBJID_GUIDE_00;
        for (std::uint32_t id = tb::OBJID_GUIDE_00; id <= tb::OBJID_GUIDE_11; ++id) {
          if (k_.KX_FindObjWork(id) == nullptr) continue;
          w.bakGuideObjNo = static_cast<std::uint16_t>(id);
          k_.Obj.KX_ObjKill(id);
          break;
        }
      }
      // The name plate is saved with the window because the exit draws the window anew and needs
      // both values to rebuild it.
      if (k_.Mess.Mess_trans_flag != 0) {
        w.attr |= SUBW_VXMOVIE_WORK::ATTR_MESS_WIN;
        w.bakNameNo = k_.Gwk.win_name_no;
        w.bakNameSet = k_.Gwk.win_name_set;
        k_.Mess.Mess_trans_flag = 0;
        for (std::size_t i = 448; i < 768; ++i) k_.Bg.Bg1_buff[i] = 0;
      }
      sw.bar_req = BAR_IDLE;
      SetObjDispFlag(sw, BTN_DISP_OFF);
      top.Rno_2 = 2;
      break;
    case 2: {
      const auto& links = k_.MiniGameWindow();
      // Waits for the buttons sent off in step 1. Without the link there is nothing to ask and the
      // step goes on.
      if (links.CheckObjOut && !links.CheckObjOut(sw)) return;
      if (k_.Bgwk[0].Bg256_subwin_flag != 0) {
        k_.Bgwk[0].Bg256_subwin_flag = 0;
        w.attr |= SUBW_VXMOVIE_WORK::ATTR_BG256_SUBWIN;
      }
      const std::uint16_t lower = k_.Bgwk[1].Bg256_no;
      // Turns the lower background's number into the layout the exit asks for: 6 gives 9, 7 gives
      // 8 and anything else gives 0.
      w.bakBgSetNo = lower == 6 ? 9 : lower == 7 ? 8 : 0;
      // The snapshot must come before step 3 writes the display and background registers. The exit
      // copies the whole block back, so register changes made in between do not outlive the
      // viewer.
      w.bakReg = r;
      // Paired with KX_PopTextureEx in exit step 2.
      k_.KX_PushTextureEx(texRecord_);
      sw.bank = 3;
      sw.Scan.flag = 0;
      if (k_.Tantei.person_flag && k_.Obj.pPlayerWk) {
        // Saved before the motion stop, so the exit can give the character back the flags it had
        // while moving.
        w.bakPlWkBeFlag = k_.Obj.pPlayerWk->be_flag;
        k_.Obj.KX_ObjMotionStopEx(k_.Obj.pPlayerWk, 0x81);
      }
      k_.BgmStop();
      top.Rno_2 = 3;
      break;
    }
    case 3:
      if (!BgmLoaded()) return;
      r.DISPCNT2 = 0x10005;
      r.BG2CNT2 = 0x4486;
      r.BG3CNT2 = 0x4A87;
      r.BG0CNT2 = 0x0005;
      kx::graphics::SetAffineBGPrmBG2PA2(r, kIdentity);
      kx::graphics::SetAffineBGPrmBG3PA2(r, kIdentity);
      vxm_.VXM_InitMovie();
      vxm_.VXM_SetMovie(0, -1, VxMovie::VXM_FRAME_DEFAULT, VxMovie::VXM_NO_SOUND);
      vxm_.VXM_StartMovie();
      top.Rno_2 = 4;
      break;
    // The movie is driven here until it no longer waits; only then do the music, caption and
    // fade-in start, so none of them runs ahead of the picture.
    case 4: {
      vxm_.VXM_PlayMovie();
      if (vxm_.Vx_IsWait()) return;
      const tb::MovieChapter c = Chapter(0);
      k_.BgmRequest(c.bgm, 0, kFullVolume);
      k_.Gwk.bgm_now = static_cast<std::uint8_t>(c.bgm);
      // Window 1 holds the captions and stays active until the last exit step selects window 0
      // again.
      k_.Message_active_win_set(1);
      k_.Mess2.Mess_trans_flag = 1;
      k_.Gwk.Mess_move_flag = 1;
      k_.Message_read(MES_TYPE_VIDEO);
      k_.Message_set2(c.message, 1);
      k_.MessageSetup_forBG0(sw);
      k_.Mess2.status |= Korvex::MES_ST_BG0MESS;
      k_.Fade.Fade_set2(1, 2, 1, 31);
      w.attr |= SUBW_VXMOVIE_WORK::ATTR_FADE_IN;
      sw.bar_req = BAR_VIDEO;
      SetObjDispFlag(sw, BTN_VIDEO);
      // Clears the two low bits, which the last exit step sets again.
      k_.Bgwk[0].Bg_trans_flag &= static_cast<std::uint8_t>(~3u);
      r.DISPCNT2 |= 0x1000;
      top.Rno_1 = RNO1_MAIN;
      top.Rno_2 = 0;
      break;
    }
    default:
      plat::LogError("movie sub-window: start step " + std::to_string(top.Rno_2) + " does not exist");
      break;
  }
}

// --- playing --------------------------------------------------------------------------------

void SwVxMovie::swMovieChapterJump(int chapter) {
  wk_.chapter = chapter;
  k_.Obj.KX_ObjKill(OBJID_3MOVIE_SND);
  vxm_.VXM_JumpToKeyFrame(Chapter(chapter).keyFrame);
  k_.Fade.Fade_set2(2, 1, 0, 15);
}

// Called once the seek has stopped waiting. The old music and effects are stopped before the new
// chapter's are requested, and the fade-in comes last.
void SwVxMovie::swMovieChapterJumpComplete() {
  k_.BgmStop();
  k_.Sound.Se_stop_all(0);
  k_.Gwk.Event_flag = 1;
  ChapterSoundAndCaption(wk_.chapter);
  k_.Fade.Fade_set2(1, 2, 1, 15);
}

void SwVxMovie::swMovieMain(SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  switch (top.Rno_2) {
    case 0: {
      // A negative result is the end of the movie: fade out, then steps 1 to 3 start it again from
      // the beginning. Keys are not read in that frame.
      if (vxm_.VXM_PlayMovie() < 0) {
        k_.Fade.Fade_set2(2, 1, 1, 15);
        top.Rno_2 = 1;
        return;
      }
      // Tested before the fade check below, so B leaves even during the first fade-in, while L and
      // R have to wait for it.
      if (k_.Joy.trg & PAD_B) {
        sound_.SoundStopOnlyBgm(VXMOVIE_BGM_FADE_TIME);
        k_.Se_play(SE_CANCEL);
        k_.Fade.Fade_set2(2, 1, 1, 31);
        top.Rno_1 = RNO1_EXIT;
        top.Rno_2 = 0;
        return;
      }
      // The bit is set only by the start. The fade-in after a jump or a restart therefore does not
      // hold up the next jump.
      if (LowerFading(k_) && (wk_.attr & SUBW_VXMOVIE_WORK::ATTR_FADE_IN)) return;
      wk_.attr &= ~SUBW_VXMOVIE_WORK::ATTR_FADE_IN;
      wk_.frame = vxm_.VXM_GetVideoFrame();
      const int c = ChapterFor(wk_.frame, (k_.Joy.trg & PAD_L) != 0, (k_.Joy.trg & PAD_R) != 0);
      if (c < 0) return;
      swMovieChapterJump(c);
      top.Rno_2 = RNO2_JUMP;
      return;
    }
    case 1:
      // The movie is torn down only behind a finished fade-out.
      if (LowerFading(k_)) return;
      k_.Obj.KX_ObjKill(OBJID_3MOVIE_SND);
      vxm_.VXM_TerminateMovie();
      top.Rno_2 = 2;
      return;
    case 2:
      vxm_.VXM_InitMovie();
      vxm_.VXM_SetMovie(0, -1, VxMovie::VXM_FRAME_DEFAULT, VxMovie::VXM_NO_SOUND);
      vxm_.VXM_StartMovie();
      top.Rno_2 = 3;
      return;
    case 3:
      vxm_.VXM_PlayMovie();
      // The screen stays faded out until the new run has moved past frame 0; then the first
      // chapter's music and caption begin along with the fade-in.
      if (vxm_.VXM_GetVideoFrame() == 0) return;
      k_.BgmStop();
      k_.Fade.Fade_set2(1, 2, 1, 15);
      k_.Gwk.Event_flag = 1;
      ChapterSoundAndCaption(0);
      top.Rno_2 = 0;
      return;
    case RNO2_JUMP:
      // Keys are not read until the seek is done.
      vxm_.VXM_PlayMovie();
      if (vxm_.Vx_IsWait()) return;
      swMovieChapterJumpComplete();
      top.Rno_2 = 0;
      return;
    default:
      plat::LogError("movie sub-window: play step " + std::to_string(top.Rno_2) + " does not exist");
      return;
  }
}

// --- leaving --------------------------------------------------------------------------------

void SwVxMovie::swMovieExit(SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  SUBW_VXMOVIE_WORK& w = wk_;
  switch (top.Rno_2) {
    case 0:
      if (LowerFading(k_)) return;
      vxm_.VXM_TerminateMovie();
      // Drops the chapter music that start step 0 preloaded.
      if (SoundControl::SharedInstance) SoundControl::SharedInstance->LoadBGMClear();
      k_.BgmStop();
      // Undoes start step 3 and the sprite bit of step 4 in one copy; the scroll registers are
      // zeroed later, in step 3.
      k_.Reg = w.bakReg;
      sw.bank = 2;
      k_.Message_active_win_set(1);
      k_.Mess2.Mess_trans_flag = 0;
      k_.Mess2.status &= ~Korvex::MES_ST_BG0MESS;
      k_.Gwk.Mess_move_flag = 0;
      k_.Mess.op_flg &= static_cast<std::uint8_t>(~0x10u);
      k_.Mess2.op_flg &= static_cast<std::uint8_t>(~0x10u);
      top.Rno_2 = 1;
      return;
    case 1:
      // The lower screen as a mini-game leaves it.
      k_.Tex.TexInit_forMiniGame();
      for (int preset : {24, 25, 26, 27}) k_.Bg.Bgcnt_set(preset);
      top.Rno_2 = 2;
      return;
    case 2:
      // The reload is done in the call; a refused record is logged and would never load.
      k_.KX_PopTextureEx(&texRecord_);
      sw.Scan.flag = 1;
      top.Rno_2 = 3;
      return;
    case 3: {
      k_.Bgwk[0].Bg_trans_flag |= 3;
      k_.Reg.BG0HOFS2 = k_.Reg.BG0VOFS2 = 0;
      k_.Mess_yajirusi_init(0);
      if (k_.Tantei.person_flag && k_.Obj.pPlayerWk) k_.Obj.pPlayerWk->be_flag = w.bakPlWkBeFlag;
      k_.Gwk.Event_flag = 0;
      // Makes the main window active before it is redrawn below, and it stays hidden unless
      // ATTR_MESS_WIN shows it was up.
      k_.Message_active_win_set(0);
      k_.Mess.Mess_trans_flag = 0;
      if (w.attr & SUBW_VXMOVIE_WORK::ATTR_MESS_WIN) {
        k_.Mess_win_set2(k_.Mess, false);
        k_.Mess_win_name_set(k_.Mess, w.bakNameNo, w.bakNameSet);
        k_.Mess.mess_win_rno = 0;
        k_.Mess.Mess_trans_flag = 1;
        k_.Gwk.Mess_move_flag = 1;
        // The text is drawn where the active window shows it; until now that was the captions'
        // place on the touch screen.
        k_.Message_trans(k_.Mess);
        k_.Moji_restore_vram(k_.Mess);
      }
      if (w.attr & SUBW_VXMOVIE_WORK::ATTR_BG256_SUBWIN) {
        auto& bg = k_.Bgwk[0];
        bg.Bg256_subwin_flag = 1;
        // The last argument is 32 for a picture without a wide bit or one not scrolled to the
        // right, otherwise 16. A wide picture at x 40 gets 16, and at x 0 gets 32.
        const bool narrow = (KorvexBg::BG256_info(bg.Bg256_no) & KorvexBg::BG_AT_WIDE_MASK) == 0;
        k_.Bg.Bg256_set_ex(bg, bg.Bg256_no, narrow || bg.Bg256_pos_x <= 0 ? 32 : 16);
      } else {
        k_.BgLayout.Sub_window_BG(13);
        k_.BgLayout.Sub_window_BG(static_cast<int>(w.bakBgSetNo));
      }
      if (w.attr & SUBW_VXMOVIE_WORK::ATTR_GUIDE_OBJ) {
        k_.Obj.KX_ObjSet(w.bakGuideObjNo);
        k_.Obj.KX_ObjSet(tb::OBJID_GUIDE_CUR);
      }
      // The number is restored in every case, but the music fades in only if it was sounding when
      // the viewer opened.
      k_.Gwk.bgm_now = w.bakBgmNo;
      if (!(w.attr & SUBW_VXMOVIE_WORK::ATTR_NO_BGM_FADE)) k_.Bgm_fadein(30, w.bakBgmNo);
      k_.Gwk.Status_flag[0] &= ~STSF_SUBWIN_BUSY;
      // Popped last, once everything is restored, so the entry below takes over with its screen
      // complete.
      --sw.stack;
      return;
    }
    default:
      plat::LogError("movie sub-window: exit step " + std::to_string(top.Rno_2) + " does not exist");
      return;
  }
}

}  // namespace kx::cinema
