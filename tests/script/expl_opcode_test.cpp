// The explanation-object opcodes on small scripts: markers shown from their table rows, found
// by their explanation id, placed, moved, blinked, flipped and waited for; scene objects set
// and killed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/script/opcode_fixture.h"
#include "engine/verir_holder_links.h"

namespace kxtest {
namespace {

using kx::nitro::OBJ_WORK;

// Records the call of the set34_finish hook, so a test can see that killing a scene object reaches
// it.
class TracingWitnessEngine : public TracingEngine {
 public:
  TracingWitnessEngine() {
    // The lambda keeps a pointer to this engine, so the engine must stay at one address. The
    // fixture passes on the unique_ptr that owns it, which doesn't move the object.
    VerirHolder().set34_finish = [this](Korvex&) { calls.push_back("set34 finish"); };
  }
};

class ExplTest : public OpcodeTest {
 protected:
  void SetUp() override {
    OpcodeTest::SetUp();
    auto t = std::make_unique<TracingWitnessEngine>();
    t->MessageConstruction();
    t->Gwk.Mess_move_flag = 1;
    // The plain pointer is taken before the move, since t is empty afterwards. Both e and k then
    // refer to the same engine, and k owns it.
    e = t.get();
    k = std::move(t);
    k->Obj.Obj_init();  // the object pool and the player work
  }
  // Shows explanation object id through 0x39.
  OBJ_WORK* Show(std::uint16_t id) {
    // The high byte of the word names the marker and the low byte tells show (1) from remove (0).
    Run({0x39, static_cast<std::uint16_t>(id << 8 | 1)});
    return k->get_expl_work(id);
  }
  // Counts live markers only: a killed work is skipped even if it is still in a list.
  int ExplCount() {
    int n = 0;
    for (auto* l : k->GetRangeObjWorkList(0, 7))
      for (OBJ_WORK* w : *l) n += !w->killed() && Korvex::isExplObj(*w);
    return n;
  }
};

TEST_F(ExplTest, ShowSetsTheMarkerFromItsTableRowOnce) {
  struct Case {
    const char* name;
    std::uint16_t id;
    std::uint16_t objId;
    std::int16_t x, y;
  };
  const std::vector<Case> cases{{"ArrowAtItsRowPosition", 6, 101, 128, 96},
                                {"WideMarker", 30, 127, 256, 96},
                                {"ProgramTwentyMarker", 40, 90, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OBJ_WORK* w = Show(c.id);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->obj_id, c.objId);
    EXPECT_EQ(w->expl().id(), c.id);
    EXPECT_EQ(w->expl().posX(), c.x);
    EXPECT_EQ(w->expl().posY(), c.y);
    EXPECT_EQ(Stepped(), 2);
    // Markers from earlier cases stay, so the count is compared with its value just before the
    // repeat and not with 1.
    const int before = ExplCount();
    EXPECT_EQ(Show(c.id), w);  // shown again, not set twice
    EXPECT_EQ(ExplCount(), before);
  }
}

// The wait opcode is at index 9 and Word() reads one more than the index, hence 10 while held.
// Once released, the script runs on to the first END_FRAME at index 18 and stops with the cursor
// at 19, read as 20.
TEST_F(ExplTest, StandInScriptShowsPlacesMovesAndRemovesAMarker) {
  constexpr std::uint16_t END_FRAME = 0x53;
  // Show arrow 6, place it, move it right, wait for the move, blink it, flip it, remove it.
  LoadScenario({{0x39, 6 << 8 | 1, 0x3a, 6, 40, 50, 0x3b, 6 << 8 | 3, 0x0204, 0x3d, 6 << 8, 0x3c, 6 << 8 | 1,
                 0x4b, 6, 1, 0x39, 6 << 8, END_FRAME, END_FRAME, END_FRAME}});
  k->Message_set(128);
  Frame();
  OBJ_WORK* w = k->get_expl_work(6);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->expl().posX(), 40);
  EXPECT_EQ(w->expl().speed(), 2);
  EXPECT_EQ(Word(), 10);  // at the wait while the marker moves
  Frames(3);
  EXPECT_EQ(Word(), 10);
  // Stands in for the end of the move by clearing only the move bit, so the other status bits stay
  // as they were.
  w->expl().set_status(static_cast<std::uint8_t>(w->expl().status() & ~Korvex::EXPL_ST_MOVE));
  Frame();
  EXPECT_EQ(Word(), 20);
  // The flip is still readable on the removed work, which shows that the flip opcode ran before
  // the removal in that same frame.
  EXPECT_EQ(w->hv_flip, 1);
  EXPECT_TRUE(w->killed());
  EXPECT_EQ(k->get_expl_work(6), nullptr);
}

// Showing the cursor again reuses its work but reads the finger position anew. It also clears the
// no-display bit and leaves the blink bit, so hiding and blinking are independent.
TEST_F(ExplTest, PointingCursorStartsAtTheFingerPosition) {
  k->Tantei.finger_pos_x = 77;
  k->Tantei.finger_pos_y = 55;
  OBJ_WORK* w = Show(Korvex::EXPL_POINT);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->expl().posX(), 77);
  EXPECT_EQ(w->expl().posY(), 55);
  w->expl().set_status(Korvex::EXPL_ST_NO_DISP | Korvex::EXPL_ST_BLINK);
  k->Tantei.finger_pos_x = 12;
  EXPECT_EQ(Show(Korvex::EXPL_POINT), w);
  EXPECT_EQ(w->expl().status(), Korvex::EXPL_ST_BLINK);  // shown again, blink kept
  EXPECT_EQ(w->expl().posX(), 12);
}

