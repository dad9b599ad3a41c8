// System sprites "2D/00_System/04_Sprite/KEY", each with its pressed look "KEY_press". A sprite
// that assets/src/sprites/captions.txt names is lettered with what it does instead of its key.
#include <memory>

#include "assets/gen/family.h"
#include "assets/gen/key_lists.h"
#include "assets/gen/placeholder.h"
#include "assets/gen/png_fast.h"

namespace kxgen {

namespace {

constexpr const char* kSpriteFolder = "2D/00_System/04_Sprite/";
constexpr PictureSize kDefaultSprite{64, 64};

void QueueSprites(BuildContext& ctx) {
  auto sizes = std::make_shared<std::map<std::string, PictureSize>>(ReadSizeFile(ctx.Source() / "sprites/sizes.txt"));
  auto captions = std::make_shared<const std::map<std::string, std::string>>(
      ReadCaptionFile(ctx.Source() / "sprites/captions.txt"));
  for (const std::string& key : SpriteKeys()) {
    for (bool pressed : {false, true}) {
      ctx.Queue([&ctx, sizes, captions, key, pressed] {
        auto it = sizes->find(key);
        PictureSize size = it == sizes->end() ? kDefaultSprite : it->second;
        PlaceholderStyle style;
        style.note = pressed ? "pressed" : "sprite";
        // The pressed look is the same picture darker, so a press shows on screen.
        style.colour = pressed ? Shade(KeyColour(key), 0.55f) : KeyColour(key);
        std::string path = kSpriteFolder + key + (pressed ? "_press" : "");
        plat::Image img = DrawPlaceholder(key, size.width, size.height, style);
        if (auto caption = captions->find(key); caption != captions->end()) {
          // "^TEXT": lettered on the top third, where nothing drawn over the sprite hides it.
          const bool top = caption->second.starts_with('^');
          const std::string text = top ? caption->second.substr(1) : caption->second;
          DrawCaptionBox(img, text, 0, 0, size.width, top ? size.height / 3 : size.height, style.colour);
        }
        auto png = EncodePngFast(img);
        ctx.Pack().Add(path, plat::AssetKind::Texture, path + ".png", png);
      });
    }
  }
}

}  // namespace

KXGEN_FAMILY("sprites", QueueSprites);

}  // namespace kxgen
