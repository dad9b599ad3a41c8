// The two- and three-way choices and the choice plates they show.
#include "engine/korvex.h"
#include "engine/sub_window_req.h"

namespace {

// The cursor after UP or DOWN; the two-way choice toggles, the three-way one wraps.
std::uint8_t ChoiceCursorMove(std::uint8_t cursol, bool threeWay, bool up) {
  if (!threeWay) return up ? (cursol == 1 ? 0 : 1) : (cursol == 0 ? 1 : 0);
  if (up) return cursol == 1 || cursol == 2 ? static_cast<std::uint8_t>(cursol - 1) : 2;
  return cursol == 0 || cursol == 1 ? static_cast<std::uint8_t>(cursol + 1) : 0;
}

}  // namespace

std::uint32_t Korvex::ChoiceStep(MESSAGE_WK& pMess, bool threeWay) {
  if (Sub_window_busy()) return 1;
  if (Gwk.Rno_0 < RNO0_SAIBAN || Gwk.Rno_0 > RNO0_QUESTIONING) {
    const bool overLuminol = SwWk.stack > 0 && SwWk.stack < SwWk.Rtn.size() &&
                             SwWk.Rtn[SwWk.stack - 1].Rno_0 == kx::engine::SW_LUMINOL;
    if (!overLuminol) return 1;
  }
  if ((Joy.trg & PAD_KEY_UP) != 0) {
    Se_play(SE_CURSOL);
    pMess.cursol = ChoiceCursorMove(pMess.cursol, threeWay, true);
    return 1;
  }
  if ((Joy.trg & PAD_KEY_DOWN) != 0) {
    Se_play(SE_CURSOL);
    pMess.cursol = ChoiceCursorMove(pMess.cursol, threeWay, false);
    return 1;
  }
  if ((Joy.trg & PAD_BUTTON_A) != 0) {
    if (!threeWay)
      for (auto& m : pMess.smoji) m.code &= kx::script::MOJI_WK::MOJI_CODE_MASK;
    // Without a choice window on top the request is refused; the frame ends so the same
    // press is not taken again at once, and the choice keeps waiting.
    if (Sub_window_req(kx::engine::SW_REQ_SELECT_EXIT) == 0) return 1;
    return 0;  // the next pass finds the request pending and waits
  }
  return 1;
}

std::uint32_t Korvex::moji_code08(MESSAGE_WK& pMess) { return ChoiceStep(pMess, false); }
std::uint32_t Korvex::moji_code09(MESSAGE_WK& pMess) { return ChoiceStep(pMess, true); }

std::uint32_t Korvex::moji_code50(MESSAGE_WK& pMess) {
  for (int i = 0; i < 3; ++i) pMess.sel_data.sel_plate[static_cast<std::size_t>(i)] = pMess.GetCode(i + 1);
  pMess.sel_data.sel_flag = pMess.GetCode(3) != 0xffff ? 1 : 0;
  pMess.index += 4;
  return 0;
}
