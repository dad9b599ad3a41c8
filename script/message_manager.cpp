/*
 * Turns font metrics into textured quads and hands them to the renderer. Init picks the engine,
 * background layer and one material shared by the glyphs, and it has to run before InitPosition,
 * which uses the width it sets, and before InitCharacter, which gives that material to each new
 * glyph. InitCharacter appends glyphs to a list that the colour, display and clear calls then
 * walk. Nothing is drawn until Submit adds up the parent's position, the message position and each
 * quad's own position.
 */
#include "script/message_manager.h"

#include <algorithm>
#include <cmath>

#include "display/nitro/nitro_graphic_2d.h"
#include "display/nitro/nitro_layer.h"
#include "platform/render/shader.h"

namespace kx::script {

using plat::Color;
using plat::Vec2;
using plat::Vec3;

// ---- CharacterDrawer

void CharacterDrawer::Init(const FontInfo& fontInfo, const FontInfo::CharacterData& charaData,
                           std::shared_ptr<plat::render::Material> mat) {
  // Only the font's address is kept, so the font must outlive the drawer; the character data is
  // copied.
  fontInfo_ = &fontInfo;
  charaData_ = charaData;
  material_ = std::move(mat);
  InitCharacterMesh();
}

void CharacterDrawer::InitCharacterMesh() {
  const float w = charaData_.CharacterRect.width, h = charaData_.CharacterRect.height;
  mesh_ = std::make_shared<plat::render::Mesh>();
  mesh_->name = "Character " + std::to_string(charaData_.Code);
  // The origin is the quad's top left corner and the glyph hangs below it, as y points up here.
  // The vertices run bottom left, top left, bottom right, top right; CalcUvs and Triangles rely on
  // that order.
  mesh_->positions = {{0, -h, 0}, {0, 0, 0}, {w, -h, 0}, {w, 0, 0}};
  const auto uv = CalcUvs(charaData_, fontInfo_ ? Vec2{fontInfo_->TextureSize[0], fontInfo_->TextureSize[1]} : Vec2{1, 1});
  mesh_->uvs.assign(uv.begin(), uv.end());
  mesh_->indices.assign(Triangles.begin(), Triangles.end());
}

// Whole texels are divided by the atlas size. A rectangle at 32, 64 of 20 by 24 in a 256 by 256
// atlas gives u from 0.125 to 0.203125 and v from 0.25 to 0.34375, the lower v going to the bottom
// vertices.
std::array<Vec2, 4> CharacterDrawer::CalcUvs(const FontInfo::CharacterData& d, Vec2 texSize) {
  const float x = std::trunc(d.CharacterRect.x), y = std::trunc(d.CharacterRect.y);
  const float w = std::trunc(d.CharacterRect.width), h = std::trunc(d.CharacterRect.height);
  const float tw = texSize.x, th = texSize.y;
  return {Vec2{x / tw, y / th}, Vec2{x / tw, (y + h) / th}, Vec2{(x + w) / tw, y / th}, Vec2{(x + w) / tw, (y + h) / th}};
}

void CharacterDrawer::SetColor(Color color) {
  if (mesh_) mesh_->colors.assign(mesh_->positions.size(), color);
}

// Empty until a colour has been set and again after Clear, so such a quad matches no colour in the
// recolouring searches.
std::optional<Color> CharacterDrawer::GetColor() const {
  if (!mesh_ || mesh_->colors.empty()) return std::nullopt;
  return mesh_->colors.front();
}

void CharacterDrawer::SetCharacter(float x, float y, float z) {
  assigned_ = mesh_ != nullptr;
  SetPos(x, y, z, false);
}

void CharacterDrawer::SetPos(float x, float y, float z, bool bAutoScale) {
  const float s = bAutoScale ? 4.0f : 1.0f;
  // Script y grows downwards, hence the sign: with scaling, 10, 20 becomes 40, -80. x and y are
  // replaced, while z is added to the depth already held.
  position_ = {s * x, -s * y, position_.z + z};
}

void CharacterDrawer::Clear() {
  mesh_.reset();
  assigned_ = false;
}

// ---- CharacterManager

void CharacterManager::Init(const FontInfo& fontInfo, std::uint16_t code, bool bWithShadow,
                            std::shared_ptr<plat::render::Material> mat) {
  const auto* d = fontInfo.GetCharacterData(code);
  // An unknown code leaves the earlier metrics in place; InitCharacter turns such codes away
  // before it gets here.
  if (d != nullptr) charaData_ = *d;
  code_ = code;
  bWithShadow_ = bWithShadow;
  if (!bWithShadow) Shadow.reset();
  Character.Init(fontInfo, charaData_, mat);
  if (bWithShadow) {
    Shadow.emplace();
    Shadow->Init(fontInfo, charaData_, mat);
  }
}

void CharacterManager::SetColor(Color color) {
  Character.SetColor(color);
  // The shadow stays black whatever colour the glyph takes, so recolouring never tints it.
  if (Shadow) Shadow->SetColor({0, 0, 0, 1});
}

void CharacterManager::SetCharacter(float x, float y) {
  Character.SetCharacter(x, y, 0);
  if (Shadow) {
    // The shadow shifts by a twentieth of the glyph, cut to whole units: 48 wide gives 2, but 15
    // high gives 0.
    const float dx = std::trunc(charaData_.CharacterRect.width / 20.0f);
    const float dy = std::trunc(charaData_.CharacterRect.height / 20.0f);
    Shadow->SetCharacter(x + dx, y + dy, 5);
  }
}

void CharacterManager::Clear() {
  Character.Clear();
  if (Shadow) Shadow->Clear();
}

// ---- MessageManager

MessageManager::MessageManager(FontInfo font, std::shared_ptr<plat::render::Texture> atlas)
    : font_(std::move(font)), atlas_(std::move(atlas)) {}

MessageManager::~MessageManager() {
  Clear();
  material_.reset();
}

void MessageManager::Init(kx::nitro::NitroGraphic2D* main, kx::nitro::NitroGraphic2D* sub, bool bWide) {
  mainEngine_ = main;
  subEngine_ = sub;
  // Must be set before SetBG, which clears the layer on the current engine.
  currentEngine_ = main;
  SetBG(0);
  material_ = plat::render::Material::Create("Custom/Texture Transparent");
  material_->SetMainTexture(atlas_);
  messageWidth_ = bWide ? 800.0f : 700.0f;
}

void MessageManager::InitPosition() {
  const float screenH = kx::nitro::NitroLayer::GameScreenSize.y;
  const float scaleX = 1, scaleY = 1;  // the renderer lays out in the 4x game screen itself
  basePos_ = {(1024.0f - messageWidth_) * 0.5f * scaleX,
              -(screenH - std::trunc(static_cast<float>(font_.CharacterSize) * 5.5f)) * scaleY, -5.0f};
  position_ = basePos_;
}

void MessageManager::SetEngine(int type) { currentEngine_ = type != 0 ? subEngine_ : mainEngine_; }

int MessageManager::GetEngineType() const {
  return currentEngine_ != nullptr ? static_cast<int>(currentEngine_->Type) : 0;
}

// A number outside 0 to 3 changes nothing. Otherwise the layer is also cleared, on the engine
// current at the time, so SetEngine has to come first when the other screen is meant.
void MessageManager::SetBG(int no) {
  if (no < 0 || no > 3) return;
  parent_ = Parent::BG;
  parentBg_ = no;
  if (currentEngine_ != nullptr && currentEngine_->BG[no]) currentEngine_->BG[no]->Clear();
}

void MessageManager::SetObjRoot() { parent_ = Parent::ObjRoot; }

// Measured from the base position, so repeated calls replace each other rather than add up.
void MessageManager::SetOffset(float offsetX, float offsetY) { position_ = basePos_ + Vec3{offsetX, offsetY, 0}; }

Vec2 MessageManager::GetOffset() const { return {position_.x - basePos_.x, position_.y - basePos_.y}; }

void MessageManager::InitCharacter(std::uint16_t code, float x, float y, Color col, bool bWithShadow) {
  const auto* d = font_.GetCharacterData(code);
  // A code the font lacks draws nothing, like a space.
  if (d == nullptr || d->IsSpace) return;
  auto glyph = std::make_unique<CharacterManager>();
  // Init builds the mesh first: without one, SetColor does nothing and SetCharacter leaves the
  // quad unassigned, so it would not draw.
  glyph->Init(font_, code, bWithShadow, material_);
  glyph->SetColor(col);
  glyph->SetCharacter(x, y + static_cast<float>(d->YOffset));
  characters_.push_back(std::move(glyph));
}

// The advance is the character size less both margins, held between 0 and the size, plus the gap:
// size 40 with margins 6 and 5 gives 29 + 4 = 33. A space takes half the size with no gap, and an
// unknown code takes 0.
std::int16_t MessageManager::GetCharacterWidth(std::uint16_t code) const {
  const auto* d = font_.GetCharacterData(code);
  if (d == nullptr) return 0;
  const int size = font_.CharacterSize;
  if (d->IsSpace) return static_cast<std::int16_t>(size / 2);
  return static_cast<std::int16_t>(std::clamp(size - d->RightMargin - d->LeftMargin, 0, size) + GAP_CHARACTER_USA);
}

bool MessageManager::IsExistCode(std::uint16_t code) const { return font_.GetCharacterData(code) != nullptr; }

// Finds the earliest glyph with this code, so for a repeated letter SetCharacterColor and
// SetCharacter reach the first one only. The pointer is valid until Clear.
CharacterManager* MessageManager::FindCharacter(std::uint16_t code) {
  for (auto& c : characters_)
    if (c->Code() == code) return c.get();
  return nullptr;
}

void MessageManager::SetCharacterColor(std::uint16_t code, Color color) {
  if (auto* c = FindCharacter(code)) c->SetColor(color);
}

void MessageManager::SetCharacter(std::uint16_t code, float x, float y) {
  if (auto* c = FindCharacter(code)) c->SetCharacter(x, y);
}

// Recolours the first match only and tells whether there was one; ChangeCharacterColorAll takes
// every match.
bool MessageManager::ChangeCharactorColor(Color old_color, Color new_color) {
  for (auto& c : characters_) {
    if (c->Character.GetColor() == old_color) {
      c->SetColor(new_color);
      return true;
    }
  }
  return false;
}

void MessageManager::ChangeCharacterColorAll(Color old_color, Color new_color) {
  for (auto& c : characters_)
    if (c->Character.GetColor() == old_color) c->SetColor(new_color);
}

// Reaches only the glyphs typed so far; later ones start out shown.
void MessageManager::MessageDisp(bool bDisp) {
  for (auto& c : characters_) c->shown = bDisp;
}

void MessageManager::Clear() {
  for (auto& c : characters_) c->Clear();
  characters_.clear();
}

void MessageManager::SetAlphaVal(float val) {
  // The glyphs share this material, so the value applies to all of them at once.
  if (material_) material_->SetFloat("_AlphaVal", val);
}

void MessageManager::SetBrightnessVal(float val) {
  if (!material_) return;
  // The stand-in shader takes the brightness as its absolute value and positive part only.
  if (material_->shader() == nullptr || material_->shader()->Declares("_BrightnessVal"))
    material_->SetFloat("_BrightnessVal", val);
  // A value of -0.3 gives 0.3 here and an offset of 0; 0.4 gives 0.4 for both.
  material_->SetFloat("_BrightnessABS", std::fabs(val));
  material_->SetFloat("_BrightnessOffset", val > 0 ? val : 0.0f);
}

void MessageManager::SetBrightnessVal(float val, int type) {
  if (type == GetEngineType()) SetBrightnessVal(val);
}

std::shared_ptr<plat::render::Material> MessageManager::GetCharacterMaterial() const {
  if (characters_.empty()) return nullptr;
  return characters_.front()->Character.material();
}

void MessageManager::Submit(plat::render::Renderer& renderer) const {
  if (currentEngine_ == nullptr || !currentEngine_->Camera) return;
  // The top left corner of a 1024 by 768 area centred on the origin. It serves the object root; a
  // background layer puts its own position in its place.
  Vec3 parentPos{-512, 384, 0};
  if (parent_ == Parent::BG) {
    const auto& bg = currentEngine_->BG[parentBg_];
    if (!bg || !bg->activeSelf()) return;
    parentPos = bg->localPosition();
  } else if (parent_ == Parent::ObjRoot) {
    if (!currentEngine_->ObjRoot.active) return;
  } else {
    return;
  }
  auto put = [&](const CharacterDrawer& q, const char* what, std::uint16_t code) {
    if (!q.assigned() || !q.mesh()) return;
    const Vec3 at = parentPos + position_ + q.localPosition();
    renderer.Submit({q.mesh(), q.material(), currentEngine_->Camera, plat::Mat4::Translate(at), at.z,
                     std::string(what) + " " + std::to_string(code)});
  };
  for (const auto& c : characters_) {
    if (!c->shown) continue;
    // The shadow is submitted ahead of its glyph.
    if (c->Shadow) put(*c->Shadow, "glyph shadow", c->Code());
    put(c->Character, "glyph", c->Code());
  }
}

}  // namespace kx::script
