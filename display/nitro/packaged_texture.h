#pragma once
// Pictures of the running host's asset pack as textures, shared while anyone holds them.
#include <memory>
#include <string>

#include "platform/render/texture.h"

namespace kx::nitro {

// The texture at a packaged path; none when there is no host, no such picture, or it does
// not decode (looked up and logged once per host and path: a missing picture asked for again
// is no news).
std::shared_ptr<plat::render::Texture> LoadPackagedTexture(const std::string& path);

}  // namespace kx::nitro
