/*
 * Passes a movie's texture and clear calls on to the bound drawer, and lets a drawer put such a
 * surface on its scene object and hand it out while it is alive.
 */
#include "display/nitro/nitro_bg_drawer_movie_surface.h"

#include "display/nitro/nitro_bg_drawer.h"

namespace kx::nitro {

void NitroBgDrawerMovieSurface::SetMovieTexture(std::shared_ptr<plat::render::Texture> texture) {
  if (drawer_ != nullptr) drawer_->SetMovieTexture(std::move(texture));
}

void NitroBgDrawerMovieSurface::Clear() {
  if (drawer_ != nullptr) drawer_->Clear();
}

}  // namespace kx::nitro

namespace kx::nitro {

void NitroBgDrawer::SetSceneObject(plat::Node* node) {
  // The scene object may have freed the old surface already, so its life is checked before the
  // pointer is used.
  if (!m_movieSurfaceLife.expired()) m_movieSurface->Unbind();
  m_movieSurface = nullptr;
  m_movieSurfaceLife.reset();
  m_sceneObject = node;
  if (node == nullptr) return;
  m_movieSurface = node->AddComponent<NitroBgDrawerMovieSurface>(this);
  m_movieSurfaceLife = m_movieSurface->lifetime().Watch();
}

IMovieSurface* NitroBgDrawer::MovieSurface() const {
  if (SceneObject() == nullptr || m_movieSurfaceLife.expired() || m_movieSurface->IsDestroyed()) return nullptr;
  return m_movieSurface;
}

}  // namespace kx::nitro
