// The frames a background drawer puts over an expanded background: "2D/00_System/bgmask_*",
// opaque black margins 32 texels wide around a see-through middle of the picture's size. The
// "H" frame has margins above and below only.
#include "assets/gen/family.h"
#include "assets/gen/png_fast.h"
#include "platform/image.h"

namespace kxgen {

namespace {

struct MaskPicture {
  const char* path;
  int width, height;
  int marginX, marginY;
};

constexpr MaskPicture kMasks[] = {
    {"2D/00_System/bgmask_1088_832", 1088, 832, 32, 32},
    {"2D/00_System/bgmask_2112_832", 2112, 832, 32, 32},
    {"2D/00_System/bgmask_2112_832H", 2112, 832, 0, 32},
    {"2D/00_System/bgmask_1088_1600", 1088, 1600, 32, 32},
};

void QueueEdgeMasks(BuildContext& ctx) {
  for (const MaskPicture& m : kMasks) {
    ctx.Queue([&ctx, m] {
      plat::Image img(m.width, m.height, 0x000000FF);
      img.Fill(0x00000000, m.marginX, m.marginY, m.width - 2 * m.marginX, m.height - 2 * m.marginY);
      std::string path = m.path;
      ctx.Pack().Add(path, plat::AssetKind::Texture, path + ".png", EncodePngFast(img));
    });
  }
}

}  // namespace

KXGEN_FAMILY("edge masks", QueueEdgeMasks);

}  // namespace kxgen
