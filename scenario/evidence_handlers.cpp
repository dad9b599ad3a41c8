// The entries' creation and click handlers and the model's named parts. A click handler
// decides whether the box under the cursor may be examined and writes the message and
// close-up of the working copy; rows 1, 7, 9, 10 and 11 put their table defaults back.
#include "engine/korvex.h"
#include "scenario/evidence.h"

namespace kx::scenario {

// Reads the table row, which stays unchanged because the handlers write only to the clone in
// w.pInfo. It is needed when the cursor goes from one box to another, as the copy still holds the
// last box's close-up. demoFunc is not put back.
void Evidence::Restore(EVIDEMO_WORK& w, std::size_t r) {
  const EVIDENCE_INFO& row = EvidenceInfoTbl[r];
  w.pInfo->msgId = row.msgId;
  w.pInfo->c_pos = row.c_pos;
  w.pInfo->c_quat = row.c_quat;
}

void Evidence::CloseUp(EVIDEMO_WORK& w, std::uint32_t msg, plat::Vec3 pos, plat::Quat q) {
  w.pInfo->msgId = msg;
  w.pInfo->c_pos = pos;
  w.pInfo->c_quat = q;
}

bool Evidence::TesmirOn() const { return (k_.Gwk.Status_flag[0] & Korvex::STSF_TESMIR) != 0; }

// Hides card01 and sends the first close-up through the common glide; item01_doEvent plays only
// after EvidenceDemoSkipOff.
void Evidence::item01_onCreate(EVIDEMO_WORK& w) {
  eraseCard2();
  w.demoSkip = 1;
}
void Evidence::item0b_onCreate(EVIDEMO_WORK&) { eraseCard(); }
void Evidence::item03_onCreate(EVIDEMO_WORK& w) { w.demoSkip = 1; }
void Evidence::item05_onCreate(EVIDEMO_WORK&) { k_.Model.G3X_EdgeMarking(false); }

// Shared by rows 1 and 11, which are told apart by the creation handler the copy carries. Giving
// row 1 another creation handler would make it take row 11's message and lose its demo after box
// 5.
bool Evidence::item0b_onClick(EVIDEMO_WORK& w) {
  if (w.hit_id == 5) {
    CloseUp(w, 129, _POS(0, 2.7f, 13.4f), _ROTATE(-4096, -7, 34, 0));
    // With a special demo still set, EvidenceDemoMain could play that instead of gliding to the
    // pose just written.
    w.pInfo->demoFunc = nullptr;
  } else if (w.pInfo->initFunc == &Evidence::item01_onCreate) {
    // A copy of row 1: its own demo again, even after box 5 took it away.
    w.pInfo->demoFunc = &Evidence::item01_doEvent;
    Restore(w, 1);
  } else {
    Restore(w, 11);
  }
  return true;
}

bool Evidence::item07_onClick(EVIDEMO_WORK& w) {
  const bool tutorial = k_.SwWk.tutorial != 0;
  if (w.hit_id != 0) {
    CloseUp(w, tutorial ? 132 : 135, _POS(-0.3f, 0.3f, 9), _ROTATE(82, -365, -4076, 150));
  } else {
    // Restore comes first because it rewrites msgId: box 0 reads row 7's 133, or 134 while the
    // tutorial is on.
    Restore(w, 7);
    if (tutorial) w.pInfo->msgId = 134;
  }
  return true;
}

// Boxes other than 0 and 4 are refused. EvidenceHitCheck stops at the first box that contains the
// cursor, so a refused box also hides a later one that overlaps it.
bool Evidence::item09_onClick(EVIDEMO_WORK& w) {
  if (w.hit_id == 4) {
    // The first flag found set decides, so the order ranks them: with (0, 156) and (0, 128) both
    // set the message is 138, not 132.
    const std::uint32_t msg = k_.Flag_check(0, 156)   ? 138
                              : k_.Flag_check(2, 194) ? 137
                              : k_.Flag_check(0, 128) ? 132
                                                      : 131;
    CloseUp(w, msg, _POS(1.8f, 1.1f, 13.8f), _ROTATE(3849, 1196, 377, 626));
    return true;
  }
  if (w.hit_id == 0) {
    Restore(w, 9);
    return true;
  }
  return false;
}

// Box 13 has its own close-up, box 14 takes the row's, and the others are refused.
bool Evidence::item0a_onClick(EVIDEMO_WORK& w) {
  if (w.hit_id == 13) {
    CloseUp(w, 140, _POS(0.2f, 0.1f, 10.5f), _ROTATE(1070, -1076, 2672, -2708));
    return true;
  }
  if (w.hit_id == 14) {
    Restore(w, 10);
    return true;
  }
  return false;
}

bool Evidence::item05_onClick(EVIDEMO_WORK& w) {
  if (w.hit_id == 5 || w.hit_id == 6)
    CloseUp(w, k_.Flag_check(0, 226) ? 170 : 169, _POS(0.3f, 8.6f, 19.3f), _ROTATE(-435, -456, 3394, 2205));
  else
    CloseUp(w, 168, _POS(-0.3f, -1.9f, 14.5f), _ROTATE(3610, -1170, -1453, 516));
  return true;
}

bool Evidence::item1f_onClick(EVIDEMO_WORK& w) {
  // Boxes 0 and 1 share one close-up; those from 2 up share the other.
  if (w.hit_id > 1)
    CloseUp(w, 132, _POS(1.9f, -0.2f, 11.1f), _ROTATE(3267, -68, 2468, -110));
  else
    CloseUp(w, 131, _POS(-0.1f, 0.8f, 15.2f), _ROTATE(-3882, 0, -1307, 0));
  return true;
}

// While the status flag is down only the message changes, to 148, and the pose in the copy is
// kept. Once it is up, box 0 and the other boxes each get a full close-up.
bool Evidence::MirrorCloseUp(EVIDEMO_WORK& w, std::uint32_t otherMsg, std::uint32_t box0Msg) {
  if (!TesmirOn()) w.pInfo->msgId = 148;
  else if (w.hit_id != 0) CloseUp(w, otherMsg, _POS(-0.4f, -0.1f, 12), _ROTATE(2992, 2795, 79, 43));
  else CloseUp(w, box0Msg, _POS(-3.9f, -0.6f, 14.3f), _ROTATE(-2867, -2926, 0, 0));
  return true;
}
bool Evidence::item15_onClick(EVIDEMO_WORK& w) { return MirrorCloseUp(w, 153, 149); }
bool Evidence::item39_onClick(EVIDEMO_WORK& w) { return MirrorCloseUp(w, 154, 150); }

bool Evidence::item17_onClick(EVIDEMO_WORK& w) {
  if (w.hit_id != 0) return true;
  // Tested in order of rank, so (0, 172) wins over the two after it; 160 is left when none is set.
  w.pInfo->msgId = k_.Flag_check(0, 172)   ? 166
                   : k_.Flag_check(0, 156) ? 165
                   : k_.Flag_check(2, 195) ? 164
                                           : 160;
  return true;
}

bool Evidence::item13_onClick(EVIDEMO_WORK& w) {
  w.pInfo->msgId = k_.Flag_check(3, 51) ? 138 : 137;
  return true;
}

bool Evidence::item28_onClick(EVIDEMO_WORK& w) {
  w.pInfo->msgId = k_.Flag_check(3, 178) ? 155 : 143;
  return true;
}

bool Evidence::item27_onClick(EVIDEMO_WORK& w) {
  w.pInfo->msgId = k_.Flag_check(3, 179) ? 156 : 145;
  return true;
}

bool Evidence::item1e_onClick(EVIDEMO_WORK& w) {
  w.pInfo->msgId = TesmirOn() ? 152 : 147;
  return true;
}

// This handler and the next three only refuse the low box numbers and leave the copy alone, so an
// accepted box shows the row's own message and pose. item0f_onClick, for instance, refuses boxes 0
// to 4 and accepts from 5.
bool Evidence::item20_onClick(EVIDEMO_WORK& w) { return w.hit_id != 0; }
bool Evidence::item19_onClick(EVIDEMO_WORK& w) { return w.hit_id != 0; }
bool Evidence::item1a_onClick(EVIDEMO_WORK& w) { return w.hit_id > 1; }
bool Evidence::item0f_onClick(EVIDEMO_WORK& w) { return w.hit_id > 4; }

void Evidence::NODE_ERASE(std::string_view nodeName) { k_.Model.NODE_ERASE(nodeName); }
void Evidence::NODE_DRAWALL() { k_.Model.NODE_DRAWALL(); }

void Evidence::eraseCard() {
  NODE_ERASE("card01");
  NODE_ERASE("card2");
  NODE_ERASE("card3");
}
void Evidence::eraseCard2() { NODE_ERASE("card01"); }
void Evidence::eraseCap() {
  eraseCard();
  NODE_ERASE("cap");
}
// Everything is drawn again first, because eraseCap had hidden card01 too. Erasing cap, card2 and
// card3 afterwards leaves card01 as the one that comes back.
void Evidence::eraseCap2() {
  NODE_DRAWALL();
  NODE_ERASE("cap");
  NODE_ERASE("card2");
  NODE_ERASE("card3");
}

}  // namespace kx::scenario
