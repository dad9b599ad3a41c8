// Textures of the 3D displays, "3D/..." by texture key. Plates, faces and evidence pictures
// are drawn small (128x128 unless assets/src/textures3d/sizes.txt says otherwise); textures
// that touch-panel polygons are cut from take the size of the engine's panel texture table.
// The placeholder carries the file name and its texture key; those that
// assets/src/textures3d/overlays.txt lists are laid over other panels and are see-through.
// Where assets/src/textures3d/captions.txt names what a panel cut from a texture stands for
// (the investigation menu's buttons), that panel's rectangle is framed and lettered with it.
// Textures loaded by a key the data chooses are lettered whole with what they stand for: those
// of assets/src/textures3d/labels.txt (talk topics, places, choices) and the court record's
// name plates and pictures, named after their record row.
#include <memory>
#include <set>

#include "assets/gen/family.h"
#include "assets/gen/key_lists.h"
#include "assets/gen/placeholder.h"
#include "assets/gen/png_fast.h"

namespace kxgen {

namespace {

constexpr PictureSize kDefaultTexture{128, 128};

void QueueTextures(BuildContext& ctx) {
  auto sizes = std::make_shared<std::map<std::string, PictureSize>>(PanelTextureSizes());
  for (const auto& [path, size] : ReadSizeFile(ctx.Source() / "textures3d/sizes.txt")) (*sizes)[path] = size;
  std::set<std::string> overlayList;
  for (const std::string& p : ReadKeyFile(ctx.Source() / "textures3d/overlays.txt")) overlayList.insert(p);
  auto overlays = std::make_shared<const std::set<std::string>>(std::move(overlayList));
  auto captions = std::make_shared<const std::map<std::string, std::string>>(
      ReadCaptionFile(ctx.Source() / "textures3d/captions.txt"));
  auto rects = std::make_shared<const std::map<std::string, std::vector<PanelRect>>>(PanelRects());
  std::map<std::string, TextureLabel> labelList = ReadLabelFile(ctx.Source() / "textures3d/labels.txt");
  for (const auto& [path, record] : CourtRecordTextures()) {
    labelList.emplace(path, record.label);
    (*sizes)[path] = record.size;
  }
  auto labels = std::make_shared<const std::map<std::string, TextureLabel>>(std::move(labelList));
  auto paths = Texture3dPaths();
  for (size_t key = 0; key < paths.size(); ++key) {
    const std::string path = paths[key];
    // Key 0 stands for no texture; its row names no asset.
    if (path.rfind("3D/", 0) != 0) continue;
    ctx.Queue([&ctx, sizes, overlays, captions, rects, labels, path, key] {
      auto it = sizes->find(path);
      PictureSize size = it == sizes->end() ? kDefaultTexture : it->second;
      PlaceholderStyle style;
      style.note = "tex " + std::to_string(key);
      const std::string name = path.substr(path.rfind('/') + 1);
      plat::Image img = overlays->count(path) ? DrawOverlayPlaceholder(name, size.width, size.height, 1)
                                              : DrawPlaceholder(name, size.width, size.height, style);
      if (auto r = rects->find(path); r != rects->end())
        for (const PanelRect& p : r->second)
          if (auto c = captions->find(std::to_string(p.row)); c != captions->end())
            DrawCaptionBox(img, c->second, p.x, p.y, p.width, p.height, Shade(KeyColour(c->second), 0.8f));
      if (auto l = labels->find(path); l != labels->end()) {
        const int band = size.height / l->second.bands;
        for (int b = 0; b < l->second.bands; ++b)
          DrawCaptionBox(img, l->second.label, 0, b * band, size.width, band, Shade(KeyColour(l->second.label), 0.8f));
      }
      auto png = EncodePngFast(img);
      ctx.Pack().Add(path, plat::AssetKind::Texture, path + ".png", png);
    });
  }
}

}  // namespace

KXGEN_FAMILY("textures3d", QueueTextures);

}  // namespace kxgen
