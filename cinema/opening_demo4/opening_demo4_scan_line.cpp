/*
 * Hands the texture that the graphics side builds to the demo's work record, where the null check
 * keeps a second call from building it again.
 */
#include "cinema/opening_demo4/opening_demo4_scan_line.h"

#include "cinema/opening_demo4/opening_demo4_wk.h"
#include "display/graphics/scan_line_texture.h"

namespace kx::cinema {

void OpDemo4_Load_ScanLine(kx::engine::MESSAGE_WK* pMess) {
  if (!pMess) return;
  auto* w = dynamic_cast<OPDEMO04_WK*>(pMess->pOpDemoWk.get());
  if (!w || w->ScanLineTexture) return;
  w->ScanLineTexture = kx::graphics::OpDemo4_Load_ScanLine();
}

}  // namespace kx::cinema
