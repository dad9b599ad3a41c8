// The debug menu's layout "_Debug/Screen_DebugMenu", taken as it stands from
// src/debug/Screen_DebugMenu.json.
#include "assets/gen/family.h"

namespace kxgen {

namespace {

void QueueDebugMenu(BuildContext& ctx) {
  ctx.Queue([&ctx] {
    ctx.Pack().Add("_Debug/Screen_DebugMenu", plat::AssetKind::Template, "_Debug/Screen_DebugMenu.json",
                   ctx.ReadSource("debug/Screen_DebugMenu.json"));
  });
}

}  // namespace

KXGEN_FAMILY("debug menu", QueueDebugMenu);

}  // namespace kxgen
