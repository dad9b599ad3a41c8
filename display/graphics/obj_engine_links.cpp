/*
 * Forwards an object's sound, fade and colour requests to the engine, dropping a sound when there
 * are no sound requests and a colour effect when no callback was given.
 */
#include "display/graphics/obj_engine_links.h"

#include "display/graphics/fade_control.h"
#include "display/sound/sound_requests.h"

namespace kx::nitro {

void ObjSoundFadeLinks::Se_play(std::uint32_t se_no) {
  if (sound_) sound_->Se_play(se_no);
}

void ObjSoundFadeLinks::Fade_set(std::uint32_t kind, std::uint32_t time, std::uint32_t speed, std::uint32_t object) {
  fade_.Fade_set(kind, time, speed, object);
}

void ObjSoundFadeLinks::ModulateObjColor(OBJ_WORK& work, std::uint8_t level, std::uint8_t type,
                                         const std::string& name) {
  if (color_) color_(work, level, type, name);
}

}  // namespace kx::nitro
