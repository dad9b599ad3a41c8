/*
 * Checks the life gauge's states without drawing: damage, healing, pending damage, entering and
 * leaving. GaugeGlobals holds the game variables that the gauge changes through pointers, while
 * FakeLinks supplies the objects and records sounds and vibrations. A test calls Init, gives
 * lifegauge_set_move a state and a parameter, then steps frames; rno0 is the state, with 1 for
 * idle, and rno1 the step within it. Damage stays active until its explosions are released, so a
 * test either calls EndExplosions after the command or waits out a frame limit.
 */
#include "display/graphics/life_gauge.h"
#include "tests/display/graphics/effects/gauge_object_pool.h"

#include <gtest/gtest.h>

#include <list>
#include <vector>

namespace kx::nitro {
namespace {

// A small object pool: objects by id, the explosions' animation ending when told.
class FakeLinks : public GaugeObjectPool {
 public:
  std::vector<std::uint32_t> played, stopped;
  int vibrations = 0;
  int rnd = 0;

  void Se_play(std::uint32_t no) override { played.push_back(no); }
  void Se_stop(std::uint32_t no) override { stopped.push_back(no); }
  void Viblation() override { ++vibrations; }
  int Random255() override { return rnd++ % 255; }
  // Reaches just the explosions already in the list, so it has to come after the damage command
  // that creates them.
  void EndExplosions(std::uint16_t cell) {
    for (auto& o : objs)
      if (o.id == KorvexLifeGauge::OBJID_EXPLODE) o.pCellAnim.info.cellIdx = cell;
  }
  int Count(std::uint32_t id) const {
    int n = 0;
    for (auto& o : objs) n += o.id == id;
    return n;
  }
};

struct GaugeGlobals {
  std::uint8_t rno0 = 0, rno1 = 0, Rno_0 = 3;
  std::int16_t hp = 10, hp_disp = 10, dmg = 0, pos_x = 156;
  std::uint16_t death = 0, active = 0;
  std::uint32_t timer = 0;
  bool vibration = true;
};

class LifeGaugeTest : public ::testing::Test {
 protected:
  GaugeGlobals g;
  FakeLinks links;
  KorvexLifeGauge gauge{links, {&g.rno0, &g.rno1, &g.hp, &g.hp_disp, &g.dmg, &g.pos_x, &g.death, &g.active,
                                &g.timer, &g.Rno_0, &g.vibration}};

