// Text layout of the engine object: the width scan, centring and right alignment, the glyph's
// place and record on the page, the page redraw, the colour tables and the text's brightness.
#include <string>

#include "engine/korvex.h"
#include "platform/host.h"
#include "platform/log.h"
#include "script/message_manager.h"
#include "script/message_manager_pack.h"
#include "script/opcode_info.h"
#include "script/script_error_log.h"

namespace {

constexpr std::uint32_t DISP_BG0_ON = 0x100, DISP_BG1_ON = 0x200;
constexpr int kLineHeight = 38, kCenterUpY = 32;

// Codes that end a line's width scan: new line, page waits and end of message, choices, next
// message, end of text, the flag branch and a new page.
bool EndsWidthScan(std::uint16_t code) {
  switch (code) {
    case 0x01: case 0x02: case 0x07: case 0x0a: case 0x2d: case 0x08: case 0x09:
    case 0x0d: case 0x15: case 0x45: case 0x2a: case 0x2e:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Without a manager every glyph measures 0, so lines scan as empty and write_x stays where it is.
std::int16_t Korvex::GetCharacterWidth(std::uint16_t code) const {
  return messageManager ? messageManager->GetCharacterWidth(code) : 0;
}

std::int16_t Korvex::Calc_LineWidth(MESSAGE_WK& pMess) {
  static const auto opt = kx::script::MakeOptTbl();
  std::uint16_t width = 0;
  // A script without an ending word stops at the end of its block: the zeros after it would
  // make every centred glyph scan the whole buffer.
  const auto end = static_cast<std::int64_t>(MessBuffLoadedBytes(pMess.mes_buf));
  // The whole two-byte word must lie inside the loaded bytes: with end at 10, a word at 8 is read
  // and one at 9 is not.
  while (pMess.HasCode(0) && static_cast<std::int64_t>(pMess.index.num) + 2 <= end) {
    const std::uint16_t w = pMess.GetCode(0);
    // Words from MOJI_OFFSET up are glyphs, and the offset comes off to give the code the font
    // knows; lower words are control codes.
    if (w >= MOJI_OFFSET) {
      width = static_cast<std::uint16_t>(width + GetCharacterWidth(static_cast<std::uint16_t>(w - MOJI_OFFSET)));
      ++pMess.index;
      continue;
    }
    if (EndsWidthScan(w)) break;
    // Steps over the control code and its opt[w] argument words, so that an argument is not
    // measured as a glyph.
    pMess.index += 1 + opt[w];
  }
  return static_cast<std::int16_t>(width);
}

void Korvex::centering_adjust(MESSAGE_WK& pMess) {
  const auto at = pMess.index;
  const float width = messageManager ? messageManager->MessageWidth() : 700.0f;
  // The plate's x is taken off twice, as a margin on both sides. With a message width of 700, a
  // line of 300 and plate_pos_x 20, d is 360 and write_x becomes 180.
  const int d = static_cast<int>(width - Calc_LineWidth(pMess) - 2.0f * pMess.plate_pos_x);
  // A line wider than the space gives a negative d and starts at 0 instead of left of the plate.
  pMess.write_x = static_cast<std::int16_t>(d >= 0 && d <= 32767 ? d / 2 : 0);
  pMess.index = at;
}

void Korvex::right_adjust(MESSAGE_WK& pMess) {
  const auto at = pMess.index;
  const float width = messageManager ? messageManager->MessageWidth() : 700.0f;
  const int d = static_cast<int>(width - Calc_LineWidth(pMess));
  // A line that is too wide leaves write_x as it was, where centring would reset it to 0. No plate
  // margin is taken off here: 700 less a line of 300 starts at 400.
  if (d >= 0) pMess.write_x = static_cast<std::int16_t>(d);
  pMess.index = at;
}

// Looks the entry up in the table of the current mode, so one stored colour number can give
// another colour once minuku_mode_on changes. Callers must handle the empty result by drawing
// nothing.
std::optional<plat::Color> Korvex::MojiColor(std::uint8_t color) const {
  const auto& table = Gwk.minuku_mode_on != 0 ? FontColorMinuku : FontColorNormal;
  if (color >= table.size()) {
    kx::script::ScriptError("text colour " + std::to_string(color) + " is past the colour table: the glyph is not drawn");
    return std::nullopt;
  }
  return table[color];
}

// A glyph gets a shadow only on a BG0 page, and only while BG1 is switched off on the screen that
// shows the page; Mess2 is tested against the second display register, any other work against the
// first.
bool Korvex::MojiShadow(const MESSAGE_WK& pMess) const {
  if ((pMess.status & MES_ST_BG0MESS) == 0) return false;
  const std::uint32_t dispcnt = &pMess == &Mess2 ? Reg.DISPCNT2 : Reg.DISPCNT;
  return (dispcnt & DISP_BG1_ON) == 0;
}

void Korvex::character_set(MESSAGE_WK& pMess) {
  const bool shadow = MojiShadow(pMess);
  // Keeps chara inside its row of smoji; a larger value would write into the next line's records.
  // The glyph is then dropped whole and write_x does not advance.
  if (pMess.chara >= MESSAGE_WK::DEF_LINE_MOJI_MAX) return;
  const auto colour = MojiColor(pMess.color);
  const float y = (pMess.moji & MOJI_POSITION_CENTER_UP) != 0 ? kCenterUpY : static_cast<float>(pMess.line * kLineHeight);
  if (messageManager && colour) {
    // In perceive mode a page without the karaoke status creates no glyph here: the manager is
    // asked to change the red entry's colour to this one instead.
    if ((pMess.status & MES_ST_KARAOKE) != 0 || Gwk.minuku_mode_on == 0)
      messageManager->InitCharacter(pMess.code, pMess.write_x, y, *colour, shadow);
    else
      messageManager->ChangeCharactorColor(FontColorMinuku[MOJI_COL_RED], *colour);
  }
  // Three lines hold the page; a glyph below them is drawn but not kept for a redraw.
  if (pMess.line < 3) {
    // Records are kept row by row, which lets moji_set get the line back by division. The record
    // is written even when no glyph was drawn, and MOJI_BE_FLAG marks the slot as filled.
    auto& m = pMess.smoji[static_cast<std::size_t>(pMess.line) * MESSAGE_WK::DEF_LINE_MOJI_MAX + pMess.chara];
    m.code = static_cast<std::uint16_t>(pMess.code | kx::script::MOJI_WK::MOJI_BE_FLAG);
    m.color = pMess.color;
    m.write_x = pMess.write_x;
  }
  // The pen moves on even when the colour was refused or the line is not kept, so later glyphs
  // hold their places.
  pMess.write_x = static_cast<std::int16_t>(pMess.write_x + GetCharacterWidth(pMess.code));
}

// Draws one glyph again from its record without touching write_x, line or chara. Slots without
// MOJI_BE_FLAG are passed over, and the colour and shadow are worked out afresh from the present
// mode and registers.
void Korvex::moji_set(MESSAGE_WK& pMess, int moji_no) {
  if (moji_no < 0 || moji_no >= MESSAGE_WK::DEF_ALL_MOJI_MAX) return;
  const auto& m = pMess.smoji[static_cast<std::size_t>(moji_no)];
  if ((m.code & kx::script::MOJI_WK::MOJI_BE_FLAG) == 0 || !messageManager) return;
  const auto colour = MojiColor(m.color);
  if (!colour) return;
  const float y = (pMess.moji & MOJI_POSITION_CENTER_UP) != 0 ? kCenterUpY
                                                              : static_cast<float>(moji_no / MESSAGE_WK::DEF_LINE_MOJI_MAX * kLineHeight);
  messageManager->InitCharacter(static_cast<std::uint16_t>(m.code & kx::script::MOJI_WK::MOJI_CODE_MASK), m.write_x, y,
                                *colour, MojiShadow(pMess));
}

// Clears the plate first and then replays every record, so the page does not end up with glyphs
// drawn twice.
void Korvex::Moji_restore_vram(MESSAGE_WK& pMess) {
  Moji_plate_clear(pMess);
  for (int n = 0; n < MESSAGE_WK::DEF_ALL_MOJI_MAX; ++n) moji_set(pMess, n);
  pMess.plate_set_flag = static_cast<std::uint8_t>(pMess.plate_set_flag | 7);
  // The scroll registers are read as signed before scaling: 0xFFF8 counts as -8 and gives an
  // offset of -32, not a huge positive one.
  SetOffsetMessageManager(4.0f * static_cast<std::int16_t>(Reg.BG1HOFS), 4.0f * static_cast<std::int16_t>(Reg.BG1VOFS));
}

void Korvex::MessageSetup_forBG0(const kx::engine::SUB_WINDOW_WK&) {
  if (Gwk.Mess_active_win != 0) {
    Vram_trans_set_clear(2);
    // A background moves against its scroll value, so the position is negated; the cast wraps it
    // to 16 bits, and a plate x of 8 is stored as 0xFFF8.
    Reg.BG0HOFS2 = static_cast<std::uint16_t>(-Mess2.plate_pos_x);
    Reg.BG0VOFS2 = static_cast<std::uint16_t>(16 - Mess2.plate_pos_y);
  } else {
    Vram_trans_set_clear(11);
    Reg.BG0HOFS = static_cast<std::uint16_t>(-Mess.plate_pos_x);
    Reg.BG0VOFS = static_cast<std::uint16_t>(-Mess.plate_pos_y);
  }
}

void Korvex::bg0mes_plate_clear() {
  if (messageManager) messageManager->Clear();
}

void Korvex::SetOffsetMessageManager(float x, float y) {
  if (messageManager) messageManager->SetOffset(x, y);
}

std::array<float, 2> Korvex::GetOffsetMessageManager() const {
  if (!messageManager) return {0, 0};
  const auto o = messageManager->GetOffset();
  return {o.x, o.y};
}

void Korvex::MessageDisp(bool) {
  if (messageManager) messageManager->MessageDisp(false);
}

// Sends the text to its screen. A BG0 page goes to background 0 of the engine that belongs to its
// work, chosen by address, and that layer is switched on; any other page goes under the objects of
// the engine chosen by mes_type.
void Korvex::Message_trans(MESSAGE_WK& pMess) {
  if (!messageManager) return;
  messageManager->MessageDisp(true);
  if ((pMess.status & MES_ST_BG0MESS) != 0) {
    messageManager->SetEngine(&pMess == &Mess ? 0 : 1);
    messageManager->SetBG(0);
    if (&pMess == &Mess) Reg.DISPCNT |= DISP_BG0_ON;
    else Reg.DISPCNT2 |= DISP_BG0_ON;
  } else {
    messageManager->SetEngine(pMess.mes_type != 0 ? 1 : 0);
    messageManager->SetObjRoot();
    pMess.plate_set_flag = 0;
  }
}

void Korvex::UpdateMessageBrightness() {
  if (!messageManager) return;
  auto* engine = messageManager->currentEngine();
  const kx::nitro::NitroBgDrawer* b = nullptr;
  // b stays null when the text hangs under objects or the background slot is empty, and the object
  // brightness is used instead.
  if (engine != nullptr && messageManager->parent() == kx::script::MessageManager::Parent::BG)
    b = engine->BG[messageManager->parentBG()].get();
  auto* upper = messageManager->mainEngine();
  auto* lower = messageManager->subEngine();
  if (b != nullptr) {
    messageManager->SetBrightnessVal(b->GetBrightnessVal());
  } else {
    if (lower != nullptr) messageManager->SetBrightnessVal(lower->ObjBrightnessValue, static_cast<int>(lower->Type));
    if (upper != nullptr) messageManager->SetBrightnessVal(upper->ObjBrightnessValue, static_cast<int>(upper->Type));
  }
  // The name plate takes the background's brightness if there is one, else that of the engine the
  // text is on, with the upper engine as the fallback.
  if (!NamePlateExists()) return;
  if (b != nullptr) {
    NamePlateSetBrightness(b->GetBrightnessVal());
  } else if (lower != nullptr && messageManager->GetEngineType() == static_cast<int>(lower->Type)) {
    NamePlateSetBrightness(lower->ObjBrightnessValue);
  } else if (upper != nullptr) {
    NamePlateSetBrightness(upper->ObjBrightnessValue);
  }
}

void Korvex::MessageManagerConstruction() {
  // A call that comes before the host or either engine exists returns with messageManager still
  // null, so a later call can build it; once built, it is not built again.
  if (messageManager || !plat::Host::HasInstance() || G2() == nullptr || G2S() == nullptr) return;
  std::string error;
  messageManager = kx::script::MessageManagerFromPack(&error);
  if (!messageManager) {
    plat::LogError(error + ": no text is drawn");
    return;
  }
  // The story screen's engine is the text's main one.
  messageManager->Init(G2S(), G2(), false);
  messageManager->InitPosition();
}

void Korvex::SubmitMessage(plat::render::Renderer& renderer) const {
  if (messageManager) messageManager->Submit(renderer);
}
