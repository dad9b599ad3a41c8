// The program table of the scene objects and the step that runs it.
#include <string>

#include "engine/korvex.h"
#include "platform/log.h"
#include "scenario/armband_icon.h"
#include "scenario/character_scenes.h"
#include "scenario/scene_object_programs.h"
#include "scenario/talisman.h"

namespace kx::scenario {

void KX_PutObjWork(Korvex& k, OBJ_WORK& w) { k.KX_PutObjWork(&w); }

// Kept empty on purpose: these works stay as they were made until they are killed.
void Set12(Korvex&, OBJ_WORK&) {}
void Set1e(Korvex&, OBJ_WORK&) {}

const SetProgramTable& SetMoveTbl() {
  // Programs 11 to 17, 21 to 23, 29, 31, 34, 36 to 40, 50, 52, 53 and 56 come with the
  // demos and chronicle panels.
  static constexpr SetProgramTable table = {
      KX_PutObjWork, Set01,   Set02,   Set03,   Set04,   Set05,   Set06,   Set07,    // 0-7
      Set08,         Set09,   Set0a,   nullptr, nullptr, nullptr, nullptr, nullptr,  // 8-15
      nullptr,       nullptr, Set12,   Set13,   Set14,   nullptr, nullptr, nullptr,  // 16-23
      Set18,         Set19,   Set1a,   Set1b,   Set1c,   nullptr, Set1e,   nullptr,  // 24-31
      Set20,         Set21,   nullptr, Set23,   nullptr, nullptr, nullptr, nullptr,  // 32-39
      nullptr,       Set29,   Set2a,   Set2b,   Set2c,   Set2d,   Set2e,   Set2f,    // 40-47
      Set30,         Set31,   nullptr, Set33,   nullptr, nullptr, Set36,   Set37,    // 48-55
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
