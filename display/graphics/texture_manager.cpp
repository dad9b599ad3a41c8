/*
 * Keeps the list of loaded textures, looked up by name or by key, where several names may stand
 * for one key. KX_LoadTexture gives a second name for a loaded key the same picture instead of
 * loading again, and KX_FreeTexture passes the owner status on when an owner goes.
 * KX_PushTextureEx writes the list down as keys, names and groups, and KX_PopTextureEx loads it
 * back from such a record. Both tex_init and TexInit_forMiniGame finish by loading the resident
 * panels.
 */
#include "display/graphics/texture_manager.h"

#include <algorithm>
#include <string>

#include "display/nitro/packaged_texture.h"
#include "platform/gc.h"
#include "platform/log.h"
#include "tables/display/paths3d.h"

namespace kx::graphics {
namespace {

std::shared_ptr<plat::render::Texture> PackagedTexture(std::uint16_t key) {
  auto path = tables::Texture3dPath(key);  // logged past the list
  if (!path) return nullptr;
  return nitro::LoadPackagedTexture(std::string(*path));
}

}  // namespace

KorvexTexture::KorvexTexture(TextureLoader loader) : loader_(loader ? std::move(loader) : PackagedTexture) {}

void KorvexTexture::KX_InitTextureManager() {
  KX_InitTextureManagerEx();
  texRecInfo.Clear();
}

LOAD_TEXTURE_INFO* KorvexTexture::KX_FindTextureByName(std::string_view name) const {
  for (const auto& e : LoadTextureInfo)
    if (e->name == name) return e.get();
  return nullptr;
}

LOAD_TEXTURE_INFO* KorvexTexture::KX_FindTextureByID(std::uint16_t key) const {
  for (const auto& e : LoadTextureInfo)
    if (e->keyId == key) return e.get();
  return nullptr;
}

bool KorvexTexture::KX_LoadTexture(std::uint16_t key, std::string_view nameIn, std::uint8_t group) {
  if (key == tables::CKEY3D_TEX_SELXXXX) return true;
  // The name may be an entry's own, which the same-name free below destroys.
  const std::string name(nameIn);
  // Freed before the load, so a failed load leaves the name absent rather than on its old picture.
  if (LOAD_TEXTURE_INFO* same = KX_FindTextureByName(name)) KX_FreeTexture(same);
  if (const LOAD_TEXTURE_INFO* source = KX_FindTextureByID(key)) {
    if (source->name == name) return true;
    auto e = std::make_unique<LOAD_TEXTURE_INFO>();
    e->keyId = key;
    e->group = group;
    e->status = LOAD_TEXTURE_INFO::STATUS_SHARED;
    e->name = name;
    e->texture = source->texture;
    // Copied as they stand now; a later KX_TexPlttOverWrite reaches only the entry it names.
    e->pltt_func = source->pltt_func;
    e->pltt_alpha = source->pltt_alpha;
    e->pltt_sw = source->pltt_sw;
    LoadTextureInfo.push_back(std::move(e));
    return true;
  }
  auto texture = loader_(key);
  if (!texture) return false;
  auto e = std::make_unique<LOAD_TEXTURE_INFO>();
  e->keyId = key;
  e->group = group;
  e->status = LOAD_TEXTURE_INFO::STATUS_OWNER;
  e->name = name;
  e->texture = std::move(texture);
  LoadTextureInfo.push_back(std::move(e));
  return true;
}

void KorvexTexture::KX_FreeTexture(const LOAD_TEXTURE_INFO* entry) {
  auto it = std::find_if(LoadTextureInfo.begin(), LoadTextureInfo.end(),
                         [&](const auto& e) { return e.get() == entry; });
  if (it == LoadTextureInfo.end()) return;
  // With sai_101 and sai_102 both on key 1, freeing the owner sai_101 turns sai_102 from shared to
  // owner. Only the first sharer changes, which keeps one owner per key.
  if (entry->status == 1 || entry->status == LOAD_TEXTURE_INFO::STATUS_OWNER) {
    for (auto& other : LoadTextureInfo)
      if (other.get() != entry && other->keyId == entry->keyId && other->status == LOAD_TEXTURE_INFO::STATUS_SHARED) {
        other->status = LOAD_TEXTURE_INFO::STATUS_OWNER;
        break;
      }
  }
  (*it)->texture.reset();
  LoadTextureInfo.erase(it);
}

void KorvexTexture::KX_ResetTexture() {
  // Collected first because KX_FreeTexture erases from the list being walked. The pointers stay
  // valid, since erasing moves the owning pointers and not the entries.
  std::vector<const LOAD_TEXTURE_INFO*> going;
  for (const auto& e : LoadTextureInfo)
    if (e->group != GROUP_RESIDENT) going.push_back(e.get());
  for (const auto* e : going) KX_FreeTexture(e);
  plat::CollectGarbage();
}

void KorvexTexture::KX_TexPlttOverWrite(std::string_view name, TexPlttOverWriteFunc hook, std::uint16_t alpha,
                                        std::uint16_t sw) {
  LOAD_TEXTURE_INFO* e = KX_FindTextureByName(name);
  if (!e) return;
  e->pltt_func = std::move(hook);
  e->pltt_alpha = alpha;
  e->pltt_sw = sw;
}

// Palette hooks are not recorded, so after KX_PopTextureEx they have to be set again.
bool KorvexTexture::KX_PushTextureEx(TEX_RECORD_INFO& record) const {
  record.Clear();
  std::size_t i = 0, dropped = 0;
  for (const auto& e : LoadTextureInfo) {
    if (e->keyId == 0) continue;
    // A full record keeps its first kRecordCount entries, and the walk goes on just to count the
    // rest for the log.
    if (i == TEX_RECORD_INFO::kRecordCount) {
      ++dropped;
      continue;
    }
    TEX_RECORD& r = record.recArray[i++];
    r.keyId = e->keyId;
    r.group = e->group;
    r.name = e->name;
  }
  record.num = static_cast<std::uint16_t>(i);
  if (dropped > 0) {
    plat::LogError("texture record holds " + std::to_string(TEX_RECORD_INFO::kRecordCount) + " textures: " +
                   std::to_string(dropped) + " more were not recorded");
    return false;
  }
  return true;
}

bool KorvexTexture::KX_PopTextureEx(TEX_RECORD_INFO* record) {
  if (!record || record->num == 0) return true;
  // Checked before indexing recArray, since both counts come from the record itself.
  if (record->num > TEX_RECORD_INFO::kRecordCount || record->reload_cnt > record->num) {
    plat::LogError("texture record refused: " + std::to_string(record->num) + " textures, " +
                   std::to_string(record->reload_cnt) + " reloaded, " +
                   std::to_string(TEX_RECORD_INFO::kRecordCount) + " slots");
    return false;
  }
  // A record stopped halfway resumes: with num 5 and reload_cnt 2, entries 2, 3 and 4 load and
  // what is already there stays.
  if (record->reload_cnt == 0) KX_InitTextureManagerEx();
  while (record->reload_cnt < record->num) {
    const TEX_RECORD& r = record->recArray[record->reload_cnt];
    KX_LoadTexture(r.keyId, r.name, r.group);
    ++record->reload_cnt;
  }
  record->Clear();
  return true;
}

void KorvexTexture::LoadCommonPanels() {
  // Loads key 1 once; the next call shares that picture. The resident group keeps both through
  // KX_ResetTexture.
  KX_LoadTexture(1, "sai_101", GROUP_RESIDENT);
  KX_LoadTexture(1, "sai_102", GROUP_RESIDENT);
}

void KorvexTexture::tex_init() {
  KX_InitTextureManager();
  LoadCommonPanels();
}

void KorvexTexture::TexInit_forMiniGame() {
  KX_InitTextureManagerEx();
  LoadCommonPanels();
}

}  // namespace kx::graphics
