// The program table of the scene objects and the step that runs it.
#include <string>

#include "engine/korvex.h"
#include "platform/log.h"
#include "scenario/armband_icon.h"
#include "scenario/character_scenes.h"
#include "scenario/scene_object_programs.h"
#include "scenario/talisman.h"

namespace kx::scenario {

// Gives the engine's member function the plain signature the table needs, so that number 0 can be
// run like a program.
void KX_PutObjWork(Korvex& k, OBJ_WORK& w) { k.KX_PutObjWork(&w); }

// Kept empty on purpose: these works stay as they were made until they are killed.
void Set12(Korvex&, OBJ_WORK&) {}
void Set1e(Korvex&, OBJ_WORK&) {}

// An entry's place is its program number, so inserting or removing one shifts the later programs
// onto wrong numbers. Set38 must stay at index 56. A list that is too short still compiles and
// leaves null entries at the end.
const SetProgramTable& SetMoveTbl() {
  static constexpr SetProgramTable table = {
      KX_PutObjWork, Set01,   Set02,   Set03,   Set04,   Set05,   Set06,   Set07,    // 0-7
      Set08,         Set09,   Set0a,   Set0b,   Set0c,   Set0d,   Set0e,   Set0f,    // 8-15
      Set10,         Set11,   Set12,   Set13,   Set14,   Set15,   Set16,   Set17,    // 16-23
      Set18,         Set19,   Set1a,   Set1b,   Set1c,   Set1d,   Set1e,   Set1f,    // 24-31
      Set20,         Set21,   Set22,   Set23,   Set24,   Set25,   Set26,   Set27,    // 32-39
      Set28,         Set29,   Set2a,   Set2b,   Set2c,   Set2d,   Set2e,   Set2f,    // 40-47
      Set30,         Set31,   Set32,   Set33,   Set34,   Set35,   Set36,   Set37,    // 48-55
      Set38};                                                                        // 56
  return table;
}

void SceneObjectStep::operator()(OBJ_WORK& w) {
  if (w.id >= SET_PROGRAM_NUM) {
    // Limits the log, not the handling: a second work with the same bad number is put away
    // silently.
    if (!reported_.test(w.id)) {
      reported_.set(w.id);
      plat::LogError("scene object " + std::to_string(w.obj_id) + " has program number " + std::to_string(w.id) +
                     ", past the table; put away");
    }
    k_.KX_PutObjWork(&w);
    return;
  }
  // Number 0 passes the range check above and is put away through entry 0. The null test lets an
  // empty entry be skipped.
  if (const SetProgram program = SetMoveTbl()[w.id]) program(k_, w);
}

}  // namespace kx::scenario
