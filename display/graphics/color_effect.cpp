/*
 * Puts named colour effects on object cells and background drawers, in each case by choosing a
 * shader and turning a game level into a blend or brightness. The object path runs from a name
 * through Lookup to a CLUT_To_ operation, and ModulateObjColor then records name, level and mode
 * in the work. The Char_ and Table_ methods pick the works and feed that path, while the Bg256_
 * methods pick drawers from the layer and hand them to BgColorEffect. The engine's fields are held
 * by address, so each call acts on their current values.
 */
#include "display/graphics/color_effect.h"

#include <stdexcept>
#include <string>

#include "display/cell/nitro_cell_drawer.h"
#include "display/graphics/color_effect_bg.h"
#include "display/nitro/nitro_bg_drawer.h"
#include "platform/log.h"
#include "platform/render/shader.h"

namespace kx::nitro {

namespace {

// The slot is the caller's static, so a shader once found is not looked up again, while a miss
// leaves it null and the next call retries.
const plat::render::Shader* Find(const plat::render::Shader*& slot, const char* name) {
  if (!slot) slot = plat::render::FindShader(name);
  return slot;
}

// The cell keeps ownership of the drawer; the result may be null and callers test it before use.
NitroCellDrawer* DrawerOf(OBJ_WORK& w) { return w.pCellAnim.info.drawer.get(); }

// Puts the shader on, parameters reset softly, and sets the level by the mode.
void Apply(NitroCellDrawer& d, const plat::render::Shader* shader, std::uint32_t level, std::uint32_t mode,
           bool modeMatters) {
  d.SetShader(shader);
  // The reset comes before the level, so the value set below is not itself subject to it.
  d.ResetShaderParameter(true);
  const float v = BgColorEffect::EffectLevel(level);
  // Sepia and negative ignore the mode and always blend. For monochrome, level 18 gives about
  // 0.58: a blend in mode 0, brightness -0.58 in modes 1 and 3, +0.58 in mode 2. A mode above 3
  // sets no level.
  if (!modeMatters || mode == 0)
    d.SetBlend(v);
  else if (mode == 1 || mode == 3)
    d.SetBrightnessSoft(-v);
  else if (mode == 2)
    d.SetBrightnessSoft(v);
}

using ObjEffect = void (*)(OBJ_WORK&, std::uint32_t, std::uint32_t);

// Names must match exactly, case included. IsKnownEffect and ModulateObjColor both ask here, so
// they cannot disagree on what is known.
ObjEffect Lookup(std::string_view name) {
  if (name == KorvexColor::kMonochrome) return &KorvexColor::CLUT_To_Monochrome;
  if (name == KorvexColor::kSepia) return &KorvexColor::CLUT_To_Sepia;
  if (name == KorvexColor::kNegaPosi) return &KorvexColor::CLUT_To_NegaPosi;
  return nullptr;
}

// Backgrounds 37 and 38 take the effect on the story screen's BG0 as well as BG3.
bool DetentionRoom(std::uint16_t no) { return no == 37 || no == 38; }

}  // namespace

KorvexColor::KorvexColor(KorvexSystemLayer& layer, ColorFields fields) : layer_(layer), f_(fields) {
  // Only the address of the player's pointer is tested; the pointer itself may be null and is read
  // anew on each call.
  if (!f_.Bg256_no || !f_.pPlayerWk || !f_.slock_be || !f_.guruguru_status)
    throw std::invalid_argument("KorvexColor: a field is not bound");
}

void KorvexColor::CLUT_To_Monochrome(OBJ_WORK& w, std::uint32_t level, std::uint32_t mode) {
  NitroCellDrawer* d = DrawerOf(w);
  if (!d) return;
  static const plat::render::Shader* plain = nullptr;
  static const plat::render::Shader* index = nullptr;
  // The indexed shader is for cells with palette data that are not rendered off screen; a drawer
  // without data takes the plain one. Each shader needs its own static, since a shared slot would
  // keep returning whichever was found first.
  const bool palette = d->Data() && d->Data()->data.IsUseColorPalette && !d->Data()->data.IsOffScreenRendering;
  Apply(*d, palette ? Find(index, "Index Color EX/Monoclome") : Find(plain, "Custom/Monoclome"), level, mode, true);
}

void KorvexColor::CLUT_To_Sepia(OBJ_WORK& w, std::uint32_t level, std::uint32_t mode) {
  static const plat::render::Shader* s = nullptr;
  if (NitroCellDrawer* d = DrawerOf(w)) Apply(*d, Find(s, "Custom/Sepia"), level, mode, false);
}

void KorvexColor::CLUT_To_NegaPosi(OBJ_WORK& w, std::uint32_t level, std::uint32_t mode) {
  static const plat::render::Shader* s = nullptr;
  if (NitroCellDrawer* d = DrawerOf(w)) Apply(*d, Find(s, "Custom/negaposi"), level, mode, false);
}

bool KorvexColor::IsKnownEffect(std::string_view name) { return Lookup(name) != nullptr; }

void KorvexColor::ModulateObjColor(OBJ_WORK* w, std::uint8_t level, std::uint8_t mode, std::string_view name) {
  if (!w) return;
  ObjEffect op = Lookup(name);
  if (!op) {
    plat::LogError("colour effect \"" + std::string(name) + "\" is unknown; ignored");
    return;
  }
  // The operation runs at level 0 too, which brings the drawer to zero blend or brightness before
  // the name is forgotten.
  op(*w, level, mode);
  if (level != 0)
    w->pEffectFunc = std::string(name);
  else
    w->pEffectFunc.reset();
  // The level is kept as given, not limited to 31; the limit is applied when the shader value is
  // worked out.
  w->effect_level = level;
  w->effect_type = mode;
}

void KorvexColor::ModulateObjColorB(std::uint32_t flags, std::uint8_t level, std::uint8_t mode,
                                    std::string_view name) {
  for (auto& list : layer_.WorkOT.list)
    for (OBJ_WORK* w : list)
      if ((w->be_flag & flags) == flags) ModulateObjColor(w, level, mode, name);
}

void KorvexColor::Bg256_monochrome(std::uint16_t no, std::uint16_t level, std::uint16_t mode, int screen) {
  NitroBgDrawer* story3 = layer_.GetBGDrawer(KorvexSystemLayer::VTD_GXS_LOADBG3SCR);
  // During a secret lock or a swirl the story screen's BG3 takes the effect whichever screen was
  // asked for, and BG0 is left alone even for 37 and 38.
  if (*f_.slock_be == 1 || *f_.guruguru_status != 0) {
    if (story3) BgColorEffect::CLUT_To_Monochrome(*story3, level, mode);
    return;
  }
  NitroBgDrawer* bg3 = screen != 0 ? layer_.GetBGDrawer(KorvexSystemLayer::VTD_GX_LOADBG3SCR) : story3;
  if (bg3) BgColorEffect::CLUT_To_Monochrome(*bg3, level, mode);
  if (DetentionRoom(no))
    if (NitroBgDrawer* bg0 = layer_.GetBGDrawer(KorvexSystemLayer::VTD_GXS_LOADBG0SCR))
      BgColorEffect::CLUT_To_Monochrome(*bg0, level, mode);
}

// Unlike the monochrome version this does not look at the lock or swirl, and a touch screen call
// returns before the room test.
void KorvexColor::Bg256_sepia(std::uint16_t no, std::uint16_t level, std::uint16_t /*mode*/, int screen) {
  if (screen != 0) {
    if (NitroBgDrawer* d = layer_.GetBGDrawer(KorvexSystemLayer::VTD_GX_LOADBG3SCR)) BgColorEffect::CLUT_To_Sepia(*d, level);
    return;
  }
  if (NitroBgDrawer* d = layer_.GetBGDrawer(KorvexSystemLayer::VTD_GXS_LOADBG3SCR)) BgColorEffect::CLUT_To_Sepia(*d, level);
  if (DetentionRoom(no))
    if (NitroBgDrawer* d = layer_.GetBGDrawer(KorvexSystemLayer::VTD_GXS_LOADBG0SCR))
      BgColorEffect::CLUT_To_Sepia(*d, level);
}

void KorvexColor::Bg256_NegaPosi(std::uint16_t level, std::uint16_t no) {
  // The number passed in only decides whether BG3 is touched, while BG0 follows the background
  // currently set. With 4095 passed and 37 set, BG0 alone changes.
  if (no != 4095)
    if (NitroBgDrawer* d = layer_.GetBGDrawer(KorvexSystemLayer::VTD_GXS_LOADBG3SCR))
      BgColorEffect::CLUT_To_NegaPosi(*d, level, 0);
  if (DetentionRoom(*f_.Bg256_no))
    if (NitroBgDrawer* d = layer_.GetBGDrawer(KorvexSystemLayer::VTD_GXS_LOADBG0SCR))
      BgColorEffect::CLUT_To_NegaPosi(*d, level, 0);
}

void KorvexColor::Char_monochrome(std::uint16_t level, std::uint16_t mode) {
  // Levels narrow to 8 bits: 32 survives, but 256 would become 0 and so forget the effect. Objects
  // with BE_OPTION are changed even when there is no player.
  const auto l = static_cast<std::uint8_t>(level), m = static_cast<std::uint8_t>(mode);
  ModulateObjColor(*f_.pPlayerWk, l, m, kMonochrome);
  ModulateObjColorB(BE_OPTION, l, m, kMonochrome);
}

void KorvexColor::Char_sepia(std::uint16_t level, std::uint16_t mode) {
  OBJ_WORK* p = *f_.pPlayerWk;
  // Without a player that has BE_TRANS nothing happens at all: the BE_OPTION objects are skipped
  // too, also for a call at level 0.
  if (!p || !(p->be_flag & BE_TRANS)) return;
  const auto l = static_cast<std::uint8_t>(level), m = static_cast<std::uint8_t>(mode);
  ModulateObjColor(p, l, m, kSepia);
  ModulateObjColorB(BE_OPTION, l, m, kSepia);
}

void KorvexColor::Char_NegaPosi(std::uint16_t level) {
  OBJ_WORK* p = *f_.pPlayerWk;
  if (!p || !(p->be_flag & BE_TRANS)) return;
  const auto l = static_cast<std::uint8_t>(level);
  ModulateObjColor(p, l, 0, kNegaPosi);
  ModulateObjColorB(BE_OPTION, l, 0, kNegaPosi);
}

void KorvexColor::Table_monochrome(std::uint16_t, std::uint16_t level, std::uint16_t mode) {
  // The desk is looked up as object 5 on every call; ModulateObjColor takes a null result as
  // nothing to do.
  ModulateObjColor(layer_.KX_FindObjWork(5), static_cast<std::uint8_t>(level), static_cast<std::uint8_t>(mode),
                   kMonochrome);
}

void KorvexColor::Table_sepia(std::uint16_t, std::uint16_t level, std::uint16_t mode) {
  ModulateObjColor(layer_.KX_FindObjWork(5), static_cast<std::uint8_t>(level), static_cast<std::uint8_t>(mode), kSepia);
}

void KorvexColor::Table_NegaPosi(std::uint16_t level) {
  ModulateObjColor(layer_.KX_FindObjWork(5), static_cast<std::uint8_t>(level), 0, kNegaPosi);
}

bool KorvexColor::IsPlayerVisible() const {
  // The mask holds two bits and either is enough, so this can be true where Char_sepia and
  // Char_NegaPosi, which need 0x20000000, do nothing.
  return *f_.pPlayerWk && ((*f_.pPlayerWk)->be_flag & BE_ALIVE_OR_TRANS);
}

}  // namespace kx::nitro
