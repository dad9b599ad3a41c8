#pragma once
// The luminol game's work, held in the engine's mini-game slot from its set-up to its exit.
#include <array>
#include <cstdint>
#include <memory>

#include "engine/subw_slot.h"
#include "minigame/mg_picture.h"
#include "platform/render/texture.h"
#include "tables/engine/forensic_records.h"

namespace kx::minigame {

struct SUBW_LUMINOL_WORK : kx::engine::SubwWork {
  kx::tables::MG_CHECK_TBL chk_tbl{};  // the rectangle the discovery frame closes on
  std::int16_t bg_pos = 0;             // the lower picture's x when the discovery began
  std::uint32_t bg_no = 0;             // the lower picture during the game
  std::uint8_t game_id = 0;            // SwFlag at the start
  std::uint8_t timer = 0;              // the picture stage of the discovery
  std::array<std::uint8_t, 4> bldcnt{};  // stamps made on each check rectangle, 0..3
  std::shared_ptr<plat::render::Texture> bgTextureHD;  // the stamp overlay
  Pixels bgPixelsHD;                                   // its pixels, row 0 at the bottom
};

}  // namespace kx::minigame
