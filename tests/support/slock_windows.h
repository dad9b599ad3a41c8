#pragma once
// Test stand-ins of the touch windows a secret lock meets, put into the engine's sub-window
// table: the talk window's way into a locked topic (it makes the amulet, waits for it to be
// chosen and thrown, starts the lock and its first message, then rests as the conversation
// window with "next" and the court record button (R)), the court record's list presenting to
// the lock (X presents the selected entry; its back button, B, gives up) and the perceive
// mode's selection window, which makes the 3D armband and closes it again.
#include <array>
#include <cstdint>

#include "engine/korvex.h"
#include "engine/sub_window_req.h"
#include "scenario/court_record.h"
#include "tables/generated/cell_objects_data.h"
#include "tests/support/window_stand_ins.h"
#include "engine/bracelet_links.h"

namespace kxtest {

struct SlockWindows : WindowStandIns {
  static constexpr std::array<Area, 2> kTalk{{{0, 40, 255, 100, "TpTouchButtonA"}, {196, 150, 59, 40, "TpTouchButtonR"}}};
  static constexpr const Area& kNext = kTalk[0];
  static constexpr const Area& kRecord = kTalk[1];
  // The amulet's base, which it is touched by.
  static constexpr Area kAmulet{101, 0, 54, 20, nullptr};
  static constexpr std::array<Area, 2> kList{{{60, 150, 136, 40, "TpTouchButtonX"}, {0, 150, 60, 40, "SlockStandInBack"}}};
  static constexpr const Area& kPresent = kList[0];
  static constexpr const Area& kBack = kList[1];

  // The talk window's steps (Rno_2 of its level).
  static constexpr std::uint8_t TALK_OFFER = 0, TALK_THROW = 8, TALK_THROWN = 9, TALK_START = 10, TALK_FIRST_MES = 11;
  static constexpr std::uint8_t SW_MINUKU_SELECT = kx::engine::SW_MINUKU_SELECT;
  static constexpr std::uint8_t SELECT_OPENING = 0, SELECT_ARMBAND = 1, SELECT_OPEN = 2;
  static constexpr std::uint8_t SELECT_WAIT = 60;
  static constexpr std::uint16_t TEX_TALISMAN = 310, TEX_BASE = 306;
  static constexpr std::uint8_t BAR_TALISMAN = 98;
  static constexpr std::uint32_t SE_TALISMAN = 26;

  static void Install(Korvex& k) {
    using namespace kx::engine;
    k.sub_window_proc_tbl[SW_TALK] = [&k](SUB_WINDOW_WK& sw) { Talk(k, sw); };
    k.sub_window_proc_tbl[SW_KAIWA] = [&k](SUB_WINDOW_WK& sw) { Conversation(k, sw); };
    k.sub_window_proc_tbl[SW_STATUS] = [&k](SUB_WINDOW_WK& sw) { List(k, sw); };
    k.sub_window_proc_tbl[SW_MINUKU_SELECT] = [&k](SUB_WINDOW_WK& sw) { Selection(k, sw); };
    k.RegisterTpHandler("SlockStandInBack", [](Korvex& e) { e.TpTouchButtonCommon(Korvex::PAD_BUTTON_B); });
  }

  // The talk window opened over the level on top with the topic of message `mess` picked; a
  // locked topic offers the amulet (talismanLoad), any other is only marked as picked.
  static bool OpenTalk(Korvex& k, std::uint16_t mess) {
    Push(k, k.SwWk, kx::engine::SW_TALK);
    if (!Locked(k, mess)) return false;
    talismanLoad(k);
    return true;
  }
  // The talk window leaves the topics without the lock: the amulet slides out.
  static void LeaveTalk(Korvex& k) {
    if (auto* w = k.KX_FindObjWork(kx::tables::OBJID_TALISMAN)) w->rno0 = 255;
    Pop(k, k.SwWk);
  }
  // The list's selection moved to the entry with that id (the page arrows' work).
  static bool Select(Korvex& k, std::uint8_t id) {
    const auto list = k.St.NowFile();
    for (std::size_t i = 0; i < list.size(); ++i)
      if (list[i] == id) return k.St.page_now = static_cast<std::uint8_t>(i), true;
    return false;
  }
  static void OpenSelection(Korvex& k) { Push(k, k.SwWk, SW_MINUKU_SELECT); }
  // The selection window closes: the armband goes, then the window.
  static void CloseSelection(Korvex& k) {
    if (auto* w = k.KX_FindObjWork(kx::tables::OBJID_UDEWACTRL)) ++w->rno0;
    Pop(k, k.SwWk);
  }

