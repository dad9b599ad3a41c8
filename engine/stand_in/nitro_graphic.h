#pragma once
// Stand-ins for the display layer's engine renderers, which the core template carries and
// hands to the engine object. Only the master fade the error report clears is here; the
// display layer's renderers replace them.
#include "platform/node.h"

class NitroGraphic2D : public plat::ComponentOf<NitroGraphic2D> {
 public:
  // Master brightness, -16 (black) .. 16 (white); 0 shows the picture as it is.
  int MasterFade = 0;
  void ClearMasterFade() { MasterFade = 0; }
};

class NitroGraphic3D : public plat::ComponentOf<NitroGraphic3D> {};
