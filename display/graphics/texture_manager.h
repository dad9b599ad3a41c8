#pragma once
// The 3D panels' and models' textures by name: each live entry names a loaded texture under a
// resource name, the texture key it came from and a group; group 255 survives a reset.
// Several names may share one texture; the first entry of a key owns it, and freeing the
// owner hands it to a sharing entry. The list can be recorded and replayed (saves, screens
// that replace the textures). The engine object takes this in as a base.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "display/graphics/texture_manager_record.h"
#include "platform/render/texture.h"

namespace kx::graphics {

class PolyRenderer;

// A palette effect applied to a polygon after its texture is bound: (renderer, alpha, sw).
using TexPlttOverWriteFunc = std::function<void(PolyRenderer&, std::uint16_t, std::uint16_t)>;

struct LOAD_TEXTURE_INFO {
  static constexpr std::uint8_t STATUS_OWNER = 2, STATUS_SHARED = 3;
  std::uint16_t keyId = 0;
  std::uint8_t group = 0;
  std::uint8_t status = 0;
  std::string name;
  std::shared_ptr<plat::render::Texture> texture;
  TexPlttOverWriteFunc pltt_func;
  std::uint16_t pltt_alpha = 0;
  std::uint16_t pltt_sw = 0;
};

class KorvexTexture {
 public:
  static constexpr std::uint8_t GROUP_RESIDENT = 255;
  // Loads the texture of a key; none when its resource is missing.
  using TextureLoader = std::function<std::shared_ptr<plat::render::Texture>(std::uint16_t key)>;

  // Without a loader, textures come from the pack by the 3D texture path list.
  explicit KorvexTexture(TextureLoader loader = {});

  void KX_InitTextureManager();
  void KX_InitTextureManagerEx() { LoadTextureInfo.clear(); }
  // False only when the key's texture resource is missing (or the key is past the list).
  bool KX_LoadTexture(std::uint16_t key, std::string_view name, std::uint8_t group);
  // An entry that is not in the list is ignored.
  void KX_FreeTexture(const LOAD_TEXTURE_INFO* entry);
  void KX_FreeTextureByName(std::string_view name) { KX_FreeTexture(KX_FindTextureByName(name)); }
  LOAD_TEXTURE_INFO* KX_FindTextureByName(std::string_view name) const;
  LOAD_TEXTURE_INFO* KX_FindTextureByID(std::uint16_t key) const;
  bool hastexture(std::uint16_t key) const { return KX_FindTextureByID(key) != nullptr; }
  void KX_ResetTexture();
  void KX_TexPlttOverWrite(std::string_view name, TexPlttOverWriteFunc hook, std::uint16_t alpha, std::uint16_t sw);
  bool KX_PushTexture() { return KX_PushTextureEx(texRecInfo); }
  // False when the list holds more textures than the record has slots: the first 64 are kept.
  bool KX_PushTextureEx(TEX_RECORD_INFO& record) const;
  bool KX_PopTexture() { return KX_PopTextureEx(&texRecInfo); }
  // A record with more valid entries than slots, or more reloaded than valid, is refused
  // (false, logged) and the live list stays as it is.
  bool KX_PopTextureEx(TEX_RECORD_INFO* record);
  void tex_init();
  void init_3d() { tex_init(); }
  void TexInit_forMiniGame();

  std::vector<std::unique_ptr<LOAD_TEXTURE_INFO>> LoadTextureInfo;
  TEX_RECORD_INFO texRecInfo;

 private:
  void LoadCommonPanels();
  TextureLoader loader_;
};

}  // namespace kx::graphics
