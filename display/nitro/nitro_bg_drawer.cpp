/*
 * Turns a background's picture, scroll, scale and shader settings into a mesh and a material, and
 * submits them at the drawer's depth. Positions use four units to a handheld pixel with y upwards,
 * so the 256 by 192 screen spans 1024 by 768 around the origin. Setters store their value and
 * write it to the material at once. The Apply methods and SetDefaultScale work from the current
 * texture, so they must run after it has been set.
 */
#include "display/nitro/nitro_bg_drawer.h"

#include <algorithm>
#include <cmath>

#include "display/nitro/nitro_bg_drawer_edge_mask.h"
#include "platform/render/shader.h"

namespace kx::nitro {
namespace {

using plat::Vec2;
using plat::render::Mesh;
using plat::render::Shader;
using Tex = plat::render::Texture;
using plat::render::WrapMode;

// A power of two shares no bit with the number below it: 256 & 255 is 0, but 192 & 191 is 128. The
// first test rules out zero and negatives.
bool PowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

constexpr float kScreenW = 256, kScreenH = 192;  // handheld pixels

}  // namespace

// The lookup runs once, on the first call, and its result is kept for all drawers, as in the three
// getters below.
const Shader* NitroBgDrawer::DefaultShader() {
  static const Shader* s = plat::render::FindShader("Custom/Texture Transparent");
  return s;
}
const Shader* NitroBgDrawer::MosaicShader() {
  static const Shader* s = plat::render::FindShader("Custom/mosaic optimise");
  return s;
}
const Shader* NitroBgDrawer::DecalShader() {
  static const Shader* s = plat::render::FindShader("Custom/CustomDecal");
  return s;
}
const Shader* NitroBgDrawer::OverlayShader() {
  static const Shader* s = plat::render::FindShader("Custom/Texture Transparent For Overlay");
  return s;
}

// One target shared by every drawer that Setup3D points at it.
const std::shared_ptr<Tex>& NitroBgDrawer::Nitro3DTexture() {
  static const std::shared_ptr<Tex> t = Tex::CreateRenderTarget(1024, 768, true, "Nitro3DOrthoRenderTexture");
  return t;
}

NitroBgDrawer::NitroBgDrawer(std::string label)
    : label_(std::move(label)),
      mesh_(std::make_shared<Mesh>()),
      material_(std::make_shared<plat::render::Material>(DefaultShader())) {
  // Fills the new material with the defaults of params_, so that the two agree before any setter
  // runs.
  params_.WriteAll(*material_);
  SetDefaultScale();
}

// The movie surface on the scene object may outlive the drawer.
NitroBgDrawer::~NitroBgDrawer() { SetSceneObject(nullptr); }

// A render target is not reported, so a drawer showing the 3D picture returns null here.
std::shared_ptr<Tex> NitroBgDrawer::Texture() const {
  const auto& t = material_->mainTexture();
  if (t && !t->isRenderTarget()) return t;
  return nullptr;
}

// Decides whether texture pixels are display pixels or handheld pixels. One long side is enough:
// 1024 by 256 counts as HD, 256 by 192 does not. No texture and tiny ones up to 8 by 8 also count,
// so they are not enlarged by default.
bool NitroBgDrawer::IsHD() const {
  const auto& t = material_->mainTexture();
  if (!t) return true;
  if (t->width() <= 8 && t->height() <= 8) return true;
  return t->width() >= 1000 || t->height() >= 1000;
}

void NitroBgDrawer::RebuildQuad(float w, float h) {
  // A new mesh, so items already handed to the renderer keep theirs.
  auto m = std::make_shared<Mesh>();
  // Vertices run bottom left, top left, bottom right, top right, with the origin at the top left
  // corner. Uvs and Triangles have to follow this order.
  m->name = label_;
  m->positions = {{0, -h, 0}, {0, 0, 0}, {w, -h, 0}, {w, 0, 0}};
  m->uvs.assign(Uvs.begin(), Uvs.end());
  m->indices.assign(Triangles.begin(), Triangles.end());
  mesh_ = std::move(m);
}

// Null only restores the default texture coordinates; the picture, position and scale stay. A real
// texture resets position, expansion and scale, but keeps depth and scroll.
void NitroBgDrawer::SetTexture(std::shared_ptr<plat::render::Texture> texture) {
  if (mesh_->uvs.size() == 4) mesh_->uvs.assign(Uvs.begin(), Uvs.end());
  if (!texture) return;
  material_->SetMainTexture(nullptr);
  RebuildQuad(static_cast<float>(texture->width()), static_cast<float>(texture->height()));
  SetPos(-128, -96, true);
  material_->SetMainTexture(texture);
  // From here on the steps read the new texture's size, so they cannot move above SetMainTexture.
  ApplyWrapMode();
  m_expansion = {0, 0};
  ApplyOffset();
  ApplyMosaicBlockSize(texture.get());
  SetDefaultScale();
}

// The quad is 1024 by 768 at scale 1 whatever the movie's own size. Unlike in SetTexture, null is
// carried through and leaves the quad without a picture.
void NitroBgDrawer::SetMovieTexture(std::shared_ptr<plat::render::Texture> texture) {
  material_->SetMainTexture(nullptr);
  RebuildQuad(1024, 768);
  SetPos(-128, -96, true);
  material_->SetMainTexture(texture);
  ApplyWrapMode();
  m_expansion = {0, 0};
  ApplyOffset();
  ApplyMosaicBlockSize(nullptr);
  scale_ = {1, 1, 1};
}

// Shows a part of the current picture, given in handheld pixels. Without a picture nothing
// changes.
void NitroBgDrawer::ChangeTextureSize(float x, float y, float width, float height) {
  const auto& t = material_->mainTexture();
  if (!t) return;
  float W = static_cast<float>(t->width()), H = static_cast<float>(t->height());
  // An HD picture has four pixels to a handheld pixel: a width of 1024 becomes 256, so x = 64
  // gives u = 0.25.
  if (IsHD()) {
    W /= 4;
    H /= 4;
  }
  RebuildQuad(width * 4, height * 4);
  SetPos(-128, -96, true);
  mesh_->uvs = {{x / W, y / H}, {x / W, (y + height) / H}, {(x + width) / W, y / H}, {(x + width) / W, (y + height) / H}};
  ApplyWrapMode();
  ApplyOffset();
  SetDefaultScale();
}

// With a null texture the drawer is still activated and moved to z, showing what it had.
// Activation comes first because ApplyOffset clears the edge mask of an inactive drawer.
void NitroBgDrawer::SetTextureExtra(std::shared_ptr<plat::render::Texture> texture, float z) {
  SetActive(true);
  SetTexture(std::move(texture));
  position_.z = z;
}

// Smaller depths lie in front: behind a drawer at 92, this one goes to 91.
void NitroBgDrawer::SetTextureExtra(std::shared_ptr<plat::render::Texture> texture, const NitroBgDrawer& behind) {
  SetTextureExtra(std::move(texture), behind.position_.z - 1);
}

// The empty mesh is what makes Submit skip the drawer. Depth, scroll, shader and active state are
// left alone.
void NitroBgDrawer::Clear() {
  mesh_ = std::make_shared<Mesh>();
  material_->SetMainTexture(nullptr);
  SetDefaultScale();
  SetPos(-128, -96, true);
}

void NitroBgDrawer::Reset() {
  Clear();
  m_expansion = {0, 0};
  m_offset = {0, 0};
  // With the texture already gone, this also clears the edge mask.
  ApplyOffset();
  Setup2D();
  ResetShaderParameter(false);
  SetActive(false);
}

void NitroBgDrawer::Setup2D() { SetDefaultShader(); }
void NitroBgDrawer::Setup3D() { SetTexture(Nitro3DTexture()); }

// Handheld y grows downwards, hence the sign: (-128, -96) scaled becomes (-512, 384), the screen's
// top left corner. Depth is not touched.
void NitroBgDrawer::SetPos(float x, float y, bool scaled) {
  float k = scaled ? 4.0f : 1.0f;
  position_.x = k * x;
  position_.y = -(k * y);
}

// Measures from the screen's top left corner instead of its centre; (0, 0) gives (-512, 384) in
// either unit.
void NitroBgDrawer::SetPosLU(float x, float y, bool scaled) {
  if (scaled)
    SetPos(x - 128, y - 96, true);
  else
    SetPos(x - 512, y - 384, false);
}

plat::Vec3 NitroBgDrawer::GetPos(bool scaled) const {
  float k = scaled ? 4.0f : 1.0f;
  return {position_.x / k, -position_.y / k, position_.z / k};
}

// A 256-pixel picture is enlarged to 1024 units, while an HD one already has that size.
void NitroBgDrawer::SetDefaultScale() {
  float s = IsHD() ? 1.0f : 4.0f;
  scale_ = {s, s, 1};
}

// Starts from the default each time, so calls do not add up: a factor of 2 on a 256-pixel picture
// gives 8 however often it is set.
void NitroBgDrawer::SetScale(float sx, float sy) {
  SetDefaultScale();
  scale_.x *= sx;
  scale_.y *= sy;
}

// The registers are read as signed 16-bit values, so 0xFFFF scrolls by -1. The vertical one is
// stored negated, as in SetOffset.
void NitroBgDrawer::UpdateOFS(std::uint16_t horizontal, std::uint16_t vertical) {
  m_offset = {static_cast<float>(static_cast<std::int16_t>(horizontal)),
              -static_cast<float>(static_cast<std::int16_t>(vertical))};
  ApplyOffset();
}

void NitroBgDrawer::SetOffset(float x, float y) {
  m_offset = {x, -y};
  ApplyOffset();
}

// Adds to the earlier expansion; setting a texture or movie, or Reset, brings it back to zero.
void NitroBgDrawer::SetExpansion(float x, float y) {
  m_expansion.x += x;
  m_expansion.y += y;
  ApplyOffset();
}

// Ignored after Clear, when the mesh has no vertices to take the coordinates.
void NitroBgDrawer::SetUV(const std::array<Vec2, 4>& uvs) {
  if (mesh_->uvs.size() != uvs.size()) return;
  std::copy(uvs.begin(), uvs.end(), mesh_->uvs.begin());
}

void NitroBgDrawer::SetWrapMode(WrapMode mode) {
  m_wrapMode = mode;
  ApplyWrapMode();
}

// The length after which the scroll repeats, in handheld pixels; zero or less in either direction
// turns repeating off.
void NitroBgDrawer::SetScrollWrap(int width, int height) {
  m_scrollWrap = {static_cast<float>(width), static_cast<float>(height)};
  ApplyOffset();
}

void NitroBgDrawer::ApplyWrapMode() {
  const auto& t = material_->mainTexture();
  if (!t) return;
  // Modes other than Clamp need both sides to be powers of two, so a 256 by 192 picture keeps the
  // wrap it had. The mode is set on the texture itself, so other users of that texture see it too.
  if (m_wrapMode == WrapMode::Clamp || (PowerOfTwo(t->width()) && PowerOfTwo(t->height()))) t->SetWrap(m_wrapMode);
}

void NitroBgDrawer::ApplyOffset() {
  float W = 1024, H = 768;
  const auto& t = material_->mainTexture();
  if (t) {
    W = static_cast<float>(t->width());
    H = static_cast<float>(t->height());
    // Brings W and H to handheld pixels, so a scroll of 64 is a quarter of the width for both a
    // 256 and a 1024 picture.
    if (IsHD()) {
      W *= 0.25f;
      H *= 0.25f;
    }
  }
  // m_offset.y is the negated scroll, so adding here matches the subtraction in x: left and top
  // both come out as scroll minus expansion.
  Vec2 shift{m_offset.x - m_expansion.x, m_offset.y + m_expansion.y};
  material_->SetTextureOffset({shift.x / W, shift.y / H});
  // The repeat is asked for only while the screen reaches past the picture, so a layer whose
  // scroll stays on its picture is drawn exactly as before.
  const float left = shift.x, top = -shift.y;
  // A 256-wide picture scrolled by 10 would need pixels up to 266 and is past; a 512-wide one
  // scrolled by 100 ends at 356 and is not.
  const bool past = left < 0 || top < 0 || left + kScreenW > W || top + kScreenH > H;
  if (t && past && m_scrollWrap.x > 0 && m_scrollWrap.y > 0)
    material_->SetTextureWrap({std::max(m_scrollWrap.x, W) / W, std::max(m_scrollWrap.y, H) / H});
  else
    material_->SetTextureWrap({0, 0});
  if (m_EdgeMask) {
    if (!t || !active_) {
      m_EdgeMask->Clear();
    } else {
      m_EdgeMask->Set(W, H, m_expansion.x, m_expansion.y);
      // Placed from the screen corner and the scroll, four units to a pixel, not from position_.x
      // and y.
      m_EdgeMask->SetPosition({-512 - shift.x * 4, 384 - shift.y * 4, position_.z});
    }
  }
}

// The first caller takes the lock, and later unforced calls are refused with false while it is
// set. A forced call passes and takes the lock too, even when the shader is already the right one.
bool NitroBgDrawer::SetShader(const Shader* shader, bool force) {
  if (m_shader_lock && !force) return false;
  m_shader_lock = true;
  if (material_->shader() == shader) return true;
  material_->SetShader(shader);
  params_.WriteAll(*material_);
  // Offset and wrap are not part of params_, so WriteAll does not cover them.
  if (material_->mainTexture()) ApplyOffset();
  return true;
}

void NitroBgDrawer::SetDefaultShader() { SetShader(DefaultShader(), false); }
void NitroBgDrawer::SetMosaicShader() {
  SetShader(MosaicShader(), false);
  // Runs even when the shader change was refused; params_ then holds the sizes for a later change.
  ApplyMosaicBlockSize(material_->mainTexture().get());
}
void NitroBgDrawer::SetDecalShader() { SetShader(DecalShader(), false); }

void NitroBgDrawer::SetMasked(bool inside, bool outside) {
  if (inside || outside) {
    // Forced, so masking wins over an effect that holds the shader lock.
    SetShader(OverlayShader(), true);
    params_.stencil = inside && outside ? 8 : inside ? 3 : 6;
    params_.WriteStencil(*material_);
  } else {
    SetDefaultShader();
    ResetShaderParameter(false);
  }
}

// Restores alpha, blend, brightness, colour and blend type; palette, stencil and mosaic sizes
// stay. With soft set, only the brightness base is cleared and the brightness last written remains
// until the next brightness call.
void NitroBgDrawer::ResetShaderParameter(bool soft) {
  params_.alpha = 1;
  params_.WriteAlpha(*material_);
  SetBlendVal(0);
  if (soft) {
    params_.soft = 0;
  } else {
    SetBrightnessVal(0);
    params_.soft = 0;
    // The first call still added the old base: with a base of 0.3 it wrote 0.3, and only this one
    // writes 0.
    SetBrightnessVal(0);
  }
  params_.color = {1, 1, 1, 1};
  params_.WriteColor(*material_);
  SetBlendTypeDefault();
}

void NitroBgDrawer::SetAlphaVal(float v) {
  params_.alpha = v;
  params_.WriteAlpha(*material_);
}

void NitroBgDrawer::SetBlendVal(float v) {
  params_.blend = v;
  params_.WriteBlend(*material_);
}

void NitroBgDrawer::SetMonocromeColor(float r, float g, float b, float a) {
  params_.color = {r, g, b, a};
  params_.WriteColor(*material_);
}

void NitroBgDrawer::SetPaletteTexture(std::shared_ptr<plat::render::Texture> palette) {
  params_.palette = std::move(palette);
  params_.WritePalette(*material_);
}

// The base from SetBrightnessValSoft is added before clamping, so 0.5 with a base of 0.75 gives 1.
void NitroBgDrawer::SetBrightnessVal(float value) {
  params_.brightness = std::clamp(params_.soft + value, -1.0f, 1.0f);
  params_.WriteBrightness(*material_);
}

void NitroBgDrawer::SetBrightnessValSoft(float value) {
  params_.soft = value;
  // Drops any value added earlier, so the brightness becomes the new base alone.
  SetBrightnessVal(0);
}

void NitroBgDrawer::SetBlendType(int src, int dst) {
  params_.src = src;
  params_.dst = dst;
  params_.WriteBlendType(*material_);
}

void NitroBgDrawer::SetMosaicBlockSize(float width, float height) {
  m_mosaicBlockSize = {width, height};
  ApplyMosaicBlockSize(material_->mainTexture().get());
}

// The A factors count the blocks across the picture and the B factors are one block's share of it:
// 1024 with blocks of 8 gives 128 and 1/128. Block sizes must not be zero, since they divide.
// Without a texture the full display size is used.
void NitroBgDrawer::ApplyMosaicBlockSize(const plat::render::Texture* texture) {
  float W = texture ? static_cast<float>(texture->width()) : 1024.0f;
  float H = texture ? static_cast<float>(texture->height()) : 768.0f;
  params_.factorAW = W / m_mosaicBlockSize.x;
  params_.factorAH = H / m_mosaicBlockSize.y;
  params_.factorBW = m_mosaicBlockSize.x / W;
  params_.factorBH = m_mosaicBlockSize.y / H;
  params_.WriteMosaic(*material_);
}

// Replaces an existing mask. ApplyOffset gives the new one its size and place the next time it
// runs with a picture on an active drawer.
void NitroBgDrawer::CreateEdgeMask() {
  DisposeEdgeMask();
  m_EdgeMask = std::make_unique<NitroBgDrawerEdgeMask>(label_ + " edge mask");
}

void NitroBgDrawer::DisposeEdgeMask() {
  if (m_EdgeMask) m_EdgeMask->Clear();
  m_EdgeMask.reset();
}

void NitroBgDrawer::Submit(plat::render::Renderer& renderer, const std::shared_ptr<plat::render::Camera>& camera,
                           const std::string& owner) const {
  if (active_ && !mesh_->indices.empty())
    renderer.Submit({mesh_, material_, camera, plat::Mat4::TRS(position_, {}, scale_), position_.z, owner + " " + label_});
  // The mask is an object of its own beside the drawer: it shows whatever the drawer's state.
  if (m_EdgeMask) m_EdgeMask->Submit(renderer, camera, owner);
}

// Draws the other drawer's picture, with its mesh, x, y and scale, through this drawer's shader,
// parameters and depth. Only this drawer has to be active; the other just needs a mesh.
void NitroBgDrawer::SubmitPictureOf(const NitroBgDrawer& picture, const std::string& pictureOwner,
                                    plat::render::Renderer& renderer,
                                    const std::shared_ptr<plat::render::Camera>& camera,
                                    const std::string& owner) const {
  if (!active_ || picture.mesh_->indices.empty()) return;
  // A material of its own each frame: neither drawer's material changes under items already handed over.
  auto m = std::make_shared<plat::render::Material>(*material_);
  // The copied material still carries this drawer's texture settings. All four must be replaced,
  // or the picture would appear with the wrong scroll or repeat.
  m->SetMainTexture(picture.material_->mainTexture());
  m->SetTextureOffset(picture.material_->textureOffset());
  m->SetTextureScale(picture.material_->textureScale());
  m->SetTextureWrap(picture.material_->textureWrap());
  const plat::Vec3 at{picture.position_.x, picture.position_.y, position_.z};
  renderer.Submit({picture.mesh_, std::move(m), camera, plat::Mat4::TRS(at, {}, picture.scale_), position_.z,
                   owner + " " + label_ + " showing " + pictureOwner + " " + picture.label_});
}

}  // namespace kx::nitro
