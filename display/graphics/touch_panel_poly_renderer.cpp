/*
 * Keeps the quads asked for and works out their matrices, texture regions and shader values.
 * PolyCtrl picks a root and finds or makes a PolyRenderer; its Disp stores a node and the quad
 * below it, which Submit multiplies together for drawing. IsRenderEnabled ties requests to frames:
 * Disp sets it, and UpdateFrame drops the quads without it and clears it on the rest.
 */
#include "display/graphics/touch_panel_poly_renderer.h"

#include <algorithm>
#include <cmath>

#include "display/graphics/model3d_interp.h"
#include "platform/render/shader.h"

namespace kx::graphics {

// Each quad has its own mesh and material, since UpdateTexture rewrites both for one panel alone.
PolyRenderer::PolyRenderer()
    : mesh_(std::make_shared<plat::render::Mesh>()),
      material_(plat::render::Material::Create("Custom/Texture Transparent")) {
  // The template's unit quad centred on its origin: bottom-left, bottom-right, top-left, top-right.
  mesh_->name = "PolyRenderer quad";
  mesh_->positions = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}};
  mesh_->uvs = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  mesh_->indices = {0, 2, 1, 1, 2, 3};
}

void PolyRenderer::Disp(int id, plat::Vec3 pos, float w, float h, plat::Vec3 pivot, plat::Vec3 angle, float scale,
                        std::optional<plat::Vec2> texOffset, std::optional<plat::Vec2> texSize,
                        std::shared_ptr<plat::render::Texture> tex, std::optional<plat::Color> color) {
  angles_ = angle;
  position_ = pos + pivot;
  scale_ = {scale, scale, 1};
  quadScale_ = {w, h, 1};
  // The node stands at the pivot and the quad is shifted back by it, so an unturned, unscaled
  // panel has its top left corner at pos. With w 40 and pivot.x 10 the centre is at pos.x + 10 +
  // (20 - 10) = pos.x + 20.
  quadPosition_ = {w / 2 - pivot.x, -pivot.y - h / 2, -pivot.z};
  UpdateTexture(texOffset.value_or(plat::Vec2{0, 0}), texSize.value_or(plat::Vec2{0, 0}), std::move(tex), color);
  m_id = id;
  IsRenderEnabled = true;
}

void PolyRenderer::UpdateTexture(std::optional<plat::Vec2> texOffset, std::optional<plat::Vec2> texSize,
                                 std::shared_ptr<plat::render::Texture> tex, std::optional<plat::Color> color) {
  if (!material_) return;
  material_->SetMainTexture(tex);
  if (tex && tex->width() > 0 && tex->height() > 0) {
    const float W = static_cast<float>(tex->width()), H = static_cast<float>(tex->height());
    const plat::Vec2 o = texOffset.value_or(plat::Vec2{0, 0}), s = texSize.value_or(plat::Vec2{0, 0});
    // Offsets count pixels down from the top left, while v runs upwards. In a 256 x 128 texture,
    // offset (64, 32) and size (128, 64) give u 0.25 to 0.75, and v 0.75 at the top and 0.25 at
    // the bottom.
    const float left = o.x / W, right = left + s.x / W;
    const float top = 1 - o.y / H, bottom = 1 - (o.y / H + s.y / H);
    mesh_->uvs = {{left, bottom}, {right, bottom}, {left, top}, {right, top}};
  }
  SetColor(color.value_or(plat::Color{1, 1, 1, 1}));
}

void PolyRenderer::SetShader(const plat::render::Shader* shader) {
  if (material_ && shader) material_->SetShader(shader);
}

void PolyRenderer::PutFloat(std::string_view n, float v) {
  // A value the current shader doesn't declare is dropped, and a later SetShader doesn't write it
  // again, so the shader has to be set first.
  if (material_->shader() && material_->shader()->Declares(n)) material_->SetFloat(n, v);
}

void PolyRenderer::SetAlpha(float a) {
  alpha_ = a;
  PutFloat("_AlphaVal", a);
}

void PolyRenderer::SetBlend(float b) {
  blend_ = b;
  PutFloat("_BlendVal", b);
}

