/*
 * Collects a frame's sprite requests into reusable drawers, applies the blend registers and
 * submits what is left. The request methods convert units, flips and scales and end in DispSprite
 * or DispSlicedSprite, which take a drawer with FreeDrawer and count it with Took. m_rendererList
 * owns the drawers, while byKey_ holds plain pointers to them, so the index lets go of a drawer
 * before the list does. SpriteUpdate closes the frame: it drops unrequested drawers, sets
 * brightness and alpha and clears the marks for the next requests. SubmitSprites draws whatever
 * the list holds, without looking at IsUsed.
 */
#include "display/graphics/sprite_service.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "display/nitro/packaged_texture.h"
#include "tables/display/sprite_keys.h"
#include "tables/engine/display_tables.h"
#include "tables/generated/engine_display_data.h"

namespace kx::graphics {
namespace {

constexpr int kCrossH = 47, kCrossV = 48, kCrossCentre = 49;

}  // namespace

// byKey_ gets its full size here and must keep it, because liveKeys_ points at its elements.
KorvexSprite::KorvexSprite(nitro::NitroLayer& layer, SpriteRequestFields fields)
    : layer_(layer), f_(fields), byKey_(2 * tables::sp_tbl.size()) {
  if (!f_.System_timer) throw std::invalid_argument("sprite requests: System_timer is not bound");
}

KorvexSprite::KeyDrawers* KorvexSprite::Key(int spriteNo, bool pressed) {
  if (spriteNo < 0 || static_cast<std::size_t>(spriteNo) >= tables::sp_tbl.size()) return nullptr;
  return &byKey_[2 * static_cast<std::size_t>(spriteNo) + (pressed ? 1 : 0)];
}

SpriteDrawer* KorvexSprite::FreeDrawer(KeyDrawers& key, bool& created) {
  while (key.taken < key.drawers.size() && key.drawers[key.taken]->IsUsed) ++key.taken;
  created = key.taken == key.drawers.size();
  if (!created) return key.drawers[key.taken];
  // The list owns the new drawer at once, but the key learns of it in Took, after the request has
  // succeeded.
  m_rendererList.push_back(std::make_shared<SpriteDrawer>());
  return m_rendererList.back().get();
}

void KorvexSprite::Took(KeyDrawers& key, SpriteDrawer* d, bool created) {
  // A missing picture leaves the drawer free: a new one goes at the frame's end unlisted.
  if (!d->IsUsed) return;
  if (created) {
    if (key.drawers.empty()) liveKeys_.push_back(&key);
    key.drawers.push_back(d);
  }
  ++key.taken;
}

void KorvexSprite::DispSprite(int spriteNo, float x, float y, int priority, bool flipH, bool flipV, float scaleW,
                              float scaleH, int colorMode, bool pressed) {
  if (spriteNo < 0) return;
  const tables::SPRITE_INFO* row = tables::SpriteRow(static_cast<std::size_t>(spriteNo));
  if (!row) return;  // logged by the table
  const auto key = static_cast<std::int16_t>(spriteNo);
  KeyDrawers* slot = Key(spriteNo, pressed);
  if (!slot) return;
  bool created = false;
  SpriteDrawer* d = FreeDrawer(*slot, created);
  if (created) {
    const std::string path = tables::SpritePath(row->obj_addr);
    std::shared_ptr<plat::render::Texture> image;
    if (pressed) image = nitro::LoadPackagedTexture(path + "_press");
    if (!image) image = nitro::LoadPackagedTexture(path);
    d->UseNew(key, pressed, std::move(image), x, y, priority, flipH, flipV, scaleW / 100, scaleH / 100, row->IsHD);
  } else {
    d->UseUpdate(x, y, priority, flipH, flipV, scaleW / 100, scaleH / 100, row->IsHD);
  }
  // Set on each request, since a reused drawer still carries its earlier mode. A colorMode of -1
  // becomes 255, which SpriteUpdate treats like the other values besides 0 and 1.
  d->ColorMode = static_cast<std::uint8_t>(colorMode);
  Took(*slot, d, created);
}

void KorvexSprite::sprite_disp_flip(std::uint8_t spriteNo, std::int16_t x, std::int16_t y, int /*palette*/,
                                    std::uint8_t priority, int flipH, int flipV, std::int8_t colorMode, bool pressed) {
  DispSprite(spriteNo, x, y, priority, flipH == 1, flipV == 1, 100, 100, colorMode, pressed);
}

void KorvexSprite::sprite_disp(std::uint8_t spriteNo, std::int16_t x, std::int16_t y, int palette,
                               std::uint8_t priority, bool pressed) {
  sprite_disp_flip(spriteNo, x, y, palette, priority, 0, 0, 0, pressed);
}

void KorvexSprite::sprite_disp_SD(std::uint8_t spriteNo, std::int16_t x, std::int16_t y, int palette,
                                  std::uint8_t priority, bool pressed) {
  // x and y must lie within -8192..8191, so that four times the value still fits 16 bits.
  sprite_disp(spriteNo, static_cast<std::int16_t>(x * 4), static_cast<std::int16_t>(y * 4), palette, priority, pressed);
}

void KorvexSprite::sprite_disp_flip_SD(std::uint8_t spriteNo, std::int16_t x, std::int16_t y, int palette,
                                       std::uint8_t priority, int flipH, int flipV, std::int8_t colorMode,
                                       bool pressed) {
  sprite_disp_flip(spriteNo, static_cast<std::int16_t>(x * 4), static_cast<std::int16_t>(y * 4), palette, priority,
                   flipH, flipV, colorMode, pressed);
}

void KorvexSprite::sprite_disp_scale(std::uint8_t spriteNo, std::int16_t x, std::int16_t y, int palette,
                                     std::uint8_t priority, int scaleW, int scaleH, bool pressed) {
  // The unscaled case leaves before the priority check below, so priority 4 and up is still drawn
  // at 100 percent, while at other scales it is dropped.
  if (scaleW == 100 && scaleH == 100) {
    sprite_disp_flip(spriteNo, x, y, palette, priority, 0, 0, 0, pressed);
    return;
  }
  // The row is the sprite id's, as for every draw (rows 11 and 12 carry each other's id).
  if (priority > 3) return;
  DispSprite(spriteNo, x, y, priority, false, false, static_cast<float>(scaleW), static_cast<float>(scaleH), 0,
             pressed);
}

void KorvexSprite::sprite_disp_anm(std::uint8_t spriteNo, std::int16_t x, std::int16_t y, int frame, int /*palette*/,
                                   std::uint8_t priority, int scale, std::int8_t colorMode, int flipH, int flipV,
                                   float rotation) {
  DispSlicedSprite(spriteNo, x, y, priority, frame, flipH == 1, flipV == 1, static_cast<float>(scale),
                   static_cast<float>(scale), colorMode, rotation);
}

void KorvexSprite::sprite_disp_anm_SD(std::uint8_t spriteNo, std::int16_t x, std::int16_t y, int frame, int palette,
                                      std::uint8_t priority, int scale, std::int8_t colorMode, int flipH, int flipV) {
  sprite_disp_anm(spriteNo, static_cast<std::int16_t>(x * 4), static_cast<std::int16_t>(y * 4), frame, palette,
                  priority, scale, colorMode, flipH, flipV, 0);
}

void KorvexSprite::DispSlicedSprite(int spriteNo, float x, float y, int priority, int frame, bool flipH, bool flipV,
                                    float scaleW, float scaleH, int colorMode, float rotation) {
  if (spriteNo < 0) return;
  const tables::SPRITE_INFO* row = tables::SpriteRow(static_cast<std::size_t>(spriteNo));
  if (!row) return;
  const auto key = static_cast<std::int16_t>(spriteNo);
  KeyDrawers* slot = Key(spriteNo, false);
  if (!slot) return;
  bool created = false;
  SpriteDrawer* d = FreeDrawer(*slot, created);
  // The pack's sprites are single pictures: a sheet of one sub-image.
  auto image = nitro::LoadPackagedTexture(tables::SpritePath(row->obj_addr));
  const int count = image ? 1 : 0;
  // With one sub-image the sole valid frame is 0, and a missing picture leaves none. Returning
  // here takes no drawer: a new one stays unmarked and goes in SpriteUpdate.
  if (frame < 0 || frame >= count) return;
  d->UseNew(key, false, std::move(image), x, y, priority, flipH, flipV, scaleW / 100, scaleH / 100, row->IsHD);
  d->ColorMode = static_cast<std::uint8_t>(colorMode);
  d->SetRotationZ(rotation);
  Took(*slot, d, created);
}

// White to blue and back over 25 frames.
float KorvexSprite::CrossHairTint() const {
  const int t = static_cast<int>(*f_.System_timer % 25);
  // a climbs from 0 to 12 and falls back to 0: t = 6 and t = 18 both give 6, so the tint is 1 -
  // 0.4 = 0.6; the low point, at t = 12, is 0.2.
  const int a = t < 12 ? t : 24 - t;
  return 1.0f - 0.8f * static_cast<float>(a) / 12.0f;
}

void KorvexSprite::sprite_disp_line(std::int16_t x, std::int16_t y, int /*flag*/, std::uint8_t priority) {
  const float c = CrossHairTint();
  // Half the 64 unit step is taken off to centre the pieces on the point: x = 100 gives 400 - 32 =
  // 368, and a 64 unit piece from there ends at 432.
  const float X = 4.0f * x - 32, Y = 4.0f * y - 32;
  DispSprite(kCrossCentre, X, Y, priority, false, false, 100, 100, 0, false);
  for (int v = 0; v <= 704; v += 64) DispSprite(kCrossV, X, static_cast<float>(v), priority, false, false, 100, 100, 0, false);
  for (int u = 0; u <= 960; u += 64) DispSprite(kCrossH, static_cast<float>(u), Y, priority, false, false, 100, 100, 0, false);
  // The tint follows the requests because SetSpriteTintColor reaches listed drawers, and new ones
  // are listed during the request.
  for (int key : {kCrossH, kCrossV, kCrossCentre}) SetSpriteTintColor(key, {c, c, 1, 1});
}

void KorvexSprite::sprite_disp_line2(const nitro::RECT& rect, std::int16_t x, std::int16_t y, std::uint8_t priority) {
  const nitro::RECT r = rect * 4;
  const float c = CrossHairTint();
  const float X = 4.0f * x - 32, Y = 4.0f * y - 32;
  DispSprite(kCrossCentre, X, Y, priority, false, false, 100, 100, 0, false);
  // Rounding up covers a remainder: a height of 200 takes 4 pieces, the last starting 192 down and
  // reaching past the edge. A size of 0 or less takes none.
  const int n = static_cast<int>(std::ceil(r.h / 64.0));
  for (int i = 0; i < n; ++i)
    DispSprite(kCrossV, X, static_cast<float>(r.y + 64 * i), priority, false, false, 100, 100, 0, false);
  const int m = static_cast<int>(std::ceil(r.w / 64.0));
  for (int i = 0; i < m; ++i)
    DispSprite(kCrossH, static_cast<float>(r.x + 64 * i), Y, priority, false, false, 100, 100, 0, false);
  for (int key : {kCrossH, kCrossV, kCrossCentre}) SetSpriteTintColor(key, {c, c, 1, 1});
}

void KorvexSprite::sprite_disp_cursor(const nitro::RECT& rect, int kind, std::uint8_t priority) {
  const int corner = kind == 3 ? 79 : kind == 2 ? 74 : 55;
  const int centre = kind == 3 || kind == 2 ? -1 : 56;
  const int x = rect.x, y = rect.y, w = rect.w, h = rect.h;
  auto piece = [&](int no, int px, int py, bool fh, bool fv) {
    DispSprite(no, static_cast<float>(px * 4), static_cast<float>(py * 4), priority, fh, fv, 100, 100, 0, false);
  };
  // One corner picture is mirrored into all four places. The far corners allow 16 units for the
  // piece, before the factor 4: x = 10 and w = 100 put the right one at 94, so it ends at 110.
  piece(corner, x, y, false, false);
  piece(corner, x + w - 16, y, true, false);
  piece(corner, x, y + h - 16, false, true);
  piece(corner, x + w - 16, y + h - 16, true, true);
  if (centre >= 0) piece(centre, x + w / 2 - 4, y + h / 2 - 4, false, false);
}

void KorvexSprite::SetSpriteTintColor(int spriteNo, plat::Color color, bool pressed) {
  if (KeyDrawers* key = Key(spriteNo, pressed))
    for (SpriteDrawer* d : key->drawers) d->SetColor(color);
}

void KorvexSprite::SpriteUpdate() {
  // The index lets go of the drawers about to go, while they still exist.
  std::erase_if(liveKeys_, [](KeyDrawers* key) {
    std::erase_if(key->drawers, [](const SpriteDrawer* d) { return !d->IsUsed; });
    key->taken = 0;
    return key->drawers.empty();
  });
  std::erase_if(m_rendererList, [](const auto& d) { return !d->IsUsed; });
  const nitro::REG_WK& reg = layer_.Reg;
  const bool obj = (reg.BLDCNT2 & 0x10u) != 0;
  // Bits 6 and 7 choose the effect and bit 4 turns it on for sprites: 0x40 is alpha, 0x80
  // brightens, 0xC0 darkens. BLDY2 = 8 gives +0.5 or -0.5.
  const unsigned mode = reg.BLDCNT2 & 0xC0u;
  const float bright = static_cast<float>(reg.BLDY2) / 16.0f;
  const int eva = reg.BLDALPHA2 & 0x1F;
  const bool regAlpha = mode == 0x40u && obj;
  float brightness = 0;
  bool brightApplies = false;
  if (mode == 0x80u && obj) brightness = bright, brightApplies = true;
  if (mode == 0xC0u && obj) brightness = -bright, brightApplies = true;
  for (auto& d : m_rendererList) {
    d->SetBrightness(d->ColorMode == 0 && brightApplies ? brightness : 0.0f);
    // Mode 1 uses the register alpha whatever the effect bits say. eva can reach 31 after the mask
    // and is capped at 16, so 8 gives 0.5 and 20 gives 1.
    if (d->ColorMode == 1 || regAlpha)
      d->SetAlpha(static_cast<float>(std::clamp(eva, 0, 16)) / 16.0f);
    else
      d->SetAlpha(1);
  }
  // The marks are cleared last, since the erasing above reads them. A second pass with no request
  // in between therefore drops all drawers.
  for (auto& d : m_rendererList) d->Refresh();
}

void KorvexSprite::Clear() {
  // Slots outside liveKeys_ are already empty, so resetting the listed ones suffices; it must come
  // before that list is cleared.
  for (KeyDrawers* key : liveKeys_) *key = {};
  liveKeys_.clear();
  m_rendererList.clear();
}

void KorvexSprite::SubmitSprites(plat::render::Renderer& renderer) const {
  nitro::NitroGraphic2D* g2 = layer_.G2();
  if (!g2 || !g2->Camera || !g2->ObjRoot.active) return;
  // Moves the origin from the top left corner to the centre of a 1024 by 768 area: a sprite centre
  // at (512, -384) lands on (0, 0).
  static const plat::Mat4 root = plat::Mat4::Translate({-512, 384, 0});
  for (const auto& d : m_rendererList) d->Submit(renderer, g2->Camera, root, g2->name());
}

}  // namespace kx::graphics
