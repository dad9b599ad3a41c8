#pragma once
// Where a movie is shown: the background drawer of the object its controller sits on. The
// drawer takes the movie's texture once the clip is prepared and is cleared on unload.
#include <memory>

#include "platform/render/texture.h"

class IMovieSurface {
 public:
  virtual ~IMovieSurface() = default;
  virtual void SetMovieTexture(std::shared_ptr<plat::render::Texture> texture) = 0;
  virtual void Clear() = 0;
};
