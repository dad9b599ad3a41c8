// Lets the frame host install the whole game: linked into end-to-end binaries only.
#include <string_view>

#include "app/launch.h"
#include "engine/korvex.h"
#include "tests/support/frame_host.h"

namespace kxtest {
namespace {

static_assert(std::string_view(FrameHost::kTermsKey) == Korvex::CONVENTION_KEY);

void InstallBuiltGame(plat::Host& host, bool termsAccepted) {
  if (termsAccepted) host.prefs().SetInt(Korvex::CONVENTION_KEY, 1);
  kx::InstallGame(host);
}

[[maybe_unused]] const bool g_registered = (FrameHost::SetGameInstaller(&InstallBuiltGame), true);

}  // namespace
}  // namespace kxtest
