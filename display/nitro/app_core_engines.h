#pragma once
// The application core's two 2D engines as the display layer reaches them. The core sets
// them once it has made the engines; until then neither is set, and an engine that goes away
// takes itself out.
namespace kx::nitro {

class NitroGraphic2D;

struct AppCoreEngines {
  NitroGraphic2D* NitroGraphic2D_A = nullptr;  // main, lower touch screen
  NitroGraphic2D* NitroGraphic2D_B = nullptr;  // sub, upper story screen

  // The running host's.
  static AppCoreEngines& Current();
  // NitroGraphic2D::ClearMediaPlayerCtrl on each engine that is set.
  static void ClearMediaPlayerCtrl();
};

}  // namespace kx::nitro
