// The footprint game's stages on the touch screen: the pour, the drier, the lifted cast with
// its roller, and the stamp with the comparison's layout.
#include <algorithm>
#include <array>
#include <cstring>
#include <span>

#include "display/graphics/color_effect_bg.h"
#include "minigame/ashiato.h"
#include "minigame/ashiato_image.h"
#include "minigame/mg_frame.h"
#include "tables/display/picture_keys.h"
#include "tables/engine/forensic_tables.h"
#include "tables/generated/engine_models_data.h"
#include "engine/minigame_window_links.h"

namespace kx::minigame {

namespace {

using kx::engine::ROUTINE;
using kx::nitro::KorvexSystemLayer;

constexpr int BTN_FINGER = 17;
constexpr std::uint8_t BAR_IDLE = 2, BAR_MAIN = 76;
constexpr std::int16_t BEAKEROBJDEFX = 304, DRIEROBJDEFX = 368;
constexpr std::uint8_t BEAKEROBJSPD = 4, DRIER_SPEED = 8, DRYCOUNT = 3;
constexpr std::uint32_t OBJ_PORTION = 265, OBJ_BEAKER = 266, OBJ_DRIER = 267, OBJ_AIR = 268;
constexpr std::uint32_t SEQ_BEAKER = 961, SEQ_DRIER_ON = 964, SEQ_AIR = 965;
constexpr std::uint32_t SE_POUR = 97, SE_DRIER = 98, SE_ROLL = 99, SE_CAST = 100, SE_STAMP = 101, SE_DRIER_OFF = 103,
                        SE_DONE = 105;
constexpr std::uint32_t DRIERSEFADE = 20;
constexpr int DRIER_OFSX = 94, DRIER_OFSY = 32, SEKKOU_DEMO_X = 104, SEKKOU_DEMO_Y = 48;
constexpr int DRIER_DEMO_X = 112, DRIER_DEMO_Y = 80, DRIER_DEMO_TOOL_X = 206, DRIER_DEMO_TOOL_Y = 48;
// One touch pixel moves the roller by 0.099609375, so its travel from ROLLERTOP 12.75 down to 0
// takes 12.75 / 0.099609375 = 128 pixels of drag. A pixel also turns the roller by 11.25.
constexpr float ROLLERBOTTOM = 0, ROLLERDIRBOTTOM = 45, ROLLERDISPAREA = 0.099609375f, ROLLERROLL = 11.25f;
constexpr float ROLLER_DEF_X = 24;
// The grab columns are kept twice: the click test takes the left edge and the width, the drag test
// both edges. 111 + 34 = 145, so the three values have to change together.
constexpr std::uint16_t ROLLER_TP_L = 111, ROLLER_TP_R = 145, ROLLER_SIDE_TP = 34, ROLLER_TP_Y_OFS = 16,
                        ROLLER_TP_Y_SIZE = 64;
constexpr std::uint8_t ROLLER_WAIT = 60, STAMP_WAIT = 90;
constexpr std::size_t ROLLER_HANDLE_MODEL = 18, ROLLER_MODEL = 17;
constexpr int STAMP_PAPER_TARGET = 8, PRINT_TARGET = 17, FRAME_TARGET = 9, SLIDE_TARGET = 7;
constexpr int PRINT_W = 384, PRINT_H = 512, FRAME_W = 416, FRAME_H = 510;
constexpr std::uint16_t COMPARISON_UPPER = 52;

SUBW_ASHIATO_WORK& Work(Korvex& k) { return *sw_ashi(k); }
const kx::tables::FOOTINFO_TBL& Info(const SUBW_ASHIATO_WORK& w) { return *kx::tables::FootInfo(w.gameid); }
bool Faded(const Korvex& k) { return k.Gwk.Fade_status2 == 0; }
// With no CheckObjOut link installed the tools count as gone already, so the paint stage's first
// step does not wait for an answer that cannot come.
bool ObjOut(const Korvex& k) {
  const auto& l = k.MiniGameWindow();
  return !l.CheckObjOut || l.CheckObjOut(k.SwWk);
}
// The step falls back to 0 unless given, because the stages share Rno_2 as their step counter and
// a leftover value would start the next stage in its middle. Rno_3 is left alone.
void Goto(ROUTINE& top, std::uint8_t step, std::uint8_t sub = 0) { top.Rno_1 = step, top.Rno_2 = sub; }
bool Held(const Korvex& k) { return k.TpWk.state == kx::engine::TP_WK::TP_TOUCH || k.TpWk.state == kx::engine::TP_WK::TP_HOLD; }
// The priority is the lowest two bits, so prio must lie in 0..3; a larger value would spill into
// the neighbouring fields of the register.
void Priority(std::uint16_t& bgcnt, std::uint16_t prio) { bgcnt = static_cast<std::uint16_t>((bgcnt & ~3u) | prio); }
void GameButtons(Korvex& k) {
  SetObjDispFlagSW(k, BTN_FINGER);
  k.SwWk.bar_req = BAR_MAIN;
}
// A slot past the table or an empty entry gives null. The stages take a null model as one that has
// nothing to animate or move, and carry on.
kx::graphics::OBJ3D_WORK* LoadModel(Korvex& k, std::size_t slot) {
  const auto* list = slot < kx::tables::ModelLoadTbl.size() ? kx::tables::ModelLoadTbl[slot] : nullptr;
  return list ? k.Model.KX_LoadModel(*list) : nullptr;
}
// Takes the work's own pointer by reference and nulls it, so a second call does nothing and later
// steps can read null as "already gone".
void Release(Korvex& k, kx::graphics::OBJ3D_WORK*& m) {
  if (m) k.Model.KX_PutObj3d(m);
  m = nullptr;
}
void FreeTools(Korvex& k, SUBW_ASHIATO_WORK& w) {
  for (auto& c : w.ca) k.KX_CellAnimFree(c);
}
// The tools share one x, so a stage slides the whole group by changing objposx alone; the heights
// stay as set up. Only the first objnum cells are drawn.
void DrawTools(Korvex& k, SUBW_ASHIATO_WORK& w) {
  for (std::size_t i = 0; i < w.objnum && i < w.ca.size(); ++i) {
    w.ca[i].info.posX = w.objposx;
    k.KX_CellAnimRegistOT(w.ca[i]);
  }
}
// The tilt follows the height in a straight line: at 12.75 it is 0, at 6.375 it is 22.5, at 0 it
// is the full 45.
void rollerDirSet(SUBW_ASHIATO_WORK& w) {
  if (w.model) w.model->angle.x = (w.model->pos.y / -ROLLERTOP + 1) * ROLLERDIRBOTTOM;
}
float ModelY(const SUBW_ASHIATO_WORK& w) { return w.model ? w.model->pos.y : ROLLERTOP; }
void SetRollerX(SUBW_ASHIATO_WORK& w, float x) {
  for (auto* m : {w.model, w.rmodel})
    if (m) m->pos.x = x;
}
// Reads whichever model exists. With neither it returns 0, which the slide-in of the paint stage
// takes as arrived.
float RollerX(const SUBW_ASHIATO_WORK& w) { return w.model ? w.model->pos.x : (w.rmodel ? w.rmodel->pos.x : 0); }

// A picture that slides in from above on the touch screen's BG1: the texture's lower 1024 rows
// see-through, the picture above them.
void setBg1(Korvex& k, SUBW_ASHIATO_WORK& w, std::string_view key) {
  const auto picture = MG_GetChrTexture(key);
  const bool usable = picture && picture->format() == plat::render::TextureFormat::Rgba8;
  const int rows = usable ? std::max(picture->height(), 0) : 0;
  // A slide of the height before writes over the last one's picture: its see-through rows are
  // never written, so no new texture is cleared and faulted in.
  if (!w.SlideTexture || w.SlideTexture->height() != rows + 1024) {
    w.SlideTexture = plat::render::Texture::Create(HD_W, rows + 1024, plat::render::TextureFormat::Rgba8, "footprint slide");
    // On failure the layer's switch and scroll stay untouched, so the scrolling steps go on from
    // whatever offset the register holds.
    if (!w.SlideTexture) return;
    w.SlideTexture->SetFilter(plat::render::FilterMode::Point);
  }
  plat::render::Texture& tex = *w.SlideTexture;
  // Texture rows run top down as the picture's do: its top rows are the picture's own.
  const std::span<std::uint8_t> top = tex.MutableRows(0, rows);
  const std::size_t rowBytes = static_cast<std::size_t>(HD_W) * 4;
  if (PictureCovers(k, picture.get(), key, HD_W, rows)) {
    const auto& src = picture->pixels();
    const std::size_t srcRow = static_cast<std::size_t>(picture->width()) * 4;
    // Copied row by row because the source has its own row length; the first HD_W pixels of a row
    // are taken.
    for (int r = 0; r < rows; ++r)
      std::memcpy(&top[static_cast<std::size_t>(r) * rowBytes], &src[static_cast<std::size_t>(r) * srcRow], rowBytes);
  } else {
    // The reused texture can still hold the previous slide's picture, so these rows have to be
    // wiped when nothing covers them.
    std::fill(top.begin(), top.end(), std::uint8_t{0});
  }
  k.Vram_trans_set_texture(w.SlideTexture, SLIDE_TARGET);
  k.Reg.DISPCNT2 |= 0x200u;
  // The slide starts 256 lines off and the callers count this down by 8 a frame, so it takes 32
  // frames to reach 0. A caller that wants the picture in place at once sets 0 after this call.
  k.Reg.BG1VOFS2 = 256;
}

// Moves the drier's cell at most 8 pixels per axis and tells whether both axes have arrived. The
// last stretch is snapped: from 100 to 115 it goes to 108, then straight to 115. The shared
// objposx and objposy are not changed here.
bool drierMove(Korvex& k, SUBW_ASHIATO_WORK& w, int x, int y) {
  auto& d = w.ca[0].info;
  auto step = [](std::int16_t& p, int t) {
    if (MATH_IAbs(t - p) > DRIER_SPEED) {
      p = static_cast<std::int16_t>(p + (t > p ? DRIER_SPEED : -DRIER_SPEED));
      return false;
    }
    p = static_cast<std::int16_t>(t);
    return true;
  };
  // Both axes are stepped before the results are combined; calling them inside the && would hold y
  // still until x had arrived.
  const bool sx = step(d.posX, x);
  const bool sy = step(d.posY, y);
  // The air shows only while the drier's cell is 1. Its offset undoes the one that callers add to
  // the touch point: a touch at (112, 80) puts the drier at (206, 48) and the air back at (112,
  // 80).
  if (d.cellIdx == 1) {
    w.ca[1].info.posX = static_cast<std::int16_t>(d.posX - DRIER_OFSX);
    w.ca[1].info.posY = static_cast<std::int16_t>(d.posY + DRIER_OFSY);
    k.KX_CellAnimSeqMove(w.ca[1]);
    k.KX_CellAnimRegistOT(w.ca[1]);
  }
  return sx && sy;
}

// sesave remembers which of the two drier sounds came last, so this may be called each frame and
// still starts the sound once per run.
void DrierOn(Korvex& k, SUBW_ASHIATO_WORK& w) {
  if (w.sesave != SE_DRIER) {
    k.Se_play(SE_DRIER);
    w.sesave = SE_DRIER;
  }
}

void ComparisonLayout(Korvex& k, SUB_WINDOW_WK& sw, SUBW_ASHIATO_WORK& w) {
  if (k.Obj.pPlayerWk) k.Obj.pPlayerWk->be_flag &= ~(1u << 29);
  AshiatoClearBG2(w, 1);
  const Pixels print = GetPixelsForMask(k, Info(w).syougouid, PRINT_W, PRINT_H);
  for (int r = 0; r < PRINT_H; ++r)
    std::copy_n(&print[static_cast<std::size_t>(r) * PRINT_W], PRINT_W,
                &w.Bg2Pixels[static_cast<std::size_t>(128 + r) * HD_W + 64]);
  ApplyBGTexture(k, w.BgTexture, w.Bg2Pixels, PRINT_TARGET);
  ForgetDirty(w);
  Pixels frame = GetPixelsForMask(k, kx::tables::CKEY2D_CHR_SHOUGOU_FRAME, FRAME_W, FRAME_H);
  // The print's first 4 columns are dropped and the other 380 go in from column 36, ending flush
  // with the frame at 36 + 380 = 416. The loop runs over the frame's 510 rows, so the last two of
  // the print's 512 are left out.
  for (int r = 0; r < FRAME_H; ++r)
    std::copy_n(&print[static_cast<std::size_t>(r) * PRINT_W + 4], 380, &frame[static_cast<std::size_t>(r) * FRAME_W + 36]);
  if (auto tex = plat::render::Texture::Create(FRAME_W, FRAME_H, plat::render::TextureFormat::Rgba8, "comparison frame")) {
    ApplyBGTexture(k, tex, frame, FRAME_TARGET, 0, FRAME_H);
    if (auto* d = k.GetBGDrawer(FRAME_TARGET)) {
      d->SetScale(0.125f, 0.125f);
      d->SetPosLU(152, 64, true);
    }
  }
  k.Reg.BG3CNT = kx::nitro::NitroLayer::REG_G2S_DB_BG3CNT_FIELD(1, 0, 6, 0, 1, 2, 1);
  k.Reg.BG2CNT = kx::nitro::NitroLayer::REG_G2S_DB_BG2CNT_FIELD(1, 0, 4, 0, 0, 5, 2);
  k.Fade.Fade_set(3, 1, 8, 31);
  k.Fade.Fade_set2(9, 1, 8, 31);
  k.Bg.Bg256_expansion_all(k.Bgwk[0], COMPARISON_UPPER);
  k.Bg.Bg256_set3(k.Bgwk[0], COMPARISON_UPPER, 0);
  k.Reg.DISPCNT = (k.Reg.DISPCNT | 0x400u | 0x800u) & ~0x200u;
  k.Reg.DISPCNT2 &= ~(0x200u | 0x400u | 0x800u);
  // Takes off the monochrome effect that the stamp stage built up on these same two layers before
  // the slide left.
  for (int bg : {KorvexSystemLayer::VTD_GX_LOADBG2SCR, KorvexSystemLayer::VTD_GX_LOADBG3SCR})
    if (auto* d = k.GetBGDrawer(bg)) d->ResetShaderParameter(false);
  k.Reg.BG1HOFS = k.Reg.BG1VOFS = k.Reg.BG2HOFS = k.Reg.BG2VOFS = 0;
  k.BgLayout.Sub_window_BG(18);
  sw.req = 0, sw.busy = 0;
}

}  // namespace

// The counterpart of DrierOn: it does nothing when the switch-off sound was the last one, so idle
// frames can call it freely.
void DrierSoundOff(Korvex& k, SUBW_ASHIATO_WORK& w) {
  if (w.sesave == SE_DRIER_OFF) return;
  k.Se_stop(SE_DRIER, DRIERSEFADE);
  k.Se_play(SE_DRIER_OFF);
  w.sesave = SE_DRIER_OFF;
}

void ashiatoInit2(Korvex& k, SUB_WINDOW_WK& sw) {
  SUBW_ASHIATO_WORK& w = Work(k);
  const auto& info = Info(w);
  const auto beaker = *kx::tables::BeakerPos(w.gameid);
  w.BgTexture = MakeHdTexture("footprint picture");
  w.Bg2Pixels.assign(HD_PIXELS, Color32BlackClear);
  w.AshiatoMaskAlphaPixels = GetAlphaPixelsForMask(k, info.maskid, HD_W, HD_H);
  AshiatoClearBG2(w, 1);
  k.Vram_trans_set(0, 1, info.bgid, 5, 1, 1);
  for (std::size_t i = 0; i < SEKKOUMASKNUM; ++i)
    w.SekkouMaskPixels[i] = GetPixelsForMask(k, *kx::tables::SekkouMask(i), SEKKOUXSIZE, SEKKOUYSIZE);
  k.Bgwk[1].Bg_trans_flag |= 4;
  // Needs the print mask loaded above, as the thresholds are shares of its pixels.
  PourThresholds(w);
  // Cells 0 to 7 are the plaster portions, stacked 9 pixels apart, so the last sits 63 below the
  // first. Cell 8 stays at the beaker's own height and gets the beaker's sequence below.
  for (std::size_t i = 0; i < 9; ++i) {
    k.KX_CellAnimSetup(w.ca[i], OBJ_PORTION);
    w.ca[i].info.posX = BEAKEROBJDEFX;
    w.ca[i].info.posY = static_cast<std::int16_t>(beaker.posy + (i < SEKKOUNUM ? 9 * static_cast<int>(i) : 0));
  }
  w.ca[8].info.objPrio = 1;
  k.KX_CellAnimSeqSet(w.ca[8], SEQ_BEAKER);
  k.KX_CellAnimSetup(w.ca[9], OBJ_BEAKER);
  KorvexSystemLayer::KX_CellAnimSetObjMode(w.ca[9], 1);
  w.ca[9].info.posX = BEAKEROBJDEFX, w.ca[9].info.posY = beaker.posy;
  w.objposx = w.objdefx = BEAKEROBJDEFX;
  w.objposy = beaker.posy;
  w.objdisp = 1, w.objspd = BEAKEROBJSPD, w.objnum = 10;
  k.Reg.DISPCNT2 = (k.Reg.DISPCNT2 & ~(0x100u | 0x200u)) | 0x400u | 0x800u | 0x1000u;
  k.Reg.DISPCNT &= ~0x800u;
  k.Fade.Fade_set2(7, 1, 1, 31);
  k.DeleteTpCheckRectAll();
  AshiatoApplyBG2(k, w);
  if (w.gameid != 0) {
    GameButtons(k);
    Goto(sw.Top(), ASHI_MAIN);
  } else {
    w.objin = 1;
    mesSet(k, w, 133, ASHI_MAIN, 0, 1);
  }
}

void ashiatoMain(Korvex& k, SUB_WINDOW_WK& sw) {
  SUBW_ASHIATO_WORK& w = Work(k);
  // Only the portions already used, the first sekkounum cells, have their animation advanced; the
  // others keep still.
  for (int i = w.sekkounum - 1; i >= 0; --i) k.KX_CellAnimSeqMove(w.ca[static_cast<std::size_t>(i)]);
  DrawTools(k, w);
  k.Reg.BLDALPHA2 = 1799, k.Reg.BLDCNT2 = 3394;
  if (!Faded(k)) return;
  const auto parked = kx::tables::BeakerPos(w.gameid)->posx;
  if (w.objposx > parked) {
    w.objposx = static_cast<std::int16_t>(w.objposx - BEAKEROBJSPD);
    return;
  }
  if (exitCheck(k, w)) return;
  // The slide moves in steps of 4 and can overshoot, so the position is set exactly here. From 304
  // to a parked x of 201 it would pass 204 and stop at 200.
  w.objposx = parked;
  w.objdisp = 1;
  // While a splash is spreading there is neither a new pour nor a verdict, so a portion counts in
  // full before the checks below look at the result.
  if (w.pDraw) {
    if (sekkouDraw(w) != 0) AshiatoApplyBG2(k, w);
    return;
  }
  // Tested before the number of portions, so a print filled by the eighth and last portion is a
  // success and not a miss.
  if (sekkouCheck(w)) {
    k.Se_play(SE_DONE);
    w.objdisp = 0;
    k.Fade.Fade_set2(9, 1, 8, 31);
    if (w.gameid != 0) mesSet(k, w, 134, ASHI_DRY_INIT, 0, 1);
    else Goto(sw.Top(), ASHI_DRY_INIT);
  } else if (w.sekkounum < SEKKOUNUM) {
    // Only the first frame of a touch pours. Accepting a held pen as well would spend the portions
    // one after another.
    if (k.TpWk.state == kx::engine::TP_WK::TP_TOUCH) {
      sekkouSet(w, k.TpWk.x, k.TpWk.y);
      k.Se_play(SE_POUR);
    }
  } else {
    Goto(sw.Top(), ASHI_SEKKOU_MISS);
  }
}

void ashiatoDryInit(Korvex& k, SUB_WINDOW_WK& sw) {
  if (!Faded(k)) return;
  SUBW_ASHIATO_WORK& w = Work(k);
  const auto drier = *kx::tables::DrierPos(w.gameid);
  DryPrepare(w, GetPixelsForMask(k, kx::tables::CKEY2D_CHR_A_DRY, DRYXSIZE, DRYYSIZE));
  AshiatoApplyBG2(k, w);
  // The pour's cells are freed before cells 0 and 1 are set up again as the drier and its air.
  FreeTools(k, w);
  k.KX_CellAnimSetup(w.ca[0], OBJ_DRIER);
  w.ca[0].info.posX = DRIEROBJDEFX, w.ca[0].info.posY = drier.posy;
  k.KX_CellAnimSetup(w.ca[1], OBJ_AIR);
  KorvexSystemLayer::KX_CellAnimSetObjMode(w.ca[1], 1);
  w.objposx = w.objdefx = DRIEROBJDEFX;
  w.objspd = DRIER_SPEED, w.objnum = 1, w.drylevel = 0, w.timer = DRYCOUNT;
  w.objposy = drier.posy;
  // Starts as if just switched off, so the idle frames before the first touch play no switch-off
  // sound.
  w.sesave = SE_DRIER_OFF;
  k.Fade.Fade_set2(9, 1, 8, 31);
  if (w.gameid == 0) {
    w.objposx = drier.posx;
    w.ca[0].info.posX = drier.posx;
    mesSet(k, w, 137, ASHI_DRY, 0, 1);
  } else {
    w.objdisp = 1;
    GameButtons(k);
    Goto(sw.Top(), ASHI_DRY);
  }
}

// Stamps on one call in four: DRYCOUNT 3 is counted down over three calls and the fourth stamps.
// The air's strength grows with the stamps as 1, 2, 3 and stays at 3. Returns true only on a stamp
// that brings the dry pixels to the threshold.
bool drierUse(Korvex& k, SUBW_ASHIATO_WORK& w, int x, int y) {
  if (w.timer > 0) {
    --w.timer;
    return false;
  }
  w.timer = DRYCOUNT;
  w.drylevel = static_cast<std::uint8_t>(std::min(w.drylevel + 1, 3));
  // Touch rows run from the top and the picture's from the bottom: touch row 80 becomes 191 - 80 =
  // 111.
  stampDry(w, x, 191 - y);
  const bool dry = w.drydot >= w.dryokdot;
  if (dry) DrierSoundOff(k, w);
  AshiatoApplyBG2(k, w);
  return dry;
}

void ashiatoDry(Korvex& k, SUB_WINDOW_WK&) {
  if (!Faded(k)) return;
  SUBW_ASHIATO_WORK& w = Work(k);
  const auto drier = *kx::tables::DrierPos(w.gameid);
  if (exitCheck(k, w)) {
    w.objnum = 2;
    DrierSoundOff(k, w);
    return;
  }
  k.Reg.BLDALPHA2 = 3844;
  k.KX_CellAnimRegistOT(w.ca[0]);
  // The drier can be used only after it has slided in. In this branch objposx keeps the parked
  // place while the cell follows the pen, so on release the drier glides back there by itself.
  if (Held(k) && w.objposx == drier.posx) {
    // The sequences are set once per hold; setting them on each held frame would keep restarting
    // them.
    if (w.ca[0].info.cellIdx != 1) {
      k.KX_CellAnimSeqSet(w.ca[0], SEQ_DRIER_ON);
      k.KX_CellAnimSeqSet(w.ca[1], SEQ_AIR);
      w.ca[0].info.cellIdx = 1;
    }
    DrierOn(k, w);
    const int tx = k.TpWk.x, ty = k.TpWk.y;
    // The air works at the touch point itself, even while the drier's cell is still on its way
    // there.
    const bool dry = drierUse(k, w, tx, ty);
    drierMove(k, w, tx + DRIER_OFSX, ty - DRIER_OFSY);
    if (dry) {
      k.Se_play(SE_DONE);
      w.objdisp = 0;
      mesSet(k, w, w.gameid != 0 ? 138 : 139, ASHI_PAINT, 0, 0);
      k.Fade.Fade_set2(9, 1, 8, 31);
    }
    return;
  }
  DrierSoundOff(k, w);
  // Letting go loses the built-up strength: the next hold waits out the countdown again and starts
  // from level 1.
  w.drylevel = 0;
  w.timer = DRYCOUNT;
  w.objposx = w.objposx > drier.posx ? static_cast<std::int16_t>(w.objposx - DRIER_SPEED) : drier.posx;
  w.ca[0].info.cellIdx = 0;
  drierMove(k, w, w.objposx, w.objposy);
}

// The first call pours, later calls spread the splash, and the request is cleared when sekkouDraw
// reports the last one with 2.
void DemoPour(Korvex& k, SUB_WINDOW_WK& sw, SUBW_ASHIATO_WORK& w) {
  if (!w.pDraw) {
    sekkouSet(w, SEKKOU_DEMO_X, SEKKOU_DEMO_Y);
    k.Se_play(SE_POUR);
    return;
  }
  const int drew = sekkouDraw(w);
  if (drew != 0) AshiatoApplyBG2(k, w);
  if (w.sekkounum > 0) k.KX_CellAnimSeqMove(w.ca[w.sekkounum - 1u]);
  if (drew == 2) sw.req = 0;
}

// Approaches the parked x from either side. The request ends only when both the shared position
// and the cell itself have arrived; until then the drying countdown is kept full and the sound
// off.
void DemoDrierMove(Korvex& k, SUB_WINDOW_WK& sw, SUBW_ASHIATO_WORK& w) {
  const auto parked = kx::tables::DrierPos(w.gameid)->posx;
  w.objdisp = 1;
  w.ca[0].info.cellIdx = 0;
  if (w.objposx != parked)
    w.objposx = static_cast<std::int16_t>(MATH_IAbs(w.objposx - parked) > DRIER_SPEED
                                              ? w.objposx + (parked > w.objposx ? DRIER_SPEED : -DRIER_SPEED)
                                              : parked);
  if (drierMove(k, w, w.objposx, w.objposy) && w.objposx == parked) {
    k.Reg.BLDALPHA2 = 1823;
    sw.req = 0;
    return;
  }
  w.timer = DRYCOUNT;
  DrierSoundOff(k, w);
}

void DemoDrierUse(Korvex& k, SUBW_ASHIATO_WORK& w) {
  if (w.ca[0].seqId != SEQ_DRIER_ON) k.KX_CellAnimSeqSet(w.ca[0], SEQ_DRIER_ON);
  k.Reg.BLDALPHA2 = 3844;
  // Unlike the player's drier, the demo dries nothing until the tool has reached its place.
  if (!drierMove(k, w, DRIER_DEMO_TOOL_X, DRIER_DEMO_TOOL_Y)) {
    if (w.ca[1].seqId != SEQ_AIR) k.KX_CellAnimSeqSet(w.ca[1], SEQ_AIR);
    return;
  }
  w.ca[0].info.cellIdx = 1;
  drierUse(k, w, DRIER_DEMO_X, DRIER_DEMO_Y);
  DrierOn(k, w);
}

void ashiatoPaint(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  SUBW_ASHIATO_WORK& w = Work(k);
  const auto& info = Info(w);
  switch (top.Rno_2) {
    case 0:
      if (!Faded(k) || !ObjOut(k)) break;
      sw.bar_req = BAR_IDLE;
      k.Reg.BLDALPHA2 = 0, k.Reg.BLDCNT2 = 0;
      k.Model.KX_Obj3dInit();
      w.model = LoadModel(k, info.modelid);
      w.InkMaskPixels = GetPixelsForMask(k, kx::tables::CKEY2D_CHR_A_INK, PAINTSIZEX, PAINTSIZEY);
      // Clears only the pixels under the print mask; plaster that fell outside the print stays in
      // the picture.
      for (std::size_t i = 0; i < w.Bg2Pixels.size() && i < w.AshiatoMaskAlphaPixels.size(); ++i)
        if (w.AshiatoMaskAlphaPixels[i] != 0) w.Bg2Pixels[i] = Color32BlackClear;
      // The loop writes the picture directly, without the routines that record changed rows, so
      // the rows are marked by hand or the upload would miss them.
      MarkRows(w, 0, HD_H);
      AshiatoApplyBG2(k, w);
      k.Reg.DISPCNT2 |= 0x100u;
      Priority(k.Reg.BG2CNT2, 2);
      k.Se_play(SE_CAST);
      top.Rno_2 = 1;
      break;
    case 1:
      if (w.model && k.Model.KX_AnimateObj3d(*w.model, 0) != 1) break;
      mesSet(k, w, 140, ASHI_PAINT, 2, 0);
      k.KX_CellAnimFree(w.ca[0]);
      k.KX_CellAnimFree(w.ca[1]);
      w.objnum = 0;
      break;
    case 2:
      setBg1(k, w, kx::tables::CKEY2D_CHR_BLUE);
      Priority(k.Reg.BG1CNT2, 2);
      k.Reg.BLDALPHA2 = 0, k.Reg.BLDCNT2 = 0;
      top.Rno_2 = 3;
      break;
    case 3:
      if (k.Reg.BG1VOFS2 != 0) {
        // The register is unsigned, so a remainder of 8 or less goes to 0 instead of being
        // subtracted past it.
        k.Reg.BG1VOFS2 = static_cast<std::uint16_t>(k.Reg.BG1VOFS2 > 8 ? k.Reg.BG1VOFS2 - 8 : 0);
        break;
      }
      k.Reg.BG3CNT2 &= ~0x80u;
      k.Reg.DISPCNT2 &= ~(0x100u | 0x200u);
      k.Vram_trans_set(0, 1, info.sekkouid, 5, 1, 1);
      w.PaintMaskPixels = GetPixelsForMask(k, info.maskid2, HD_W, HD_H);
      InkPrepare(w);
      AshiatoApplyBG2(k, w);
      Priority(k.Reg.BG0CNT2, 3);
      Priority(k.Reg.BG2CNT2, 3);
      top.Rno_2 = 4;
      break;
    case 4:
      k.Reg.DISPCNT2 |= 0x100u;
      // The cast must be given back before its pointer is reused: from here model is the roller's
      // handle and rmodel the roller.
      Release(k, w.model);
      k.Model.G3X_EdgeMarking(true);
      w.model = LoadModel(k, ROLLER_HANDLE_MODEL);
      w.rmodel = LoadModel(k, ROLLER_MODEL);
      for (auto* m : {w.model, w.rmodel})
        if (m) m->scale = {1.5f, 1.5f, 1.5f}, m->pos.y = ROLLERTOP, m->pos.x = ROLLER_DEF_X;
      rollerDirSet(w);
      if (k.Model.CameraWork) k.Model.CameraWork->position = {0, 5.25f, 0};
      if (w.gameid == 0) mesSet(k, w, 141, ASHI_PAINT, 5, 1);
      else top.Rno_2 = 5;
      break;
    case 5:
      if (RollerX(w) != 0) {
        // Clamped to exactly 0, which the test above needs to end the slide; from 24 it takes 24
        // frames.
        SetRollerX(w, std::max(RollerX(w) - 1, 0.0f));
        break;
      }
      if (w.gameid == 0) {
        mesSet(k, w, 142, ASHI_PAINT, 6, 1);
      } else {
        GameButtons(k);
        top.Rno_2 = 6;
      }
      break;
    case 6: {
      if (exitCheck(k, w)) {
        Release(k, w.model);
        Release(k, w.rmodel);
        break;
      }
      if (w.timer > 0) --w.timer;
      const float line = RollerInkLine(ModelY(w));
      // Turns the roller's height into the top row of its grab area: 16 at the top, 80 halfway
      // down, 144 at the bottom.
      const auto tpY = static_cast<std::uint16_t>((ROLLERTOP - ModelY(w)) / ROLLERDISPAREA + ROLLER_TP_Y_OFS);
      if (w.painttrg == 0 && k.TP_Check_Click(ROLLER_TP_L, tpY, ROLLER_SIDE_TP, ROLLER_TP_Y_SIZE)) {
        w.painttrg = 1;
        w.tpy_old = k.TpWk.y;
        w.roller_old = line;
      }
      if (w.painttrg == 0) break;
      if (!Held(k)) {
        w.painttrg = 0, w.paintdir = 0;
        break;
      }
      const int tx = k.TpWk.x, ty = k.TpWk.y;
      // Leaving the columns does not drop the grab. tpy_old keeps its value, so on return the
      // roller makes up the whole distance at once.
      if (tx < ROLLER_TP_L || tx > ROLLER_TP_R || ty == w.tpy_old || !w.model) break;
      int d = w.tpy_old - ty;
      float& y = w.model->pos.y;
      if (d >= 1) {
        y += static_cast<float>(d) * ROLLERDISPAREA;
        // At an end stop d becomes 0, so the roller neither spins nor sounds while the pen pushes
        // on.
        if (y >= ROLLERTOP) y = ROLLERTOP, d = 0;
        // The band reaches from the new line to the last one, so a fast drag that skips rows
        // leaves no gap in the ink.
        w.painttop = RollerInkLine(y);
        w.paintbottom = w.roller_old;
      } else {
        y -= static_cast<float>(ty - w.tpy_old) * ROLLERDISPAREA;
        if (y <= ROLLERBOTTOM) y = ROLLERBOTTOM, d = 0;
        w.painttop = w.roller_old;
        w.paintbottom = RollerInkLine(y);
      }
      if (w.rmodel) {
        w.rmodel->pos.y = y;
        if (d != 0) w.rmodel->angle.x += static_cast<float>(d) * ROLLERROLL;
      }
      stampInk(w);
      if (w.inkdot < w.okdot) {
        AshiatoApplyBG2(k, w);
        w.tpy_old = static_cast<std::uint16_t>(ty);
        w.roller_old = RollerInkLine(y);
        rollerDirSet(w);
      } else {
        k.Se_play(SE_DONE);
        w.timer = ROLLER_WAIT;
        top.Rno_2 = 7;
      }
      // The rolling sound plays on a change of direction only. Letting go sets paintdir to 0, so
      // the next drag sounds whichever way it goes.
      if ((d < 0 && w.paintdir >= 0) || (d > 0 && w.paintdir <= 0)) {
        w.paintdir = d < 0 ? -1 : 1;
        k.Se_play(SE_ROLL);
      }
      break;
    }
    case 7:
      if (w.timer > 0) {
        --w.timer;
        break;
      }
      if (RollerX(w) < ROLLER_DEF_X) {
        SetRollerX(w, std::min(RollerX(w) + 1, ROLLER_DEF_X));
        // With both models missing RollerX stays 0, so waiting here would never end; the step
        // falls through instead.
        if (w.model || w.rmodel) break;
      }
      mesSet(k, w, 143, ASHI_STAMP, 0, 0);
      break;
    default: break;
  }
  // The cases leave by break and not by return, so the models are drawn also in frames where a
  // step only waits.
  k.Model.KX_DrawModels();
}

void ashiatoStamp(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  SUBW_ASHIATO_WORK& w = Work(k);
  const auto& info = Info(w);
  switch (top.Rno_2) {
    case 0:
      Release(k, w.model);
      Release(k, w.rmodel);
      k.Model.KX_Obj3dInit();
      k.Model.G3X_EdgeMarking(false);
      w.model = LoadModel(k, info.modelid2);
      k.Vram_trans_set(0, 1, kx::tables::CKEY2D_CHR_BLUE, 5, 1, 1);
      setBg1(k, w, kx::tables::CKEY2D_CHR_STAMP_PAPER);
      // Set here but counted only in step 2, so the paper's slide does not use up the wait.
      w.timer = STAMP_WAIT;
      Priority(k.Reg.BG0CNT2, 2);
      k.Reg.DISPCNT2 &= ~0x400u;
      top.Rno_2 = 1;
      break;
    case 1:
      if (k.Reg.BG1VOFS2 != 0) {
        k.Reg.BG1VOFS2 = static_cast<std::uint16_t>(k.Reg.BG1VOFS2 > 8 ? k.Reg.BG1VOFS2 - 8 : 0);
        break;
      }
      k.Reg.DISPCNT2 = (k.Reg.DISPCNT2 & ~0x200u) | 0x400u;
      k.Vram_trans_set(0, 1, kx::tables::CKEY2D_CHR_STAMP_PAPER, STAMP_PAPER_TARGET, 1, 1);
      k.Bgwk[1].Bg_trans_flag |= 4;
      Priority(k.Reg.BG1CNT2, 1);
      mesSet(k, w, 145, ASHI_STAMP, 2, 0);
      break;
    case 2:
      if (!Faded(k)) break;
      // The model is released as its animation ends, and the null pointer then serves as the sign
      // for that below.
      if (w.model && k.Model.KX_AnimateObj3d(*w.model, 0) == 1) Release(k, w.model);
      // Testing for more than 0 first keeps the counter from wrapping and lets the print be laid
      // just once, on the 90th counted frame.
      if (w.timer > 0 && --w.timer == 0) {
        PixelsOfPictureInto(k, MG_GetChrTexture(info.stampbgid).get(), info.stampbgid, HD_W, HD_H, w.Bg2Pixels);
        MarkRows(w, 0, HD_H);
        AshiatoApplyBG2(k, w);
        k.Se_play(SE_STAMP);
      }
      // The stamp goes on once its animation has ended and the stamped paper is laid,
      // whichever comes last, so the fade below starts from level 0.
      if (w.model || w.timer != 0) break;
      // Game 1 goes to the exit stage from here; the others go on towards the comparison.
      if (w.gameid == 1) {
        k.CharFadeSet(12, 1);
        w.timer = 16;
        Goto(top, ASHI_EXIT, 3);
      } else {
        mesSet(k, w, 146, ASHI_STAMP, 3, 0);
      }
      break;
    case 3:
      setBg1(k, w, info.stampbgid);
      // Undoes the offset setBg1 has just set, so the stamped picture stands in place and step 5
      // can slide it away.
      k.Reg.BG1VOFS2 = 0;
      top.Rno_2 = 4;
      break;
    case 4:
      // The timer arrives here as 0, so the colour fades through levels 0 to 15 in 16 frames.
      if (w.timer != 16) {
        for (int bg : {KorvexSystemLayer::VTD_GX_LOADBG2SCR, KorvexSystemLayer::VTD_GX_LOADBG3SCR})
          if (auto* d = k.GetBGDrawer(bg)) kx::nitro::BgColorEffect::CLUT_To_Monochrome(*d, w.timer, 3);
        ++w.timer;
        break;
      }
      top.Rno_2 = 5;
      break;
    case 5:
      if (k.Reg.BG1VOFS2 < 256) {
        k.Reg.BG1VOFS2 = static_cast<std::uint16_t>(k.Reg.BG1VOFS2 + 8);
        break;
      }
      ComparisonLayout(k, sw, w);
      Goto(top, ASHI_COMP);
      top.Rno_3 = w.gameid;
      break;
    default: break;
  }
  k.Model.KX_DrawModels();
}

}  // namespace kx::minigame
