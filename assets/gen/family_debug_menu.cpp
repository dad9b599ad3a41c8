// The debug menu's layout "_Debug/Screen_DebugMenu" and the model viewer's
// "_Debug/Screen_ModelViewer", taken as they stand from src/debug.
#include "assets/gen/family.h"

namespace kxgen {

namespace {

void QueueDebugMenu(BuildContext& ctx) {
  ctx.Queue([&ctx] {
    ctx.Pack().Add("_Debug/Screen_DebugMenu", plat::AssetKind::Template, "_Debug/Screen_DebugMenu.json",
                   ctx.ReadSource("debug/Screen_DebugMenu.json"));
    ctx.Pack().Add("_Debug/Screen_ModelViewer", plat::AssetKind::Template, "_Debug/Screen_ModelViewer.json",
                   ctx.ReadSource("debug/Screen_ModelViewer.json"));
  });
}

}  // namespace

KXGEN_FAMILY("debug menu", QueueDebugMenu);

}  // namespace kxgen
