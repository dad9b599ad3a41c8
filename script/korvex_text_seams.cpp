// Steps of the message windows that the text layout calls.
#include "engine/korvex.h"
#include "script/message_manager.h"

void Korvex::Moji_plate_clear(MESSAGE_WK&) {
  Mess.plate_set_flag = 0;
  Mess2.plate_set_flag = 0;
  bg0mes_plate_clear();
}
