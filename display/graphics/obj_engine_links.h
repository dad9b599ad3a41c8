#pragma once
// The links the engine gives its object operations: sounds go to the engine's sound requests,
// fades to the fade channels and colour effects, by name, to the colour-effect operations.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "display/cell/korvex_obj.h"

class KorvexSound;

namespace kx::nitro {

class KorvexFade;

class ObjSoundFadeLinks : public ObjEngineLinks {
 public:
  using ColorByName = std::function<void(OBJ_WORK&, std::uint8_t, std::uint8_t, const std::string&)>;
  // The sound requests may be none (no sound); the fade channels must exist.
  ObjSoundFadeLinks(KorvexSound* sound, KorvexFade& fade, ColorByName color = {})
      : sound_(sound), fade_(fade), color_(std::move(color)) {}
  void Se_play(std::uint32_t se_no) override;
  void Fade_set(std::uint32_t kind, std::uint32_t time, std::uint32_t speed, std::uint32_t object) override;
  void ModulateObjColor(OBJ_WORK& work, std::uint8_t level, std::uint8_t type, const std::string& name) override;
  // The person's motion queue, once the engine binds it.
  void BindMotionPlayer(std::function<void(int)> update) { motion_ = std::move(update); }
  void UpdateMotionPlayer(int mode) override {
    if (motion_) motion_(mode);
  }
  // The scene-object program of handler number id (a row's id), filled by the library that
  // owns it; an empty one (id 0 included) leaves the object to its animation alone.
  using SceneObjectProgram = std::function<void(OBJ_WORK&)>;
  void SetSceneObjectProgram(std::uint8_t id, SceneObjectProgram program) { programs_[id] = std::move(program); }
  bool HasSceneObjectProgram(std::uint8_t id) const { return static_cast<bool>(programs_[id]); }
  void SceneObjectMove(OBJ_WORK& work) override {
    if (const auto& program = programs_[work.id]) program(work);
  }
  // The character hooks a motion set on the speaking character passes through, filled by the
  // library that owns them; unfilled, the sequence is played as requested.
  using PlayerExceptionChain = std::function<std::uint16_t(std::uint16_t)>;
  void SetPlayerException(PlayerExceptionChain chain) { playerException_ = std::move(chain); }
  std::uint16_t playerException(std::uint16_t seqId) override {
    return playerException_ ? playerException_(seqId) : seqId;
  }

 private:
  std::array<SceneObjectProgram, 256> programs_;
  PlayerExceptionChain playerException_;
  std::function<void(int)> motion_;
  KorvexSound* sound_;
  KorvexFade& fade_;
  ColorByName color_;
};

}  // namespace kx::nitro
