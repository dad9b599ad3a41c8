#include "subwindow/sw_houtei.h"

#include <array>
#include <optional>
#include <string>

#include "engine/korvex.h"
#include "engine/sub_window_req.h"
#include "platform/log.h"
#include "subwindow/sw_buttons.h"
#include "subwindow/sw_next_button.h"
#include "subwindow/sw_quest.h"
#include "subwindow/sw_stack.h"
#include "engine/bracelet_links.h"

namespace kx::subwindow {

using namespace kx::engine;

namespace {

// Windows this one opens that have no constant of their own yet.
constexpr std::uint8_t kProfiles = 19, kPerceive = 25, kPerceiveSelect = 26, kReconstruction = 27,
                       kJudgment = 32, kMixer = 33;
constexpr std::uint8_t kChronicleRoutine = 15;      // the game routine of the chronicle and judgment
constexpr std::uint8_t kNoteAddRoutine = 8;         // the game routine showing an added entry
constexpr std::uint32_t kThrustObj = 12, kBraceletObj = 24, kPerceiveObjA = 22, kPerceiveObjB = 23;
constexpr std::uint32_t kBraceletStatus = Korvex::STSF_MINUKU_UI | Korvex::STSF_MINUKU_ENABLE | Korvex::STSF_NOTE_OFF;
constexpr std::uint8_t kBarRest = 60, kBarOff = 4, kBarEpisodeClear = 2, kBarBracelet = 88;
constexpr int kLayoutScan = 13, kLayoutPlain = 0, kLayoutThrust = 1;

const std::uint32_t kResume = SwRno(SW_HOUTEI, SW_HOUTEI_BACK);

// The bracelet icon belongs to the scenario library; without it nothing shows and nothing is clicked.
void UdewaIconLoad(Korvex& k) {
  if (k.Bracelet().UdewaIconLoad) k.Bracelet().UdewaIconLoad(k);
}

RTN_3D& NextPanel(ROUTINE& level) { return level.rtn3d[SW_HOUTEI_NEXT_PANEL]; }
void RunNext(Korvex& k, SUB_WINDOW_WK& sw) { base_button_proc(k, sw, SW_HOUTEI_NEXT_PANEL); }

void ResetPanels(ROUTINE& level) {
  for (int n : {0, 1, 3, 4, 5}) level.rtn3d[static_cast<std::size_t>(n)].Clear();
  level.rtn3d[0].disp_off = 1;
  RTN_3D& slide = level.rtn3d[SW_HOUTEI_SLIDE_PANEL];
  slide.disp_off = 1;
  slide.x = 0, slide.y = 18;
}

void Goto(ROUTINE& level, std::uint8_t step, std::uint8_t sub = 0) {
  level.Rno_1 = step;
  level.Rno_2 = sub;
}

// Button set 2 and the bar at rest.
void AskCourtButtons(Korvex& k, SUB_WINDOW_WK& sw) {
  SetObjDispFlag(k, sw, SW_BTN_REQ_HOUTEI);
  sw.bar_req = kBarRest;
}

void Init(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  if (top.Rno_2 == 0) {
    k.Tex.KX_ResetTexture();
    LowerScreenLayout(k, kLayoutScan);
    sw.Scan.flag = 1;
    k.Reg.BLDALPHA2 = 0x1F04;
    k.Reg.DISPCNT2 |= 0x400;  // BG2 on
    if (CheckObjOut(sw)) {
      ResetPanels(top);
      // Entered again after leaving for a resting window, the next button would still be in
      // its leave step: hidden, and no touch would press A.
      NextPanel(top).Rno_0 = BASE_BUTTON_INIT;
      Goto(top, SW_HOUTEI_APPEAR);
    } else {
      top.Rno_2 = 1;
    }
    AskCourtButtons(k, sw);
    LowerScreenLayout(k, kLayoutPlain);
    return;
  }
  // Back from a pushed window: every leaving button is out before the panels are reset.
  if (!CheckObjOut(sw)) return;
  k.Tex.KX_ResetTexture();
  ResetPanels(top);
  NextPanel(top).Rno_0 = BASE_BUTTON_INIT;
  RunNext(k, sw);
  Goto(top, SW_HOUTEI_APPEAR);
  if (k.Flag_check(0, SW_HOUTEI_FLAG_UDEWA)) {
    UdewaIconLoad(k);
    k.Gwk.Status_flag[0] |= kBraceletStatus;
    sw.bar_req = kBarBracelet;
  }
}

void Appear(Korvex& k, SUB_WINDOW_WK& sw) {
  RunNext(k, sw);
  ROUTINE& top = sw.Top();
  if (top.Rno_2 == 0) {
    if (NextPanel(top).state & BASE_BUTTON_ST_IN) top.Rno_2 = 1;
    return;
  }
  // Goes on once the buttons are in or the bar has taken its request, whichever comes first.
  if (!CheckObjIn(sw) && sw.bar_req != 0) return;
  sw.busy = 0;
  if (sw.req != SW_REQ_SELECT && sw.req != SW_REQ_STATUS_3D) sw.req = 0;
  SubwDelTpCheckRect(k, top);
  Goto(top, SW_HOUTEI_MAIN);
}

void Push(SUB_WINDOW_WK& sw, std::uint32_t target) { SwPush(sw, kResume, target); }

void OpenExamination(Korvex& k, SUB_WINDOW_WK& sw) {
  sw.tutorial = k.SwFlag;
  const bool tutorial12 = sw.tutorial == 1 || sw.tutorial == 2;
  if (!((tutorial12 && k.Flag_check(0, SW_HOUTEI_FLAG_3D_TUTORIAL)) || sw.tutorial == 3)) {
    Push(sw, SwRno(SW_STATUS));
    return;
  }
  k.Tex.KX_PushTexture();
  if (!SwPush(sw, kResume, SwRno(SW_STATUS_3D))) return;
  k.Fade.Fade_set2(2, 1, 8, 31);
  k.Fade.Fade_set(2, 1, 8, 31);
  if (tutorial12) sw.Top().rtn3d[0].disp_off = sw.Top().rtn3d[1].disp_off = 0;
}

void BraceletForced(Korvex& k, SUB_WINDOW_WK& sw) {
  sw.busy = 0;
  sw.req = 0;
  sw.bar_req = kBarBracelet;
  k.Gwk.Status_flag[0] |= kBraceletStatus;
  if (auto* icon = k.Obj.KX_ObjSet(kBraceletObj)) icon->rno1 = 1;
  k.Flag_set(0, SW_HOUTEI_FLAG_UDEWA, 1);
}

void Main(Korvex& k, SUB_WINDOW_WK& sw) {
  RunNext(k, sw);
  ROUTINE& top = sw.Top();
  if (sw.req == 0) {
    if (k.Flag_check(0, SW_HOUTEI_FLAG_UDEWA) && UdewaIconClicked(k)) MinukuStartReq(k);
    return;
  }
  SubwDelTpCheckRect(k, top);
  SetObjDispFlag(k, sw, SW_BTN_REQ_HIDE);
  sw.busy = 3;
  top.flag = 0;
  // The request stays in req for the window opened, unless a row says otherwise.
  switch (sw.req) {
    case SW_REQ_SAVE: Push(sw, SwRno(SW_SAVE)); break;
    case SW_REQ_LUMINOL: Push(sw, SwRno(SW_LUMINOL)); break;
    case SW_REQ_STATUS_3D: OpenExamination(k, sw); break;
    case SW_REQ_3D_POINT: Goto(top, SW_HOUTEI_GO_3D_POINT); break;
    case SW_REQ_EPISODE_CLEAR:
      SwResetStack(sw, SwRno(SW_TITLE, 5));
      sw.bar_req = kBarEpisodeClear;
      break;
    case SW_REQ_GBA_STAFF:
      SetObjDispFlag(k, sw, SW_BTN_REQ_DISP_OFF);
      sw.bar_req = kBarOff;
      toTpBtnFrameOut(top);
      break;
    case SW_REQ_MINUKU_SELECT: Push(sw, SwRno(kPerceiveSelect)); break;
    case SW_REQ_MNK_AUTO: Push(sw, SwRno(kPerceive, 0, 0, 1)); break;
    case SW_REQ_SAIGEN:
      Push(sw, SwRno(kReconstruction, 0, 0, k.Gwk.Rno_3));
      k.Fade.Fade_set2(4, 1, 8, 31);
      break;
    case SW_REQ_MIXER:
      Push(sw, SwRno(kMixer));
      Korvex::SET_RNO_0123(k.Gwk, 3, 3, 0, 0);
      break;
    case SW_REQ_UDEWA_FORCE: BraceletForced(k, sw); break;
    default: toTpBtnFrameOut(top); break;  // the leave step decides by the request
  }
}

// Where the leave step sends a request; none: it has no row.
std::optional<std::uint32_t> LeaveTarget(SUB_WINDOW_WK& sw) {
  switch (sw.req) {
    case SW_REQ_SELECT: return SwRno(SW_SELECT);
    case SW_REQ_QUEST_FIRST: return SwRno(SW_QUEST);
    case SW_REQ_QUEST: return SwRno(SW_QUEST, 2);
    case SW_REQ_STATUS: return SwRno(SW_STATUS);
    case SW_REQ_POINT: return SwRno(SW_POINT);
    default: return std::nullopt;
  }
}

void Leave(Korvex& k, SUB_WINDOW_WK& sw) {
  RunNext(k, sw);
  ROUTINE& top = sw.Top();
  if (!(NextPanel(top).state & BASE_BUTTON_ST_OUT) || !CheckObjIn(sw)) return;
  const std::uint32_t resume = SwRno(SW_HOUTEI, SW_HOUTEI_BACK, top.flag);
  switch (sw.req) {
    case SW_REQ_IDLE:
    case SW_REQ_HOUTEI_EXIT:
      SetRno(top, SwRno(SW_IDLE));
      sw.busy = 0;  // see the blank row
      break;
    case SW_REQ_HUMAN:
      SwPush(sw, resume, SwRno(kProfiles, 0, 0, k.Gwk.Rno_3));
      k.Gwk.Rno_3 = 0;
      break;
    case SW_REQ_EPISODE_CLEAR:
      SwResetStack(sw, SwRno(SW_TITLE, 5, 2));
      sw.bar_req = kBarEpisodeClear;
      break;
    case SW_REQ_BLANK:
      SetRno(top, SwRno(SW_BLANK));
      // A resting window settles only on its own request, which is cleared below: left busy,
      // the lower screen would hold every later page wait.
      sw.busy = 0;
      break;
    case SW_REQ_VERIR:
      SetRno(top, SwRno(SW_VERIR));
      Korvex::SET_RNO_0123(k.Gwk, kChronicleRoutine, 0, 0, 0);
      break;
    case SW_REQ_LAST_JUDGMENT:
      // The judgment window takes the request once the story screen's fade is over.
      if (k.Gwk.Fade_status != 0) return;
      SwPush(sw, resume, SwRno(kJudgment));
      Korvex::SET_RNO_0123(k.Gwk, kChronicleRoutine, 0, 0, 0);
      return;
    default:
      if (const auto target = LeaveTarget(sw)) {
        SwPush(sw, resume, *target);
        break;
      }
      // No row: come back as from a pushed window, so that nothing waits on a window that
      // has gone.
      plat::LogError("court window: nothing opens for request " + std::to_string(sw.req) + "; it comes back");
      AskCourtButtons(k, sw);
      SetRno(top, SwRno(SW_HOUTEI, SW_HOUTEI_INIT, 1));
      break;
  }
  sw.req = 0;
}

void Back(Korvex& k, SUB_WINDOW_WK& sw) {
  if (sw.note_add == 1) {
    if (k.Gwk.Rno_0 == kNoteAddRoutine) k.Gwk.Rno_1 = 2;
    sw.busy = 3;
    sw.note_add = 0;
  }
  AskCourtButtons(k, sw);
  SetRno(sw.Top(), SwRno(SW_HOUTEI, SW_HOUTEI_INIT, 1));
}

void GoTo3dPoint(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  if (top.Rno_2 == 0) {
    k.Fade.Fade_set2(2, 1, 1, 31);
    top.Rno_2 = 1;
    return;
  }
  if (k.Gwk.Fade_status2 != 0) return;
  Push(sw, SwRno(SW_STATUS_3D));
}

// The present animation: the panel slides in over the scrolling background while the
// presented object flies, then the screen fades through to the plain court.
void Thrust(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  RTN_3D& slide = top.rtn3d[SW_HOUTEI_SLIDE_PANEL];
  switch (top.Rno_2) {
    case 0:
      k.Fade.Fade_set2(3, 1, 4, 31);
      SetObjDispFlag(k, sw, SW_BTN_REQ_HIDE);
      sw.bar_req = kBarOff;
      LowerScreenLayout(k, kLayoutThrust);
      k.Tex.KX_ResetTexture();
      slide.x = -256, slide.y = 0, slide.disp_off = 0;
      top.Rno_2 = 1;
      break;
    case 1:
      k.Reg.BG3HOFS2 = static_cast<std::uint16_t>(k.Reg.BG3HOFS2 + 14);
      slide.x = static_cast<std::int16_t>(slide.x + 16 > -16 ? 0 : slide.x + 16);
      if (k.KX_FindObjWork(kThrustObj)) break;
      k.Fade.Fade_set2(2, 1, 2, 13);
      top.Rno_2 = 2;
      break;
    case 2:
      if (k.Gwk.Fade_status2 != 0) break;
      slide.disp_off = 1;
      LowerScreenLayout(k, kLayoutPlain);
      k.Fade.Fade_set2(1, 1, 2, 13);
      top.Rno_2 = 3;
      break;
    case 3:
      if (k.Gwk.Fade_status2 != 0) break;
      k.Reg.BLDCNT2 = 0x0B44;
      Goto(top, SW_HOUTEI_BACK);
      break;
    default: break;
  }
}

void LastObjection(Korvex&, SUB_WINDOW_WK&) {}

// Steps of the window by its level's Rno_1.
constexpr std::array<void (*)(Korvex&, SUB_WINDOW_WK&), 8> kSteps = {Init, Appear,      Main,   Leave,
                                                                     Back, GoTo3dPoint, Thrust, LastObjection};

}  // namespace

void sw_houtei(Korvex& k, SUB_WINDOW_WK& sw) { RunStep(k, kSteps, SW_HOUTEI, sw.Top().Rno_1, k, sw); }

void toTpBtnFrameOut(ROUTINE& level) {
  NextPanel(level).Rno_0 = BASE_BUTTON_LEAVE0;
  level.Rno_1 = SW_HOUTEI_LEAVE;
  level.Rno_2 = 0;
}

bool UdewaIconClicked(Korvex& k) {
  return k.Bracelet().UdewaIconClickCheck && k.Bracelet().UdewaIconClickCheck(k);
}

void MinukuStartReq(Korvex& k) {
  k.Fade.Fade_set2(9, 1, 8, 31);
  k.SwWk.req = SW_REQ_MINUKU_SELECT;  // past the router, which never lets it through
  k.Bg1_buff.fill(0);
  k.Mess_win_clear(k.Get_Active_Mess());
  k.Reg.BG1VOFS = 0;
  k.Mess.Mess_trans_flag = 0;
  k.Obj.KX_ObjKill(kPerceiveObjA);
  k.Obj.KX_ObjKill(kPerceiveObjB);
  k.Bgm_fadeout(30);
  k.Se_play(26);
  k.Flag_set(0, SW_HOUTEI_FLAG_UDEWA, 0);
}

void QuestAgain(Korvex& k) {
  SUB_WINDOW_WK& sw = k.SwWk;
  if (sw.stack >= SW_STACK_TOP) {
    plat::LogError("retry: the sub-window stack is full at level " + std::to_string(sw.stack) +
                   "; the cross-examination window is not opened");
    return;
  }
  SwPush(sw, kResume, SwRno(SW_QUEST, SW_QUEST_APPEAR1));
  ROUTINE& court = sw.Rtn[sw.stack - 1];
  court.flag = 0;
  ROUTINE& quest = sw.Top();
  quest.Clear();
  SetRno(quest, SwRno(SW_QUEST, SW_QUEST_APPEAR1));
  sw.req = 0;
  sw.busy = 3;  // the statement waits until the window is in
}

}  // namespace kx::subwindow
