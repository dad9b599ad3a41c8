// Background, character-layer and screen pictures: "bgd/", "chr/" and "scn/" textures.
// Pictures are high definition (four texels per handheld pixel) at 1024x768 unless
// assets/src/pictures/sizes.txt gives another size: the wide and tall pictures whose size
// gives them their scroll attribute, the scanner masks and the palette strips. The layers
// assets/src/pictures/overlays.txt lists (the rain) are see-through and repeat seamlessly;
// assets/src/pictures/windows.txt cuts a see-through rectangle into frames that show what lies
// behind them; assets/src/pictures/stamps.txt lists the traces stamped in stages, the stage
// (0, 1, 2) the last digit of the key.
#include <memory>
#include <set>

#include "assets/gen/family.h"
#include "assets/gen/finger_pictures.h"
#include "assets/gen/footprint_pictures.h"
#include "assets/gen/key_lists.h"
#include "assets/gen/placeholder.h"
#include "assets/gen/png_fast.h"
#include "assets/gen/scan_tile.h"

namespace kxgen {

namespace {

constexpr PictureSize kDefaultPicture{1024, 768};

std::string SizeNote(PictureSize s) {
  bool hd = s.width >= 1000 || s.height >= 1000;
  int u = hd ? 4 : 1;
  std::string note = std::to_string(s.width) + "x" + std::to_string(s.height) + (hd ? " HD" : "");
  if (s.width / u > 256) note += " wide";
  if (s.height / u > 192) note += " tall";
  return note;
}

void QueuePictures(BuildContext& ctx) {
  auto sizes = std::make_shared<std::map<std::string, PictureSize>>(ReadSizeFile(ctx.Source() / "pictures/sizes.txt"));
  auto windows =
      std::make_shared<std::map<std::string, PictureWindow>>(ReadWindowFile(ctx.Source() / "pictures/windows.txt"));
  const auto overlayList = ReadKeyFile(ctx.Source() / "pictures/overlays.txt");
  auto overlays = std::make_shared<std::set<std::string>>(overlayList.begin(), overlayList.end());
  auto stamps = std::make_shared<std::map<std::string, int>>();
  for (const std::string& key : ReadKeyFile(ctx.Source() / "pictures/stamps.txt"))
    (*stamps)[key] = key.back() >= '0' && key.back() <= '9' ? key.back() - '0' : 0;
  const auto blobs = ReadWindowFile(ctx.Source() / "pictures/blobs.txt");  // the blob masks' family draws these
  auto tiles = std::make_shared<std::map<std::string, PictureWindow>>(ReadWindowFile(ctx.Source() / "pictures/tiles.txt"));
  for (const std::string& path : PicturePaths(ctx.Source())) {
    if (blobs.count(path)) continue;
    ctx.Queue([&ctx, sizes, windows, overlays, stamps, tiles, path] {
      auto it = sizes->find(path);
      PictureSize size = it == sizes->end() ? kDefaultPicture : it->second;
      if (auto st = stamps->find(path); st != stamps->end()) {
        auto png = EncodePngFast(DrawStampPlaceholder(path.substr(path.find('/') + 1), size.width, size.height, st->second));
        ctx.Pack().Add(path, plat::AssetKind::Texture, path + ".png", png);
        return;
      }
      if (auto foot = DrawFootprintStandIn(path, size.width, size.height)) {
        ctx.Pack().Add(path, plat::AssetKind::Texture, path + ".png", EncodePngFast(*foot));
        return;
      }
      if (auto finger = DrawFingerStandIn(path, size.width, size.height)) {
        ctx.Pack().Add(path, plat::AssetKind::Texture, path + ".png", EncodePngFast(*finger));
        return;
      }
      if (overlays->count(path)) {
        const int unit = size.width >= 1000 || size.height >= 1000 ? 4 : 1;
        auto png = EncodePngFast(DrawOverlayPlaceholder(path.substr(path.find('/') + 1), size.width, size.height, unit));
        ctx.Pack().Add(path, plat::AssetKind::Texture, path + ".png", png);
        return;
      }
      auto slash = path.find('/');
      std::string folder = path.substr(0, slash), key = path.substr(slash + 1);
      PlaceholderStyle style;
      style.unit = size.width >= 1000 || size.height >= 1000 ? 4 : 1;
      style.note = folder + " " + SizeNote(size);
      // Layer pictures and masks get see-through corners, as their alpha is what they are for.
      style.transparentCorners = folder == "chr";
      if (auto w = windows->find(path); w != windows->end())
        style.windowX = w->second.x, style.windowY = w->second.y, style.windowW = w->second.width,
        style.windowH = w->second.height;
      auto slashKey = key.rfind('/');
      if (slashKey != std::string::npos) {
        style.note = folder + "/" + key.substr(0, slashKey) + " " + SizeNote(size);
        key = key.substr(slashKey + 1);
      }
      plat::Image img = DrawPlaceholder(key, size.width, size.height, style);
      if (auto t = tiles->find(path); t != tiles->end()) PaintScanTile(img, t->second.x, t->second.y, t->second.width, t->second.height);
      ctx.Pack().Add(path, plat::AssetKind::Texture, path + ".png", EncodePngFast(img));
    });
  }
}

}  // namespace

KXGEN_FAMILY("pictures", QueuePictures);

}  // namespace kxgen