// Marker 7 is there to show that a removal touches only the id it names; it is also the one left
// in the final count.
TEST_F(ExplTest, RemoveReleasesTheMarkerAndAnUnknownOneChangesNothing) {
  OBJ_WORK* w = Show(6);
  ASSERT_NE(w, nullptr);
  Show(7);
  EXPECT_EQ(Run({0x39, 6 << 8}), 0u);
  EXPECT_TRUE(w->killed());
  EXPECT_EQ(k->get_expl_work(6), nullptr);
  EXPECT_NE(k->get_expl_work(7), nullptr);
  Run({0x39, 9 << 8});  // nothing to remove
  EXPECT_EQ(ExplCount(), 1);
}

// Id 255 is the largest that fits in the high byte. Each refused id logs one error, and the opcode
// still steps over its two words.
TEST_F(ExplTest, MarkerIdPastTheTableSetsNothing) {
  ErrorCount errors;
  EXPECT_EQ(Show(56), nullptr);
  EXPECT_EQ(Show(255), nullptr);
  EXPECT_EQ(ExplCount(), 0);
  EXPECT_EQ(errors.count, 2);
  EXPECT_EQ(Stepped(), 2);
}

TEST_F(ExplTest, OnlyScenePrograms3And4And20AreMarkers) {
  OBJ_WORK* w = Show(6);
  ASSERT_NE(w, nullptr);
  struct Case {
    const char* name;
    std::uint8_t id;
    bool marker;
  };
  for (const Case& c : std::vector<Case>{{"Arrow", 3, true}, {"Cursor", 4, true}, {"Flower", 20, true},
                                         {"OtherProgram", 5, false}, {"NoProgram", 0, false}}) {
    SCOPED_TRACE(c.name);
    // The work keeps explanation id 6 throughout and only its program number changes. So when the
    // lookup by id 6 fails, the program test alone has ruled the work out.
    w->id = c.id;
    EXPECT_EQ(Korvex::isExplObj(*w), c.marker);
    EXPECT_EQ(k->get_expl_work(6) != nullptr, c.marker);
  }
}

// Place and flip take the marker id as a whole word, blink takes it from the high byte. The
// position is signed: -12 travels as 0xfff4 and has to come back as -12.
TEST_F(ExplTest, PlaceBlinkAndFlipReachTheMarkerByItsId) {
  OBJ_WORK* w = Show(8);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Run({0x3a, 8, 40, static_cast<std::uint16_t>(-12)}), 0u);
  EXPECT_EQ(w->expl().posX(), 40);
  EXPECT_EQ(w->expl().posY(), -12);
  EXPECT_EQ(Stepped(), 4);

  // A non-zero timer makes the reset visible; switching the blink on starts its timing from 0.
  w->timer = 30;
  EXPECT_EQ(Run({0x3c, 8 << 8 | 1}), 0u);
  EXPECT_EQ(w->expl().status() & Korvex::EXPL_ST_BLINK, Korvex::EXPL_ST_BLINK);
  EXPECT_EQ(w->timer, 0u);
  Run({0x3c, 8 << 8});
  EXPECT_EQ(w->expl().status() & Korvex::EXPL_ST_BLINK, 0);
  EXPECT_EQ(Stepped(), 2);

  w->timer = 30;
  EXPECT_EQ(Run({0x4b, 8, 7}), 0u);
  // Only the two low bits of the flip word are kept: 7 becomes 3.
  EXPECT_EQ(w->hv_flip, 3);
  EXPECT_EQ(w->timer, 0u);
  EXPECT_EQ(Stepped(), 3);
}

