#pragma once
// A background drawer as the movie controllers on its scene object see it: it takes the
// movie's texture and is cleared on unload. It sits on that object beside the controllers, so
// it lives as long as they do; a drawer that goes first unbinds it, and from then on it
// passes nothing on.
#include <memory>

#include "display/movie/movie_surface.h"
#include "platform/node.h"

namespace kx::nitro {

class NitroBgDrawer;

class NitroBgDrawerMovieSurface : public plat::Component, public IMovieSurface {
 public:
  explicit NitroBgDrawerMovieSurface(NitroBgDrawer* drawer = nullptr) : drawer_(drawer) {}
  // A copy for another object belongs to no drawer.
  std::unique_ptr<plat::Component> Clone() const override { return std::make_unique<NitroBgDrawerMovieSurface>(); }

  void SetMovieTexture(std::shared_ptr<plat::render::Texture> texture) override;
  void Clear() override;

  NitroBgDrawer* drawer() const { return drawer_; }
  void Unbind() { drawer_ = nullptr; }

 private:
  NitroBgDrawer* drawer_;
};

}  // namespace kx::nitro
