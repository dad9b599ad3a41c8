#pragma once
// Atlases (one texture, sprites by name) and the widgets that draw from them.
#include <map>
#include <memory>
#include <string>

#include "platform/ui/widget.h"

namespace plat {
class AssetPack;
}

namespace plat::ui {

class Atlas {
 public:
  Atlas(std::string name, std::shared_ptr<render::Texture> texture) : name_(std::move(name)), texture_(std::move(texture)) {}
  // Texels of the texture, origin top-left.
  void Add(const std::string& sprite, Rect texels) { sprites_[sprite] = texels; }
  const Rect* Find(const std::string& sprite) const;
  const std::string& name() const { return name_; }
  const std::shared_ptr<render::Texture>& texture() const { return texture_; }
  const std::map<std::string, Rect>& sprites() const { return sprites_; }

  // An atlas from the pack: the texture at `path` and the JSON text at path + ".atlas"
  // ({"sprites": {"name": [x, y, w, h], ...}}); without that text, one sprite named after
  // the texture's last path part covering all of it. nullptr when the texture is missing.
  static std::shared_ptr<Atlas> Load(const AssetPack& pack, const std::string& path);

  // Atlases known by name, for templates stored as data.
  static void Register(std::shared_ptr<Atlas> atlas);
  static std::shared_ptr<Atlas> Named(const std::string& name);

 private:
  std::string name_;
  std::shared_ptr<render::Texture> texture_;
  std::map<std::string, Rect> sprites_;
};

// A sprite of an atlas by name; a name the atlas lacks (or no atlas) draws nothing.
class Sprite : public WidgetOf<Sprite> {
 public:
  std::shared_ptr<Atlas> atlas;

  const std::string& spriteName() const { return spriteName_; }
  void SetSpriteName(std::string name) { spriteName_ = std::move(name); MarkAsChanged(); }
  void Fill(std::vector<UIQuad>& out) const override;
  std::shared_ptr<render::Texture> texture() const override { return atlas ? atlas->texture() : nullptr; }
  void MakePixelPerfect() override;

 private:
  std::string spriteName_;
};

// A whole texture.
class TextureWidget : public WidgetOf<TextureWidget> {
 public:
  std::shared_ptr<render::Texture> mainTexture;
  void Fill(std::vector<UIQuad>& out) const override;
  std::shared_ptr<render::Texture> texture() const override { return mainTexture; }
  void MakePixelPerfect() override;
};

}  // namespace plat::ui
