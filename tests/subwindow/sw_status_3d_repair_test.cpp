// The 3D examination closed without having stopped the player: a present person's flags stay
// as they were (the view never stored them).
#include <gtest/gtest.h>

#include "tables/generated/cell_objects_data.h"
#include "tests/subwindow/examination3d_fixture.h"

namespace kxtest {
namespace {

struct UnstoredCase {
  const char* name;
  bool pointing;  // else evidence with no model
};

class ExaminationLeavesFlags : public Examination3d, public ::testing::WithParamInterface<UnstoredCase> {};

TEST_P(ExaminationLeavesFlags, OfAPresentPersonItNeverStored) {
  constexpr std::uint32_t kAliveShownAnimated = 0xB0000030;
  k().Obj.Obj_init();
  k().Obj.pPlayerWk = k().Obj.KX_ObjSet(kx::tables::OBJID_PLAYER);
  ASSERT_NE(k().Obj.pPlayerWk, nullptr);
  k().Obj.pPlayerWk->be_flag = kAliveShownAnimated;
  k().Tantei.person_flag = 1;
  if (GetParam().pointing) {
    sw().point_3d = 1;
    sw().busy = 3;
    Open();
    ASSERT_TRUE(Until([this] { return At(ST3D_RO1_POINT); }));
    sw().Top().Rno_1 = ST3D_RO1_EXIT, sw().Top().Rno_2 = 0;  // the script ends the pointing
  } else {
    modelThere = false;
    Open();
  }
  ASSERT_TRUE(Until([this] { return sw().Top().Rno_0 != SW_STATUS_3D; }));
  EXPECT_EQ(k().Obj.pPlayerWk->be_flag, kAliveShownAnimated);
}

INSTANTIATE_TEST_SUITE_P(Examination3d, ExaminationLeavesFlags,
                         ::testing::Values(UnstoredCase{"EvidenceWithoutAModel", false},
                                           UnstoredCase{"ThePointingMode", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A view that did stop the player gives its flags back on leaving.
TEST_F(Examination3d, GivesBackTheFlagsItStored) {
  k().Obj.Obj_init();
  k().Obj.pPlayerWk = k().Obj.KX_ObjSet(kx::tables::OBJID_PLAYER);
  ASSERT_NE(k().Obj.pPlayerWk, nullptr);
  k().Obj.pPlayerWk->be_flag = 0xB0000030;
  k().Tantei.person_flag = 1;
  OpenToMain();
  EXPECT_EQ(st().be_flag, 0xB0000030u);
  k().Obj.pPlayerWk->be_flag = 0;  // as the stop and the view leave it
  sw().Top().Rno_1 = ST3D_RO1_EXIT, sw().Top().Rno_2 = 0;
  ASSERT_TRUE(Until([this] { return sw().Top().Rno_0 != SW_STATUS_3D; }));
  EXPECT_EQ(k().Obj.pPlayerWk->be_flag, 0xB0000030u);
}

}  // namespace
}  // namespace kxtest