  static bool Locked(const Korvex& k, std::uint16_t mess) {
    const auto key = static_cast<std::uint16_t>((k.Gwk.Room << 8) | mess);
    for (std::uint16_t m : k.Gwk.slock_lockmes)
      if (m == key) return true;
    return false;
  }
  // The current person's lock in this room, -1 for none.
  static int LockOfPerson(const Korvex& k) {
    const std::uint8_t person = k.Obj.pPlayerWk ? k.Obj.pPlayerWk->player_id : 0;
    for (std::size_t i = 0; i < k.Gwk.slock.size(); ++i) {
      const auto& s = k.Gwk.slock[i];
      if ((s.status & 1) && s.pl_id == person && s.room == k.Gwk.Room) return static_cast<int>(i);
    }
    return -1;
  }

 private:
  static void talismanLoad(Korvex& k) {
    k.Obj.KX_ObjKill(kx::tables::OBJID_TALISMAN);
    k.Obj.KX_ObjSet(kx::tables::OBJID_TALISMAN);
    k.Tex.KX_LoadTexture(TEX_TALISMAN, "talisman", 0);
    k.Tex.KX_LoadTexture(TEX_BASE, "udewabase", 0);
    k.SwWk.bar_req = BAR_TALISMAN;
  }

  static void Talk(Korvex& k, SUB_WINDOW_WK& sw) {
    using namespace kx::engine;
    sw.busy = 0;
    sw.req = 0;
    auto& top = sw.Top();
    auto& ctrl = *k.Gwk.slockCtrl;
    switch (top.Rno_2) {
      case TALK_OFFER: {
        const auto& check = k.Bracelet().TalismanClickCheck;
        if (check && check(k) == 1) {
          k.Se_play(SE_TALISMAN);
          top.Rno_2 = TALK_THROW;
        }
        break;
      }
      case TALK_THROW:
        break;  // the amulet's throw raises the step
      case TALK_THROWN: {
        const int lock = LockOfPerson(k);
        if (lock < 0) break;
        k.Gwk.slock_no = static_cast<std::uint8_t>(lock);
        Korvex::SET_RNO_0123(k.Gwk, Korvex::RNO0_TANTEI, Korvex::RNO1_TANTEI_SLOCK, 0, 0);
        top.Rno_2 = TALK_START;
        break;
      }
      case TALK_START:
        if (ctrl.status != 0) top.Rno_2 = TALK_FIRST_MES;  // the chains have begun
        break;
      default:
        if (ctrl.status != 0 || k.Gwk.Fade_status2 != 0) break;
        k.Mess_window_set(Korvex::ST_MES_WIN_IN);
        k.Message_set(k.Gwk.slock[k.Gwk.slock_no].start_mes);
        Leave(k, sw);
        top = {};
        top.Rno_0 = SW_KAIWA;
        break;
    }
  }

  // A frame of a window on top: its areas registered, the request it takes.
  template <class Areas>
  static std::uint8_t OnTop(Korvex& k, SUB_WINDOW_WK& sw, const Areas& areas) {
    sw.busy = 0;
    Enter(k, sw, areas);
    const std::uint8_t r = sw.req;
    sw.req = 0;
    return r;
  }

  static void Conversation(Korvex& k, SUB_WINDOW_WK& sw) {
    if (OnTop(k, sw, kTalk) == kx::engine::SW_REQ_STATUS) Push(k, sw, kx::engine::SW_STATUS);
  }

  static void List(Korvex& k, SUB_WINDOW_WK& sw) {
    using namespace kx::engine;
    const std::uint8_t r = OnTop(k, sw, kList);
    if (r == SW_REQ_STATUS_TUKITUKERU || r == SW_REQ_STATUS_EXIT) {
      Pop(k, sw);
      return;
    }
    auto& sts = k.Gwk.Status_flag[0];
    if ((k.Joy.trg & Korvex::PAD_BUTTON_B) && (sts & Korvex::STSF_SITEKI_SLOCK)) {
      sts &= ~(Korvex::STSF_SITEKI | Korvex::STSF_SITEKI2 | Korvex::STSF_SITEKI_SLOCK);
      Pop(k, sw);
      Korvex::SET_RNO_0123(k.Gwk, Korvex::RNO0_TANTEI, Korvex::RNO1_TANTEI_SLOCK, 7, 0);
      return;
    }
    if (k.Gwk.Rno_0 == Korvex::RNO0_STATUS) kx::scenario::status_tukitukeru(k);
  }

  static void Selection(Korvex& k, SUB_WINDOW_WK& sw) {
    sw.busy = 0;
    sw.req = 0;
    auto& top = sw.Top();
    if (top.Rno_2 != SELECT_OPENING || ++top.Rno_3 < SELECT_WAIT) return;
    k.Obj.KX_ObjKill(kx::tables::OBJID_MINUWAKU);
    k.Obj.KX_ObjSet(kx::tables::OBJID_UDEWACTRL);
    top.Rno_2 = SELECT_ARMBAND;  // the armband raises it once its model is up
  }
};

}  // namespace kxtest
