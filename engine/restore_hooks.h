#pragma once
// The steps of a restore that belong to other subsystems: the message windows' text, the
// close-up face, the spiral effect, the secret lock's display and the sub-windows' backgrounds.
// The engine's own functions of these names are the default; a library or a test puts its own
// in their place.
#include "engine/sub_window_wk.h"

class Korvex;

namespace kx::engine {

class RestoreHooks {
 public:
  virtual ~RestoreHooks() = default;
  virtual void Message_recover() = 0;
  virtual void Bg_face_load(int face_no) = 0;
  virtual void RestoreGuruGuru() = 0;
  virtual void SlockRestore() = 0;
  // The backgrounds of the sub-windows up to stack level `level`.
  virtual void sw_bg_return(SUB_WINDOW_WK& sw, int level) = 0;
};

// Hands each step to the engine's function of the same name.
class EngineRestoreHooks final : public RestoreHooks {
 public:
  explicit EngineRestoreHooks(Korvex& k) : k_(k) {}
  void Message_recover() override;
  void Bg_face_load(int face_no) override;
  void RestoreGuruGuru() override;
  void SlockRestore() override;
  void sw_bg_return(SUB_WINDOW_WK& sw, int level) override;

 private:
  Korvex& k_;
};

}  // namespace kx::engine
