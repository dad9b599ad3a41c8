// The text resource "license": the copyright notices and licences of the libraries the
// program uses, taken as it stands from src/license/license.txt.
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "assets/gen/family.h"

namespace kxgen {

namespace {

void QueueLicense(BuildContext& ctx) {
  ctx.Queue([&ctx] {
    const auto path = ctx.Source() / "license" / "license.txt";
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty()) throw std::runtime_error(path.string() + " is empty");
    ctx.Pack().Add("license", plat::AssetKind::Text, "license.txt", bytes);
  });
}

}  // namespace

KXGEN_FAMILY("license", QueueLicense);

}  // namespace kxgen
