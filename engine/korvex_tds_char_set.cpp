// An object takes the picture of a 3D texture key: the court record's icons and the item window.
#include "display/cell/nitro_cell_drawer.h"
#include "display/nitro/packaged_texture.h"
#include "engine/korvex.h"
#include "tables/display/paths3d.h"

void Korvex::KX_TdsCharSet(kx::nitro::OBJ_WORK& obj, std::uint16_t key) {
  const auto path = kx::tables::Texture3dPath(key);  // logged past the list
  if (!path) return;
  auto texture = kx::nitro::LoadPackagedTexture(std::string(*path));
  if (!texture) return;  // a key without its picture leaves the object as it was
  if (auto& drawer = obj.pCellAnim.animCtrl) drawer->SetTexture(texture, drawer->GetPaletteTexture());
  Obj.KX_ObjTdsColorLoad(obj);
}
