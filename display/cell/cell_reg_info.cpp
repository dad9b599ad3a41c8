/*
 * Resets a cell's draw record and copies it with a separate drawer, since a plain copy shares one;
 * with a drawer neither given nor held, the copy has none.
 */
#include "display/cell/cell_reg_info.h"

#include "display/cell/nitro_cell_drawer.h"

namespace kx::nitro {

void VNS_CellRegInfo::Clear() {
  drawer = nullptr;
  proxyId = cellIdx = 0;
  posX = posY = 0;
  flipHV = rsMode = objMode = mosaic = bgPrio = objPrio = 0;
  scaleX = scaleY = 0;  // the record's own scales are 0; the matrix's become 1
  mtx.Clear();
}

VNS_CellRegInfo VNS_CellRegInfo::Clone(CellDrawerRef with) const {
  VNS_CellRegInfo copy = *this;
  copy.drawer = with ? std::move(with) : drawer ? drawer->Clone() : nullptr;
  return copy;
}

}  // namespace kx::nitro
