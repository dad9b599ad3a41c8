#pragma once
// The touch screen's sprites in immediate mode: game code asks for a sprite of the sprite
// table in every logical frame in which it is to be seen; the service keeps one drawer per
// request, and the flip's end-of-frame pass drops what was not asked for again and applies
// the lower screen's blend registers to the rest. The engine object takes this in as a base.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "display/graphics/sprite_drawer.h"
#include "display/nitro/geometry_records.h"
#include "display/nitro/nitro_layer.h"

namespace kx::graphics {

struct SPRITE_WK {
  std::uint16_t obj_num = 0, char_num = 0, def_char_num = 0;
  std::uint8_t rsParam = 0, gxs_on = 0;
  std::uint32_t vram_pos = 0, def_vram_pos = 0;
};

// What the sprite requests read of the engine: the global work's frame counter.
struct SpriteRequestFields {
  const std::uint32_t* System_timer = nullptr;
};

class KorvexSprite {
 public:
  // Every field must be bound; std::invalid_argument otherwise.
  KorvexSprite(nitro::NitroLayer& layer, SpriteRequestFields fields);

  void DispSprite(int spriteNo, float x, float y, int priority, bool flipH, bool flipV, float scaleW, float scaleH,
                  int colorMode, bool pressed);
  void sprite_disp_flip(std::uint8_t spriteNo, std::int16_t x, std::int16_t y, int palette, std::uint8_t priority,
                        int flipH, int flipV, std::int8_t colorMode, bool pressed);
  void sprite_disp(std::uint8_t spriteNo, std::int16_t x, std::int16_t y, int palette, std::uint8_t priority,
                   bool pressed);
  void sprite_disp_SD(std::uint8_t spriteNo, std::int16_t x, std::int16_t y, int palette, std::uint8_t priority,
                      bool pressed);
  void sprite_disp_flip_SD(std::uint8_t spriteNo, std::int16_t x, std::int16_t y, int palette, std::uint8_t priority,
                           int flipH, int flipV, std::int8_t colorMode, bool pressed);
  void sprite_disp_scale(std::uint8_t spriteNo, std::int16_t x, std::int16_t y, int palette, std::uint8_t priority,
                         int scaleW, int scaleH, bool pressed);
  void sprite_disp_anm(std::uint8_t spriteNo, std::int16_t x, std::int16_t y, int frame, int palette,
                       std::uint8_t priority, int scale, std::int8_t colorMode, int flipH, int flipV, float rotation);
  void sprite_disp_anm_SD(std::uint8_t spriteNo, std::int16_t x, std::int16_t y, int frame, int palette,
                          std::uint8_t priority, int scale, std::int8_t colorMode, int flipH, int flipV);
  void DispSlicedSprite(int spriteNo, float x, float y, int priority, int frame, bool flipH, bool flipV, float scaleW,
                        float scaleH, int colorMode, float rotation);
  void sprite_disp_line(std::int16_t x, std::int16_t y, int flag, std::uint8_t priority);
  void sprite_disp_line2(const nitro::RECT& rect, std::int16_t x, std::int16_t y, std::uint8_t priority);
  void sprite_disp_cursor(const nitro::RECT& rect, int kind, std::uint8_t priority);
  // Every live drawer of the key, requested this frame or not.
  void SetSpriteTintColor(int spriteNo, plat::Color color, bool pressed = false);
  void SpriteUpdate();
  // An extra end-of-frame pass on request.
  void sprite_disp_off() { SpriteUpdate(); }
  // Drawers always stand under the main engine's object root here.
  void SetSpriteParent(SpriteDrawer& /*drawer*/) {}
  void Clear();
  void sprite_all_disp_off() {}
  void sprite_set(int /*state*/) {}
  void sprite_add_set(int /*spriteNo*/) {}
  void SetSpritePltt(int /*plttId*/, int /*pos*/, int /*size*/) {}
  void sprite_set_gxs() { SpriteWk.gxs_on = 0; }

  // The live drawers' draw items on the main engine's camera, while its object layer shows.
  void SubmitSprites(plat::render::Renderer& renderer) const;

  std::vector<std::shared_ptr<SpriteDrawer>> m_rendererList;
  SPRITE_WK SpriteWk;

 private:
  // One key's live drawers in list order, and how many of them this frame's requests took.
  // A request takes the first drawer not yet taken, so the taken ones are always the first.
  struct KeyDrawers {
    std::vector<SpriteDrawer*> drawers;
    std::size_t taken = 0;
  };
  KeyDrawers* Key(int spriteNo, bool pressed);
  SpriteDrawer* FreeDrawer(KeyDrawers& key, bool& created);
  // After a request: a drawer it made requested is taken (and listed, when new).
  void Took(KeyDrawers& key, SpriteDrawer* d, bool created);
  float CrossHairTint() const;

  nitro::NitroLayer& layer_;
  SpriteRequestFields f_;
  // By sprite number, plain then pressed; and the keys with live drawers, so the frame's end
  // visits only those.
  std::vector<KeyDrawers> byKey_;
  std::vector<KeyDrawers*> liveKeys_;
};

}  // namespace kx::graphics
