// The game over's door "2D/00_System/01_Houtei/gameover": one door, half the story screen wide;
// the game shows it twice, the right one mirrored.
#include "assets/gen/family.h"
#include "assets/gen/placeholder.h"
#include "assets/gen/png_fast.h"

namespace kxgen {

namespace {

constexpr const char* kDoor = "2D/00_System/01_Houtei/gameover";

void QueueGameOverDoor(BuildContext& ctx) {
  ctx.Queue([&ctx] {
    PlaceholderStyle style;
    style.note = "door";
    ctx.Pack().Add(kDoor, plat::AssetKind::Texture, std::string(kDoor) + ".png",
                   EncodePngFast(DrawPlaceholder("gameover", 128, 192, style)));
  });
}

}  // namespace

KXGEN_FAMILY("game over door", QueueGameOverDoor);

}  // namespace kxgen
