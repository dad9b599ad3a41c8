#pragma once
// The character scenes on an engine without screens: the speaking character shown, its motions
// set as the script sets them (through the hooks), and the object pass run frame by frame.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "scenario/character_scenes.h"
#include "tests/scenario/scene_fixture.h"

namespace kxtest {

namespace t = kx::tables;

class CharacterTest : public SceneObjectTest {
 protected:
  void SetUp() override {
    SceneObjectTest::SetUp();
    Player().be_flag |= OBJ_WORK::BE_TRANS;
    Player().pCellAnim.info.objPrio = 4;
    Player().pos_x = 128;
    Player().pos_y = 96;
  }
  // A motion asked for on the speaking character, as the script asks (not forced).
  void Request(std::uint16_t seq, bool force = false) { k->Obj.KX_ObjMotionSetEx(&Player(), seq, force); }
  std::uint16_t PlayerSeq() { return static_cast<std::uint16_t>(Player().pCellAnim.seqId); }
  std::size_t Count(std::uint16_t objId) { return All(objId).size(); }
  // Without pictures a shown sequence ends at its first step; these hold or end the character's.
  void HoldPlayer() { Player().be_flag |= OBJ_WORK::BE_MOVE | OBJ_WORK::BE_MOTION_STOP; }
  void EndPlayerMotion() { Player().be_flag &= ~(OBJ_WORK::BE_MOVE | OBJ_WORK::BE_MOTION_STOP); }
  OBJ_WORK* Make(std::uint16_t objId) {
    OBJ_WORK* w = k->Obj.KX_ObjSet(objId);
    EXPECT_NE(w, nullptr) << "object " << objId;
    return w;
  }
  // Fills the pool with idle works, then frees n of them.
  void FreeOnly(int n) {
    std::vector<OBJ_WORK*> idle;
    while (OBJ_WORK* w = Direct(kx::scenario::SET_OP2RAIN_ATO)) idle.push_back(w);
    for (int i = 0; i < n && !idle.empty(); ++i, idle.pop_back()) k->KX_PutObjWork(idle.back());
    Pass();
  }
};

}  // namespace kxtest