  void Init(std::int16_t hp, bool slock = false) {
    g.hp = g.hp_disp = hp;
    // Rno_0 of 4 makes the scene a secret lock. It must be set before lifegauge_init, which
    // already gives an empty bar its sliver there.
    g.Rno_0 = slock ? 4 : 3;
    gauge.lifegauge_init();
  }
  void Frame() {
    ++g.timer;
    gauge.lifegauge_main();
  }
  // Frames until the gauge is idle again, at most limit.
  int RunUntilIdle(int limit = 2000) {
    // Runs a frame before it looks, so the result is at least 1; -1 means the limit passed without
    // reaching idle.
    for (int n = 1; n <= limit; ++n) {
      Frame();
      if (g.rno0 == 1) return n;
    }
    return -1;
  }
  OBJ_WORK* Obj() { return links.KX_FindObjWork(KorvexLifeGauge::OBJID_GAUGE); }
};

TEST_F(LifeGaugeTest, DamageOfThreePointsShrinksTheBlinkBarThenTheShownPoints) {
  Init(10);
  // The parameter is in tenths of a point: 30 takes three of the ten points, and 30 of the bar's
  // 100.
  gauge.lifegauge_set_move(4, 30);
  EXPECT_EQ(g.hp, 7);
  EXPECT_EQ(links.Count(KorvexLifeGauge::OBJID_EXPLODE), 3);
  EXPECT_EQ(links.played, std::vector<std::uint32_t>{27});
  Frame();  // step 0
  EXPECT_EQ(g.rno1, 1);
  EXPECT_EQ(links.vibrations, 1);
  EXPECT_FLOAT_EQ(gauge.gauge()->onceConversionVal, 1.25f);
  EXPECT_FLOAT_EQ(gauge.gauge()->HpBar.val, 70);

  int steps = 0;
  std::vector<std::int16_t> shown;
  while (g.rno1 == 1 && steps < 200) {
    const float before = gauge.gauge()->BlinkBar.val;
    Frame();
    // Counts a move when the bar started above its target of 70: (100 - 70) / 1.25 = 24 steps.
    if (gauge.gauge()->BlinkBar.val != before && before > 70) ++steps;
    if (shown.empty() || shown.back() != g.hp_disp) shown.push_back(g.hp_disp);
  }
  EXPECT_EQ(steps, 24);  // 100 to 70; the shown points fall one a step after that
  EXPECT_EQ(shown, (std::vector<std::int16_t>{10, 9, 8, 7}));
  EXPECT_EQ(g.rno1, 4);

  // Still damage while the explosions play; idle only once they are released.
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_EQ(g.rno0, 4);
  links.EndExplosions(8);
  EXPECT_GT(RunUntilIdle(), 0);
  EXPECT_EQ(links.Count(KorvexLifeGauge::OBJID_EXPLODE), 0);
  EXPECT_EQ(Obj()->pos_x, 156);
  EXPECT_EQ(Obj()->pos_y, 6);
  EXPECT_EQ(g.dmg, 0);
  EXPECT_EQ(g.death, 0);
}

TEST_F(LifeGaugeTest, ExplosionsThatNeverReachTheirLastCellAreReleasedAfterTheFrameLimit) {
  Init(10);
  gauge.lifegauge_set_move(4, 20);
  const int frames = RunUntilIdle();
  ASSERT_GT(frames, 0);
  // EndExplosions is not called here, so the wait limit has to release the explosions; the 200
  // leaves room for the bar's own movement.
  EXPECT_LE(frames, 200 + KorvexLifeGauge::ExplodeMinFrames + KorvexLifeGauge::EXPLODE_WAIT_LIMIT);
  EXPECT_EQ(links.Count(KorvexLifeGauge::OBJID_EXPLODE), 0);
  EXPECT_EQ(g.hp_disp, 8);
}

TEST_F(LifeGaugeTest, FullDamageAtAFullGaugeTakesTheFullGaugePathAndEmptiesIt) {
  Init(10);
  gauge.lifegauge_set_move(4, 100);
  Frame();
  // Losing all ten points from a full gauge goes to step 3, where a partial loss goes to step 1.
  EXPECT_EQ(g.rno1, 3);
  links.EndExplosions(8);
  ASSERT_GT(RunUntilIdle(), 0);
  EXPECT_EQ(g.hp, 0);
  EXPECT_EQ(g.hp_disp, 0);
  EXPECT_EQ(g.death, 1);
  EXPECT_FLOAT_EQ(gauge.gauge()->HpBar.val, 0);
}

TEST_F(LifeGaugeTest, DamageAtAnEmptyGaugeInASecretLockSceneKeepsASliverAndDies) {
  Init(0, /*slock=*/true);
  EXPECT_FLOAT_EQ(gauge.gauge()->HpBar.val, 1);
  gauge.lifegauge_set_move(4, 30);
  // With no points left to lose, 30 counts as one point, and the damage still runs on to the death
  // flag.
  EXPECT_EQ(g.dmg, 1);
  links.EndExplosions(8);
  ASSERT_GT(RunUntilIdle(), 0);
  EXPECT_EQ(g.death, 1);
  EXPECT_EQ(gauge.gauge()->CurrentHp, 1);
  EXPECT_FLOAT_EQ(gauge.gauge()->HpBar.val, 1);
}

TEST_F(LifeGaugeTest, DamageBelowOnePointLeavesTheShownPointsAlone) {
  Init(6);
  // 5 is half a point and rounds down to 0, so hp stays at 6 although the damage runs to its end.
  gauge.lifegauge_set_move(4, 5);
  links.EndExplosions(8);
  ASSERT_GT(RunUntilIdle(), 0);
  EXPECT_EQ(g.hp, 6);
  EXPECT_EQ(g.hp_disp, 6);
  EXPECT_EQ(g.death, 0);
}

TEST_F(LifeGaugeTest, PendingDamageBlinksWithoutChangingTheState) {
  Init(10);
  gauge.lifegauge_set_move(6, 20);
  EXPECT_EQ(g.rno0, 1);
  EXPECT_EQ(g.dmg, 2);
  // The HP bar drops to 80 while the blink bar stays at 100, so the gap shows the two points at
  // stake. Command 7 closes it again.
  EXPECT_FLOAT_EQ(gauge.gauge()->HpBar.val, 80);
  EXPECT_FLOAT_EQ(gauge.gauge()->BlinkBar.val, 100);
  gauge.lifegauge_set_move(7, 0);
  EXPECT_EQ(g.dmg, 0);
  EXPECT_FLOAT_EQ(gauge.gauge()->HpBar.val, 100);
}

struct HealCase {
  const char* name;
  std::int16_t from, to;
  // False when the gauge is already full: the command is then dropped, with no sound and no change
  // of state.
  bool runs;
};

class LifeGaugeHeal : public LifeGaugeTest, public ::testing::WithParamInterface<HealCase> {};

TEST_P(LifeGaugeHeal, GivesFivePointsAtMostUpToTen) {
  const HealCase& c = GetParam();
  Init(c.from);
  gauge.lifegauge_set_move(5, 5);
  EXPECT_EQ(g.hp, c.to);
  if (!c.runs) {
    EXPECT_EQ(g.rno0, 1);
    EXPECT_TRUE(links.played.empty());
    return;
  }
  EXPECT_EQ(g.rno0, 5);
  ASSERT_GT(RunUntilIdle(), 0);
  EXPECT_EQ(g.hp_disp, c.to);
  EXPECT_FLOAT_EQ(gauge.gauge()->HpBar.val, c.to * 10);
  EXPECT_FLOAT_EQ(gauge.gauge()->BlinkBar.val, c.to * 10);
  EXPECT_EQ(links.played, std::vector<std::uint32_t>{83});
  EXPECT_EQ(links.stopped, std::vector<std::uint32_t>{83});
  EXPECT_EQ(Obj()->pos_y, 6);  // the bob ends on the rest position
}

INSTANTIATE_TEST_SUITE_P(Heal, LifeGaugeHeal,
                         ::testing::Values(HealCase{"AtFullDoesNothing", 10, 10, false},
                                           HealCase{"AtEightStopsAtTen", 8, 10, true},
                                           HealCase{"AtThreeGivesEight", 3, 8, true},
                                           HealCase{"AtEmpty", 0, 5, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LifeGaugeTest, OffStateDrawsNothingAndIdleOnlyStepsTheBlinkColour) {
  LifeGaugeTest::Init(10);
  gauge.lifegauge_set_move(6, 20);
  g.rno0 = 0;
  // main is called directly instead of through Frame, so both calls see timer 7 and differ in rno0
  // alone.
  g.timer = 7;
  gauge.lifegauge_main();
  EXPECT_EQ(gauge.gauge()->BlinkBar.colorIndex, 0);
  g.rno0 = 1;
  const std::int16_t x = Obj()->pos_x;
  gauge.lifegauge_main();
  EXPECT_EQ(Obj()->pos_x, x);
  EXPECT_FLOAT_EQ(gauge.gauge()->HpBar.val, 80);
}

TEST_F(LifeGaugeTest, EnteringWhileTheLockEndObjectExistsEndsLowerAndHeals) {
  g.pos_x = KorvexLifeGauge::HIDDEN_X;
  Init(4);
  links.KX_ObjSet(KorvexLifeGauge::OBJID_SLOCK_END);
  gauge.lifegauge_set_move(3, 0);
  int n = 0;
  while (g.rno0 == 3 && n++ < 200) Frame();
  EXPECT_EQ(g.pos_x, 96);
  EXPECT_EQ(Obj()->pos_y, 124);
  EXPECT_EQ(g.rno0, 5);
  EXPECT_EQ(g.hp, 9);
}

TEST_F(LifeGaugeTest, LeavingEndsHiddenAndBlinksOffPendingDamage) {
  Init(10);
  gauge.lifegauge_set_move(6, 30);
  gauge.lifegauge_set_move(2, 0);
  ASSERT_GT(RunUntilIdle(), 0);
  EXPECT_GE(g.pos_x, KorvexLifeGauge::HIDDEN_X);
  EXPECT_EQ(g.dmg, 0);
  EXPECT_EQ(Obj()->be_flag & OBJ_WORK::BE_TRANS, 0u);
}

TEST_F(LifeGaugeTest, CommandsWithoutTheGaugeObjectDoNothing) {
  // Init is left out, so the pool holds no gauge object. Idle is set by hand so that an accepted
  // command would show as a changed state.
  g.rno0 = 1;
  gauge.lifegauge_set_move(4, 30);
  EXPECT_EQ(g.hp, 10);
  EXPECT_EQ(g.rno0, 1);
  gauge.lifegauge_main();
  gauge.lifegauge_end();
  EXPECT_EQ(g.rno0, 1);
}

TEST(LifeGaugeFields, AnUnboundFieldIsRefused) {
  FakeLinks links;
  // The empty struct leaves its pointers null, and the constructor must refuse them before a frame
  // could use them.
  EXPECT_THROW(KorvexLifeGauge(links, LifeGaugeFields{}), std::invalid_argument);
}

}  // namespace
}  // namespace kx::nitro
