// The part-by-part drawer: one child renderer per part of the shown sprite, pooled, and one
// material per palette.
#include <algorithm>

#include "display/cell/nitro_cell_drawer.h"
#include "display/cell/nitro_cell_drawer_bridge.h"
#include "platform/render/shader.h"

namespace kx::nitro {
namespace {

// Draws a sprite as separate quads, each placed, scaled and turned on its own. Init prepares
// materials from the asset in m_data; BuildSprite turns the sprite's parts into pool entries, each
// holding a material index; Submit joins the two and sends one draw item per active part. The pool
// and the material list only grow, so entries left over from a larger sprite or asset are switched
// off or lose their textures instead of being removed.
bool Declares(const plat::render::Material& m, std::string_view name) {
  return m.shader() != nullptr && m.shader()->Declares(name);
}

}  // namespace

void NitroCellDrawerMulti::Init() { InitMaterial(); }

// Textures are dropped before the m_data test, so without an asset the old materials stay in the
// list but hold no picture. Existing materials are reused and only the shortfall is created.
void NitroCellDrawerMulti::InitMaterial() {
  ClearMaterial();
  if (!m_data) return;
  const Ipnce& a = m_data->data;
  // An asset without palettes still draws its parts with one material.
  const size_t count = std::max<size_t>(1, a.ColorPaletteNum);
  const plat::render::Shader* shader = !a.IsUseColorPalette ? TransparentShader() : a.IsHD ? IndexExShader() : IndexShader();
  while (m_materials.size() < count) {
    auto m = std::make_shared<plat::render::Material>(shader);
    ReplayFloats(*m);
    // size() is still the new material's index here, because the push comes after. Material 3 gets
    // 48 / 256 = 0.1875.
    if (Declares(*m, "_PaletteBase")) m->SetFloat("_PaletteBase", static_cast<float>(m_materials.size() * 16) / 256.0f);
    m_materials.push_back(std::move(m));
  }
  SetUpMaterial();
}

// Needs m_data, which InitMaterial has checked. Materials past count stay without textures.
void NitroCellDrawerMulti::SetUpMaterial() {
  const size_t count = std::max<size_t>(1, m_data->data.ColorPaletteNum);
  for (size_t i = 0; i < count && i < m_materials.size(); ++i) {
    auto& m = *m_materials[i];
    m.SetMainTexture(m_data->atlas);
    if (m_data->palette && Declares(m, "_PaletteTex")) m.SetTexture("_PaletteTex", m_data->palette);
  }
}

void NitroCellDrawerMulti::ClearMaterial() {
  for (auto& m : m_materials) {
    m->SetMainTexture(nullptr);
    if (Declares(*m, "_PaletteTex")) m->SetTexture("_PaletteTex", nullptr);
  }
}

void NitroCellDrawerMulti::SetEnableRenderer(bool on) { renderersOn_ = on; }

void NitroCellDrawerMulti::SetScalePartsOnly(float sx, float sy) {
  // Skips the walk over the pool when the values are unchanged; growing the pool resets the flag
  // so that new entries are reached too.
  if (partsScaled_ && sx == partsSx_ && sy == partsSy_) return;
  for (auto& r : m_rendererPool) r.scale = {sx, sy, r.scale.z};
  partsScaled_ = true, partsSx_ = sx, partsSy_ = sy;
}

void NitroCellDrawerMulti::SetRotatePartsOnly(float degrees) {
  if (partsTurned_ && degrees == partsDegrees_) return;
  // The mesh is centred on its origin, so each part turns about its own centre and its position
  // stays put.
  for (auto& r : m_rendererPool) r.rotZ = -degrees;
  partsTurned_ = true, partsDegrees_ = degrees;
}

void NitroCellDrawerMulti::SetShader(const plat::render::Shader* shader) {
  if (EnableBridgeShader()) return SetBridgeShader(shader);
  // A palette asset takes only palette shaders (its colour effects are such).
  if (!m_data || (m_data->data.IsUseColorPalette && !(shader && shader->palette))) return;
  for (auto& m : m_materials)
    if (m->shader() != shader) {
      m->SetShader(shader);
      ReplayFloats(*m);
    }
}

void NitroCellDrawerMulti::SetFloat(std::string_view name, float v) {
  for (auto& m : m_materials)
    if (Declares(*m, name)) m->SetFloat(name, v);
}

// A null argument leaves that texture as it is; ClearMaterial is what removes textures.
void NitroCellDrawerMulti::SetTexture(std::shared_ptr<plat::render::Texture> main,
                                      std::shared_ptr<plat::render::Texture> palette) {
  for (auto& m : m_materials) {
    if (main) m->SetMainTexture(main);
    if (palette && Declares(*m, "_PaletteTex")) m->SetTexture("_PaletteTex", palette);
  }
}

std::shared_ptr<plat::render::Texture> NitroCellDrawerMulti::GetTexture() const {
  // The first material can answer for all in use, since the setters give them the same textures.
  return m_materials.empty() ? nullptr : m_materials[0]->mainTexture();
}

std::shared_ptr<plat::render::Texture> NitroCellDrawerMulti::GetPaletteTexture() const {
  return m_materials.empty() ? nullptr : m_materials[0]->GetTexture("_PaletteTex");
}

void NitroCellDrawerMulti::CheckRendererPool(size_t needed) {
  while (m_rendererPool.size() < needed) {
    PartRenderer r;
    r.mesh = std::make_shared<plat::render::Mesh>();
    m_rendererPool.push_back(std::move(r));
    partsScaled_ = partsTurned_ = false;
  }
  // With 5 entries and 2 needed, entries 2 to 4 are hidden and keep their meshes for a later
  // sprite.
  for (size_t i = needed; i < m_rendererPool.size(); ++i) m_rendererPool[i].active = false;
}

void NitroCellDrawerMulti::ClearMesh() {
  if (m_isDestroyed) return;
  for (auto& r : m_rendererPool) r.mesh->Clear();
}

void NitroCellDrawerMulti::BuildSprite(const Ipnce::Sprite& sprite) {
  const size_t n = sprite.Parts.size();
  CheckRendererPool(n);
  const bool hd = m_data->data.IsHD;
  float texW = 1, texH = 1;
  if (m_data->atlas) {
    int w = m_data->atlas->width(), h = m_data->atlas->height();
    if (hd) {
      // Part coordinates are in units a quarter as fine as the HD atlas, so 1024 texels count as
      // 256.
      w /= 4;
      h /= 4;
    }
    texW = static_cast<float>(std::max(w, 1));
    texH = static_cast<float>(std::max(h, 1));
  }
  for (size_t i = 0; i < n; ++i) {
    const Ipnce::SpriteParts& p = sprite.Parts[i];
    PartRenderer& r = m_rendererPool[i];
    if (r.name.empty()) {
      r.name = std::to_string(i);
      r.label = "cell " + m_data->name() + " " + r.name;
    }
    r.mesh->name = m_data->name();
    r.mesh->Clear();
    const float w = p.Width, h = p.Height;
    // The position is the part's centre, with y negated because part coordinates grow downwards.
    // For three parts z is -2, -1 and 0.
    r.position = {p.DestX + sprite.DestX + w / 2, -(p.DestY + sprite.DestY + h / 2),
                  static_cast<float>(static_cast<int>(i) + 1 - static_cast<int>(n))};
    r.mesh->positions = {{-w / 2, h / 2, 0}, {-w / 2, -h / 2, 0}, {w / 2, h / 2, 0}, {w / 2, -h / 2, 0}};
    r.mesh->indices.assign(Triangles.begin(), Triangles.end());
    float L = p.SrcX / texW, R = (p.SrcX + w) / texW;
    // HD atlases are read with v upside down: SrcY 0 and height 64 in a texH of 256 give T = 1, B
    // = 0.75, otherwise 0 and 0.25.
    float T = hd ? 1 - p.SrcY / texH : p.SrcY / texH;
    float B = hd ? 1 - (p.SrcY + h) / texH : (p.SrcY + h) / texH;
    // Flips swap texture edges only, so the quad's corners and triangle order are unaffected.
    if (p.Flag & Ipnce::SpriteParts::FLAG_FLIPH) std::swap(L, R);
    if (p.Flag & Ipnce::SpriteParts::FLAG_FLIPV) std::swap(T, B);
    // Same corner order as positions: top left, bottom left, top right, bottom right.
    r.mesh->uvs = {{L, T}, {L, B}, {R, T}, {R, B}};
    r.active = true;
    r.material = p.ColorPlteNum;
  }
}

void NitroCellDrawerMulti::Submit(plat::render::Renderer& renderer, const std::shared_ptr<plat::render::Camera>& camera,
                                  const plat::Mat4& root, const std::string& owner) const {
  if (!IsDisp() || !renderersOn_ || m_isDestroyed) return;
  const plat::Mat4 drawer = root * LocalMatrix();
  for (const PartRenderer& r : m_rendererPool) {
    if (!r.active || r.mesh->indices.empty()) continue;
    // A part whose palette has no material is not drawn.
    if (r.material < 0 || static_cast<size_t>(r.material) >= m_materials.size()) continue;
    // The rightmost factor applies first: a part is scaled and turned about its centre, then moved
    // within the cell, then placed by the drawer and root. The factor turns degrees into radians.
    plat::Mat4 t = drawer * plat::Mat4::TRS(r.position, plat::Quat::AxisAngle({0, 0, 1}, r.rotZ * 0.017453292f), r.scale);
    renderer.Submit({r.mesh, m_materials[static_cast<size_t>(r.material)], camera, t, t.at(2, 3), owner + " " + r.label});
  }
}

}  // namespace kx::nitro
