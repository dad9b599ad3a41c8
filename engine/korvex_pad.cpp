// The emulated pad and the key checks: a key counts when it is the only one held and is new.
#include "engine/korvex.h"

void Korvex::Nds_PadRead() {
  Joy.old = Joy.on;
  Joy.isDetect = 0;
  Joy.on = 0;
  Joy.trg = 0;
  Nds_makeRepeat(Joy);
}

void Korvex::Nds_makeRepeat(JOY& pad) {
  if (pad.on == pad.old) {
    pad.repeatCnt = static_cast<std::uint8_t>(pad.repeatCnt - 1);
    if (pad.repeatCnt == 0) {
      pad.repeatCnt = 4;
      pad.repeatKey = pad.on;
    } else {
      pad.repeatKey = 0;
    }
  } else {
    pad.repeatCnt = 20;
    pad.repeatKey = pad.trg;
  }
}

bool Korvex::SingleKeyCheck(std::uint16_t keys) const { return Joy.on == keys && (Joy.trg & keys) != 0; }

bool Korvex::InterruptionKeyCheck() const { return Joy.on == PAD_BUTTON_START && (Joy.trg & PAD_BUTTON_START) != 0; }

bool Korvex::NoteKeyCheck() const { return Joy.on == PAD_BUTTON_R && (Joy.trg & PAD_BUTTON_R) != 0; }
