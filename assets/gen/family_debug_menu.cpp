// The debug menu's layout "_Debug/Screen_DebugMenu", taken as it stands from
// src/debug/Screen_DebugMenu.json.
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "assets/gen/family.h"

namespace kxgen {

namespace {

void QueueDebugMenu(BuildContext& ctx) {
  ctx.Queue([&ctx] {
    const auto path = ctx.Source() / "debug" / "Screen_DebugMenu.json";
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty()) throw std::runtime_error(path.string() + " is empty");
    ctx.Pack().Add("_Debug/Screen_DebugMenu", plat::AssetKind::Template, "_Debug/Screen_DebugMenu.json", bytes);
  });
}

}  // namespace

KXGEN_FAMILY("debug menu", QueueDebugMenu);

}  // namespace kxgen
