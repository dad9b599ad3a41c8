#pragma once
// The text renderer: one textured quad per typed glyph (and a black shadow quad behind it when
// asked), cut out of the message font's atlas and placed in the 1024 x 768 layout of the game
// screen under a background layer (or the object root) of one of the two 2D engines.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/math.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "script/font_info.h"

namespace kx::nitro {
class NitroGraphic2D;
}

namespace kx::script {

// One quad of a glyph.
class CharacterDrawer {
 public:
  static constexpr std::array<std::uint32_t, 6> Triangles{0, 1, 2, 1, 3, 2};

  void Init(const FontInfo& fontInfo, const FontInfo::CharacterData& charaData,
            std::shared_ptr<plat::render::Material> mat);
  void InitCharacterMesh();
  static std::array<plat::Vec2, 4> CalcUvs(const FontInfo::CharacterData& charaData, plat::Vec2 texSize);
  void SetColor(plat::Color color);
  std::optional<plat::Color> GetColor() const;
  void SetCharacter(float x, float y, float z);
  void SetPos(float x, float y, float z, bool bAutoScale);
  void Clear();

  const std::shared_ptr<plat::render::Mesh>& mesh() const { return mesh_; }
  // The mesh slot: the quad draws once SetCharacter has assigned it.
  bool assigned() const { return assigned_; }
  const plat::Vec3& localPosition() const { return position_; }
  const std::shared_ptr<plat::render::Material>& material() const { return material_; }

 private:
  std::shared_ptr<plat::render::Mesh> mesh_;
  std::shared_ptr<plat::render::Material> material_;
  const FontInfo* fontInfo_ = nullptr;
  FontInfo::CharacterData charaData_;
  plat::Vec3 position_{};
  bool assigned_ = false;
};

// One glyph: its quad and, when shadowed, the shadow quad.
class CharacterManager {
 public:
  CharacterDrawer Character;
  std::optional<CharacterDrawer> Shadow;  // none without a shadow

  void Init(const FontInfo& fontInfo, std::uint16_t code, bool bWithShadow, std::shared_ptr<plat::render::Material> mat);
  void SetColor(plat::Color color);
  void SetCharacter(float x, float y);
  void Clear();

  const FontInfo::CharacterData& CharaData() const { return charaData_; }
  std::uint16_t Code() const { return code_; }
  bool bWithShadow() const { return bWithShadow_; }
  bool shown = true;

 private:
  FontInfo::CharacterData charaData_;
  std::uint16_t code_ = 0;
  bool bWithShadow_ = false;
};

class MessageManager {
 public:
  static constexpr int GAP_CHARACTER_USA = 4;
  enum class Parent { None, BG, ObjRoot };

  // The font is copied; the atlas may be null (nothing is then textured).
  MessageManager(FontInfo font, std::shared_ptr<plat::render::Texture> atlas);
  ~MessageManager();
  MessageManager(const MessageManager&) = delete;
  MessageManager& operator=(const MessageManager&) = delete;

  void Init(kx::nitro::NitroGraphic2D* main, kx::nitro::NitroGraphic2D* sub, bool bWide);
  void InitPosition();
  void SetEngine(int type);
  int GetEngineType() const;
  void SetBG(int no);
  void SetObjRoot();
  void SetOffset(float offsetX, float offsetY);
  plat::Vec2 GetOffset() const;

  void InitCharacter(std::uint16_t code, float x, float y, plat::Color col, bool bWithShadow);
  std::int16_t GetCharacterWidth(std::uint16_t code) const;
  bool IsExistCode(std::uint16_t code) const;
  CharacterManager* FindCharacter(std::uint16_t code);
  void SetCharacterColor(std::uint16_t code, plat::Color color);
  void SetCharacter(std::uint16_t code, float x, float y);
  bool ChangeCharactorColor(plat::Color old_color, plat::Color new_color);
  void ChangeCharacterColorAll(plat::Color old_color, plat::Color new_color);
  void MessageDisp(bool bDisp);
  void Clear();
  void SetAlphaVal(float val);
  void SetBrightnessVal(float val);
  void SetBrightnessVal(float val, int type);
  const std::shared_ptr<plat::render::Material>& GetMaterial() const { return material_; }
  std::shared_ptr<plat::render::Material> GetCharacterMaterial() const;
  static float CalcCorrectX(const FontInfo::CharacterData&) { return 0; }
  static float CalcCorrectY(const FontInfo::CharacterData& d) { return static_cast<float>(d.YOffset); }

  float MessageWidth() const { return messageWidth_; }
  const FontInfo& FontMetaInfo() const { return font_; }
  const std::vector<std::unique_ptr<CharacterManager>>& characters() const { return characters_; }
  const plat::Vec3& basePos() const { return basePos_; }
  const plat::Vec3& localPosition() const { return position_; }
  Parent parent() const { return parent_; }
  int parentBG() const { return parentBg_; }
  kx::nitro::NitroGraphic2D* currentEngine() const { return currentEngine_; }
  kx::nitro::NitroGraphic2D* mainEngine() const { return mainEngine_; }
  kx::nitro::NitroGraphic2D* subEngine() const { return subEngine_; }

  // This frame's draw items: every shown glyph on the current engine's camera, when the layer
  // it hangs under is shown.
  void Submit(plat::render::Renderer& renderer) const;

 private:
  FontInfo font_;
  std::shared_ptr<plat::render::Texture> atlas_;
  std::shared_ptr<plat::render::Material> material_;
  kx::nitro::NitroGraphic2D* mainEngine_ = nullptr;
  kx::nitro::NitroGraphic2D* subEngine_ = nullptr;
  kx::nitro::NitroGraphic2D* currentEngine_ = nullptr;
  std::vector<std::unique_ptr<CharacterManager>> characters_;
  float messageWidth_ = 700;
  plat::Vec3 basePos_{};
  plat::Vec3 position_{};
  Parent parent_ = Parent::None;
  int parentBg_ = 0;
};

}  // namespace kx::script
