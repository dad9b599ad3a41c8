/*
 * Loads atlases from the asset pack, keeps registered ones by name for the running host, and turns
 * sprite names into textured quads. Load checks each rectangle against the image before adding it,
 * so Fill can compute texture coordinates without checking again. Sprites look their name up on
 * each Fill, so a change of name or atlas needs no other step here.
 */
#include "platform/ui/sprite.h"

#include <nlohmann/json.hpp>

#include "platform/asset_pack.h"
#include "platform/host.h"
#include "platform/log.h"

namespace plat::ui {
namespace {

// The atlases registered in this run.
struct AtlasRegistry {
  std::map<std::string, std::shared_ptr<Atlas>> byName;
};
std::map<std::string, std::shared_ptr<Atlas>>& Registry() { return Host::Instance().Local<AtlasRegistry>().byName; }

}  // namespace

// The pointer leads into the atlas's own map: adding other sprites leaves it valid, but it must
// not outlive the atlas.
const Rect* Atlas::Find(const std::string& sprite) const {
  auto it = sprites_.find(sprite);
  return it == sprites_.end() ? nullptr : &it->second;
}

std::shared_ptr<Atlas> Atlas::Load(const AssetPack& pack, const std::string& path) {
  auto bytes = pack.Read(path, AssetKind::Texture);
  if (!bytes) return nullptr;
  std::string err;
  auto img = DecodePng(*bytes, &err);
  if (!img) {
    LogError("atlas " + path + ": " + err);
    return nullptr;
  }
  auto atlas = std::make_shared<Atlas>(path, render::Texture::FromImage(*img, path));
  if (auto text = pack.Read(path + ".atlas", AssetKind::Text)) {
    // The last argument turns exceptions off; bad JSON comes back as a discarded value, tested
    // next.
    auto j = nlohmann::json::parse(text->begin(), text->end(), nullptr, false);
    if (j.is_discarded() || !j.contains("sprites") || !j["sprites"].is_object()) {
      LogError("atlas " + path + ": the sprite list is damaged");
      // A damaged list fails the whole atlas, while a single bad entry below is logged and
      // skipped.
      return nullptr;
    }
    for (auto& [name, r] : j["sprites"].items()) {
      if (!r.is_array() || r.size() != 4 || !r[0].is_number() || !r[1].is_number() || !r[2].is_number() ||
          !r[3].is_number()) {
        LogError("atlas " + path + ": sprite " + name + " needs [x, y, w, h]");
        continue;
      }
      Rect t{r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
      // Touching the border is allowed: in a 64 texel wide image x 32 with width 32 fits, x 33
      // does not.
      if (t.x < 0 || t.y < 0 || t.width <= 0 || t.height <= 0 || t.x + t.width > img->width ||
          t.y + t.height > img->height) {
        LogError("atlas " + path + ": sprite " + name + " lies outside the texture");
        continue;
      }
      atlas->Add(name, t);
    }
  } else {
    // The path "ui/icons/star" gives a sprite named "star"; a path without a slash is used whole.
    auto slash = path.find_last_of('/');
    atlas->Add(slash == std::string::npos ? path : path.substr(slash + 1),
               {0, 0, float(img->width), float(img->height)});
  }
  return atlas;
}

void Atlas::Register(std::shared_ptr<Atlas> atlas) {
  // A second atlas of the same name replaces the first in the registry; widgets that hold the old
  // one keep it alive.
  if (atlas) Registry()[atlas->name()] = std::move(atlas);
}

std::shared_ptr<Atlas> Atlas::Named(const std::string& name) {
  auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : it->second;
}

void Sprite::Fill(std::vector<UIQuad>& out) const {
  if (!atlas) return;
  const Rect* t = atlas->Find(spriteName_);
  if (t == nullptr || !atlas->texture()) return;
  // Divisors that turn texels into 0..1. In a texture 100 high, a sprite at y 10 with height 20
  // spans 0.7 to 0.9 after the flip.
  float tw = float(atlas->texture()->width()), th = float(atlas->texture()->height());
  Rect r = LocalRect();
  // Texel rows count from the top; texture coordinates from the bottom.
  out.push_back({{r.x, r.y},
                 {r.x + r.width, r.y + r.height},
                 {t->x / tw, 1.0f - (t->y + t->height) / th},
                 {(t->x + t->width) / tw, 1.0f - t->y / th},
                 color});
}

void Sprite::MakePixelPerfect() {
  if (!atlas) return;
  // An unknown name leaves the widget's size as it was.
  if (const Rect* t = atlas->Find(spriteName_)) {
    width = t->width;
    height = t->height;
  }
}

void TextureWidget::Fill(std::vector<UIQuad>& out) const {
  // Without a texture no quad is added; otherwise the base widget's Fill does the work.
  if (!mainTexture) return;
  Widget::Fill(out);
}

void TextureWidget::MakePixelPerfect() {
  if (!mainTexture) return;
  width = float(mainTexture->width());
  height = float(mainTexture->height());
}

}  // namespace plat::ui
