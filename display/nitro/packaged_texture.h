#pragma once
// Pictures of the running host's asset pack as textures, shared while anyone holds them.
#include <cstddef>
#include <memory>
#include <string>

#include "platform/render/texture.h"

namespace kx::nitro {

// The decoded colours kept of pictures read before, the least recently used let go first. More
// would keep a mini-game's pictures from one game to the next, but the episode's pictures fill
// whatever is kept, past the game's memory aim.
inline constexpr std::size_t kKeptDecodedBytes = 16u << 20;

// The texture at a packaged path; none when there is no host, no such picture, or it does
// not decode (looked up and logged once per host and path: a missing picture asked for again
// is no news).
std::shared_ptr<plat::render::Texture> LoadPackagedTexture(const std::string& path);

}  // namespace kx::nitro
