// Masks that show one part of a picture: see-through but for one opaque blob at the rectangle
// assets/src/pictures/blobs.txt gives (the windows.txt format), in a colour derived from the
// key. The scanner's mode masks are these, so a run knows where each mode lies and how many
// pixels it holds.
#include <memory>
#include <stdexcept>

#include "assets/gen/family.h"
#include "assets/gen/key_lists.h"
#include "assets/gen/placeholder.h"
#include "assets/gen/png_fast.h"
#include "platform/image.h"

namespace kxgen {

namespace {

void QueueBlobMasks(BuildContext& ctx) {
  const auto blobs = ReadWindowFile(ctx.Source() / "pictures/blobs.txt");
  const auto sizes = std::make_shared<std::map<std::string, PictureSize>>(ReadSizeFile(ctx.Source() / "pictures/sizes.txt"));
  for (const auto& [path, blob] : blobs) {
    ctx.Queue([&ctx, sizes, path, blob] {
      const auto it = sizes->find(path);
      if (it == sizes->end()) throw std::runtime_error("blob mask " + path + " has no size in pictures/sizes.txt");
      const PictureSize size = it->second;
      if (blob.x + blob.width > size.width || blob.y + blob.height > size.height)
        throw std::runtime_error("blob mask " + path + ": the blob leaves the picture");
      plat::Image img(size.width, size.height, 0x00000000);
      img.Fill(KeyColour(path) | 0xFF, blob.x, blob.y, blob.width, blob.height);
      ctx.Pack().Add(path, plat::AssetKind::Texture, path + ".png", EncodePngFast(img));
    });
  }
}

}  // namespace

KXGEN_FAMILY("blob masks", QueueBlobMasks);

}  // namespace kxgen
