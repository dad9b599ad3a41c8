// Transfer requests: a background layer's drawer gets a packaged picture, a fill, or nothing.
#include <string>

#include "display/nitro/korvex_system_layer.h"
#include "display/nitro/packaged_texture.h"
#include "platform/image.h"
#include "tables/display/lookup.h"

namespace kx::nitro {
namespace {

constexpr std::uint32_t kNoPicture = 4095;

// bg is an index 0..3 into the BG array of the engine that sub selects.
struct Target {
  bool sub;
  int bg;
};

// 2..9 main BG0..BG3 (SCR and CHAR forms), 11..18 the same for the sub engine.
std::optional<Target> TargetOf(int transType) {
  // The four SCR types come before the four CHAR types, so the remainder folds both forms onto one
  // layer: type 7 is 5 past the start and 5 % 4 gives BG1.
  if (transType >= KorvexSystemLayer::VTD_GX_LOADBG0SCR && transType <= KorvexSystemLayer::VTD_GX_LOADBG3CHAR)
    return Target{false, (transType - KorvexSystemLayer::VTD_GX_LOADBG0SCR) % 4};
  if (transType >= KorvexSystemLayer::VTD_GXS_LOADBG0SCR && transType <= KorvexSystemLayer::VTD_GXS_LOADBG3CHAR)
    return Target{true, (transType - KorvexSystemLayer::VTD_GXS_LOADBG0SCR) % 4};
  return std::nullopt;
}

std::shared_ptr<plat::render::Texture> FromFolder(std::string_view folder, std::string_view name) {
  return LoadPackagedTexture(kx::tables::JoinPath(folder, name));
}

}  // namespace

// The pointer is borrowed from the engine. It is null for a type outside both ranges and while
// that engine is not set.
NitroBgDrawer* KorvexSystemLayer::GetBGDrawer(int transType) const {
  auto t = TargetOf(transType);
  if (!t) return nullptr;
  NitroGraphic2D* g = t->sub ? m_G2S : m_G2;
  return g == nullptr ? nullptr : g->BG[t->bg].get();
}

// 3D and sprite requests are dropped before the type is looked at, since only background layers
// are served here. The expansion is applied whatever LoadBG did, even when the kind has no loader.
void KorvexSystemLayer::Vram_trans_set(int family, int kind, std::string_view name, int transType, float expX,
                                       float expY) {
  if (family == VpacFh_3D || kind == PACKAGE_VPAC_2D_SPR) return;
  auto t = TargetOf(transType);
  if (!t) return;
  NitroGraphic2D* g = t->sub ? m_G2S : m_G2;
  if (g == nullptr) return;
  LoadBG(*g, t->bg, kind, name);
  g->BG[t->bg]->SetExpansion(expX, expY);
}

void KorvexSystemLayer::Vram_trans_set_bg(std::uint32_t bgNo, int transType, float expX, float expY) {
  // 4095 is a room with no picture: nothing to load, and nothing wrong.
  if (bgNo == kNoPicture) return;
  // A number without a key leaves the drawer with the picture and expansion it had.
  auto key = kx::tables::BgTblKey(bgNo);
  if (!key || key->empty()) return;
  Vram_trans_set(VpacFh_2D, PACKAGE_VPAC_2D_BGD, *key, transType, expX, expY);
}

// For callers that already have the key: it skips both the table and the test for 4095.
void KorvexSystemLayer::Vram_trans_set_bg(std::string_view key, int transType, float expX, float expY) {
  Vram_trans_set(VpacFh_2D, PACKAGE_VPAC_2D_BGD, key, transType, expX, expY);
}

// A picture from sceneAssets_ wins over the packaged one, and its path is "bg/" plus the name
// whatever the kind. Only when it gives none does the kind choose the packaged folder; an unknown
// kind then leaves the texture alone.
void KorvexSystemLayer::LoadBG(NitroGraphic2D& engine, int bg, int kind, std::string_view name) {
  if (bg < 0 || bg > 3) return;
  NitroBgDrawer& drawer = *engine.BG[bg];
  if (sceneAssets_) {
    if (auto t = sceneAssets_("bg/" + std::string(name))) {
      drawer.SetTexture(std::move(t));
      return;
    }
  }
  switch (kind) {
    case PACKAGE_VPAC_2D_CHR: drawer.SetTexture(LoadBGChr(name)); break;
    case PACKAGE_VPAC_2D_SCN: drawer.SetTexture(LoadBGScn(name)); break;
    case PACKAGE_VPAC_2D_BGD: drawer.SetTexture(LoadBGBgd(name)); break;
    default: break;
  }
}

// This form and the two after it go straight to the packaged folder: they do not ask sceneAssets_
// and leave the expansion as it is. A layer outside 0..3 is ignored.
void KorvexSystemLayer::LoadBGChr(NitroGraphic2D& engine, int bg, std::string_view name) {
  if (bg >= 0 && bg <= 3) engine.BG[bg]->SetTexture(LoadBGChr(name));
}
void KorvexSystemLayer::LoadBGScn(NitroGraphic2D& engine, int bg, std::string_view name) {
  if (bg >= 0 && bg <= 3) engine.BG[bg]->SetTexture(LoadBGScn(name));
}
void KorvexSystemLayer::LoadBGBgd(NitroGraphic2D& engine, int bg, std::string_view name) {
  if (bg >= 0 && bg <= 3) engine.BG[bg]->SetTexture(LoadBGBgd(name));
}

// The forms taking only a name touch no drawer. They return the shared packaged texture, or null
// when there is none.
std::shared_ptr<plat::render::Texture> KorvexSystemLayer::LoadBGChr(std::string_view name) {
  return FromFolder(CKEY2D_CHR_SOURCE_DIR, name);
}
std::shared_ptr<plat::render::Texture> KorvexSystemLayer::LoadBGScn(std::string_view name) {
  return FromFolder(CKEY2D_SCN_SOURCE_DIR, name);
}
std::shared_ptr<plat::render::Texture> KorvexSystemLayer::LoadBGBgd(std::string_view name) {
  return FromFolder(CKEY2D_BGD_SOURCE_DIR, name);
}
// The path is used as given, with no folder put in front.
std::shared_ptr<plat::render::Texture> KorvexSystemLayer::LoadAssetTexture2D(const std::string& path) {
  return LoadPackagedTexture(path);
}

// One texture for the whole process, made on first use and shared by every drawer set to black, so
// writing into it would show on all of them. 256 by 192 is the size of one handheld screen; the
// low byte of the colour is alpha, here opaque.
const std::shared_ptr<plat::render::Texture>& KorvexSystemLayer::m_blackTexture() {
  static const auto t = plat::render::Texture::FromImage(plat::Image(256, 192, 0x000000FF), "black");
  return t;
}

// Made on first need and kept by this layer. Unlike the black one, it is tried again on the next
// call if it could not be made.
const std::shared_ptr<plat::render::Texture>& KorvexSystemLayer::m_TransparentTexture() {
  if (!transparent_) transparent_ = plat::render::Texture::FromImage(plat::Image(8, 8, 0x00000000), "transparent");
  return transparent_;
}

// Shader parameters and shader are reset along with the picture, so an effect set for the old
// picture does not carry over to the next.
void KorvexSystemLayer::Vram_trans_set_clear(int transType) {
  NitroBgDrawer* d = GetBGDrawer(transType);
  if (d == nullptr) return;
  d->Clear();
  d->ResetShaderParameter(true);
  d->SetDefaultShader();
}

void KorvexSystemLayer::Vram_trans_set_black(int transType, float expX, float expY) {
  NitroBgDrawer* d = GetBGDrawer(transType);
  if (d == nullptr) return;
  d->SetTexture(m_blackTexture());
  d->ResetShaderParameter(true);
  d->SetDefaultShader();
  d->SetExpansion(expX, expY);
}

// A null texture is ignored and the old picture stays, whereas LoadBG passes a null result on to
// the drawer.
void KorvexSystemLayer::Vram_trans_set_texture(std::shared_ptr<plat::render::Texture> texture, int transType) {
  NitroBgDrawer* d = GetBGDrawer(transType);
  if (d != nullptr && texture) d->SetTexture(std::move(texture));
}

// Goes in through the drawer's movie texture, not through SetTexture as the black picture does.
void KorvexSystemLayer::Vram_trans_set_transparent(NitroBgDrawer& drawer) { drawer.SetMovieTexture(m_TransparentTexture()); }

}  // namespace kx::nitro
