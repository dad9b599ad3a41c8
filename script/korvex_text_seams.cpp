// Where the text layout meets the windows: the name plate's brightness and the colour
// changes of every glyph on the page.
#include "engine/korvex.h"
#include "script/message_manager.h"
#include "script/name_plate.h"
#include "script/script_error_log.h"

void Korvex::NamePlateSetBrightness(float val) {
  if (namePlate) namePlate->SetBrightnessVal(val);
}

void Korvex::ChangeCharacterColorAll(std::uint8_t old_color, std::uint8_t new_color) {
  const auto& table = Gwk.minuku_mode_on != 0 ? FontColorMinuku : FontColorNormal;
  if (old_color >= table.size() || new_color >= table.size()) {
    kx::script::ScriptError("colour entry " + std::to_string(std::max(old_color, new_color)) + " is past the table");
    return;
  }
  if (messageManager) messageManager->ChangeCharacterColorAll(table[old_color], table[new_color]);
}
