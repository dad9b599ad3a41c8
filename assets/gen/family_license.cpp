// The text resource "license": the copyright notices and licences of the libraries the
// program uses, taken as it stands from src/license/license.txt.
#include "assets/gen/family.h"

namespace kxgen {

namespace {

void QueueLicense(BuildContext& ctx) {
  ctx.Queue([&ctx] { ctx.Pack().Add("license", plat::AssetKind::Text, "license.txt", ctx.ReadSource("license/license.txt")); });
}

}  // namespace

KXGEN_FAMILY("license", QueueLicense);

}  // namespace kxgen
