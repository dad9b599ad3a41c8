// The person opcodes on small scripts: setting the speaking character with its talk and wait
// motions, the motion queue and its play through the person's move function, showing, hiding,
// the timed wait and the person's fade.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tables/display/object_table.h"
#include "tests/script/opcode_fixture.h"

namespace kxtest {
namespace {

using kx::nitro::OBJ_WORK;

// Sequences of the stand-in pack's characters; any row of the sequence table with a parts key
// shows on the work's seqId.
constexpr std::uint16_t TALK = 177, WAIT = 181, NOD = 187, SHRUG = 201;

// Gives every test a fresh object pool and short access to the player work, its running sequence
// and the motion queue. BE_MOVE in the work's be_flag stands for a motion that is still playing,
// so clearing it is enough to simulate the end of one.
class PersonTest : public OpcodeTest {
 protected:
  void SetUp() override {
    OpcodeTest::SetUp();
    k->Obj.Obj_init();  // the object pool and the player work
    // Pl() dereferences this pointer without a check. A fatal failure in SetUp keeps the test body
    // from running.
    ASSERT_NE(k->Obj.pPlayerWk, nullptr);
  }
  OBJ_WORK& Pl() { return *k->Obj.pPlayerWk; }
  std::uint16_t Seq() { return Pl().pCellAnim.seqId; }
  // The motion ends as the move pass finds its animation over.
  void MotionEnds() { Pl().be_flag &= ~OBJ_WORK::BE_MOVE; }
  // The queue is a ring of 32 entries, so the distance is masked with 31. With head 31 and tail 0
  // the result is (0 - 31) & 31 = 1. Equal indices count as empty.
  int Queued() {
    const auto& q = k->Gwk.motp;
    return static_cast<int>((q.tail - q.head) & 31);
  }
};

TEST_F(PersonTest, PersonSetTakesTheCharacterAndItsMotionsAndEmptiesTheQueue) {
  struct Case {
    const char* name;
    std::vector<std::uint16_t> words;
    std::uint16_t talk, wait;
    std::uint8_t player;
    bool shown;
    int stepped;
  };
  // 0x1e carries a character, a talk motion and a wait motion; 0x8e carries a character and one
  // motion used for both. Character 0 still stores the motions but takes the person off. In 0x8007
  // the top bit is not part of the character, which is 7.
  const std::vector<Case> cases{
      {"TwoMotions", {0x1e, 7, TALK, WAIT}, TALK, WAIT, 7, true, 4},
      {"OneMotionForBoth", {0x8e, 12, NOD}, NOD, NOD, 12, true, 3},
      {"HighBitsPlaceButDoNotNameTheCharacter", {0x1e, 0x8007, TALK, WAIT}, TALK, WAIT, 7, true, 4},
      {"NoCharacterTakesThePersonOff", {0x1e, 0, TALK, WAIT}, TALK, WAIT, 0, false, 4},
      {"NoCharacterWithOneMotion", {0x8e, 0, NOD}, NOD, NOD, 0, false, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Two stale motions are queued so that an empty queue afterwards proves that the opcode
    // cleared it.
    k->Gwk.motp.Push(SHRUG);
    k->Gwk.motp.Push(SHRUG);
    Pl().be_flag |= OBJ_WORK::BE_TRANS;
    Pl().player_id = 3;
    // The flag starts at the opposite of the expected value, so a handler that left it alone would
    // fail.
    k->Tantei.person_flag = c.shown ? 0 : 1;
    EXPECT_EQ(Run(c.words), 0u);
    EXPECT_EQ(k->Gwk.Def_talk_foa, c.talk);
    EXPECT_EQ(k->Gwk.Def_wait_foa, c.wait);
    EXPECT_TRUE(k->Gwk.motp.Empty());
    EXPECT_EQ(k->Tantei.person_flag, c.shown ? 1 : 0);
    EXPECT_EQ((Pl().be_flag & OBJ_WORK::BE_TRANS) != 0, c.shown);
    if (c.shown) {
      EXPECT_EQ(Pl().player_id, c.player);
      EXPECT_EQ(Seq(), c.talk);
      EXPECT_NE(Pl().be_flag & OBJ_WORK::BE_MOVE, 0u);
      EXPECT_EQ(Pl().pos_y, 96);
    }
    EXPECT_EQ(Stepped(), c.stepped);
  }
}

TEST_F(PersonTest, StandInScriptSetsThePersonPlaysItsQueueFadesAndHides) {
  constexpr std::uint16_t END_FRAME = 0x53;
  // A person with two queued motions, a wait for them, a fade out, a timed wait and a hide.
  LoadScenario({{0x1e, 7, TALK, WAIT, 0x8f, NOD, 0x8f, SHRUG, 0x63, 0x31, 4, 2, 0x4e, 3, 0x38, 0, END_FRAME,
                 END_FRAME, END_FRAME}});
  k->Message_set(128);
  k->Reg.BLDY = 0;  // the story screen is lit
  std::vector<std::uint16_t> talk;
  int frames = 0;
  // The frame limit turns a wait that never ends into a failed check instead of a hanging test.
  while (Word() < 18 && frames < 200) {
    Frame();
    k->Obj.Obj_main();  // the person's move function plays the queue
    // Only changes are recorded, so the list gives the order of the motions however many frames
    // each one lasts.
    if (talk.empty() || talk.back() != k->Gwk.Def_talk_foa) talk.push_back(k->Gwk.Def_talk_foa);
    ++frames;
  }
  EXPECT_EQ(Word(), 18);
  EXPECT_LT(frames, 200);
  EXPECT_EQ(talk, (std::vector<std::uint16_t>{TALK, NOD, SHRUG}));
  EXPECT_EQ(Pl().player_id, 7);
  EXPECT_EQ(Pl().be_flag & OBJ_WORK::BE_TRANS, 0u);
  EXPECT_EQ(Seq(), WAIT);  // the timed wait's motion
  EXPECT_EQ(k->Gwk.Fade_time, 2);
  // Hiding with 0x38 clears BE_TRANS only. The flag set by 0x1e and the character number both
  // survive it.
  EXPECT_EQ(k->Tantei.person_flag, 1);
}

TEST_F(PersonTest, PersonTakesItsPlaceFromTheStoryPicture) {
  k->Bgwk[0].Bg256_no = 42;
  k->Bgwk[0].Bg256_dir = 0x30;  // a wide picture seen from its right end
  // All three calls name character 7 and differ only in the top two bits of the word. The -128 of
  // the middle call ensures that the last check cannot pass on a position left over from the
  // first.
  Run({0x1e, 0xc007, TALK, WAIT});
  EXPECT_EQ(Pl().pos_x, 128);  // -128 + 256
  EXPECT_EQ(Pl().Bg_no, 42);
  Run({0x1e, 0x8007, TALK, WAIT});
  EXPECT_EQ(Pl().pos_x, -128);
  Run({0x1e, 7, TALK, WAIT});
  EXPECT_EQ(Pl().pos_x, 128);
}

TEST_F(PersonTest, PerceiveModeLeavesThePersonAndItsQueueAlone) {
  struct Case {
    const char* name;
    std::vector<std::uint16_t> words;
    std::uint32_t frameEnds;
    int stepped;
  };
  // The opcodes still step over all their words in this mode, or the script would read arguments
  // as codes. With a motion queued, 0x63 would normally hold and step nothing; here it ends the
  // frame but steps its one word.
  const std::vector<Case> cases{
      {"PersonSet", {0x1e, 12, NOD, NOD}, 0, 4},
      {"PersonSetOneMotion", {0x8e, 12, NOD}, 0, 3},
      {"Queue", {0x8f, NOD}, 0, 2},
      {"PlayNext", {0x8f, 0}, 0, 2},
      {"WaitForTheQueueGoesOnAndEndsTheFrame", {0x63}, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // This setup runs with the mode off, which is why the mode is switched back before the checks.
    // It also empties the queue, so the one SHRUG pushed next is exactly what must remain.
    Run({0x1e, 7, TALK, WAIT});
    k->Gwk.motp.Push(SHRUG);
    k->Gwk.minuku_mode_on = 1;
    EXPECT_EQ(Run(c.words), c.frameEnds);
    k->Gwk.minuku_mode_on = 0;
    EXPECT_EQ(Pl().player_id, 7);
    EXPECT_EQ(k->Gwk.Def_talk_foa, TALK);
    EXPECT_EQ(k->Gwk.Def_wait_foa, WAIT);
    EXPECT_EQ(Queued(), 1);
    EXPECT_EQ(Stepped(), c.stepped);
  }
}

TEST_F(PersonTest, QueueKeepsThirtyOneMotionsAndDropsTheNext) {
  // A non-zero argument queues that motion. The numbers run from 1001 to 1032, and one entry of
  // the ring stays free because a 32nd motion would make tail equal head, which reads as empty.
  for (int i = 1; i <= 32; ++i) Run({0x8f, static_cast<std::uint16_t>(1000 + i)});
  EXPECT_EQ(Queued(), 31);
  std::vector<std::uint16_t> played;
  while (!k->Gwk.motp.Empty()) {
    // Argument 0 takes the next motion out instead of queueing one, so each pass shortens the
    // queue and the loop ends.
    Run({0x8f, 0});
    played.push_back(k->Gwk.Def_talk_foa);
  }
  ASSERT_EQ(played.size(), 31u);
  EXPECT_EQ(played.front(), 1001);
  EXPECT_EQ(played.back(), 1031);  // 1032 never entered
}

TEST_F(PersonTest, MovePassPlaysQueuedMotionsOneAtATimeAsEachEnds) {
  Run({0x1e, 7, TALK, WAIT});
  Run({0x8f, NOD});
  Run({0x8f, SHRUG});
  ASSERT_NE(Pl().be_flag & OBJ_WORK::BE_MOVE, 0u);  // the talk motion plays

  // While BE_MOVE is set the pass takes nothing from the queue.
  k->Obj.playerMove(Pl());
  EXPECT_EQ(Queued(), 2);
  EXPECT_EQ(k->Gwk.Def_talk_foa, TALK);

  MotionEnds();
  k->Obj.playerMove(Pl());
  EXPECT_EQ(Queued(), 1);
  // A motion played from the queue also becomes the default talk motion, replacing the one 0x1e
  // had set.
  EXPECT_EQ(k->Gwk.Def_talk_foa, NOD);
  EXPECT_EQ(Seq(), NOD);

  // Without the display engines an animation has no frames, so the pass ends it at once.
  Pl().be_flag |= OBJ_WORK::BE_MOVE;  // NOD still plays
  k->Obj.playerMove(Pl());
  EXPECT_EQ(Queued(), 1);

  MotionEnds();
  k->Obj.playerMove(Pl());
  EXPECT_EQ(k->Gwk.Def_talk_foa, SHRUG);
  EXPECT_TRUE(k->Gwk.motp.Empty());
}

TEST_F(PersonTest, PictureTextOnTheStoryScreenHoldsTheQueue) {
  Run({0x1e, 7, TALK, WAIT});
  Run({0x8f, NOD});
  MotionEnds();
  // The motion has already ended, so this status bit alone is what keeps the queue from being
  // played. Once it is cleared, the same call takes the motion out.
  k->Mess.status |= Korvex::MES_ST_BG0MESS;
  k->Obj.playerMove(Pl());
  EXPECT_EQ(Queued(), 1);
  k->Mess.status &= ~Korvex::MES_ST_BG0MESS;
  k->Obj.playerMove(Pl());
  EXPECT_TRUE(k->Gwk.motp.Empty());
}

TEST_F(PersonTest, PlayNextStartsTheNextMotionEvenWhileOnePlays) {
  Run({0x1e, 7, TALK, WAIT});
  Run({0x8f, NOD});
  ASSERT_NE(Pl().be_flag & OBJ_WORK::BE_MOVE, 0u);
  // Unlike the move pass, the opcode does not look at BE_MOVE and replaces a running motion at
  // once.
  EXPECT_EQ(Run({0x8f, 0}), 0u);
  EXPECT_EQ(k->Gwk.Def_talk_foa, NOD);
  EXPECT_EQ(Seq(), NOD);
  EXPECT_EQ(Stepped(), 2);

  EXPECT_EQ(Run({0x8f, 0}), 0u);  // an empty queue changes nothing
  EXPECT_EQ(k->Gwk.Def_talk_foa, NOD);
}

TEST_F(PersonTest, QueueFromADamagedSaveStaysInsideItsRing) {
  k->Gwk.motp.playSeq[4] = NOD;
  // Only the low five bits count as an index: 0x10004 & 31 is 4 and 0xff & 31 is 31. Used
  // unmasked, either value would index far outside the ring.
  k->Gwk.motp.head = 0x10004;  // reads as entry 4
  k->Gwk.motp.tail = 0xff;     // reads as entry 31
  Run({0x8f, 0});
  EXPECT_EQ(k->Gwk.Def_talk_foa, NOD);
  // The advanced index is stored in its reduced form, 4 + 1 = 5, so the damaged upper bits are
  // gone after one use. The tail wraps in the same way from 31 to 0.
  EXPECT_EQ(k->Gwk.motp.head, 5u);
  Run({0x8f, SHRUG});
  EXPECT_EQ(k->Gwk.motp.playSeq[31], SHRUG);
  EXPECT_EQ(k->Gwk.motp.tail, 0u);
}

TEST_F(PersonTest, MotionWaitHoldsUntilTheQueueIsEmptyAndTheMotionHasEnded) {
  struct Case {
    const char* name;
    bool queued, playing;
    std::uint32_t frameEnds;
    int stepped;
  };
  // Holding means returning 1 and stepping nothing, so the same code is met again on the next
  // frame. Either condition alone is enough to hold.
  const std::vector<Case> cases{{"NothingLeftGoesOn", false, false, 0, 1},
                                {"QueuedMotionHolds", true, false, 1, 0},
                                {"PlayingMotionHolds", false, true, 1, 0},
                                {"BothHold", true, true, 1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    k->Gwk.motp.Clear();
    if (c.queued) k->Gwk.motp.Push(NOD);
    // The work is shared by all the cases, so BE_MOVE has to be set or cleared explicitly each
    // time.
    if (c.playing) Pl().be_flag |= OBJ_WORK::BE_MOVE;
    else MotionEnds();
    EXPECT_EQ(Run({0x63}), c.frameEnds);
    EXPECT_EQ(Stepped(), c.stepped);
  }
}

TEST_F(PersonTest, ShowHideAndTheMonochromeMark) {
  Pl().be_flag &= ~OBJ_WORK::BE_TRANS;
  EXPECT_EQ(Run({0x38, 1}), 0u);
  EXPECT_NE(Pl().be_flag & OBJ_WORK::BE_TRANS, 0u);
  EXPECT_EQ(Stepped(), 2);
  Run({0x38, 0});
  EXPECT_EQ(Pl().be_flag & OBJ_WORK::BE_TRANS, 0u);
  // The low byte of 0x8000 is zero, yet the person is shown: the whole word is tested, not just
  // its low byte.
  Run({0x38, 0x8000});
  EXPECT_NE(Pl().be_flag & OBJ_WORK::BE_TRANS, 0u);

  EXPECT_EQ(Run({0x68}), 0u);
  EXPECT_NE(Pl().be_flag & 0x400u, 0u);
  EXPECT_EQ(Stepped(), 1);
}

TEST_F(PersonTest, TalkAndWaitMotionsStartOnlyFromTheMainWindow) {
  struct Case {
    const char* name;
    std::uint16_t code;
    int window;
    std::uint16_t seq;
  };
  const std::vector<Case> cases{{"TalkMainWindow", 0x59, 0, TALK},
                                {"WaitMainWindow", 0x5a, 0, WAIT},
                                {"TalkEventWindow", 0x59, 1, SHRUG},
                                {"WaitEventWindow", 0x5a, 1, SHRUG}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both defaults become SHRUG here and are then overwritten, so SHRUG is left only as the
    // running sequence. Seeing it afterwards proves that the event window started no motion,
    // although the code still steps and ends the frame.
    Run({0x8e, 7, SHRUG});
    k->Gwk.Def_talk_foa = TALK;
    k->Gwk.Def_wait_foa = WAIT;
    EXPECT_EQ(Run({c.code}, c.window), 1u);
    EXPECT_EQ(Seq(), c.seq);
    EXPECT_EQ(Stepped(), 1);
  }
}

TEST_F(PersonTest, TimedWaitHoldsItsCountOfFramesInTheWaitMotion) {
  struct Case {
    const char* name;
    std::uint16_t a;
    int heldFrames;
  };
  // Only the low byte of the argument is the count, so 0x0102 holds for 2 frames.
  const std::vector<Case> cases{{"NoneGoesOnAtOnce", 0, 0},
                                {"OneFrame", 1, 1},
                                {"ThreeFrames", 3, 3},
                                {"LowByteCounts", 0x0102, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Run({0x8e, 7, TALK});
    k->Gwk.Def_wait_foa = WAIT;
    Start({0x4e, c.a});
    W().meswk = 0;
    int held = 0;
    // The limit lies above 0x0102 = 258, so a count taken from the whole word would show up as a
    // wrong number of held frames.
    while (Step() == 1 && held < 300) {
      ++held;
      EXPECT_EQ(Stepped(), 0);
      EXPECT_EQ(Seq(), WAIT);
    }
    EXPECT_EQ(held, c.heldFrames);
    EXPECT_EQ(Stepped(), 2);
    // The low byte of meswk has to be zero again when the wait is over. The wait motion is started
    // even when the count is 0.
    EXPECT_EQ(W().meswk & 0xff, 0);
    EXPECT_EQ(Seq(), WAIT);
  }
}

TEST_F(PersonTest, FadeStartsTheBlendOfThePerson) {
  constexpr std::uint32_t FADE_OUT_BITS = OBJ_WORK::BE_FADE_OUT | OBJ_WORK::BE_FADE_OUT2;
  struct Case {
    const char* name;
    std::uint16_t sw;
    bool fadedOut;
    std::uint8_t speedBefore;
    bool starts;
    bool fadedOutAfter;
    std::uint8_t speedAfter;
  };
  // Value 1 fades in and sets the level to 16. Value 4 fades out from level 0, unless the person
  // is already faded out, in which case the current level, such as 7, is kept. With 5 the fade in
  // wins, and 0x101 starts nothing even though its low byte is 1.
  const std::vector<Case> cases{
      {"InFromFadedOut", 1, true, 16, true, false, 16},
      {"InFromShown", 1, false, 0, true, false, 16},
      {"OutFromShown", 4, false, 9, true, true, 0},
      {"OutAgainKeepsTheLevel", 4, true, 7, true, true, 7},
      {"InWinsOverOut", 5, true, 3, true, false, 16},
      {"NeitherStartsNothing", 2, false, 5, false, false, 5},
      {"HighByteStartsNothing", 0x101, true, 5, false, true, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Pl().be_flag = OBJ_WORK::BE_ALIVE | (c.fadedOut ? FADE_OUT_BITS : 0);
    Pl().pCellAnim.info.objMode = 0;
    k->Reg.BLDY = 0;
    // The blend registers and fade counters start at values that a started fade must change, so
    // both starting and not starting can be seen.
    k->Reg.BLDCNT = 0x3942;
    k->Gwk.Fade_speed = c.speedBefore;
    k->Gwk.Fade_timer = 5;
    k->Gwk.Fade_time = 0;
    EXPECT_EQ(Run({0x31, c.sw, 6}), 0u);
    EXPECT_EQ(Stepped(), 3);
    EXPECT_EQ(k->Gwk.Fade_speed, c.speedAfter);
    // Both fade-out bits must be set together; one of them alone does not count as faded out.
    EXPECT_EQ((Pl().be_flag & FADE_OUT_BITS) == FADE_OUT_BITS, c.fadedOutAfter);
    if (!c.starts) {
      EXPECT_EQ(Pl().be_flag & OBJ_WORK::BE_FADE, 0u);
      EXPECT_EQ(k->Reg.BLDCNT, 0x3942);
      continue;
    }
    EXPECT_NE(Pl().be_flag & OBJ_WORK::BE_FADE, 0u);
    EXPECT_NE(Pl().be_flag & OBJ_WORK::BE_TRANS, 0u);
    EXPECT_EQ(Pl().pCellAnim.info.objMode, 1);
    EXPECT_EQ(k->Gwk.Fade_time, 6);
    EXPECT_EQ(k->Gwk.Fade_timer, 0);
    EXPECT_EQ(k->Reg.BLDCNT, 0x940);
    // The two blend weights add up to 16, with the level in the high byte. Level 16 gives 0x1000,
    // level 7 gives 0x0709 and level 0 gives 0x0010.
    EXPECT_EQ(k->Reg.BLDALPHA, (c.speedAfter << 8) | (16 - c.speedAfter));
  }
}

TEST_F(PersonTest, FadeWaitsForADarkScreenOrARunningFade) {
  struct Case {
    const char* name;
    std::uint16_t bldy;
    std::uint32_t be;
  };
  const std::vector<Case> cases{{"StoryScreenDark", 16, 0}, {"PersonAlreadyFading", 0, OBJ_WORK::BE_FADE}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Pl().be_flag = OBJ_WORK::BE_ALIVE | c.be;
    k->Reg.BLDY = c.bldy;
    k->Gwk.Fade_speed = 5;
    k->Reg.BLDCNT = 0x3942;
    // A fade in would set the level to 16 if it started, so a level still at 5 shows that the
    // request was dropped before anything was written.
    k->CharFadeSet(1, 4);
    EXPECT_EQ(k->Gwk.Fade_speed, 5);
    EXPECT_EQ(k->Reg.BLDCNT, 0x3942);
  }
}

TEST_F(PersonTest, FadeOutAgainAfterAScreenFadeBlendsFromTheFullLevel) {
  // The screen fades share the level and may leave it past 16.
  Pl().be_flag = OBJ_WORK::BE_ALIVE | OBJ_WORK::BE_FADE_OUT | OBJ_WORK::BE_FADE_OUT2;
  k->Reg.BLDY = 0;
  k->Gwk.Fade_speed = 20;
  k->CharFadeSet(4, 2);
  EXPECT_EQ(k->Gwk.Fade_speed, 20);
  // The weight is capped at 16 when the register is written, giving (16 << 8) | 0, while the
  // shared level itself stays at 20. Uncapped, the second weight would be 16 - 20, a negative
  // number.
  EXPECT_EQ(k->Reg.BLDALPHA, 0x1000);
}

TEST_F(PersonTest, FadeTakesThePersonsPartsAlong) {
  OBJ_WORK* part = k->Obj.KX_ObjSet(kx::tables::OBJID_TABLE);
  ASSERT_NE(part, nullptr);
  // The part is a separate object from the same pool. The call names no object, yet the part must
  // receive the fade as well and keep this bit through it.
  part->be_flag |= OBJ_WORK::BE_SEAL;
  part->pCellAnim.info.objMode = 0;
  Pl().be_flag = OBJ_WORK::BE_ALIVE;
  k->Reg.BLDY = 0;
  k->CharFadeSet(4, 2);
  EXPECT_EQ(part->pCellAnim.info.objMode, 1);
  EXPECT_NE(part->be_flag & OBJ_WORK::BE_FADE, 0u);
  EXPECT_NE(part->be_flag & OBJ_WORK::BE_TRANS, 0u);
  EXPECT_NE(part->be_flag & OBJ_WORK::BE_SEAL, 0u);
}

}  // namespace
}  // namespace kxtest
