#pragma once
// The game over's two doors as drawn on the story screen: the door picture made a one-part
// cell on that screen's object layer, shown twice, the right one mirrored.
#include <array>
#include <memory>
#include <optional>

#include "display/cell/cell_reg_info.h"

namespace kx::nitro {
class NitroGraphic2D;
}

namespace kx::scenario {

struct GameOverDoor;

class GameOverDoorCells {
 public:
  // The door picture's width in handheld pixels; none without a host or the picture.
  static std::optional<float> PictureWidth();
  // Both drawers on the story screen; none (nothing drawn) without the screen or the picture.
  void Create(kx::nitro::NitroGraphic2D* story);
  // Each door at its x from the screen's middle.
  void Place(const std::array<GameOverDoor, 2>& doors);
  void Dispose();
  const std::array<kx::nitro::CellDrawerRef, 2>& Drawers() const { return drawers_; }

 private:
  std::array<kx::nitro::CellDrawerRef, 2> drawers_;
};

}  // namespace kx::scenario
