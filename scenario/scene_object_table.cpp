// The program table of the scene objects and the step that runs it.
#include <string>

#include "engine/korvex.h"
#include "platform/log.h"
#include "scenario/scene_object_programs.h"

namespace kx::scenario {

void KX_PutObjWork(Korvex& k, OBJ_WORK& w) { k.KX_PutObjWork(&w); }

// Kept empty on purpose: these works stay as they were made until they are killed.
void Set12(Korvex&, OBJ_WORK&) {}
void Set1e(Korvex&, OBJ_WORK&) {}

const SetProgramTable& SetMoveTbl() {
  // Programs 6, 7, 9 to 17, 19, 21 to 27, 29 and 31 to 56 come with the character scenes,
  // demos, chronicle panels and lock objects.
  static constexpr SetProgramTable table = {
      KX_PutObjWork, Set01,   Set02,   Set03,   Set04,   Set05,   nullptr, nullptr,  // 0-7
      Set08,         nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,  // 8-15
      nullptr,       nullptr, Set12,   nullptr, Set14,   nullptr, nullptr, nullptr,  // 16-23
      nullptr,       nullptr, nullptr, nullptr, Set1c,   nullptr, Set1e,   nullptr,  // 24-31
      nullptr,       nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,  // 32-39
      nullptr,       nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,  // 40-47
      nullptr,       nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,  // 48-55
      nullptr};                                                                      // 56
  return table;
}

void SceneObjectStep::operator()(OBJ_WORK& w) {
  if (w.id >= SET_PROGRAM_NUM) {
    if (!reported_.test(w.id)) {
      reported_.set(w.id);
      plat::LogError("scene object " + std::to_string(w.obj_id) + " has program number " + std::to_string(w.id) +
                     ", past the table; put away");
    }
    k_.KX_PutObjWork(&w);
    return;
  }
  if (const SetProgram program = SetMoveTbl()[w.id]) program(k_, w);
}

}  // namespace kx::scenario