void PolyRenderer::SetBrightness(float b) {
  brightness_ = b;
  // At -0.5 the three values are -0.5, 0.5 and 0; at 0.5 all three are 0.5.
  PutFloat("_BrightnessVal", b);
  PutFloat("_BrightnessABS", std::fabs(b));
  PutFloat("_BrightnessOffset", b > 0 ? b : 0.0f);
}

void PolyRenderer::SetColor(plat::Color c) {
  if (material_->shader() && material_->shader()->Declares("_Color")) material_->SetColor("_Color", c);
}

void PolyRenderer::ResetShaderParameter() {
  SetAlpha(1);
  SetBlend(0);
  SetBrightness(0);
  SetColor({1, 1, 1, 1});
}

void PolyRenderer::Submit(plat::render::Renderer& renderer, const std::shared_ptr<plat::render::Camera>& camera,
                          const plat::Mat4& rootMatrix, const std::string& owner) const {
  const plat::Mat4 node = rootMatrix * plat::Mat4::TRS(position_, EulerToQuat(angles_), scale_);
  // The quad's own matrix is innermost, so the node's turn and scale also act on its offset, and
  // thus about the pivot.
  const plat::Mat4 t = node * plat::Mat4::TRS(quadPosition_, {}, quadScale_);
  renderer.Submit({mesh_, material_, camera, t, t.at(2, 3), owner + " " + name});
}

PolyRenderer* PolyCtrl::CreatePolyRenderer(PolyRoot root) {
  auto r = std::make_shared<PolyRenderer>();
  r->root = root;
  // The list holds pointers, so a returned quad stays valid while the list grows, until
  // UpdateFrame drops it.
  m_rendererList.push_back(r);
  return r.get();
}

PolyRenderer* PolyCtrl::Place(PolyRoot root, int polyId, plat::Vec3 pos, float w, float h, plat::Vec3 pivot,
                              plat::Vec3 angle, float scale, std::optional<plat::Vec2> texOffset,
                              std::optional<plat::Vec2> texSize, std::shared_ptr<plat::render::Texture> tex,
                              std::optional<plat::Color> color) {
  PolyRenderer* r = nullptr;
  // Quads already asked for since the last UpdateFrame are passed over, so one id can be drawn
  // several times: a status list with five empty slots gets five quads.
  for (auto& p : m_rendererList)
    if (p->m_id == polyId && !p->IsRenderEnabled) {
      r = p.get();
      break;
    }
  if (!r) {
    r = CreatePolyRenderer(root);
    r->name = "PolyRenderer:" + std::to_string(polyId);
  }
  // A reused quad may have stood under another root, for instance before its panel began to turn.
  r->root = root;
  r->Disp(polyId, pos, w, h, pivot, angle, scale, texOffset, texSize, std::move(tex), color);
  return r;
}

PolyRenderer* PolyCtrl::DispPoly(int polyId, plat::Vec3 pos, float w, float h, plat::Vec3 pivot, plat::Vec3 angle,
                                 float scale, std::optional<plat::Vec2> texOffset, std::optional<plat::Vec2> texSize,
                                 std::shared_ptr<plat::render::Texture> tex, std::optional<plat::Color> color,
                                 bool bForceOrtho) {
  const bool flat = angle.x == 0 && angle.y == 0 && angle.z == 0 && scale == 1.0f;
  const PolyRoot root = bForceOrtho || flat ? PolyRoot::Ortho : PolyRoot::Pers;
  return Place(root, polyId, pos, w, h, pivot, angle, scale, texOffset, texSize, std::move(tex), color);
}

PolyRenderer* PolyCtrl::DispPolyAsObj(bool engineB, int polyId, plat::Vec3 pos, float w, float h, plat::Vec3 pivot,
                                      plat::Vec3 angle, float scale, std::optional<plat::Vec2> texOffset,
                                      std::optional<plat::Vec2> texSize, std::shared_ptr<plat::render::Texture> tex,
                                      std::optional<plat::Color> color) {
  return Place(engineB ? PolyRoot::ObjB : PolyRoot::ObjA, polyId, pos, w, h, pivot, angle, scale, texOffset, texSize,
               std::move(tex), color);
}

void PolyCtrl::UpdateFrame() {
  // Dropping must come before clearing, or the whole list would go.
  std::erase_if(m_rendererList, [](const auto& r) { return !r->IsRenderEnabled; });
  for (auto& r : m_rendererList) r->IsRenderEnabled = false;
}

}  // namespace kx::graphics
