// The close-ups (the common glide and the special demos, step by step), the creation and click
// handlers by box and flags, and the model's named parts.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "tables/generated/engine_evidence_data.h"
#include "tests/scenario/evidence_fixture.h"

namespace kxtest {
namespace {

using kx::scenario::_POS;
using kx::scenario::_ROTATE;
using kx::scenario::EvidenceStepFunc;
using Evidence = kx::scenario::Evidence;

// Nodes of the hand-made model.
enum Node { kRoot, kBody, kCard01, kCard2, kInnerCard01, kCard3, kCap };

// The dot product of two unit quaternions is the cosine of half the angle between the turns. A
// tolerance of 0.001 therefore lets through about 5 degrees, while positions must agree to 0.0001.
void ExpectPose(const kx::graphics::OBJ3D_WORK& m, const plat::Vec3& pos, const plat::Quat& q, const char* what) {
  EXPECT_NEAR(m.pos.x, pos.x, 1e-4f) << what;
  EXPECT_NEAR(m.pos.y, pos.y, 1e-4f) << what;
  EXPECT_NEAR(m.pos.z, pos.z, 1e-4f) << what;
  // q and -q are the same turn.
  const float dot = m.q.x * q.x + m.q.y * q.y + m.q.z * q.z + m.q.w * q.w;
  EXPECT_NEAR(std::abs(dot), 1.0f, 1e-3f) << what;  // the stored rotations are unit within 0.03 %
}

class EvidenceDemoTest : public EvidenceTest {
 protected:
  // One frame of the examination: the close-up's step, the clips and the touch-screen fade.
  bool Frame() {
    // The close-up steps before the clips and the fade move on, so it sees their state from the
    // frame before. The returned end flag belongs to that step.
    const bool ended = ev->EvidenceDemoMain();
    k->Model.ModelUpdate();
    k->FadeControl2();
    return ended;
  }
  // Frames until the demo's step leaves `rno`; how many ran (0: it never left within max).
  int FramesAt(std::uint8_t rno, int max = 400) {
    for (int n = 1; n <= max; ++n) {
      // The frame that changes the step is counted too, so a set-up step that lasts one frame
      // gives 1. If the demo is not at rno to begin with, the answer is also 1, so callers ask for
      // the steps in order.
      Frame();
      if (ev->eviwk.rno != rno) return n;
    }
    return 0;
  }
  // The demo works on a clone of the row. Demos and click handlers rewrite the message, pose and
  // demo of that clone, and the table must keep its own values for the next close-up.
  kx::graphics::OBJ3D_WORK* Start(std::size_t row, float clipSeconds = 1) {
    auto* m = Model(clipSeconds);
    ev->EvidenceDemoInit(ev->EvidenceInfoTbl[row].Clone(), m);
    return m;
  }
};

TEST_F(EvidenceDemoTest, TheCommonGlideTakesThirtyFramesAndHoldsTheCloseUp) {
  auto* m = Start(11);
  ExpectPose(*m, ev->EvidenceInfoTbl[11].i_pos, ev->EvidenceInfoTbl[11].i_quat, "first pose");
  EXPECT_EQ(m->scale, (plat::Vec3{1.05f, 1.05f, 1.05f}));
  EXPECT_FALSE(Frame()) << "the set-up frame";
  // The set-up frame is not part of the glide. Frames 1 to 29 report false here and the thirtieth
  // reports true below, 31 calls in all.
  for (int f = 1; f < 30; ++f) ASSERT_FALSE(Frame()) << "glide frame " << f;
  EXPECT_TRUE(Frame()) << "the thirtieth frame ends it";
  ExpectPose(*m, ev->EvidenceInfoTbl[11].c_pos, ev->EvidenceInfoTbl[11].c_quat, "close-up");
  EXPECT_EQ(ev->eviwk.qs.speed, 0) << "the interpolations are reset";
  const plat::Vec3 held = m->pos;
  // An ended close-up keeps reporting its end, and its pose must not drift while it is held.
  for (int f = 0; f < 5; ++f) EXPECT_TRUE(Frame());
  EXPECT_EQ(m->pos, held);
}

TEST_F(EvidenceDemoTest, RowOneWithoutTheSkipOffGlidesAsTheOthers) {
  auto* m = Start(1);
  EXPECT_TRUE(ev->EvidenceDemoSkipCheck()) << "its creation handler skips the demo";
  EXPECT_FALSE(Shown(m, kCard01));
  // Two nodes carry the name that the creation handler erases. Only the first one found is hidden,
  // so the inner card stays visible.
  EXPECT_TRUE(Shown(m, kInnerCard01) && Shown(m, kCard2) && Shown(m, kCard3) && Shown(m, kCap));
  EXPECT_EQ(FramesAt(0), 1);
  EXPECT_EQ(FramesAt(1), 30);
  EXPECT_EQ(ev->eviwk.rno, 2) << "the common glide, not the model's demo";
}

TEST_F(EvidenceDemoTest, RowOnesOwnDemoAfterTheSkipOff) {
  using kx::tables::item01_p_tbl, kx::tables::item01_q_tbl;
  // Three seconds are 180 frames, well past the 60-frame limit of the wait in step 3, so the limit
  // and not the clip ends that step.
  auto* m = Start(1, 3);  // a clip longer than the wait
  ev->EvidenceDemoSkipOff();
  EXPECT_FALSE(ev->EvidenceDemoSkipCheck());
  EXPECT_EQ(FramesAt(0), 1);
  EXPECT_EQ(FramesAt(1), 60) << "the glide to the first pose at 1/60";
  ExpectPose(*m, kx::scenario::ToVec(item01_p_tbl[0]), kx::scenario::ToQuat(item01_q_tbl[0]), "first demo pose");
  // A step loads the counter for the one after it: 45 is set on leaving the glide, and step 2 then
  // lasts 45 frames.
  EXPECT_EQ(ev->eviwk.cnt, 45);
  EXPECT_EQ(FramesAt(2), 45);
  EXPECT_TRUE(m->AnimationStarted || ev->eviwk.cnt == 60);
  EXPECT_EQ(FramesAt(3), 60) << "the wait ends by 60 frames though the clip runs on";
  EXPECT_TRUE(m->mesh->IsPlaying());
  EXPECT_NE(k->Gwk.Fade_status2, 0) << "the fade out has started";
  EXPECT_TRUE(Shown(m, kCap));
  // The length of the fade belongs to the fade control, so the test asks only that the step waits
  // for more than one frame.
  const int fadeOut = FramesAt(4);
  EXPECT_GT(fadeOut, 1) << "it waits for the fade";
  // The parts are changed between the two fades: when step 4 is left they are already erased, and
  // the fade in has only just started.
  EXPECT_FALSE(Shown(m, kCard01) || Shown(m, kCard2) || Shown(m, kCard3) || Shown(m, kCap)) << "cards and cap erased";
  EXPECT_EQ(ev->eviwk.cnt, 30);
  EXPECT_NE(k->Gwk.Fade_status2, 0) << "the fade in has started";
  EXPECT_GT(FramesAt(5), 30) << "the fade in, then 30 frames";
  // Card 01 has been hidden since creation and comes back here, because the demo first draws every
  // node and then erases the cap and the other two cards.
  EXPECT_TRUE(Shown(m, kCard01) && Shown(m, kBody)) << "all drawn again but cap and two cards";
  EXPECT_FALSE(Shown(m, kCap) || Shown(m, kCard2) || Shown(m, kCard3));
  EXPECT_EQ(FramesAt(6), 60);
  ExpectPose(*m, kx::scenario::ToVec(item01_p_tbl[1]), kx::scenario::ToQuat(item01_q_tbl[1]), "second demo pose");
  EXPECT_EQ(FramesAt(7), 45);
  EXPECT_EQ(ev->eviwk.rno, 8);
  // Step 8 is the resting step, and it reports the end on each of these calls.
  EXPECT_TRUE(Frame());
  EXPECT_TRUE(Frame()) << "it rests at its end";
}

TEST_F(EvidenceDemoTest, RowOnesWaitEndsWithAShortClip) {
  Start(1, 0.25f);  // 15 frames
  ev->EvidenceDemoSkipOff();
  for (std::uint8_t r = 0; r < 3; ++r) FramesAt(r);
  ASSERT_EQ(ev->eviwk.rno, 3);
  // The 15-frame clip ends long before the 60-frame limit, so here the clip decides. The bounds
  // leave a few frames for its start and for the update order.
  const int n = FramesAt(3);
  EXPECT_GT(n, 10);
  EXPECT_LT(n, 20);
}

TEST_F(EvidenceDemoTest, RowThreesDemoShowsItsMessageThenTurnsTheCopyToTheSecondView) {
  using kx::tables::item03_p_tbl, kx::tables::item03_q_tbl;
  auto* m = Start(3);
  EXPECT_TRUE(ev->EvidenceDemoSkipCheck());
  ev->EvidenceDemoSkipOff();
  EXPECT_EQ(FramesAt(0), 1);
  EXPECT_EQ(FramesAt(1), 60);
  ExpectPose(*m, kx::scenario::ToVec(item03_p_tbl[0]), kx::scenario::ToQuat(item03_q_tbl[0]), "first view");
  EXPECT_EQ(FramesAt(2), 45);
  EXPECT_EQ(k->Mess.now_no, 136) << "its message in the active window";
  // The loop bit tells the demo that the message has reached its end. The test clears and sets it
  // by hand, so the wait does not depend on how long the text takes.
  k->Mess.status &= ~Korvex::MES_ST_LOOP;
  for (int f = 0; f < 10; ++f) ASSERT_FALSE(Frame()) << "it waits for the message's end";
  k->Mess.status |= Korvex::MES_ST_LOOP;
  EXPECT_TRUE(Frame());
  // On its end the demo rewrites the running copy: a new message, the second view as its close-up,
  // and no demo of its own. The next close-up from this copy is then a common glide to the second
  // view.
  const auto& copy = *ev->eviwk.pInfo;
  EXPECT_EQ(copy.msgId, 152u);
  EXPECT_EQ(copy.c_pos, kx::scenario::ToVec(item03_p_tbl[1]));
  EXPECT_EQ(copy.c_quat, kx::scenario::ToQuat(item03_q_tbl[1]));
  EXPECT_EQ(copy.demoFunc, nullptr) << "the next close-up glides";
  EXPECT_EQ(ev->EvidenceInfoTbl[3].msgId, 157u) << "the row keeps its own";
  EXPECT_EQ(ev->EvidenceInfoTbl[3].demoFunc, &Evidence::item03_doEvent);
}

TEST_F(EvidenceDemoTest, RowThreeWaitsOnTheEventWindowWhenItIsActive) {
  Start(3);
  ev->EvidenceDemoSkipOff();
  // This selects the second message window, so the demo must both start its message there and
  // watch that window's loop bit.
  k->Gwk.Mess_active_win = 1;
  for (std::uint8_t r = 0; r < 3; ++r) FramesAt(r);
  ASSERT_EQ(ev->eviwk.rno, 3);
  EXPECT_EQ(k->Mess2.now_no, 136);
  // The two windows are put in opposite states, main ended and event still running, so a demo that
  // watched the wrong one would end a frame too early.
  k->Mess.status |= Korvex::MES_ST_LOOP;
  k->Mess2.status &= ~Korvex::MES_ST_LOOP;
  EXPECT_FALSE(Frame()) << "the main window's end does not count";
  k->Mess2.status |= Korvex::MES_ST_LOOP;
  EXPECT_TRUE(Frame());
}

TEST_F(EvidenceDemoTest, Row39GlidesMovesWithItsClipAndWaits) {
  using kx::tables::item27_p_tbl, kx::tables::item27_q_tbl;
  auto* m = Start(39);
  EXPECT_FALSE(ev->EvidenceDemoSkipCheck());
  EXPECT_EQ(FramesAt(0), 1);
  EXPECT_EQ(FramesAt(1), 60);
  ExpectPose(*m, kx::scenario::ToVec(item27_p_tbl[0]), kx::scenario::ToQuat(item27_q_tbl[0]), "first pose");
  EXPECT_EQ(FramesAt(2), 45);
  const int clip = FramesAt(3);
  // One second is 60 frames; two either way allow for the frame in which the clip starts and the
  // one in which its end is seen.
  EXPECT_GE(clip, 58);
  EXPECT_LE(clip, 62) << "the one-second clip";
  // The position must match exactly, without a tolerance: the move has to finish on the table's
  // value and not merely come near it.
  EXPECT_EQ(m->pos, kx::scenario::ToVec(item27_p_tbl[1])) << "moved over 30 of its frames";
  EXPECT_EQ(ev->eviwk.cnt, 60);
  // The counter of 60 gives 59 frames that report false, and the sixtieth ends the demo.
  for (int f = 1; f < 60; ++f) ASSERT_FALSE(Frame()) << f;
  EXPECT_TRUE(Frame());
}

TEST_F(EvidenceDemoTest, Row52GlidesToItsCloseUpPlaysItsClipAndWaits) {
  auto* m = Start(52);
  EXPECT_EQ(FramesAt(0), 1);
  EXPECT_EQ(FramesAt(1), 60) << "to the close-up at 1/60";
  // This glide goes to the row's own close-up pose, where rows 1, 3 and 39 first go to a pose from
  // their demo tables.
  ExpectPose(*m, ev->EvidenceInfoTbl[52].c_pos, ev->EvidenceInfoTbl[52].c_quat, "close-up");
  EXPECT_EQ(FramesAt(2), 45);
  const int clip = FramesAt(3);
  EXPECT_GE(clip, 58);
  EXPECT_LE(clip, 62);
  for (int f = 1; f < 60; ++f) ASSERT_FALSE(Frame()) << f;
  EXPECT_TRUE(Frame());
}

TEST_F(EvidenceDemoTest, ACloseUpStartsAgainOnlyAfterTheReset) {
  Start(52);
  while (!Frame()) {
  }
  EXPECT_TRUE(Frame()) << "the ended demo stays ended";
  // The end is a resting state that more frames do not leave. Without this reset a second close-up
  // would report its end at once and show nothing of the demo.
  ev->EvidenceDemoReset();
  EXPECT_FALSE(Frame()) << "the next close-up runs from its first step";
}

TEST_F(EvidenceDemoTest, CreationHandlersHideTheirParts) {
  auto* one = Start(1);
  EXPECT_FALSE(Shown(one, kCard01));
  EXPECT_TRUE(Shown(one, kCard2) && Shown(one, kInnerCard01));
  // The first model leaves the list before the second is made, so the second start has the list to
  // itself.
  k->Model.Obj3DWork.clear();
  auto* eleven = Start(11);
  EXPECT_FALSE(ev->EvidenceDemoSkipCheck());
  // Row 11 hides all three cards where row 1 hides one; the cap stays drawn for both.
  EXPECT_FALSE(Shown(eleven, kCard01) || Shown(eleven, kCard2) || Shown(eleven, kCard3));
  EXPECT_TRUE(Shown(eleven, kCap) && Shown(eleven, kBody));
}

TEST_F(EvidenceDemoTest, TheExaminationTurnsTheOutlinesOnButRowFiveTurnsThemOff) {
  Start(4);
  EXPECT_TRUE(g3->IsEnableOutline());
  Start(5);
  // The outline switch outlives a single examination. Row 6 follows row 5 to show that a start
  // turns it on again and does not just leave it as it was.
  EXPECT_FALSE(g3->IsEnableOutline());
  Start(6);
  EXPECT_TRUE(g3->IsEnableOutline());
}

TEST_F(EvidenceDemoTest, NodeEraseFindsOnlyShownNodesAndDrawAllShowsEveryOne) {
  auto* m = Model();
  // Names must match in full and in case, so neither of these two finds "card01".
  ev->NODE_ERASE("card1");
  ev->NODE_ERASE("CARD01");
  for (int n = kRoot; n <= kCap; ++n) EXPECT_TRUE(Shown(m, n)) << "an unknown name changes nothing: " << n;
  // Two nodes have this name, and the first in the search order is the one hidden.
  ev->NODE_ERASE("card01");
  EXPECT_FALSE(Shown(m, kCard01));
  EXPECT_TRUE(Shown(m, kInnerCard01));
  ev->NODE_ERASE("card01");
  EXPECT_FALSE(Shown(m, kInnerCard01)) << "a hidden node is not found again: the next one is";
  ev->NODE_DRAWALL();
  // The inner card hangs below card 2. With card 2 hidden the second erase of "card01" finds
  // nothing, and the inner card keeps its own shown flag although its parent is not drawn.
  ev->NODE_ERASE("card2");
  ev->NODE_ERASE("card01");
  ev->NODE_ERASE("card01");
  EXPECT_FALSE(Shown(m, kCard01));
  EXPECT_TRUE(Shown(m, kInnerCard01)) << "nodes under a hidden one are not searched";
  ev->NODE_DRAWALL();
  for (int n = kRoot; n <= kCap; ++n) EXPECT_TRUE(Shown(m, n)) << n;
}

// --- click handlers ---------------------------------------------------------------------

struct Pose {
  plat::Vec3 pos;
  plat::Quat q;
};
// One row of the table is one click on one box. A message or pose given here wins over restores:
// row 7, box 0 in the tutorial expects message 134 together with row 7's own close-up.
struct ClickCase {
  std::size_t row;
  std::uint8_t box;
  // Each pair is a flag set and a number within it, and the flag is turned on before the click.
  std::vector<std::pair<int, int>> flags;
  bool tesmir, tutorial;
  bool result;
  std::uint32_t msg;            // 0: the copy's message is left as it was
  std::optional<Pose> pose;     // none: the close-up is left as it was
  std::optional<std::size_t> restores;  // the row whose message and close-up come back
};

// Positions in the table are written in their unconverted units and go through _POS here, so they
// can be read and changed without working out the scaled values.
Pose P(plat::Vec3 handheld, plat::Quat q) { return {_POS(handheld.x, handheld.y, handheld.z), q}; }

// clang-format off
const ClickCase kClicks[] = {
    {11, 5, {}, false, false, true, 129, P({0, 2.7f, 13.4f}, _ROTATE(-4096, -7, 34, 0)), {}},
    {11, 2, {}, false, false, true, 0, {}, 11},
    {1, 0, {}, false, false, true, 0, {}, 1},
    {7, 1, {}, false, false, true, 135, P({-0.3f, 0.3f, 9}, _ROTATE(82, -365, -4076, 150)), {}},
    {7, 1, {}, false, true, true, 132, P({-0.3f, 0.3f, 9}, _ROTATE(82, -365, -4076, 150)), {}},
    {7, 0, {}, false, false, true, 0, {}, 7},
    {7, 0, {}, false, true, true, 134, {}, 7},
    {9, 4, {}, false, false, true, 131, P({1.8f, 1.1f, 13.8f}, _ROTATE(3849, 1196, 377, 626)), {}},
    {9, 4, {{0, 128}}, false, false, true, 132, P({1.8f, 1.1f, 13.8f}, _ROTATE(3849, 1196, 377, 626)), {}},
    {9, 4, {{0, 128}, {2, 194}}, false, false, true, 137, P({1.8f, 1.1f, 13.8f}, _ROTATE(3849, 1196, 377, 626)), {}},
    {9, 4, {{0, 128}, {2, 194}, {0, 156}}, false, false, true, 138, P({1.8f, 1.1f, 13.8f}, _ROTATE(3849, 1196, 377, 626)), {}},
    {9, 0, {}, false, false, true, 0, {}, 9},
    {9, 1, {}, false, false, false, 0, {}, {}},
    {9, 3, {}, false, false, false, 0, {}, {}},
    {10, 13, {}, false, false, true, 140, P({0.2f, 0.1f, 10.5f}, _ROTATE(1070, -1076, 2672, -2708)), {}},
    {10, 14, {}, false, false, true, 0, {}, 10},
    {10, 0, {}, false, false, false, 0, {}, {}},
    {10, 12, {}, false, false, false, 0, {}, {}},
    {5, 5, {}, false, false, true, 169, P({0.3f, 8.6f, 19.3f}, _ROTATE(-435, -456, 3394, 2205)), {}},
    {5, 6, {{0, 226}}, false, false, true, 170, P({0.3f, 8.6f, 19.3f}, _ROTATE(-435, -456, 3394, 2205)), {}},
    {5, 4, {{0, 226}}, false, false, true, 168, P({-0.3f, -1.9f, 14.5f}, _ROTATE(3610, -1170, -1453, 516)), {}},
    {31, 2, {}, false, false, true, 132, P({1.9f, -0.2f, 11.1f}, _ROTATE(3267, -68, 2468, -110)), {}},
    {31, 1, {}, false, false, true, 131, P({-0.1f, 0.8f, 15.2f}, _ROTATE(-3882, 0, -1307, 0)), {}},
    {21, 1, {}, false, false, true, 148, {}, {}},
    {21, 1, {}, true, false, true, 153, P({-0.4f, -0.1f, 12}, _ROTATE(2992, 2795, 79, 43)), {}},
    {21, 0, {}, true, false, true, 149, P({-3.9f, -0.6f, 14.3f}, _ROTATE(-2867, -2926, 0, 0)), {}},
    {57, 0, {}, false, false, true, 148, {}, {}},
    {57, 1, {}, true, false, true, 154, P({-0.4f, -0.1f, 12}, _ROTATE(2992, 2795, 79, 43)), {}},
    {57, 0, {}, true, false, true, 150, P({-3.9f, -0.6f, 14.3f}, _ROTATE(-2867, -2926, 0, 0)), {}},
    {23, 1, {{0, 172}}, false, false, true, 0, {}, {}},
    {23, 0, {}, false, false, true, 160, {}, {}},
    {23, 0, {{2, 195}}, false, false, true, 164, {}, {}},
    {23, 0, {{2, 195}, {0, 156}}, false, false, true, 165, {}, {}},
    {23, 0, {{2, 195}, {0, 156}, {0, 172}}, false, false, true, 166, {}, {}},
    {19, 0, {}, false, false, true, 137, {}, {}},
    {19, 0, {{3, 51}}, false, false, true, 138, {}, {}},
    {40, 0, {}, false, false, true, 143, {}, {}},
    {40, 0, {{3, 178}}, false, false, true, 155, {}, {}},
    {39, 0, {}, false, false, true, 145, {}, {}},
    {39, 0, {{3, 179}}, false, false, true, 156, {}, {}},
    {30, 0, {}, false, false, true, 147, {}, {}},
    {30, 0, {}, true, false, true, 152, {}, {}},
    {32, 0, {}, false, false, false, 0, {}, {}},
    {53, 1, {}, false, false, true, 0, {}, {}},
    {25, 0, {}, false, false, false, 0, {}, {}},
    {25, 1, {}, false, false, true, 0, {}, {}},
    {26, 1, {}, false, false, false, 0, {}, {}},
    {26, 2, {}, false, false, true, 0, {}, {}},
    {15, 4, {}, false, false, false, 0, {}, {}},
    {54, 5, {}, false, false, true, 0, {}, {}},
};
// clang-format on

TEST_F(EvidenceDemoTest, EveryClickHandlerByBoxAndFlagsTheSameOnEveryFrame) {
  // No case expects 999, so finding it after the click proves that the handler left the message
  // alone.
  constexpr std::uint32_t kUntouched = 999;
  const Pose untouched{{9, 9, 9}, {0, 1, 0, 0}};
  for (const ClickCase& c : kClicks) {
    // Each case gets a fresh set-up, so that flags and status bits from the case before do not
    // choose the message for this one.
    SetUp();
    const std::string at = "row " + std::to_string(c.row) + " box " + std::to_string(c.box);
    for (auto [set, n] : c.flags) k->Flag_set(set, n, 1);
    if (c.tesmir) k->Gwk.Status_flag[0] |= Korvex::STSF_TESMIR;
    k->SwWk.tutorial = c.tutorial ? 3 : 0;
    const auto& row = ev->EvidenceInfoTbl[c.row];
    ASSERT_NE(row.onClick, nullptr) << at;
    auto copy = row.Clone();
    // The copy's message and pose are overwritten before the click. A handler that restores the
    // row's values can then be told from one that does nothing.
    copy->msgId = kUntouched;
    copy->c_pos = untouched.pos;
    copy->c_quat = untouched.q;
    ev->eviwk.pInfo = copy;
    ev->eviwk.hit_id = c.box;
    // The second call starts from what the first one wrote. A handler must choose by the box and
    // the flags, not by the message already in the copy.
    for (int frame = 0; frame < 2; ++frame) {
      EXPECT_EQ((ev.get()->*row.onClick)(ev->eviwk), c.result) << at << " frame " << frame;
      const auto& want = c.restores ? ev->EvidenceInfoTbl[*c.restores] : *copy;
      // The expected message is looked up in this order: the one given in the case, then the
      // restored row's, then the untouched mark. Row 11, box 2 gives no message but restores row
      // 11, so that row's own is expected.
      EXPECT_EQ(copy->msgId, c.msg != 0 ? c.msg : c.restores ? want.msgId : kUntouched) << at;
      const Pose pose = c.pose ? *c.pose : c.restores ? Pose{want.c_pos, want.c_quat} : untouched;
      EXPECT_EQ(copy->c_pos, pose.pos) << at;
      EXPECT_EQ(copy->c_quat, pose.q) << at;
      // The handler itself must stay in the copy, or the next click would have nothing to call.
      EXPECT_EQ(copy->onClick, row.onClick);
    }
  }
}

// Rows 1 and 11 are both run through the same handler. For box 5 it takes the demo out of the
// copy, and for box 3 it puts back message, pose and demo, but the demo only for row 1.
TEST_F(EvidenceDemoTest, RowOneGetsItsDemoBackFromAnyBoxButFive) {
  Start(1);
  auto& copy = *ev->eviwk.pInfo;
  ev->eviwk.hit_id = 5;
  EXPECT_TRUE(ev->item0b_onClick(ev->eviwk));
  EXPECT_EQ(copy.demoFunc, nullptr) << "box 5 glides";
  EXPECT_EQ(copy.msgId, 129u);
  ev->eviwk.hit_id = 3;
  EXPECT_TRUE(ev->item0b_onClick(ev->eviwk));
  EXPECT_EQ(copy.demoFunc, &Evidence::item01_doEvent);
  EXPECT_EQ(copy.msgId, 138u);
  EXPECT_EQ(copy.c_pos, ev->EvidenceInfoTbl[1].c_pos);

  k->Model.Obj3DWork.clear();
  Start(11);
  ev->eviwk.hit_id = 3;
  EXPECT_TRUE(ev->item0b_onClick(ev->eviwk));
  EXPECT_EQ(ev->eviwk.pInfo->demoFunc, nullptr) << "row 11 has no demo to get back";
  EXPECT_EQ(ev->eviwk.pInfo->msgId, 130u);
}

}  // namespace
}  // namespace kxtest
