// The mixer's eight set-up sub-steps: what is saved, and how both screens are prepared.
#include <array>
#include <memory>

#include "display/sound/sound_control.h"
#include "engine/korvex.h"
#include "minigame/mixer/mixer.h"
#include "tables/engine/minigame_tables.h"
#include "tables/generated/bgd_keys_data.h"
#include "tables/generated/cell_objects_data.h"
#include "tables/generated/cell_proxies_data.h"
#include "platform/log.h"
#include "engine/minigame_window_links.h"
#include <string>

namespace kx::minigame {

namespace t = kx::tables;
using Cell = kx::nitro::VNS_CellRegInfo;

namespace {

// The order matters: the old state is noted and saved in sub-steps 0 to 3, before 4 to 6 replace
// screens and objects.
constexpr std::array<MixerStepFn, 8> mixer_init_tbl = {mixerInit0_SetFadeBgm, mixerInit1_WaitFadeOut, mixerInit2_SetAttribute,
                                                mixerInit3_BackupInfo, mixerInit4_SetupBgMain, mixerInit5_SetupBgSub,
                                                mixerInit6_SetupObj,   mixerInit7_SetFadeIn};

}  // namespace

void mixerInit(Korvex& k, SUB_WINDOW_WK& sw) {
  RunMixerStep(mixer_init_tbl, sw.Top().Rno_2, "set-up sub-step", k, sw);
}

void mixerInit0_SetFadeBgm(Korvex& k, SUB_WINDOW_WK& sw) {
  auto& m = Mx(k);
  k.Gwk.Status_flag[0] |= Korvex::STSF_MIXER_MOVE;
  m.attr = 0;
  m.select = -1;
  // The sound state and the track number are noted before the fade-out begins, so they describe
  // the game's own music.
  if (k.Gwk.sound_status != SNDST_PLAY && k.Gwk.sound_status != SNDST_FADEIN) m.attr |= MIXER_ATTR_BAK_MUTE;
  m.bakBgmNo = k.Gwk.bgm_now;
  k.Bgm_fadeout(MIXER_BGM_FADE_TIME);
  // Saved before ApplyMixerGameId can change the current type.
  m.messTypeBuff = k.Get_Active_Mess().mes_type;
  NextSubStep(sw);
}

void mixerInit1_WaitFadeOut(Korvex& k, SUB_WINDOW_WK& sw) {
  // This waits for the screen's fade, not for the music's.
  if (k.Gwk.Fade_status != 0) return;
  if (k.MiniGameWindow().ClearObjDispFlag) k.MiniGameWindow().ClearObjDispFlag(sw);
  k.Quake_off();
  NextSubStep(sw);
}

// Sets the recording, the play type and the mode for a game number. Number 9 picks recording 1 or
// 0 by a game flag and leaves the play type alone. The attributes are added with OR, so those
// already collected stay.
void ApplyMixerGameId(Korvex& k, std::uint8_t gameId) {
  auto& m = Mx(k);
  switch (gameId) {
    case 0: m.bgmType = 0, m.playType = 0, m.attr |= MIXER_ATTR_TUTORIAL, k.Mess.mes_type = Korvex::MESS_TYPE_HOUTEI; break;
    case 1: m.bgmType = 1, m.playType = 1; break;
    case 2: m.bgmType = 2, m.playType = 2; break;
    case 3: m.bgmType = 3, m.playType = 0, m.attr |= MIXER_ATTR_DEMO, k.Mess.mes_type = Korvex::MESS_TYPE_HOUTEI; break;
    case 4: m.bgmType = 3, m.playType = 1, m.attr |= MIXER_ATTR_DEMO; break;
    case 9:
      m.bgmType = k.Flag_check(1, SCE2_3_03_MIXER_CHANGE_DATA) ? 1 : 0;
      m.attr |= MIXER_ATTR_SYOUSAI;
      break;
    default: break;  // the previous run's recording and play type stay
  }
}

// Notes what the exit must bring back, as attribute bits, and switches off the message and the
// sub-window flag while the mixer runs.
void mixerInit2_SetAttribute(Korvex& k, SUB_WINDOW_WK& sw) {
  auto& m = Mx(k);
  auto& w = k.Get_Active_Mess();
  if (w.mess_win_rno == 0) m.attr |= MIXER_ATTR_MESSWIN;
  k.Gwk.Mess_move_flag = 0;
  w.Mess_trans_flag = 0;
  auto& story = k.Bgwk[0];
  if (story.Bg256_subwin_flag != 0) {
    story.Bg256_subwin_flag = 0;
    m.attr |= MIXER_ATTR_SUBWIN;
    if (k.Reg.DISPCNT2 & 0x800) m.attr |= MIXER_ATTR_DARK_BG;
  }
  if (k.Gwk.Comeback_flag & 1) m.attr |= MIXER_ATTR_DARK_BG;
  // A background wider than the screen and scrolled to the right needs another argument when
  // mixerExit3_WaitPopTex sets it again.
  if (story.width > 256 && story.Bg256_pos_x > 0) m.attr |= MIXER_ATTR_BGSCR_R;
  ApplyMixerGameId(k, k.SwFlag);
  m.tickForTime = m.bgmType == MIXER_BGM_GWAVE ? TickForTime_GWAVE : TickForTime_SERE;
  NextSubStep(sw);
}

void mixerInit3_BackupInfo(Korvex& k, SUB_WINDOW_WK& sw) {
  auto& m = Mx(k);
  // The registers are copied here because the next two sub-steps overwrite them.
  m.bakReg = k.Reg;
  // The demonstration's end empties these slots, so each run allocates new buffers before saving
  // into them.
  for (auto& s : m.pSaveObjBuf) {
    s = std::make_shared<kx::engine::SAVEOBJ>();
    s->Clear();
  }
  k.KX_SaveObjWork(m.pSaveObjBuf);
  // Paired with KX_PopTextureEx in mixerExit3_WaitPopTex.
  k.KX_PushTextureEx(k.Tex.texRecInfo);
  // Both background numbers must be read before Bg256_set3 below replaces the first one.
  m.bakBgNo = k.Bgwk[0].Bg256_no;
  const auto touch = k.Bgwk[1].Bg256_no;
  // The touch screen's background is turned into the layout number used on the way out: 6 gives 9,
  // 7 gives 8 and anything else 0.
  m.bakBgSetNo = touch == 6 ? 9 : touch == 7 ? 8 : 0;
  if (k.SwFlag != 9) k.Bg.Bg256_set3(k.Bgwk[0], kx::nitro::KorvexBg::BG_NONE, 0);
  if (k.Gwk.active_flg != 0) {
    m.attr |= MIXER_ATTR_LIFEGAUGE;
    // The attribute remembers that a gauge was active, so RestoreSavedObjs can start it again.
    k.lifegauge_end();
  }
  NextSubStep(sw);
}

void mixerInit4_SetupBgMain(Korvex& k, SUB_WINDOW_WK& sw) {
  auto& m = Mx(k);
  // Every object can go now, because the previous sub-step saved them.
  k.KX_PutAllObjWork();
  k.Obj.Obj_init();
  sw.Scan.flag = 0;
  sw.busy = 0;
  // The mask covers the five layer switches; 0x1800 leaves only background 3 and the objects on,
  // for each screen.
  k.Reg.DISPCNT2 = (k.Reg.DISPCNT2 & ~0x1F00u) | 0x1800u;
  k.Reg.DISPCNT = (k.Reg.DISPCNT & ~0x1F00u) | 0x1800u;
  k.Bg.Bgcnt_set(27);
  k.Reg.BG3HOFS2 = 0;
  k.Reg.BG3VOFS2 = 0;
  // Listening mode gets a back button and its own bar, the tutorial and the demonstration an idle
  // bar, and normal play the remaining one.
  if (m.attr & MIXER_ATTR_SYOUSAI) {
    if (k.MiniGameWindow().OBJ_DISP_ON) k.MiniGameWindow().OBJ_DISP_ON(sw, SW_OBJ_BACK);
    sw.bar_req = SW_BAR_REQ_MIXER_0;
  } else if (m.attr & (MIXER_ATTR_TUTORIAL | MIXER_ATTR_DEMO)) {
    sw.bar_req = SW_BAR_REQ_IDLE;
  } else {
    sw.bar_req = SW_BAR_REQ_MIXER_2;
  }
  NextSubStep(sw);
}

void mixerInit5_SetupBgSub(Korvex& k, SUB_WINDOW_WK& sw) {
  // Clearing the low three bits selects background mode 0.
  k.Reg.DISPCNT &= ~7u;
  k.Reg.BG3CNT = 0x460B;
  k.Reg.BG3HOFS = 0;
  k.Reg.BG3VOFS = 0;
  const auto key = Mx(k).bgmType == MIXER_BGM_SERE2 ? t::CKEY2D_BGD_MIXER_UNDER2 : t::CKEY2D_BGD_MIXER_UNDER;
  k.Vram_trans_set_bg(key, kx::nitro::KorvexSystemLayer::VTD_GX_LOADBG3CHAR, 1, 1);
  // A plain map of 768 entries: each place shows the tile of its own number with palette 1, from
  // 0x1000 to 0x12FF.
  for (std::size_t i = 0; i < 32 * 24; ++i) k.Bg3_buff[i] = static_cast<std::uint16_t>(i | 0x1000);
  k.BgmStop();
  NextSubStep(sw);
}

// A play type without a guide gives a null pointer, which mixerMain_MoveGuideObj accepts. Both
// objects start at height 120, from where the guide slides up to 96.
void SetGuideObjs(Korvex& k) {
  auto& m = Mx(k);
  const auto guide = t::MixerGuideObj(m.playType);
  m.pGuideObj = guide ? k.Obj.KX_ObjSet(*guide) : nullptr;
  m.pCurObj = k.Obj.KX_ObjSet(t::OBJID_GUIDE_CUR);
  const std::uint16_t proxies[2] = {t::VRKCELL_PROXY_GX_2, t::VRKCELL_PROXY_GX_3};
  kx::nitro::OBJ_WORK* objs[2] = {m.pGuideObj, m.pCurObj};
  for (int i = 0; i < 2; ++i) {
    if (!objs[i]) continue;
    objs[i]->pos_y = 120;
    objs[i]->pCellAnim.info.proxyId = proxies[i];
    k.KX_CellAnimSeqSet(objs[i]->pCellAnim, objs[i]->pCellAnim.seqId);
  }
}

// Clones every cell, moves it into place and resets the counters. The cells are emptied first, so
// one whose object can't be set stays empty instead of keeping a clone from an earlier run.
void mixerInit6_SetupObj(Korvex& k, SUB_WINDOW_WK& sw) {
  auto& m = Mx(k);
  const unsigned r = m.bgmType & 3u;
  if (!(m.attr & (MIXER_ATTR_TUTORIAL | MIXER_ATTR_SYOUSAI))) SetGuideObjs(k);
  m.part = {};
  m.ceIndicator = {}, m.ceButton = {}, m.ceTitle = Cell{}, m.ceBlock = {}, m.ceNumberD = {}, m.ceNumberU = {};
  m.ceFader = {}, m.ceMax = {}, m.ceDec = {}, m.ceMem = {};
  setCell(k, t::OBJID_MIXER_IND_D, m.ceIndicator[0]);
  setCell(k, t::OBJID_MIXER_IND_U, m.ceIndicator[1]);
  for (int i = 0; i < 3; ++i) setCell(k, t::OBJID_MIXER_REW + i, m.ceButton[i]);
  setCell(k, t::OBJID_MIXER_TTL1, m.ceTitle);
  for (int j = 0; j < MIXER_BLOCK_NUM; ++j) setCell(k, t::OBJID_MIXER_NB1 + j, m.ceBlock[j]);
  for (int p = 0; p < MIXER_PART_NUM; ++p) setCell(k, t::OBJID_MIXER_N1_D + p, m.ceNumberD[p]);
  for (int p = 0; p < MIXER_PART_NUM; ++p) setCell(k, t::OBJID_MIXER_N1_U + p, m.ceNumberU[p]);
  for (auto& c : m.ceNumberD) c.objPrio = 1;
  // One object fills the entries of all five parts, so they start on the same spot and are spread
  // out below.
  setCell(k, t::OBJID_MIXER_V_D, m.ceFader);
  setCell(k, t::OBJID_MIXER_V_MAX, m.ceMax);
  setCell(k, t::OBJID_MIXER_V_DEC, m.ceDec);
  setCell(k, t::OBJID_MIXER_MEM, m.ceMem);
  // This sets bits 0 and 5, and the next line adds bits 6 to 9 except for recording 2. The other
  // display bits start off and are set by later steps.
  m.dispFlg = 0x21;
  if (r != MIXER_BGM_SERE2) m.dispFlg |= 0x3C0;
  for (int p = 0; p < MIXER_PART_NUM; ++p) {
    auto& part = m.part[p];
    part.volMoveCtr = 0, part.volDispCtr = 0, part.volMax = 128, part.dispFlg = 0, part.length = 0;
    // Neighbouring parts lie 46 apart, so part 2 is moved 92 to the right, plus the fixed offset.
    m.ceFader[p].posX = static_cast<std::int16_t>(m.ceFader[p].posX + 46 * p + t::VOLUMEBAR_OFFSET);
    m.ceMax[p].posX = static_cast<std::int16_t>(m.ceMax[p].posX + 46 * p + 20);
    m.ceMax[p].posY = static_cast<std::int16_t>(m.ceMax[p].posY - 111);
    m.ceDec[p].posX = static_cast<std::int16_t>(m.ceDec[p].posX + 46 * p + 20);
    m.ceDec[p].posY = static_cast<std::int16_t>(m.ceDec[p].posY - 47);
  }
  m.ceIndicator[0].cellIdx = m.ceIndicator[1].cellIdx = MIXER_CELL_IND_IDLE;
  m.ceIndicator[1].posY = static_cast<std::int16_t>(m.ceIndicator[1].posY - 1);
  m.ceTitle.cellIdx = r == MIXER_BGM_GWAVE ? 48 : 47;
  m.ceTitle.posY = static_cast<std::int16_t>(m.ceTitle.posY - 30);
  for (int j = 0; j < MIXER_BLOCK_NUM; ++j) {
    m.ceBlock[j].cellIdx = static_cast<std::uint16_t>(r == MIXER_BGM_SERE1 || r == MIXER_BGM_SERE3 ? j : j + 12);
    // The progress cells also start on one spot; the recording's table moves each to its block's
    // left edge.
    m.ceMem[j].posX = static_cast<std::int16_t>(m.ceMem[j].posX + t::mixerMovePosTbl[r][j] + 1);
    m.ceMem[j].posY = static_cast<std::int16_t>(m.ceMem[j].posY - 4);
  }
  m.volChNumBak.fill(0x7FFF);
  m.chLengthBak.fill(0x7FFF);
  // The base positions are taken after the moves above, so they hold the final places from which
  // later code calculates, such as the peak height in dispVolumeBar.
  m.slideBasePos = m.ceMem[0].posX;
  m.slideMovePos = 0;
  m.slidePartTickNum = 0;
  m.volBasePos = m.ceDec[0].posY;
  m.faderBasePos = m.ceFader[0].posY;
  m.tickCtrBak = 0;
  m.fadeCtr = 0;
  m.fadeFlg = 0;
  m.gwaveSoloPos = 0;
  m.tutoBrightnessU = 0;
  m.tutoBrightnessD = 0;
  if (auto* s = MixerSound(); s != nullptr) {
    // A recording without sound ids leaves the service as it is.
    if (const auto ids = t::MixerBgm(r)) s->SetMixerBGM(*ids);
  }
  NextSubStep(sw);
}

void mixerInit7_SetFadeIn(Korvex& k, SUB_WINDOW_WK& sw) {
  // Repeats each frame until the recording is loaded. Without a sound service there is nothing to
  // wait for, and the set-up goes on at once.
  if (auto* s = MixerSound(); s != nullptr && !s->IsMixerBGMLoaded()) return;
  auto& m = Mx(k);
  using F = kx::nitro::KorvexFade;
  if (m.attr & MIXER_ATTR_TUTORIAL) {
    // No fade is started here for the tutorial.
    GotoStep(sw, MIXER_R1_TUTO);
    return;
  }
  if (m.attr & MIXER_ATTR_DEMO) {
    // Play type 1 narrows the view for the movie now and fades in through Fade_set2 alone; the
    // other demonstration uses both fades and turns on background layer 1.
    if (m.playType == 1) {
      const auto& vp = t::MixerViewPortWhenMovie;
      k.Model.G3_ViewPort(vp.x, vp.y, vp.width, vp.height);
    } else {
      k.Fade.Fade_set(F::SET_FADE_IN, 1, 1, 31);
      k.Reg.DISPCNT2 |= 0x200;
    }
    k.Fade.Fade_set2(F::SET_FADE_IN, 1, 1, 31);
    GotoStep(sw, MIXER_R1_DEMO);
    return;
  }
  k.Fade.Fade_set(F::SET_FADE_IN, 1, 1, 31);
  k.Fade.Fade_set2(F::SET_FADE_IN, 1, 1, 31);
  // GotoStep also clears Rno_2, which mixerMain_CtrlAlpha needs to begin its entry.
  GotoStep(sw, MIXER_R1_MAIN);
}

}  // namespace kx::minigame
