#pragma once
// Both emulated screens drawn through the GL backend on llvmpipe: a headless host with GL, its
// two 2D engines, and the pack built beside the tests when a picture needs stand-in assets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "display/nitro/nitro_graphic_2d.h"
#include "platform/host.h"
#include "platform/image.h"
#include "tests/support/frame_host.h"
#include "tests/support/temp_dir.h"

namespace kxtest {

// The largest difference of one channel between two pictures of one size.
inline int MostChannelDifference(const plat::Image& a, const plat::Image& b) {
  int most = 0;
  for (size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); ++i)
    most = std::max(most, std::abs(int(a.rgba[i]) - int(b.rgba[i])));
  return most;
}

enum class WithPack { No, Yes };

struct GlScreens {
  explicit GlScreens(WithPack pack = WithPack::No) : host(Config(data, pack)) {}

  plat::render::Renderer& renderer() { return host.renderer(); }
  // Presents what was submitted and reads both screens back (upper on top).
  plat::Image Present() {
    host.display().Present(host.renderer());
    return host.Screenshot();
  }

  TempDir data;
  plat::Host host;
  kx::nitro::NitroGraphic2D main{host.renderer(), kx::nitro::NitroGraphic2D::EngineType::A};
  kx::nitro::NitroGraphic2D sub{host.renderer(), kx::nitro::NitroGraphic2D::EngineType::B};

 private:
  static plat::HostConfig Config(const TempDir& data, WithPack pack) {
    plat::HostConfig c;
    c.headless = true;
    c.gl = true;
    c.dataDir = data.path();
    if (pack == WithPack::Yes) c.assetsDir = BuiltPackDir();
    return c;
  }
};

}  // namespace kxtest
