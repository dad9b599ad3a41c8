// The scanner's handler and the steps before play: the choice among three targets, the device's
// set-up and its opening demo.
#include "minigame/x1000.h"

#include <array>
#include <string>

#include "engine/step_table.h"
#include "minigame/mg_frame.h"
#include "platform/log.h"
#include "tables/engine/minigame_tables.h"
#include "tables/generated/bgd_keys_data.h"
#include "tables/generated/cell_objects_data.h"
#include "tables/generated/chr_keys_data.h"

namespace kx::minigame {

namespace {

using kx::engine::ROUTINE;
namespace tbl = kx::tables;

// Each step here runs once per call, reads its place from Rno_1 and Rno_2 of the level's top
// routine, and moves on by writing those numbers itself. start00 creates the shared work, and the
// later steps rely on it. Low targets go straight to x1000Init, while the others pass through the
// choice screen first. x1000Init picks the target and its masks, x1000Init2 builds pictures and
// cells, and the demo steps hand over to play. Many steps begin by waiting for the fade that the
// step before them started, so a fade and its step change belong together.
constexpr std::uint32_t G2D_X1000 = 4;
constexpr int BTN_DISP_OFF = 37;
constexpr std::uint8_t BAR_IDLE = 2;
constexpr std::uint16_t OBJ_DIAL = 253, OBJ_DEVICE = 252, OBJ_CHOICE = 262, OBJ_DISP = 263;
constexpr std::uint32_t X_01_01_SEQ = 948;
constexpr std::int16_t DISP_TOP = 128, DISP_BOTTOM = 8;
constexpr std::uint32_t BE_TRANS = 0x20000000;
constexpr std::array<std::int16_t, 4> kChoiceX = {48, 208, 128, 48};
// Indexed by the choice cursor, in the same order as kChoicePicture: cursor 0 gives target 7, 1
// gives 6 and 2 gives 5.
constexpr std::array<std::uint8_t, 3> kChoiceTarget = {7, 6, 5};
constexpr std::array<std::string_view, 3> kChoicePicture = {tbl::CKEY2D_BGD_X_0B_05, tbl::CKEY2D_BGD_X_0A_05,
                                                            tbl::CKEY2D_BGD_X_0C_05};
// Indexed by target minus 5, so target 5 takes 68, 6 takes 70 and 7 takes 69. This is not the
// cursor's order.
constexpr std::array<std::uint32_t, 3> kStoryBg = {68, 70, 69};

// Dereferences without a test. Sw_X1000 checks that the work exists before it runs a step, except
// for sub-step 0 of the start, which creates it.
SUBW_X1000_WORK& Work(Korvex& k) { return *sw_x1000(k); }
bool Faded(const Korvex& k) { return k.Gwk.Fade_status2 == 0; }
// cellIdx is written last, so the wanted cell replaces whatever index the set-up left.
void Setup(Korvex& k, SUBW_X1000_WORK::Cell& c, std::uint32_t obj, int cell) {
  k.KX_CellAnimInit(c);
  k.KX_CellAnimSetup(c, obj);
  c.info.cellIdx = static_cast<std::uint16_t>(cell);
}
void Affine(SUBW_X1000_WORK::Cell& c) {
  c.info.rsMode = 1;
  c.info.scaleX = c.info.scaleY = 4096;
  c.info.posX = DIAL_X, c.info.posY = DIAL_Y;
}

// The three pictures and the cursor of the choice screen.
std::uint16_t CursorX(std::uint8_t cursor) {
  // The remainder keeps a cursor past the table inside it.
  return static_cast<std::uint16_t>(tbl::cursorTbl[cursor % tbl::cursorTbl.size()]);
}

void start00(Korvex& k, SUB_WINDOW_WK& sw) {
  if (!Faded(k)) return;
  ROUTINE& top = sw.Top();
  SUBW_X1000_WORK& w = *sw_x1000(k, std::make_unique<SUBW_X1000_WORK>());
  k.KX_PushTextureEx(k.Tex.texRecInfo);
  sw.req = 0, sw.busy = 0;
  // Saved ahead of the device set-up and the mask below, so savedisp holds the register as it was
  // before the scanner changed it.
  w.savedisp = k.Reg.DISPCNT2;
  Sw_G2dSetup(k, G2D_X1000);
  // Clears bits 4, 20 and 21, then sets 4 and 21. Without the clearing, a leftover bit 20 would
  // turn the two-bit field into 3 instead of 2.
  k.Reg.DISPCNT2 = (k.Reg.DISPCNT2 & 0xFFCFFFEFu) | 0x00200010u;
  for (int i = 0; i < 32; ++i) k.DeleteTpCheckRect(i);
  sw.Scan.flag = 0;
  w.bg3Lerp = 0, w.demoEndFlg = false, w.bg3MaskChangeFlg = false;
  // Values up to 4 need no choice and go to x1000Init with Rno_2 still 0. Larger ones go to
  // sub-step 1, where the player's choice later replaces SwFlag.
  if (k.SwFlag <= 4) {
    top.Rno_1 = RNO1_X1000_INIT;
    k.Color.Char_monochrome(16, 3);
    if (k.Obj.pPlayerWk) {
      k.Obj.pPlayerWk->be_flag &= ~BE_TRANS;
      k.Obj.KX_ObjMotionStopEx(k.Obj.pPlayerWk, 129);
    }
  } else {
    k.CharFadeSet(12, 1);
    ++top.Rno_2;
    w.timer = 16;
  }
  SetObjDispFlagSW(k, BTN_DISP_OFF);
  sw.bar_req = BAR_IDLE;
}

void start01(Korvex& k, SUB_WINDOW_WK& sw) {
  SUBW_X1000_WORK& w = Work(k);
  // The counter is tested before it counts down: the choice screen comes in the 17th frame.
  const std::uint8_t n = w.timer--;
  if (n != 0) return;
  Setup(k, w.bgcell[CELL_BACK_BAR], OBJ_DEVICE, 22);
  Setup(k, w.bgcell[CELL_BACK], OBJ_DEVICE, 22);
  w.bgcell[CELL_BACK].info.objPrio = 0;
  w.bgcell[CELL_BACK].info.cellIdx = 10;
  // Elements 0 to 3 are borrowed for the choice screen: element 3 (CELL_BAR) is the one start02
  // moves with the cursor. startEnd frees them before x1000Init2 sets the same elements up for the
  // device.
  for (int i = 0; i < 4; ++i) {
    Setup(k, w.bgcell[static_cast<std::size_t>(i)], OBJ_CHOICE, i);
    w.bgcell[static_cast<std::size_t>(i)].info.posX = kChoiceX[static_cast<std::size_t>(i)];
  }
  // The countdown above has just wrapped this byte from 0 to 255. From here on it is no longer a
  // timer but the choice cursor, 0 to 2, and must start in range.
  w.timer = 0;
  k.Reg.DISPCNT2 &= ~0x0F00u;
  k.Fade.Fade_set2(7, 1, 1, 31);
  ++sw.Top().Rno_2;
}

void start02(Korvex& k, SUB_WINDOW_WK& sw) {
  if (!Faded(k)) return;
  SUBW_X1000_WORK& w = Work(k);
  ROUTINE& top = sw.Top();
  if (k.Joy.trg & Korvex::PAD_KEY_RIGHT) {
    // The cursor wraps at both ends: right from 2 goes to 0, and left from 0 goes to 2.
    w.timer = w.timer == 2 ? 0 : static_cast<std::uint8_t>(w.timer + 1);
    k.Se_play(1);
  } else if (k.Joy.trg & Korvex::PAD_KEY_LEFT) {
    w.timer = w.timer == 0 ? 2 : static_cast<std::uint8_t>(w.timer - 1);
    k.Se_play(1);
  }
  bool chosen = (k.Joy.trg & Korvex::PAD_BUTTON_A) != 0;
  for (std::uint8_t i = 0; !chosen && i < 3; ++i) {
    // The box starts 40 left of the cursor position and is 80 wide, so it is centred on it. A tap
    // moves the cursor and confirms in the same frame, and the loop stops at the first box hit.
    if (k.TP_Check_Click(static_cast<std::uint16_t>(CursorX(i) - 40), 40, 80, 104)) w.timer = i, chosen = true;
  }
  w.bgcell[CELL_BAR].info.posX = static_cast<std::int16_t>(CursorX(w.timer));
  if (!chosen) return;
  k.Se_play(2);
  const std::uint8_t f = tbl::scfTbl[w.timer % tbl::scfTbl.size()];
  // A choice whose flag is already set leads through start03 to the display step. Otherwise the
  // target is stored and startEnd leads into the scan.
  if (k.Flag_check(3, f)) {
    top.Rno_2 = 3;
    k.Fade.Fade_set2(8, 1, 1, 31);
  } else {
    // x1000Init reads the target back from SwFlag. Cursor 1, for example, stores 6, which later
    // selects background 70 in x1000Init2.
    k.SwFlag = kChoiceTarget[w.timer % kChoiceTarget.size()];
    w.sceflag = f;
    k.Fade.Fade_set(8, 1, 1, 31);
    k.Fade.Fade_set2(8, 1, 1, 31);
    top.Rno_2 = 4;
  }
}

void start03(Korvex& k, SUB_WINDOW_WK& sw) {
  if (!Faded(k)) return;
  SUBW_X1000_WORK& w = Work(k);
  ROUTINE& top = sw.Top();
  w.bgcell[CELL_BAR].info.posX = static_cast<std::int16_t>(CursorX(w.timer));
  k.Vram_trans_set(0, Korvex::PACKAGE_VPAC_2D_BGD, kChoicePicture[w.timer % kChoicePicture.size()], 4, 1, 1);
  // Rno_2 is cleared together with the step change, so the display step does not inherit sub-step
  // 3.
  top.Rno_1 = RNO1_X1000_DISP, top.Rno_2 = 0;
  k.Fade.Fade_set2(7, 1, 1, 31);
}

void startEnd(Korvex& k, SUB_WINDOW_WK& sw) {
  if (!Faded(k)) return;
  SUBW_X1000_WORK& w = Work(k);
  // These are the six cells start01 set up. Rno_2 stays at 4 after this step, and x1000Demo clears
  // it before a step indexes by it again.
  for (int i : {0, 1, 2, 3, CELL_BACK, CELL_BACK_BAR}) k.KX_CellAnimFree(w.bgcell[static_cast<std::size_t>(i)]);
  sw.Top().Rno_1 = RNO1_X1000_INIT;
}

void demoBgSet(Korvex& k, SUBW_X1000_WORK& w, std::string_view key) {
  // Only rows 32 to 507 and columns 12 to 575 are copied. With the offsets they land on buffer
  // rows 160 to 635 and columns 76 to 639, the same window DimWindow fills. The picture goes into
  // the shown copy, so the revealed picture and its counts stay untouched.
  const Pixels image = GetPixelsForMask(k, key, MASK_SIZE_X_HD, 508);
  for (int r = 32; r < 508; ++r)
    for (int c = 12; c < MASK_SIZE_X_HD; ++c)
      w.bg3MaskHD[static_cast<std::size_t>(r + DISP_POSY_HD) * HD_W + static_cast<std::size_t>(c + DISP_POSX_HD)] =
          image[static_cast<std::size_t>(r) * MASK_SIZE_X_HD + static_cast<std::size_t>(c)];
  ApplyBGTexture(k, w.bgTextureHD, w.bg3MaskHD, 9, 32 + DISP_POSY_HD, 508 + DISP_POSY_HD);
}

void dispDemo00(Korvex& k, SUB_WINDOW_WK& sw) {
  if (!Faded(k)) return;
  SUBW_X1000_WORK& w = Work(k);
  demoBgSet(k, w, tbl::CKEY2D_CHR_X_0D_01);
  w.timer = 8;
  ++sw.Top().Rno_2;
}

void dispDemo01(Korvex& k, SUB_WINDOW_WK& sw) {
  SUBW_X1000_WORK& w = Work(k);
  // The timer of 8 gives eight waiting calls, and the ninth starts the fade.
  if (w.timer != 0) {
    --w.timer;
    return;
  }
  k.Fade.Fade_set2(4, 1, 2, 8);
  ++sw.Top().Rno_2;
}

void dispDemo02(Korvex& k, SUB_WINDOW_WK& sw) {
  if (!Faded(k)) return;
  SUBW_X1000_WORK& w = Work(k);
  k.Fade.Fade_set2(3, 1, 2, 8);
  k.Reg.BLDCNT2 = 0;
  k.Reg.BLDCNT |= 0x10;
  k.Reg.BLDCNT2 |= 0x10;
  w.demoEndFlg = true;
  // The demo picture is wiped first because DimWindow writes the window area alone. The upload
  // then names no rows, since the whole buffer may have changed.
  ClearBGPixels(w.bg3MaskHD, 1);
  DimWindow(w);
  ApplyBGTexture(k, w.bgTextureHD, w.bg3MaskHD, 9);
  // Gives dispscan its first real value. Until now it was NO_SCAN, so no mode cell was drawn.
  scanDisp(k, w);
  w.bgcell[CELL_DIAL].info.bgPrio = 2;
  // The tutorial passes PAINTWAIT to mesSet along with its message, while a normal game reaches
  // MAIN by the increment below.
  if (w.tutoflag == 1) {
    mesSet(k, sw, 128, RNO1_X1000_PAINTWAIT, 0);
  } else {
    sw.sw_expl_rtn_no = 0;
    ++sw.Top().Rno_1;
  }
}

using Step = void (*)(Korvex&, SUB_WINDOW_WK&);
constexpr std::array<Step, 5> kStartSteps = {start00, start01, start02, start03, startEnd};
constexpr std::array<Step, 3> kDemoSteps = {dispDemo00, dispDemo01, dispDemo02};
// The position in this table is the RNO1 number from the header. Several steps advance with
// ++Rno_1, so a new entry in the middle changes both the numbers and the flow.
constexpr std::array<Step, 13> kSteps = {x1000Start, x1000Init,  x1000Init2, x1000Init3,    x1000Demo,
                                         x1000Demo2, x1000Main,  x1000Dial,  x1000Wait,     x1000Mess,
                                         x1000Disp,  x1000PaintWait, x1000Exit};

// A step or sub-step number past its table idles; it is logged once per table, number and engine.
bool Known(Korvex& k, std::size_t n, std::size_t size, const char* what) {
  if (n < size) return true;
  if (kx::engine::StepReportsOf(k.libraryStates).First(what, static_cast<long long>(n)))
    plat::LogError(std::string("scanner ") + what + " " + std::to_string(n) + " does not exist; idle");
  return false;
}

void Draw(Korvex& k, SUB_WINDOW_WK& sw, SUBW_X1000_WORK& w) {
  // The subtraction wraps in 16 bits, so a direction of 0x1000 gives 0xE000. Both dial cells use
  // this one angle and so turn together.
  const std::uint16_t theta = static_cast<std::uint16_t>(w.Dir() - 0x3000);
  auto& dial = w.bgcell[CELL_DIAL];
  Korvex::VnsCellAffineCalc(dial.info.mtx, dial.info.scaleX, dial.info.scaleY, theta);
  k.KX_CellAnimRegistOT(dial);
  Korvex::VnsCellAffineCalc(w.dialsub.info.mtx, w.dialsub.info.scaleX, w.dialsub.info.scaleY, theta);
  k.KX_CellAnimRegistOT(w.dialsub);
  k.KX_CellAnimRegistOT(w.dispcell);
  k.KX_CellAnimRegistOT(w.barmaskcell);
  // Starts at 1 because element 0, the dial, was registered above with its rotation.
  for (int i = 1; i < 12; ++i) {
    auto& c = w.bgcell[static_cast<std::size_t>(i)];
    if (i == CELL_POINT) {
      if (w.scantrg != 1) continue;
      c.info.posX = static_cast<std::int16_t>(k.TpWk.x), c.info.posY = static_cast<std::int16_t>(k.TpWk.y);
    } else if (i == CELL_BACK_BAR) {
      if (w.barflag != 1) continue;
    } else if (i == 5) {
      // Element 5 is shown, and its sequence advanced, only up to the end of x1000Demo.
      if (sw.Top().Rno_1 > RNO1_X1000_DEMO) continue;
      k.KX_CellAnimSeqMove(c);
    }
    k.KX_CellAnimRegistOT(c);
  }
  for (auto& c : w.numcell) k.KX_CellAnimRegistOT(c);
  // NO_SCAN is 255, past the end of scancell, so this test also hides the mode cell when no mode
  // is shown.
  if (w.dispscan < w.scancell.size()) k.KX_CellAnimRegistOT(w.scancell[w.dispscan]);
  // Slides the back cell by 4 a frame and stops itself at 128: from 126 it reaches 130, is set to
  // 128, and btn_rno goes to 0.
  if (w.btn_rno == 1) {
    auto& back = w.bgcell[CELL_BACK].info;
    back.posY = static_cast<std::int16_t>(back.posY + 4);
    if (back.posY >= 128) back.posY = 128, w.btn_rno = 0;
  }
  colAnm(k, sw, w);
}

}  // namespace

void Sw_X1000(Korvex& k, SUB_WINDOW_WK& sw) {
  const std::uint8_t step = sw.Top().Rno_1;
  if (!Known(k, step, kSteps.size(), "step")) return;
  if (!(step == RNO1_X1000_START && sw.Top().Rno_2 == 0) && sw_x1000(k) == nullptr) {
    // Passing the table size as the number makes Known fail on purpose, so the missing work is
    // logged once under its own name.
    Known(k, kSteps.size(), kSteps.size(), "step without its work");
    return;
  }
  kSteps[step](k, sw);
  // Fetched again after the step, since start00 creates the work during the call. A step that sets
  // drawcell is therefore drawn in the same frame.
  SUBW_X1000_WORK* w = sw_x1000(k);
  if (w != nullptr && w->drawcell == 1) Draw(k, sw, *w);
}

void x1000Start(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  if (!Known(k, top.Rno_2, kStartSteps.size(), "start sub-step")) return;
  kStartSteps[top.Rno_2](k, sw);
  SUBW_X1000_WORK* w = sw_x1000(k);
  // Skips the choice cells when no work exists yet, and when the sub-step has just left the start,
  // as startEnd does after freeing them.
  if (w == nullptr || top.Rno_1 != RNO1_X1000_START || top.Rno_2 == 0) return;
  for (int i : {0, 1, 2, 3, CELL_BACK_BAR}) k.KX_CellAnimRegistOT(w->bgcell[static_cast<std::size_t>(i)]);
}

void x1000Init(Korvex& k, SUB_WINDOW_WK& sw) {
  if (!Faded(k)) return;
  SUBW_X1000_WORK& w = Work(k);
  w.barflag = 1;
  // Bits 8, 9 and 11 are cleared, then 10, 11 and 12 set, so 8 and 9 end up off and 10 to 12 on.
  k.Reg.DISPCNT2 = (k.Reg.DISPCNT2 & ~0x0B00u) | 0x1C00u;
  w.gameId = k.SwFlag;
  if (w.gameId == 0) {
    w.tutoflag = 1;
    // The draw may return target 0 again, so later code must recognise the tutorial by tutoflag
    // and not by gameId.
    w.gameId = TutorialTarget(ScannerRandom());
  }
  const tbl::SCAN_INFO* info = tbl::ScanInfo(w.gameId);
  if (info == nullptr) {
    // The tables hold eight targets: leave at once, with no closing message to show.
    plat::LogError("scanner target " + std::to_string(w.gameId) + " does not exist; the scanner ends");
    sw.Top().Rno_1 = RNO1_X1000_EXIT, sw.Top().Rno_2 = 0;
    return;
  }
  for (std::size_t m = 0; m < 5; ++m) {
    // The five mask keys are the target's maskID followed by a digit from 0 to 4, one for each
    // scan mode.
    w.maskbuff.mbuff[m] =
        GetPixelsForMask(k, std::string(info->maskID) + std::to_string(m), MASK_SIZE_X_HD, MASK_SIZE_Y_HD);
    w.maskdot[m] = MaskDot(w.maskbuff.mbuff[m]);
  }
  // If the revealed picture has no size yet, this only forgets the old tables. x1000Init2 calls it
  // again once the picture exists.
  RubReset(w);
  k.KX_CellAnimSetupEx(w.dispcell, OBJ_DISP, static_cast<int>(tbl::ScanDispCell(w.gameId).value_or(0)));
  w.dispcell.info.posY = DISP_TOP;
  w.btn_rno = 1;
  ++sw.Top().Rno_1;
  k.Fade.Fade_set2(2, 1, 1, 8);
}

void x1000Init2(Korvex& k, SUB_WINDOW_WK& sw) {
  if (!Faded(k)) return;
  SUBW_X1000_WORK& w = Work(k);
  k.Vram_trans_set(0, Korvex::PACKAGE_VPAC_2D_CHR, tbl::CKEY2D_CHR_X_00, 4, 1, 1);
  k.Bgwk[1].Bg_trans_flag |= 0x10;
  w.bgTextureHD = MakeHdTexture("scanner picture");
  w.bg3PixelsHD.assign(HD_PIXELS, Color32BlackClear);
  w.bg3MaskHD.assign(HD_PIXELS, Color32BlackClear);
  // Must follow the clearing of bg3PixelsHD, because the tables record what the masks can still
  // add to that picture.
  RubReset(w);
  ApplyBGTexture(k, w.bgTextureHD, w.bg3PixelsHD, 9);

  Setup(k, w.bgcell[CELL_DIAL], OBJ_DIAL, 0);
  Affine(w.bgcell[CELL_DIAL]);
  w.bgcell[CELL_DIAL].info.objPrio = 1, w.bgcell[CELL_DIAL].info.bgPrio = 0;
  // Gives each element a default cell of i - 1; the lines below replace the ones that differ.
  for (int i = 1; i < 12; ++i) Setup(k, w.bgcell[static_cast<std::size_t>(i)], OBJ_DEVICE, i - 1);
  k.KX_CellAnimSeqSet(w.bgcell[5], X_01_01_SEQ);
  w.bgcell[5].info.cellIdx = 4, w.bgcell[5].info.bgPrio = 0;
  w.bgcell[CELL_LINE].info.cellIdx = 3, w.bgcell[CELL_LINE].info.posY = LINE_POSY;
  w.bgcell[CELL_LINE2].info.cellIdx = 1, w.bgcell[CELL_LINE2].info.objPrio = 2;
  w.bgcell[CELL_BAR].info.cellIdx = 2, w.bgcell[CELL_BAR].info.posY = LINE_POSY, w.bgcell[CELL_BAR].info.objPrio = 3;
  w.bgcell[CELL_BAR2].info.cellIdx = 2, w.bgcell[CELL_BAR2].info.posY = LINE_POSY, w.bgcell[CELL_BAR2].info.objPrio = 3;
  w.bgcell[CELL_BACK_BAR].info.cellIdx = 22;
  Setup(k, w.barmaskcell, OBJ_DEVICE, 25);
  w.barmaskcell.info.objPrio = static_cast<std::uint8_t>(w.bgcell[CELL_LINE2].info.objPrio + 1);
  w.bgcell[CELL_BACK].info.cellIdx = 23, w.bgcell[CELL_BACK].info.objPrio = 0;
  w.bgcell[CELL_POINT].info.cellIdx = 9, w.bgcell[CELL_POINT].info.objPrio = 0;
  if (auto& anim = w.bgcell[CELL_POINT].animCtrl) anim->PlayAnim(2, 0, 0);
  w.bgcell[CELL_TRIANGLE].info.cellIdx = 7;
  w.bgcell[CELL_LAMP].info.cellIdx = 8;
  Setup(k, w.dialsub, OBJ_DIAL, 1);
  Affine(w.dialsub);
  for (std::size_t i = 0; i < w.numcell.size(); ++i) {
    // Element 1 keeps cell 11, and numDisp skips it. The others start at the first digit cell.
    Setup(k, w.numcell[i], OBJ_DEVICE, i == 1 ? 11 : 12);
    w.numcell[i].info.posX = static_cast<std::int16_t>(w.numcell[i].info.posX + 6 * static_cast<int>(i));
  }
  numDisp(w);
  // No null test is needed here: x1000Init has already left for the exit if the target has no
  // entry.
  const std::uint32_t modeObj = tbl::ScanInfo(w.gameId)->scancellID;
  for (std::size_t i = 0; i < w.scancell.size(); ++i) Setup(k, w.scancell[i], modeObj, static_cast<int>(i));

  w.tanmtime = 4, w.danmtime = 4, w.lanmtime = 8, w.banmtime = 2;
  w.drawcell = 1;
  w.dispscan = NO_SCAN;
  w.moveadd = MOVE_START;
  barPosSet(w);
  ++sw.Top().Rno_1;
  // Writes into bg3MaskHD, so it must come after that buffer is given its size above.
  demoBgSet(k, w, tbl::CKEY2D_CHR_X_0D_00);
  if (w.gameId > 4) {
    const std::uint32_t n = kStoryBg[static_cast<std::size_t>(w.gameId - 5) % kStoryBg.size()];
    k.Bg.Bg256_expansion_all(k.Bgwk[0], n);
    k.Bg.Bg256_set3(k.Bgwk[0], n, 0);
    k.Fade.Fade_set(7, 1, 1, 31);
  }
  k.Reg.BG2HOFS2 = k.Reg.BG2VOFS2 = k.Reg.BG3HOFS2 = k.Reg.BG3VOFS2 = 0;
  k.Fade.Fade_set2(7, 1, 1, 31);
}

void x1000Init3(Korvex& k, SUB_WINDOW_WK& sw) {
  if (!Faded(k)) return;
  Work(k).timer = 30;
  ++sw.Top().Rno_1;
  k.Se_play(129);
}

void x1000Demo(Korvex& k, SUB_WINDOW_WK& sw) {
  SUBW_X1000_WORK& w = Work(k);
  if (w.timer != 0) {
    --w.timer;
    return;
  }
  // The display cell moves one unit a call from 128 to 8, so the equality test is sure to meet it.
  // With the timer of 30 from x1000Init3, the 151st call ends this step.
  if (w.dispcell.info.posY == DISP_BOTTOM) {
    k.Fade.Fade_set2(1, 1, 1, 8);
    // Rno_2 may still be 4 from the choice screen. x1000Demo2 has three sub-steps, so without this
    // reset it would only idle.
    ++sw.Top().Rno_1, sw.Top().Rno_2 = 0;
    k.Se_stop(129, 20);
    k.Se_play(133);
  } else {
    --w.dispcell.info.posY;
  }
}

void x1000Demo2(Korvex& k, SUB_WINDOW_WK& sw) {
  if (!Known(k, sw.Top().Rno_2, kDemoSteps.size(), "demo sub-step")) return;
  kDemoSteps[sw.Top().Rno_2](k, sw);
}

}  // namespace kx::minigame
