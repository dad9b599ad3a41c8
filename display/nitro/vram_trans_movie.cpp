// Movie transfer requests: a movie texture on a background layer's drawer.
#include <string>

#include "display/movie/movie_texture_reelmark.h"
#include "display/nitro/korvex_system_layer.h"
#include "platform/log.h"
#include "tables/display/movie_tables.h"

namespace kx::nitro {
namespace {

// The drawer of a movie request's transfer type; none (logged) when the type names none.
NitroBgDrawer* MovieDrawer(const KorvexSystemLayer& layer, int transType) {
  // The lookup is the one still pictures use, so movies accept the same transfer types.
  NitroBgDrawer* d = layer.GetBGDrawer(transType);
  if (d == nullptr) plat::LogError("movie: transfer type " + std::to_string(transType) + " has no drawer");
  return d;
}

// The movie texture takes the scene object by reference, so a drawer without one has to be turned
// away before construction.
std::unique_ptr<ImplMovieTexture> NewMovieTexture(NitroBgDrawer& drawer) {
  plat::Node* g = drawer.SceneObject();
  if (g == nullptr) {
    plat::LogError("movie: drawer '" + drawer.label() + "' has no scene object");
    return nullptr;
  }
  return std::make_unique<ImplMovieTexture>(*g, drawer.MovieSurface());
}

}  // namespace

// The caller owns the result, which is null only when the drawer has no scene object.
std::unique_ptr<IMovieTexture> KorvexSystemLayer::Vram_trans_set_movie(const std::string& fileName,
                                                                      NitroBgDrawer& drawer) {
  auto tex = NewMovieTexture(drawer);
  if (tex) tex->Load(fileName);
  return tex;
}

// For a texture that already exists: no file is loaded and there is nothing for the caller to own.
void KorvexSystemLayer::Vram_trans_set_movie(std::shared_ptr<plat::render::Texture> texture, NitroBgDrawer& drawer) {
  drawer.SetMovieTexture(std::move(texture));
}

// The path is looked up first, so an unknown movie number returns null without the drawer being
// asked for or an error logged here. A known number with a bad transfer type is logged.
std::unique_ptr<IMovieTexture> KorvexSystemLayer::Vram_trans_set_movie_cinema(std::uint32_t movieNo, int transType) {
  auto path = kx::tables::CinemaMoviePath(movieNo);
  NitroBgDrawer* d = path ? MovieDrawer(*this, transType) : nullptr;
  return d ? Vram_trans_set_movie(*path, *d) : nullptr;
}

// Differs from the cinema form only in the table, so the number counts within that table.
std::unique_ptr<IMovieTexture> KorvexSystemLayer::Vram_trans_set_movie_vx(std::uint32_t movieNo, int transType) {
  auto path = kx::tables::VxMoviePath(movieNo);
  NitroBgDrawer* d = path ? MovieDrawer(*this, transType) : nullptr;
  return d ? Vram_trans_set_movie(*path, *d) : nullptr;
}

// Takes its numbers from the cinema table, but prepares the movie through a different load call
// from the other forms.
std::unique_ptr<IMovieTexture> KorvexSystemLayer::Vram_trans_set_movie_wait(std::uint32_t movieNo, int transType) {
  auto path = kx::tables::CinemaMoviePath(movieNo);
  NitroBgDrawer* d = path ? MovieDrawer(*this, transType) : nullptr;
  if (d == nullptr) return nullptr;
  auto tex = NewMovieTexture(*d);
  if (!tex) return nullptr;
  // Set before loading, so that it already holds when the load begins.
  tex->isAutoPause(true);
  tex->LoadWithSeekHead(*path);
  // Reached only once the movie texture exists; on the earlier returns the drawer keeps what it
  // showed.
  d->Clear();
  return tex;
}

}  // namespace kx::nitro
