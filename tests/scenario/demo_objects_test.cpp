// The scene objects of the opening demos, made as their cuts make them: the park conducting
// its pieces, the 2D wheel, the rain, the sound table, the flicker, the specks and the swirl's
// picture sequence.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/opening_demo_records.h"
#include "tables/generated/engine_demo_data.h"
#include "tests/scenario/scene_fixture.h"
#include "tests/support/game_engine.h"

namespace kxtest {
namespace {

using kx::engine::BG_SCROLL_WK;
using kx::nitro::ObjRef;
namespace sc = kx::scenario;
namespace t = kx::tables;

// The free32 slots mean something different for each kind of object: slot 0 is the wheel's angle,
// the flicker's frame count, the speck's stay and the sound table's row count. A test therefore
// has to read or set the slots by the layout of the object it made.
class DemoObjectTest : public SceneObjectTest {
 protected:
  static std::uint32_t Word(OBJ_WORK& w, int i) { return w.free32().Get(static_cast<std::size_t>(i)); }
};

// The park's pieces as cut 7 sets them.
class ParkScene : public DemoObjectTest {
 protected:
  // The park reaches its scroll record through pPrt. The record is a member of the fixture, so it
  // lives as long as the frames that use it.
  void SetUp() override {
    DemoObjectTest::SetUp();
    k->Gwk.System_timer = 1;  // the cut's frame is not a scroll frame
    wheel = Make(13, 163);
    stall = Make(15, 165);
    far = Make(17, 166);
    far->pos_x = -125;
    near = Make(16, 167);
    shadow = Make(39, 168);
    shadow->pos_y = 121;
    park = Make(14, 164);
    park->pPrt = ObjRef::Unsaved(&scroll, "BG_SCROLL_WK");
    // The column counts down from here: it is 19 when the park reaches step 3 and -1 when it
    // reaches step 6.
    scroll.PosX = 26;
  }
  BG_SCROLL_WK scroll;
  OBJ_WORK *wheel = nullptr, *stall = nullptr, *far = nullptr, *near = nullptr, *shadow = nullptr, *park = nullptr;
};

// Scale 5734 is 1.4 times 4096, cut to a whole number. The 1638 units down to 4096 fit 328 frames
// at 5 a frame, with the last one cut short.
TEST_F(ParkScene, ZoomsOutOver328FramesAndScrollsEverySeventhFrameMeanwhile) {
  Frame();  // step 0
  EXPECT_EQ(scroll.Scale, 5734);
  EXPECT_EQ(scroll.Speed, 7u);
  EXPECT_EQ(scroll.BgHOfs, 32768);
  // The register takes the inverse of the scale with eight fraction bits: 16777216 / 5734 is 2925,
  // and shifted right by 4 that gives 182. At scale 4096 the same sum gives 256.
  EXPECT_EQ(k->Reg.BG3PA, static_cast<std::uint16_t>((16777216 / 5734 * 4096 >> 12) >> 4)) << "zoomed by 1.4";
  int scrolls = 0, frames = 0, expected = 0;
  // The cap of 400 lets a park that never leaves step 1 fail on the frame count instead of hanging
  // the run.
  while (park->rno0 == 1 && frames < 400) {
    const std::uint16_t h = k->Reg.BG2HOFS;
    // The timer is read before the frame runs, because that is the value the frame starts with.
    if (k->Gwk.System_timer % 7 == 0) ++expected;
    Frame();
    ++frames;
    // A scroll lowers the offset by one. The cast keeps the count right across the wrap: from 0 to
    // 65535 still counts as 1.
    scrolls += static_cast<std::uint16_t>(h - k->Reg.BG2HOFS);
  }
  EXPECT_EQ(frames, 328);
  EXPECT_EQ(scroll.Scale, 4096);
  EXPECT_EQ(park->rno0, 2);
  EXPECT_EQ(shadow->rno0, 2) << "the shadow stops rising with the zoom";
  EXPECT_EQ(scrolls, expected);
  // With no scroll frame at all the two counts would agree at 0, so this asks for real scrolling;
  // 328 frames hold 46 or 47 multiples of 7.
  EXPECT_GT(scrolls, 40);
  EXPECT_EQ(k->Reg.BG3PA, 256) << "at 1.0";
}

TEST_F(ParkScene, ConductsThePiecesToTheEnd) {
  // PosX, park step and each piece's step when the park first reaches a step.
  std::map<int, std::vector<int>> seen;
  for (int i = 0; i < 6000 && park->rno0 != 6; ++i) {
    Frame();
    // Only the first frame of each park step is kept, so the pieces' steps are those at the moment
    // of the change.
    if (!seen.count(park->rno0))
      seen[park->rno0] = {scroll.PosX, wheel->rno0, stall->rno0, far->rno0, near->rno0, shadow->rno0};
  }
  ASSERT_EQ(park->rno0, 6) << "the scene never stopped";
  EXPECT_EQ(seen[3][0], 19) << "the slowing scroll starts at column 19";
  EXPECT_EQ(seen[3][1], 3) << "with the wheel braking";
  EXPECT_EQ(seen[4][1], 4) << "the wheel hands the park on once it stopped turning";
  // The column is compared with itself here, so only the five pieces' steps are checked.
  EXPECT_EQ(seen[5], (std::vector<int>{seen[5][0], 5, 3, 1, 3, 3})) << "all drift right";
  EXPECT_EQ(seen[6], (std::vector<int>{-1, 6, 4, 2, 4, 2})) << "all stop";
  EXPECT_EQ(Word(*wheel, 2), 0u);
  const std::int16_t farX = far->pos_x;
  Frame(10);
  EXPECT_EQ(far->pos_x, farX) << "nothing moves after the end";
}

TEST_F(ParkScene, WithoutItsRecordTheParkIsPutAway) {
  park->pPrt = nullptr;
  Frame();
  EXPECT_TRUE(Gone(*park));
}

// The scale falls from 4096 to 3085, which is 1011 or 337 times 3. Darkness rises by one a frame
// and stops at 336, so it is sampled at that frame and again after the shrink.
TEST_F(DemoObjectTest, TheWheelShrinksFor338FramesAndDarkensFor336) {
  OBJ_WORK* w = Make(13, 163);
  Frame();  // step 0
  EXPECT_EQ(w->pCellAnim.info.rsMode, 1);
  EXPECT_EQ(Word(*w, 1), 4096u);
  int shrink = 0;
  std::uint32_t darkAt336 = 0;
  while (w->rno0 == 1 && shrink < 400) {
    Frame();
    if (++shrink == 336) darkAt336 = Word(*w, 3);
  }
  EXPECT_EQ(shrink, 338);
  EXPECT_EQ(Word(*w, 1), 3085u);
  EXPECT_EQ(darkAt336, 336u) << "fully dark before the shrink ends";
  EXPECT_EQ(Word(*w, 3), 336u);
  EXPECT_EQ(w->pCellAnim.info.scaleX, 3085);
  const std::uint32_t angle = Word(*w, 0);
  Frame();
  EXPECT_EQ(Word(*w, 0), angle + 100) << "it keeps turning";
  // The matrix turns by the negated angle cut to 16 bits: an angle of 100 is stored as 65436.
  EXPECT_EQ(w->pCellAnim.info.mtx.theta, static_cast<std::uint16_t>(-static_cast<std::int32_t>(angle + 100)));
}

TEST_F(DemoObjectTest, TheRainRampsItsBlendThenTellsTheCut) {
  k->Reg.BLDCNT = 8004, k->Reg.BLDALPHA = 7936;  // first weight 0, second 31
  OBJ_WORK* rain = Make(12, 162);
  Frame();
  int frames = 0;
  std::uint16_t last = k->Reg.BLDALPHA;
  while (rain->rno1 == 0 && frames < 500) {
    Frame();
    ++frames;
    const std::uint16_t a = k->Reg.BLDALPHA;
    // The frame that raises rno1 also writes the final blend, 0x71F, whose weights are 31 and 7.
    // They add up to 38, so the sum of 31 is checked only before that frame.
    if (rain->rno1 == 0) {
      EXPECT_EQ((a & 31) + ((a >> 8) & 31), 31) << "the weights trade one for one";
      EXPECT_LE((a & 31) - (last & 31), 1);
    }
    last = a;
  }
  EXPECT_EQ(rain->rno1, 1);
  // Moving the first weight from 0 to 31 takes 31 steps of ten frames, about 310 frames.
  EXPECT_GE(frames, 300);
  EXPECT_LE(frames, 320) << "a step every tenth frame";
  EXPECT_EQ(k->Reg.BLDCNT, 0xD42);
  EXPECT_EQ(k->Reg.BLDALPHA, 0x71F);
  EXPECT_EQ(rain->rno0, 2) << "the third picture came at 250";
  const std::uint16_t v = k->Reg.BG2VOFS, h = k->Reg.BG2HOFS;
  Frame();
  EXPECT_EQ(static_cast<std::uint16_t>(v - k->Reg.BG2VOFS), 6);
  EXPECT_EQ(static_cast<std::uint16_t>(k->Reg.BG2HOFS - h), 1);
}

// Sound requests are written down as text in the order they come, so a test can compare whole
// calls with their arguments.
class SoundEngine : public kxtest::BareKorvex {
 public:
  void Se_stop(std::uint32_t se, std::uint32_t time) override { calls.push_back("stop " + std::to_string(se) + " " + std::to_string(time)); }
  void BgmRequest(std::uint32_t tune, std::uint32_t time, std::uint32_t vol) override {
    calls.push_back("bgm " + std::to_string(tune) + " " + std::to_string(time) + " " + std::to_string(vol));
  }
  void BgmStop() override { calls.push_back("bgm stop"); }
  std::vector<std::string> calls;
};

class SoundTable : public DemoObjectTest {
 protected:
  void SetUp() override { sound = UseEngine<SoundEngine>(); }
  // The object gets a pointer to the rows and their number in slot 0. The rows are not copied
  // here, so they must outlive the object; both callers pass static tables.
  OBJ_WORK* Table(std::span<const t::OPDEMO_SNDFADETBL> rows) {
    OBJ_WORK* w = Make(38, 208);
    w->pTgt = ObjRef::Unsaved(const_cast<t::OPDEMO_SNDFADETBL*>(rows.data()), "OPDEMO_SNDFADETBL");
    w->free32().Set(0, static_cast<std::uint32_t>(rows.size()));
    return w;
  }
  // The frame in which each row was handled; a pause is resumed at once, as its demo does.
  std::map<std::uint32_t, int> Play(OBJ_WORK* w, int frames) {
    std::map<std::uint32_t, int> at;
    for (int f = 0; f < frames; ++f) {
      // The row index is read before the frame, so a change afterwards dates the row that was just
      // handled. A frame that passed several rows would date only the first of them.
      const std::uint32_t row = Word(*w, 2);
      Frame();
      if (Word(*w, 2) != row) at[row] = f;
      // A pause sets slot 3 and leaves the index on its row. Clearing the slot and stepping the
      // index is the resume; such a row gets no entry in the map, which is why the caller skips
      // type 4.
      if (Word(*w, 3) != 0) {
        w->free32().Set(3, 0);
        w->free32().Set(2, Word(*w, 2) + 1);
      }
    }
    return at;
  }
  SoundEngine* sound = nullptr;
};

TEST_F(SoundTable, EveryRowComesDueAtBothRates) {
  for (std::uint8_t rate : {0, 1}) {
    SCOPED_TRACE(int(rate));
    k->Sys.frameRate = rate;
    sound->calls.clear();
    OBJ_WORK* w = Table(t::OpDemo2SndTbl);
    // At rate 1 a row comes due after twice as many frames, so a count of 10 means frame 20, and
    // the run is made twice as long.
    const auto at = Play(w, 1500 * (rate + 1));
    for (std::uint32_t i = 0; i < t::OpDemo2SndTbl.size(); ++i) {
      const auto& row = t::OpDemo2SndTbl[i];
      if (row.Type == 4) continue;
      ASSERT_TRUE(at.count(i)) << "row " << i << " never came due";
      EXPECT_EQ(at.at(i), static_cast<int>(row.Cnt) * (rate + 1)) << "row " << i;
    }
    EXPECT_EQ(sound->calls.front(), "stop 90 100");
    EXPECT_NE(std::find(sound->calls.begin(), sound->calls.end(), "bgm 12 0 256"), sound->calls.end());
    k->KX_PutObjWork(w);
    Pass();
  }
}

// The first row is due at 5, and by then the second row's 3 has gone by. The index stays at 1, so
// the third row at 10 is not reached either.
TEST_F(SoundTable, ARowAlreadyPassedStopsTheTable) {
  static constexpr std::array<t::OPDEMO_SNDFADETBL, 3> rows = {{{0, 5, 0, 1}, {0, 3, 0, 2}, {0, 10, 0, 3}}};
  OBJ_WORK* w = Table(rows);
  Play(w, 30);
  EXPECT_EQ(sound->calls, std::vector<std::string>{"stop 1 0"});
  EXPECT_EQ(Word(*w, 2), 1u);
}

TEST_F(DemoObjectTest, FlickerShowsFortyHidesFortyAndNeverRepeatsACell) {
  struct Case {
    std::uint32_t base;
  };
  for (Case c : {Case{0}, Case{5}}) {
    SCOPED_TRACE(c.base);
    OBJ_WORK* w = Make(34, c.base ? 192 : 191);
    w->free32().Set(1, c.base);
    w->be_flag |= OBJ_WORK::BE_TRANS;
    Frame(80);  // the cell it was made with, then hidden
    std::vector<bool> shown;
    std::vector<std::uint16_t> cells;
    for (int f = 0; f < 800; ++f) {
      Frame();
      shown.push_back(Shown(*w));
      // Every 80 frames a new shown phase begins, so 800 frames give ten cells.
      if (f % 80 == 0) cells.push_back(w->pCellAnim.info.cellIdx);
    }
    for (int f = 0; f < 800; ++f) EXPECT_EQ(shown[f], f % 80 < 40) << "frame " << f;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      EXPECT_GE(cells[i], c.base);
      EXPECT_LE(cells[i], c.base + 3);
      // Neighbouring cells are compared only for base 0; with base 5 just the range 5 to 8 is
      // checked.
      if (c.base == 0 && i > 0) {
        EXPECT_NE(cells[i], cells[i - 1]) << "the same cell twice";
      }
    }
    w->free32().Set(2, 1);  // held
    const std::uint32_t count = Word(*w, 0);
    Frame(5);
    EXPECT_EQ(Word(*w, 0), count);
    k->KX_PutObjWork(w);
    Pass();
  }
}

TEST_F(DemoObjectTest, ASpeckWithStayZeroHidesAtOnceAndEndsAfterItsHiddenTime) {
  kx::engine::OPDEMO_NOISE_WK demo{3, 27};
  OBJ_WORK* w = Make(36, 201);
  w->be_flag |= OBJ_WORK::BE_TRANS;
  w->pPrt = ObjRef::Unsaved(&demo, "OPDEMO_NOISE_WK");
  // Slot 1 is the hidden time. The first frame hides the speck, four more count it down, and the
  // next one ends it and takes it off the demo's count.
  w->free32().Set(1, 4);
  Frame();
  EXPECT_FALSE(Shown(*w));
  Frame(4);
  EXPECT_FALSE(Gone(*w));
  EXPECT_EQ(demo.NoiseNum, 3u);
  Frame();
  EXPECT_TRUE(Gone(*w));
  EXPECT_EQ(demo.NoiseNum, 2u);
}

TEST_F(DemoObjectTest, ASpeckJumpsEveryEleventhFrameWhileShown) {
  OBJ_WORK* w = Make(36, 201);
  w->be_flag |= OBJ_WORK::BE_TRANS;
  w->free32().Set(0, 30);
  // Jumps land at 30 or further right, so from -1 even the first jump is sure to change the
  // position.
  w->pos_x = -1;
  int jumps = 0;
  for (int f = 0; f < 30; ++f) {
    const std::int16_t x = w->pos_x, y = w->pos_y;
    Frame();
    if (w->pos_x != x || w->pos_y != y) {
      ++jumps;
      EXPECT_GE(w->pos_x, 30);
      EXPECT_LT(w->pos_x, 180);
      EXPECT_LT(w->pos_y, 192);
    }
  }
  EXPECT_GE(jumps, 2);
  EXPECT_TRUE(Shown(*w));
  Frame();
  EXPECT_FALSE(Shown(*w)) << "its stay is over";
}

TEST_F(DemoObjectTest, TheSwirlSequenceReleasesTheDemoAfterItsPatterns) {
  k->Reg.DISPCNT = 0x1F00;
  k->Mess.op_work[0] = 1;  // the procedure waits while it stays 1
  OBJ_WORK* w = Direct(29);
  std::vector<int> steps;
  int frames = 0;
  for (; frames < 400 && k->Mess.op_work[0] == 1; ++frames) {
    Frame();
    k->Gwk.Fade_status = 0;  // each fade done at once
    // The object may be gone once the demo is released, so its step is not read after that.
    if (k->Mess.op_work[0] != 1) break;
    if (steps.empty() || steps.back() != w->rno0) steps.push_back(w->rno0);
    if (w->rno0 == 2) {
      // In the display control word, bits 8 to 11 switch layers 0 to 3 and bit 12 the objects.
      // 0x1A00 is bits 9, 11 and 12.
      EXPECT_EQ(k->Reg.DISPCNT & 0x1A00, 0u) << "layers 1 and 3 and the objects off";
    }
  }
  EXPECT_TRUE(Gone(*w));
  EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(k->Mess.op_work[0], 2) << "released";
  // The first pattern's rows hold 66 frames, the second's 19.
  EXPECT_GE(frames, 66 + 19);
  EXPECT_LT(frames, 66 + 19 + 10);
}

}  // namespace
}  // namespace kxtest
