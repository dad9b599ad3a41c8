#pragma once
// The 3D examination's work: the model under examination, the entry's first depth and message,
// the zoom, the two dials' turns and marks, and what the view keeps of the screens it covers.
// Not saved: the view is closed before a save can be taken.
#include <array>
#include <cstdint>

#include "display/graphics/model3d_interp.h"
#include "display/graphics/model3d_work.h"
#include "engine/evidence_links.h"

namespace kx::engine {

struct VecS16 {
  std::int16_t x = 0, y = 0;
  friend bool operator==(const VecS16&, const VecS16&) = default;
};

struct STATUS_3D_WK {
  static constexpr std::uint8_t ZOOM_MIN = 43, ZOOM_MAX = 105;

  kx::graphics::OBJ3D_WORK* pModel = nullptr;  // owned by the model service
  kx::graphics::QuatSlerp qs;
  kx::graphics::PosLerp pl;
  EvidenceEntry evi;
  std::uint16_t model_id = 0;
  std::array<std::uint8_t, 3> drag{};  // zoom slider, horizontal dial, vertical dial
  std::uint32_t prev_x = 0, prev_y = 0;
  std::uint32_t dial_angX = 0, dial_angY = 0;  // degrees, wrapping as unsigned
  std::array<std::uint8_t, 3> zoom_plt{};      // upper button, lower button, knob
  std::uint8_t zoom = 0;
  std::uint8_t hit = 0;
  std::uint8_t name_no = 0, name_set = 0;
  std::uint8_t mess_win = 0;
  std::array<VecS16, 16> dial_h{};
  std::array<VecS16, 12> dial_v{};
  std::uint32_t be_flag = 0;
  bool be_saved = false;  // be_flag holds the player's flags, stopped on entry

  // The entry, the interpolators and the marks stay.
  void Clear() {
    pModel = nullptr;
    model_id = 0;
    prev_x = prev_y = 0;
    dial_angX = dial_angY = 0;
    be_flag = 0;
    be_saved = false;
    mess_win = zoom = hit = name_no = name_set = 0;
    drag.fill(0);
    zoom_plt.fill(0);
  }
};

}  // namespace kx::engine
