/*
 * Loads and frees the folder textures of the two ages, which share one list of names and differ
 * only in the key they are loaded from. A full load walks the list until the loader returns 0;
 * freeing stops at the empty name.
 */
#include "minigame/verir_system/verir_display.h"
#include "tables/generated/engine_forensic_data.h"
#include "tables/generated/texture3d_paths_data.h"

namespace kx::minigame {

namespace t = kx::tables;

std::uint16_t VerirTexKey(int age) { return age == 0 ? t::CKEY3D_TEX_VERIR_TEX_N : t::CKEY3D_TEX_VERIR_TEX_G; }

std::uint16_t verirTexLoad_sub(Korvex& k, int age, int id) {
  const auto& names = t::verir_tex_name_tbl;
  // An id outside the list returns 0 too, so the walk in verirTexLoad ends even without an empty
  // name.
  if (id < 0 || static_cast<std::size_t>(id) >= names.size()) return 0;
  const std::uint16_t key = VerirTexKey(age);
  if (names[static_cast<std::size_t>(id)].empty()) {
    // The empty name stands for the button's lit face, kept apart so that it can be swapped.
    if (static_cast<std::size_t>(id) + 1 < names.size())
      k.Tex.KX_LoadTexture(key, names[static_cast<std::size_t>(id) + 1], 0);
    // Returns 0 although the lit face may just have been loaded: the 0 marks the end of the list,
    // not a failure.
    return 0;
  }
  k.Tex.KX_LoadTexture(key, names[static_cast<std::size_t>(id)], 0);
  return key;
}

void verirTexLoad(Korvex& k, int age) {
  k.Tex.KX_ResetTexture();
  for (int id = 0; verirTexLoad_sub(k, age, id) != 0; ++id) {
  }
}

void resetFolderTexture(Korvex& k) {
  for (std::string_view name : t::verir_tex_name_tbl) {
    if (name.empty()) break;
    k.Tex.KX_FreeTextureByName(name);
  }
}

}  // namespace kx::minigame
