#pragma once
// The chronicle mode's records: its running work and the part of it saved with the global
// record. The chronicle mode fills in their fields; the scene objects and the scenario's
// set-up read and write the parts they name.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "display/cell/cell_reg_info.h"
#include "display/cell/nitro_cell_drawer.h"
#include "display/graphics/model3d_work.h"
#include "platform/math.h"

namespace kx::engine {

struct VERIR_SAVEDATA {
  std::uint8_t age = 0;     // 0 past, 1 present
  std::uint8_t cursor = 0;  // panel 0..3
  std::uint8_t mode = 0;
  std::uint8_t result = 0;
  std::array<std::array<std::uint8_t, 4>, 2> sel_stat{};  // row: age, column: panel

  static constexpr std::string_view kSerialName = "VERIR_SAVEDATA";
  template <class V>
  void Visit(V& v) {
    v("age", age);
    v("cursor", cursor);
    v("mode", mode);
    v("result", result);
    v("sel_stat", sel_stat);
  }

  void Clear() { *this = VERIR_SAVEDATA{}; }
  void CopyTo(VERIR_SAVEDATA& dest) const { dest = *this; }
};

// One view's window of four panels.
struct VERIR_WINDOW_WK {
  static constexpr std::uint32_t kPulseSelected = 1u << 27;

  std::uint32_t status = 0;
  std::uint8_t rno0 = 0, rno1 = 0;
  std::uint8_t cursor = 0;  // panel 0..3
  std::uint8_t _dmy = 0;
  std::uint16_t timer = 0, counter = 0;
  std::int16_t posX = 0, posY = 0;  // lower-screen position
  std::array<std::uint8_t, 4> sel_stat{};
  // Per panel, two extra registrations drawn with it (clones of the panel object's cell).
  std::array<std::array<nitro::VNS_CellRegInfo, 2>, 4> line{};

  // Each registration goes through `release` (the system layer's free) and is replaced by an
  // empty one.
  void FreeLine(const std::function<void(nitro::VNS_CellRegInfo&)>& release) {
    for (auto& pair : line) {
      for (auto& reg : pair) {
        if (release) release(reg);
        reg = nitro::VNS_CellRegInfo{};
      }
    }
  }
  void Clear(const std::function<void(nitro::VNS_CellRegInfo&)>& release = {}) {
    status = 0;
    rno0 = rno1 = cursor = _dmy = 0;
    timer = counter = 0;
    posX = posY = 0;
    sel_stat = {};
    FreeLine(release);
  }
};

// The folder display of the upper screen.
struct VERIR_INFO_WK {
  std::uint32_t status = 0;  // 0 idle, 1 running
  // 0 none; 1 and 5 start (becoming 3 and 6); 2 change; 3 in; 4 out; 6 hide; 7 zoom; 8 cleared.
  std::uint8_t req = 0;
  std::uint8_t id = 0;
  std::uint8_t rno0 = 0, rno1 = 0;

  void Clear() { *this = VERIR_INFO_WK{}; }
};

struct VERIR_SYSTEM_WK {
  static constexpr std::uint32_t kBusy = 1u << 31;
  static constexpr std::uint32_t kWindowsDrawn = 1u << 30;
  static constexpr std::uint32_t kThirdViewDrawn = 1u << 29;
  static constexpr std::uint32_t kMainPanelOnly = 1u << 28;
  static constexpr std::uint32_t kScriptDriven = 1u << 27;

  std::uint32_t status = 0;
  std::uint16_t req = 0;  // the script's request, or the pad result under bits 27/31
  std::uint8_t age = 0;   // 0 past, 1 present: indexes `win`
  std::uint8_t cnt = 0;
  std::uint8_t event_ = 0;
  std::uint8_t flag = 0;   // of flag set 2: the event done
  std::uint8_t param = 0;  // the event's panel
  std::uint8_t dummy = 0;
  std::array<VERIR_WINDOW_WK, 2> win{};
  VERIR_INFO_WK info{};
  graphics::OBJ3D_WORK* pModel = nullptr;  // taken over from the scene or loaded
  std::optional<nitro::TextureSet> selectedTexture, unselectedTexture;
  std::uint16_t seqID = 0;
  plat::Vec3 modelRoot{0, 0, 0};  // kept by Clear: the root's place before the mode

  // The step numbers of the mode's state machine.
  std::uint8_t rno0 = 0, rno1 = 0;

  void Clear(const std::function<void(nitro::VNS_CellRegInfo&)>& release = {}) {
    status = 0;
    req = 0;
    age = cnt = event_ = flag = param = dummy = 0;
    for (auto& w : win) w.Clear(release);
    info.Clear();
    pModel = nullptr;
    selectedTexture.reset();
    unselectedTexture.reset();
    seqID = 0;
    rno0 = rno1 = 0;
  }
};

}  // namespace kx::engine
