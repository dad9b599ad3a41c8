// The single-mesh drawer of high-definition assets: every part of the sprite in one mesh, in
// 4x units, the last part's triangles first.
#include <algorithm>

#include "display/cell/nitro_cell_drawer.h"
#include "display/cell/nitro_cell_drawer_bridge.h"
#include "platform/render/shader.h"

namespace kx::nitro {
namespace {

bool Declares(const plat::render::Material& m, std::string_view name) {
  return m.shader() != nullptr && m.shader()->Declares(name);
}

}  // namespace

void NitroCellDrawerSimple::Init() { InitMaterial(); }

// An existing material is kept with whatever shader it has. Without data, the transparent shader
// is chosen.
void NitroCellDrawerSimple::InitMaterial() {
  if (m_material) return;
  bool index = m_data && m_data->data.IsIndexColor256();
  m_material = std::make_shared<plat::render::Material>(index ? IndexExShader() : TransparentShader());
  ReplayFloats(*m_material);
}

// With no indices left, Submit draws nothing until the next BuildSprite.
void NitroCellDrawerSimple::ClearMesh() { m_mesh->Clear(); }

// The material itself survives, and BuildSprite binds the textures again.
void NitroCellDrawerSimple::ClearMaterial() {
  if (!m_material) return;
  m_material->SetMainTexture(nullptr);
  if (Declares(*m_material, "_PaletteTex")) m_material->SetTexture("_PaletteTex", nullptr);
}

// Only while there is no material, which after Init never holds.
void NitroCellDrawerSimple::SetEnableRenderer(bool on) {
  if (!m_material) rendererOn_ = on;
}

void NitroCellDrawerSimple::SetShader(const plat::render::Shader* shader) {
  // With the bridge shader enabled the change goes to the bridge alone, and this drawer's own
  // material is not touched.
  if (EnableBridgeShader()) return SetBridgeShader(shader);
  // Setting the current shader again returns early and replays no floats.
  if (!m_material || m_material->shader() == shader) return;
  m_material->SetShader(shader);
  ReplayFloats(*m_material);
}

void NitroCellDrawerSimple::SetFloat(std::string_view name, float v) {
  if (m_material && Declares(*m_material, name)) m_material->SetFloat(name, v);
}

// Null arguments leave the present textures in place. A main texture set here lasts until the next
// BuildSprite with parts, which binds the atlas again.
void NitroCellDrawerSimple::SetTexture(std::shared_ptr<plat::render::Texture> main,
                                       std::shared_ptr<plat::render::Texture> palette) {
  if (!m_material) return;
  if (main) m_material->SetMainTexture(main);
  if (palette && Declares(*m_material, "_PaletteTex")) m_material->SetTexture("_PaletteTex", palette);
}

std::shared_ptr<plat::render::Texture> NitroCellDrawerSimple::GetTexture() const {
  return m_material ? m_material->mainTexture() : nullptr;
}

std::shared_ptr<plat::render::Texture> NitroCellDrawerSimple::GetPaletteTexture() const {
  return m_material ? m_material->GetTexture("_PaletteTex") : nullptr;
}

void NitroCellDrawerSimple::BuildSprite(const Ipnce::Sprite& sprite) {
  m_mesh->name = m_data->name();
  m_mesh->Clear();
  if (label_.empty()) label_ = "cell " + m_data->name();
  const size_t n = sprite.Parts.size();
  // A sprite without parts leaves the mesh cleared and the material's textures unchanged.
  if (n == 0) return;
  const bool hd = m_data->data.IsHD;
  // Positions, sizes and source coordinates are all scaled by this factor, so a part 16 wide spans
  // 64 units.
  const float f = hd ? 4.0f : 1.0f;
  // The atlas size is not divided, because the source coordinates are scaled instead: SrcX 64
  // becomes 256, and 256 / 1024 gives u = 0.25.
  const float texW = m_data->atlas ? static_cast<float>(m_data->atlas->width()) : 1.0f;
  const float texH = m_data->atlas ? static_cast<float>(m_data->atlas->height()) : 1.0f;
  m_mesh->positions.resize(4 * n);
  m_mesh->uvs.resize(4 * n);
  m_mesh->indices.resize(6 * n);
  for (size_t i = 0; i < n; ++i) {
    const Ipnce::SpriteParts& p = sprite.Parts[i];
    // All parts share one mesh and one matrix, so corners are placed in sprite space rather than
    // around each part's centre.
    const float x0 = f * (p.DestX + sprite.DestX), y0 = f * (p.DestY + sprite.DestY);
    const float w = f * p.Width, h = f * p.Height;
    // Three parts get z -2, -1 and 0, the last part at 0.
    const float z = static_cast<float>(static_cast<int>(i) + 1 - static_cast<int>(n));
    m_mesh->positions[4 * i + 0] = {x0, -y0, z};
    m_mesh->positions[4 * i + 1] = {x0, -(y0 + h), z};
    m_mesh->positions[4 * i + 2] = {x0 + w, -y0, z};
    m_mesh->positions[4 * i + 3] = {x0 + w, -(y0 + h), z};
    float L = f * p.SrcX / texW, R = (f * p.SrcX + w) / texW;
    float T = 1 - f * p.SrcY / texH, B = 1 - (f * p.SrcY + h) / texH;
    // Flips swap texture edges only; the corners stay where they are.
    if (p.Flag & Ipnce::SpriteParts::FLAG_FLIPH) std::swap(L, R);
    if (p.Flag & Ipnce::SpriteParts::FLAG_FLIPV) std::swap(T, B);
    m_mesh->uvs[4 * i + 0] = {L, T};
    m_mesh->uvs[4 * i + 1] = {L, B};
    m_mesh->uvs[4 * i + 2] = {R, T};
    m_mesh->uvs[4 * i + 3] = {R, B};
    // Index blocks are filled from the back. With three parts, part 0 starts at index 12, part 1
    // at 6 and part 2 at 0, so each block is written once and part 0's triangles come last.
    const size_t at = 6 * (n - 1 - i);
    // Each part owns four vertices in a row, so part 2 uses 8, 9, 10 and 9, 11, 10.
    const std::uint32_t v = static_cast<std::uint32_t>(4 * i);
    const std::uint32_t tri[6] = {v, v + 1, v + 2, v + 1, v + 3, v + 2};
    std::copy(std::begin(tri), std::end(tri), m_mesh->indices.begin() + static_cast<std::ptrdiff_t>(at));
  }
  // Textures are bound on each build, so new data shows its own atlas. The palette is bound only
  // for 256-colour index data that has one.
  if (m_material) {
    m_material->SetMainTexture(m_data->atlas);
    if (m_data->data.IsIndexColor256() && m_data->palette) m_material->SetTexture("_PaletteTex", m_data->palette);
  }
}

void NitroCellDrawerSimple::Submit(plat::render::Renderer& renderer, const std::shared_ptr<plat::render::Camera>& camera,
                                   const plat::Mat4& root, const std::string& owner) const {
  if (!IsDisp() || !rendererOn_ || m_isDestroyed || !m_material || m_mesh->indices.empty()) return;
  plat::Mat4 t = root * LocalMatrix();
  // The whole sprite is one draw item, and its depth is the z translation of the combined matrix.
  renderer.Submit({m_mesh, m_material, camera, t, t.at(2, 3), owner + " " + label_});
}

}  // namespace kx::nitro