// The row with 0x108 guards the whole-word comparison: cut to its low byte it would be 8 and would
// move the marker that is shown. The wait must go on when there is no marker, since nothing would
// ever end it.
TEST_F(ExplTest, OpcodesOnAMissingMarkerOnlyStepPast) {
  struct Case {
    const char* name;
    std::vector<std::uint16_t> words;
    int stepped;
  };
  const std::vector<Case> cases{{"Place", {0x3a, 9, 1, 2}, 4},
                                {"PlaceByAWordWhoseLowByteIsAMarker", {0x3a, 0x108, 1, 2}, 4},
                                {"Move", {0x3b, 9 << 8 | 1, 0x0203}, 3},
                                {"Blink", {0x3c, 9 << 8 | 1}, 2},
                                {"WaitGoesOnAtOnce", {0x3d, 9 << 8}, 2},
                                {"Flip", {0x4b, 9, 1}, 3}};
  OBJ_WORK* other = Show(8);
  ASSERT_NE(other, nullptr);
  const auto before = other->free_;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Run(c.words), 0u);
    EXPECT_EQ(Stepped(), c.stepped);
    EXPECT_EQ(other->free_, before);
    EXPECT_EQ(other->hv_flip, 0);
  }
}

// The low nibble of the first word is the kind of move, so 0x33 counts as 3. For a straight move
// the second word splits into speed and dot: 0x0305 gives 3 and 5. A turn takes its angle from the
// high byte, 0x2a.
TEST_F(ExplTest, MoveTakesItsKindFromTheLowNibble) {
  struct Case {
    const char* name;
    std::uint16_t a1, a2;
    std::uint8_t dir, speed, dot, angle;
  };
  const std::vector<Case> cases{{"Up", 8 << 8 | 0, 0x0305, Korvex::EXPL_MV_U, 3, 5, 0},
                                {"RightHighNibbleIgnored", 8 << 8 | 0x33, 0x0102, Korvex::EXPL_MV_R, 1, 2, 0},
                                {"ToThePositionAtTheScriptsSpeed", 8 << 8 | 4, 0xffff, Korvex::EXPL_MV_POS, 6, 0, 0},
                                {"Turn", 8 << 8 | 5, 0x2a00, Korvex::EXPL_MV_ROT, 0, 0, 0x2a}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OBJ_WORK* w = Show(8);
    ASSERT_NE(w, nullptr);
    w->expl().set_posX(50);
    w->expl().set_posY(60);
    // The move to a position ignores its second word and takes its speed from all_work[2]; 0x0106
    // gives 6, its low byte.
    W().all_work = {0, 0, 0x0106};
    EXPECT_EQ(Run({0x3b, c.a1, c.a2}), 0u);
    EXPECT_EQ(Stepped(), 3);
    auto x = w->expl();
    EXPECT_EQ(x.dir(), c.dir);
    EXPECT_EQ(x.speed(), c.speed);
    EXPECT_EQ(x.dot(), c.dot);
    EXPECT_EQ(x.angle(), c.angle);
    EXPECT_EQ(x.status() & Korvex::EXPL_ST_MOVE, Korvex::EXPL_ST_MOVE);
    if (c.dir == Korvex::EXPL_MV_POS) {
      // This kind of move saves where the marker stood when the opcode ran.
      EXPECT_EQ(x.posX_old(), 50);
      EXPECT_EQ(x.posY_old(), 60);
    }
    // Without the removal the next Show would return this same marker, still carrying the values
    // of the move just tested.
    Run({0x39, 8 << 8});
  }
}

// The move opcode sets the move bit and the wait polls it: the cursor stays on the opcode until
// the bit is gone.
TEST_F(ExplTest, WaitHoldsWhileTheMarkerMoves) {
  OBJ_WORK* w = Show(8);
  ASSERT_NE(w, nullptr);
  Run({0x3b, 8 << 8 | 1, 0x0101});
  Start({0x3d, 8 << 8});
  EXPECT_EQ(Step(), 1u);
  EXPECT_EQ(Stepped(), 0);
  w->expl().set_status(0);  // the marker's program ends the move
  EXPECT_EQ(Step(), 0u);
  EXPECT_EQ(Stepped(), 2);
}

TEST_F(ExplTest, SceneObjectSetAndKillFinishesItsProgramFirst) {
  // A const integer with a constant initializer may stand in the braced list of 16-bit words,
  // because the compiler can see that 101 fits.
  const std::uint32_t id = 101;
  EXPECT_EQ(Run({0x2f, id, 1}), 0u);
  EXPECT_NE(k->KX_FindObjWork(id), nullptr);
  EXPECT_EQ(Stepped(), 3);
  EXPECT_TRUE(e->calls.empty());
  EXPECT_EQ(Run({0x2f, id, 0}), 0u);
  EXPECT_EQ(k->KX_FindObjWork(id), nullptr);
  // Setting the object recorded nothing, so this single call comes from the kill.
  EXPECT_EQ(e->calls, std::vector<std::string>{"set34 finish"});
  ErrorCount errors;
  Run({0x2f, 0xfff0, 1});  // no such object
  EXPECT_EQ(errors.count, 1);
  EXPECT_EQ(Stepped(), 3);
}

}  // namespace
}  // namespace kxtest
