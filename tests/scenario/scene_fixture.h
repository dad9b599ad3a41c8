#pragma once
// The scene-object programs on an engine without screens, installed as the shell installs
// them; the object pass is run by itself, one logical frame at a time.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "scenario/scene_object_programs.h"
#include "tables/generated/cell_objects_data.h"
#include "tests/support/game_engine.h"

namespace kxtest {

using kx::nitro::OBJ_WORK;

class SceneObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    k = MakeEngine();
    k->Obj.Obj_init();  // the pool, the speaking character and the desk
    kxtest::InstallLibraries(*k);
  }

  // One object pass; the killed works go back to the pool at its end.
  void Pass(int n = 1) {
    for (int i = 0; i < n; ++i) k->KX_ObjMove();
  }
  OBJ_WORK& Player() { return *k->Obj.pPlayerWk; }
  OBJ_WORK* Find(std::uint16_t objId) { return k->KX_FindObjWork(objId); }
  // A scene object made directly, as a routine makes one: alive, hidden, not animating.
  OBJ_WORK* Direct(std::uint8_t program) {
    OBJ_WORK* w = k->KX_GetObjWork();
    if (!w) return nullptr;
    w->kind = kx::tables::OBJKIND_SET;
    w->id = program;
    w->be_flag = OBJ_WORK::BE_ALIVE;
    k->KX_RegistObjWork(w, kx::tables::OBJKIND_SET);
    return w;
  }
  // The live (not killed) works of an object id, in pass order.
  std::vector<OBJ_WORK*> All(std::uint16_t objId) {
    std::vector<OBJ_WORK*> out;
    for (auto* l : k->GetRangeObjWorkList(0, 7))
      for (OBJ_WORK* w : *l)
        if (!w->killed() && w->obj_id == objId) out.push_back(w);
    return out;
  }
  static bool Shown(const OBJ_WORK& w) { return (w.be_flag & OBJ_WORK::BE_TRANS) != 0; }
  // Put away: killed, or already cleared at the end of its pass.
  static bool Gone(const OBJ_WORK& w) { return w.killed() || w.kind == 0; }
  // One logical frame of the object pass, the system timer counting as the frame does.
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) {
      Pass();
      ++k->Gwk.System_timer;
    }
  }
  // A work of a program made directly under an object id, as the demos make their pieces.
  OBJ_WORK* Make(std::uint8_t program, std::uint16_t objId) {
    OBJ_WORK* w = Direct(program);
    if (w) w->obj_id = objId;
    return w;
  }
  // The engine replaced by a tracing one, set up the same way.
  template <class E>
  E* UseEngine() {
    auto e = std::make_unique<E>();
    E* raw = e.get();
    k = std::move(e);
    k->Obj.Obj_init();
    kxtest::InstallLibraries(*k);
    return raw;
  }

  std::unique_ptr<Korvex> k;
};

}  // namespace kxtest
