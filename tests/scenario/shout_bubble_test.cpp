// The shout bubble: where it shakes for the engine's draws, and how long it lives.
#include <gtest/gtest.h>

#include "platform/random.h"
#include "tests/scenario/scene_fixture.h"

namespace kxtest {
namespace {

using ShoutBubble = SceneObjectTest;

TEST_F(ShoutBubble, ItShakesOnEveryFrameWithBitTwoUpToFrame32ThenRestsInTheMiddle) {
  // Without a host the engine draws from its own source, seeded as a fresh plat::Random.
  plat::Random same;
  OBJ_WORK* w = k->Obj.KX_ObjSet(kx::tables::OBJID_IGIARI);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->pos_x, 128);
  ASSERT_EQ(w->pos_y, 96);
  std::int16_t x = 128, y = 96;
  for (std::uint32_t t = 0; t <= 40; ++t) {
    SCOPED_TRACE(t);
    if (t > 32) {
      x = 128, y = 96;
    } else if (t & 4) {
      const int r = same.Range(0, 255);
      x = static_cast<std::int16_t>((r & 7) + 125);
      y = static_cast<std::int16_t>(((r >> 4) & 7) + 93);
    }
    Pass();
    EXPECT_EQ(w->pos_x, x);
    EXPECT_EQ(w->pos_y, y);
    EXPECT_GE(w->pos_x, 125);
    EXPECT_LE(w->pos_x, 132);
    EXPECT_GE(w->pos_y, 93);
    EXPECT_LE(w->pos_y, 100);
  }
}

TEST_F(ShoutBubble, EachOfTheFourShoutsEndsItselfInItsSixtyFirstFrame) {
  for (std::uint16_t id : {kx::tables::OBJID_IGIARI, kx::tables::OBJID_KURAE, kx::tables::OBJID_MATTA,
                           kx::tables::OBJID_SOKODA}) {
    SCOPED_TRACE(id);
    OBJ_WORK* w = k->Obj.KX_ObjSet(id);
    ASSERT_NE(w, nullptr);
    Pass(60);
    EXPECT_EQ(Find(id), w);
    EXPECT_EQ(w->timer, 60u);
    EXPECT_TRUE(Shown(*w)) << "still drawn in its sixtieth frame";
    Pass();
    EXPECT_EQ(Find(id), nullptr);
  }
}

}  // namespace
}  // namespace kxtest
