#pragma once
// The perceive game's work and its intro's, each held in the engine's mini-game slot while its
// window runs.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "display/cell/cell_reg_info.h"
#include "display/cell/obj_work.h"
#include "display/graphics/guruguru_work.h"
#include "engine/subw_slot.h"

namespace kx::minigame {

using kx::nitro::KX_CellAnimCtrl;

struct SUBW_MINUKU_WORK : kx::engine::SubwWork {
  KX_CellAnimCtrl yajirusi, mic, back;
  std::array<KX_CellAnimCtrl, 3> sentaku{};
  KX_CellAnimCtrl medama;
  std::optional<std::vector<KX_CellAnimCtrl>> ca;  // the witness's overlay cells
  std::array<KX_CellAnimCtrl, 3> cacmn{};          // 0 focus effect, 1 perceive button

  std::uint32_t savedisp = 0;
  std::int16_t scr_x = 0, scr_y = 0;
  // Offsets from the middle of the lens, so they go below 0.
  std::int16_t char_x = 0, char_y = 0;
  std::int16_t x_ofs = 0, y_ofs = 0;
  std::uint16_t alpha = 0;
  std::uint16_t save_x = 0, save_y = 0;
  std::uint16_t demojoy = 0;
  std::uint8_t demopointer = 0;
  std::uint8_t mess_no = 0, ansId = 0, infoId = 0, charId = 0, nameId = 0;
  std::uint8_t celltransFlag = 0, cellnum = 0;
  std::uint8_t mictrans = 0;
  std::uint8_t eyeofsx = 0, eyeofsy = 0, eyetime = 0;
  std::uint16_t timer = 0;
  std::uint16_t seqno = 0;
  std::uint8_t syutyudisp = 0;
  std::uint8_t btnctrl = 0, btnstatus = 0;
  std::uint8_t kusesave = 0, exitflag = 0, kusehit = 0;
  std::uint8_t minamiflag = 0, stopflag = 0, tutoflag = 0;
  std::uint8_t nextrno2 = 0, paneltouch = 0, cursor = 0, dispold = 0, kuseold = 0;
  std::uint8_t btnenable = 0;

  bool drag_start() const { return mictrans != 0; }
  void drag_start(bool on) { mictrans = on ? 1 : 0; }
  std::int16_t remain_move_x() const { return char_x; }
  std::int16_t remain_move_y() const { return char_y; }
  void remain_move_x(std::int16_t v) { char_x = v; }
  void remain_move_y(std::int16_t v) { char_y = v; }

  // The controls lose their sequences but stay; the overlay cells go; every value is 0.
  void Clear();
};

struct MINUSEL_WORK : kx::engine::SubwWork {
  kx::nitro::OBJ_WORK* pwk = nullptr;  // the bracelet control object
  kx::nitro::ROTBG_PARAM rotbg{};
  std::uint32_t DISPCNT = 0;
};

}  // namespace kx::minigame
