#include "display/nitro/nitro_layer.h"

namespace kx::nitro {

void NitroLayer::InitNitro(NitroGraphic2D& main, NitroGraphic2D& sub, NitroGraphic3D* g3,
                           std::shared_ptr<plat::render::Camera> backDrop) {
  m_G2 = &main;
  m_G2S = &sub;
  m_G3 = g3;
  m_G2S->BackDrop = std::move(backDrop);
  SetDispSelect(GX_DISP_SELECT_SUB_MAIN);
  IsBusyBG = false;
}

void NitroLayer::SetDispSelect(int select) {
  using plat::render::ClearMode;
  if (select != 0 && select != 1) return;
  if (m_G2 == nullptr || m_G2S == nullptr) return;
  const bool mainOver = select == static_cast<int>(GX_DISP_SELECT_SUB_MAIN);
  m_G2->Camera->depth = mainOver ? 1 : 0;
  m_G2S->Camera->depth = mainOver ? 0 : 1;
  // Each engine has a screen of its own, so the one drawn last has no picture beneath to keep:
  // clearing only depth would leave its screen's earlier frames wherever nothing draws.
  m_G2->Camera->clear = ClearMode::Color;
  m_G2S->Camera->clear = ClearMode::Color;
  if (m_G3 != nullptr) m_G3->PerspectiveCamera->clearColor = mainOver ? plat::Color{0, 0, 0, 0} : plat::Color{0, 0, 0, 1};
}

void NitroLayer::SetBackDropColor(float r, float g, float b) {
  if (m_G2S == nullptr) return;
  auto& c = m_G2S->Camera->clearColor;
  c = {r, g, b, c.a};
}

void NitroLayer::ClearBG(int engineType, int bg) {
  NitroGraphic2D* g = engineType == 0 ? m_G2 : m_G2S;
  if (g == nullptr || bg < 0 || bg > 3) return;
  g->BG[bg]->Clear();
}

void NitroLayer::ClearAllBG(int engineType) {
  for (int n = 0; n < 4; ++n) ClearBG(engineType, n);
}

void NitroLayer::SubmitScreens(plat::render::Renderer& renderer) const {
  if (m_G2S != nullptr) m_G2S->Submit(renderer);
  if (m_G2 != nullptr) m_G2->Submit(renderer);
}

}  // namespace kx::nitro
