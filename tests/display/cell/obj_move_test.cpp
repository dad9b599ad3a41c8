// The object pass: the common display step (animation, keyframe commands, flips, position),
// the kinds that vanish at once, motion changes, the object fade and the scroll-linked object.
#include <gtest/gtest.h>

#include "display/cell/seq_cmd.h"
#include "tests/display/cell/obj_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using kx::nitro::OBJ_WORK;

// Each test gets its own world with the object works already set up. Tests set fields of g and
// flags on a work, run Frame() for one logical step, then look at the work, at what links
// recorded, or at the layer's registers.
class ObjMove : public ::testing::Test, public kxtest::ObjWorld {
 protected:
  // Obj_init has to come first, because it assigns pPlayerWk, which Player() and most tests
  // dereference.
  ObjMove() { obj.Obj_init(); }
  // The speaking character playing the test sequence, visible and animated.
  OBJ_WORK& Player() {
    // Sequence 1 is animation 0 of "_PL0100": looping, eight frames long, with keyframes at 0 and
    // 4.
    obj.KX_ObjMotionSetEx(obj.pPlayerWk, 1, false);
    // Obj_init leaves the character with BE_ALIVE alone, so without this bit it would stay hidden.
    obj.pPlayerWk->be_flag |= OBJ_WORK::BE_TRANS;
    return *obj.pPlayerWk;
  }
};

// The motion starts at frame 0 and each Frame() advances it by one, so three passes reach frame 3
// and the fourth lands on the keyframe at 4. Its command 0x4000003 is the sound base 0x4000000
// plus index 3 into SeqSE_Tbl.
TEST_F(ObjMove, AKeyframesSoundCommandPlaysItsEffectOnceWhenReached) {
  Player();
  for (int f = 0; f < 3; ++f) Frame();
  EXPECT_TRUE(links.sounds.empty());
  Frame();  // frame 4: the keyframe with sound command 3
  EXPECT_EQ(links.sounds, (std::vector<std::uint32_t>{kx::nitro::SeqSE_Tbl[3]}));
  EXPECT_EQ(obj.pPlayerWk->pCellAnim.seqCmd, 0u);
  // Frame 5 still shows the second keyframe, so a command raised for as long as a keyframe is
  // shown, and not just on reaching it, would add a second sound here.
  Frame();
  EXPECT_EQ(links.sounds.size(), 1u);
  EXPECT_TRUE(obj.pPlayerWk->pCellAnim.animCtrl->IsDisp());
}

// One command with everything it should send to the links; an empty list means that nothing of
// that sort may be sent.
struct CmdCase {
  const char* name;
  std::uint32_t cmd;
  std::vector<std::uint32_t> sounds;
  std::vector<kxtest::RecordingLinks::Fade> fades;
};

class SeqCmd : public ObjMove, public ::testing::WithParamInterface<CmdCase> {};

// The command is planted in the work and executed directly, without a frame, so no keyframe of the
// animation can add one of its own.
TEST_P(SeqCmd, IsExecutedOnceAndCleared) {
  const auto& c = GetParam();
  OBJ_WORK& w = *obj.pPlayerWk;
  w.pCellAnim.seqCmd = c.cmd;
  obj.seqCmdExecute(w);
  EXPECT_EQ(links.sounds, c.sounds);
  EXPECT_EQ(links.fades, c.fades);
  EXPECT_EQ(w.pCellAnim.seqCmd, 0u);
}

// Fades are listed as kind, time, speed, object. Commands with no effect, an unknown one and a
// sound index past the table must leave both lists empty, yet they are still cleared, so they
// cannot linger in the work.
INSTANTIATE_TEST_SUITE_P(
    Commands, SeqCmd,
    ::testing::Values(CmdCase{"SoundEffect", kx::nitro::SEQCMD_PL01_SE_BOUSHI, {187}, {}},
                      CmdCase{"WhiteOut", 16, {}, {{4, 1, 0, 31}}},
                      CmdCase{"WhiteIn", 17, {}, {{3, 1, 0, 31}}},
                      CmdCase{"DamageFadesTheBackgrounds", 0x8000001, {}, {{4, 1, 0, 15}}},
                      CmdCase{"DefinedWithoutEffect", 2, {}, {}},
                      CmdCase{"SoundPastTheTable", 0x4000000 + 27, {}, {}},
                      CmdCase{"Unknown", 0x123, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObjMove, TheDamageCommandWakesTheDamageObject) {
  OBJ_WORK* dmg = obj.KX_ObjSet(kx::tables::OBJID_REZUZU_DMG);
  ASSERT_NE(dmg, nullptr);
  obj.pPlayerWk->pCellAnim.seqCmd = kx::nitro::SEQCMD_PL08_DAMAGE;
  // The command sits on the speaking character but acts on another object, which therefore has to
  // exist beforehand.
  obj.seqCmdExecute(*obj.pPlayerWk);
  EXPECT_EQ(dmg->rno1, 1);
}

TEST_F(ObjMove, ObjectsOfTheDummyItemAndEtcKindsVanishInTheirFirstPass) {
  for (std::uint8_t kind : {kx::tables::OBJKIND_DUMMY, kx::tables::OBJKIND_ITEM, kx::tables::OBJKIND_ETC}) {
    OBJ_WORK* w = layer.KX_GetObjWork();
    w->kind = kind;
    w->obj_id = 200;
    w->be_flag = OBJ_WORK::BE_TRANS;
    // Level -1 lets the work's kind choose the ordering level.
    layer.KX_RegistObjWork(w, -1);
    ASSERT_EQ(layer.KX_FindObjWork(200), w);
    Frame();
    EXPECT_EQ(layer.KX_FindObjWork(200), nullptr) << int(kind);
    // Killing and freeing both happen within the one frame: the work is already back in the pool,
    // at its end.
    EXPECT_EQ(layer.WorkOT.pool.back(), w);
  }
}

TEST_F(ObjMove, AFlipRequestTogglesOncePerFrameItIsSet) {
  OBJ_WORK& p = Player();
  std::vector<int> flips;
  for (int f = 0; f < 3; ++f) {
    // Requested in passes 0 and 1 only. The pass consumes the bit, so flipHV goes 0 to 1, back to
    // 0, and then stays at 0 without a request.
    if (f < 2) p.be_flag |= OBJ_WORK::BE_HREVERSE;
    Frame();
    flips.push_back(p.pCellAnim.info.flipHV);
  }
  EXPECT_EQ(flips, (std::vector<int>{1, 0, 0}));
  EXPECT_FALSE(p.be_flag & OBJ_WORK::BE_HREVERSE);
}

TEST_F(ObjMove, ANonLoopingMotionStopsAnimatingAtItsEnd) {
  OBJ_WORK& p = Player();
  obj.KX_ObjMotionSetEx(&p, 2, false);  // ten frames, not looping
  // Ten passes use up the whole length of animation 1. Only the stepping ends; the last picture
  // stays on screen.
  for (int f = 0; f < 10; ++f) Frame();
  EXPECT_FALSE(p.be_flag & OBJ_WORK::BE_MOVE);
  EXPECT_TRUE(p.pCellAnim.animCtrl->IsDisp());  // still drawn
}

TEST_F(ObjMove, TheSameMotionIsNotStartedAgainUnlessForced) {
  OBJ_WORK& p = Player();
  // A started motion gets a new drawer, so comparing drawers tells a restart from a call that was
  // ignored.
  auto drawer = p.pCellAnim.animCtrl;
  obj.KX_ObjMotionSetEx(&p, 1, false);
  EXPECT_EQ(p.pCellAnim.animCtrl, drawer);
  obj.KX_ObjMotionSetEx(&p, 1, true);
  EXPECT_NE(p.pCellAnim.animCtrl, drawer);
  EXPECT_EQ(p.pCellAnim.info.objPrio, 4);
}

TEST_F(ObjMove, NeitherMotionNorDrawWhileTheStoryWindowHoldsBg0) {
  OBJ_WORK& p = Player();
  // Shows the cell once, so that the hidden state checked at the end comes from the message status
  // and not from a cell that was never drawn.
  Frame();
  g.Mess_status = kx::nitro::KorvexObj::MES_ST_BG0MESS;
  obj.KX_ObjMotionSetEx(&p, 2, false);
  EXPECT_EQ(p.pCellAnim.seqId, 1);
  Frame();
  EXPECT_FALSE(p.pCellAnim.animCtrl->IsDisp());
}

TEST_F(ObjMove, TheQuakeShiftsCellsOnTheScreenOfTheActiveWindow) {
  OBJ_WORK& p = Player();  // on the story screen
  p.pos_x = 100;
  p.pos_y = 50;
  g.Quake_x = 3;
  g.Quake_y = -2;
  Frame();
  // The quake is subtracted from the position: 100 - 3 = 97 and 50 - (-2) = 52.
  EXPECT_EQ(p.pCellAnim.info.posX, 97);
  EXPECT_EQ(p.pCellAnim.info.posY, 52);
  g.Mess_active_win = 1;  // the touch screen's window: the story screen stays still
  Frame();
  EXPECT_EQ(p.pCellAnim.info.posX, 100);
}

// Fade_time 2 means one step every second frame, and sixteen steps take 32 frames. Each step
// lowers the low byte of BLDALPHA by one and raises the high byte by one: 0x0010, 0x010F, 0x020E.
TEST_F(ObjMove, TheSpeakingCharactersFadeOutStepsEveryTimeFramesAndHidesIt) {
  OBJ_WORK& p = Player();
  p.be_flag |= OBJ_WORK::BE_FADE | OBJ_WORK::BE_FADE_OUT;
  p.pCellAnim.info.objMode = 1;
  OBJ_WORK* seal = layer.KX_GetObjWork();  // a part of the character fades with it
  seal->kind = kx::tables::OBJKIND_NONE;  // drawn by its owner
  seal->be_flag = OBJ_WORK::BE_SEAL | OBJ_WORK::BE_TRANS | OBJ_WORK::BE_FADE;
  seal->pCellAnim.info.objMode = 1;
  layer.KX_RegistObjWork(seal, 7);
  g.Fade_time = 2;
  int frames = 0;
  std::vector<std::uint16_t> alpha;
  // The limit of 100 keeps a fade that never ends from hanging the test.
  while ((p.be_flag & OBJ_WORK::BE_TRANS) && frames < 100) {
    Frame();
    ++frames;
    if (frames <= 4) alpha.push_back(layer.Reg.BLDALPHA);
  }
  EXPECT_EQ(frames, 32);
  EXPECT_EQ(alpha, (std::vector<std::uint16_t>{0x0010, 0x010F, 0x010F, 0x020E}));
  // Once the fade is over, the blend registers hold these fixed values and not the last step of
  // the ramp.
  EXPECT_EQ(layer.Reg.BLDCNT, 0x3942);
  EXPECT_EQ(layer.Reg.BLDALPHA, 0x071F);
  EXPECT_FALSE(p.killed());
  EXPECT_FALSE(p.be_flag & OBJ_WORK::BE_FADE);
  EXPECT_EQ(p.pCellAnim.info.objMode, 0);
  // The comparison is exact: the part loses its visible and fade bits with the character but, like
  // the character, stays alive.
  EXPECT_EQ(seal->be_flag, OBJ_WORK::BE_SEAL | OBJ_WORK::BE_ALIVE);
  EXPECT_EQ(seal->pCellAnim.info.objMode, 0);
}

TEST_F(ObjMove, AMotionStopWithTheRestartBitStepsTheSpeakingCharacter) {
  OBJ_WORK& p = Player();
  for (int f = 0; f < 4; ++f) Frame();
  ASSERT_EQ(p.pCellAnim.info.cellIdx, 1);
  OBJ_WORK* other = layer.KX_GetObjWork();
  // The low part, 1, stops the work passed in, while bit 0x80 restarts the speaking character, a
  // different work. The value 2 further down lifts the stop again.
  obj.KX_ObjMotionStopEx(other, 0x81);
  EXPECT_TRUE(other->be_flag & OBJ_WORK::BE_MOTION_STOP);
  EXPECT_EQ(p.pCellAnim.info.cellIdx, 0);  // restarted and stepped once
  EXPECT_EQ(p.pCellAnim.animCtrl->NowAnimFrame(), 1);
  obj.KX_ObjMotionStopEx(other, 2);
  EXPECT_FALSE(other->be_flag & OBJ_WORK::BE_MOTION_STOP);
}

class OtherFade : public ObjMove, public ::testing::WithParamInterface<bool> {};

// The speaking character survives its fade-out; other characters do so only with BE_FADE_OUT2.
// With Fade_time 1 the sixteen steps take sixteen frames.
TEST_P(OtherFade, AnotherCharacterIsKilledAtTheEndUnlessItStays) {
  OBJ_WORK* w = layer.KX_GetObjWork();
  w->kind = kx::tables::OBJKIND_PLAYER;
  w->obj_id = 201;
  w->be_flag = OBJ_WORK::BE_TRANS | OBJ_WORK::BE_FADE | OBJ_WORK::BE_FADE_OUT | (GetParam() ? OBJ_WORK::BE_FADE_OUT2 : 0);
  layer.KX_RegistObjWork(w, -1);
  g.Fade_time = 1;
  for (int f = 0; f < 16; ++f) Frame();
  EXPECT_EQ(layer.KX_FindObjWork(201) != nullptr, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Stay, OtherFade, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "FadeOut2Stays" : "Killed"; });

TEST_F(ObjMove, AFadeWithZeroTimeEnds) {
  OBJ_WORK& p = Player();
  p.be_flag |= OBJ_WORK::BE_FADE;  // fading in
  // Fade_speed holds the progress of the fade, and fading in brings it down from 16 to 0. The
  // character stays visible afterwards, unlike after a fade-out.
  g.Fade_speed = 16;
  g.Fade_time = 0;
  for (int f = 0; f < 16; ++f) Frame();
  EXPECT_FALSE(p.be_flag & OBJ_WORK::BE_FADE);
  EXPECT_EQ(g.Fade_speed, 0);
  EXPECT_TRUE(p.be_flag & OBJ_WORK::BE_TRANS);
}

TEST_F(ObjMove, AScreenFadeCancelsTheObjectFade) {
  OBJ_WORK& p = Player();
  p.be_flag |= OBJ_WORK::BE_FADE | OBJ_WORK::BE_FADE_OUT;
  // A nonzero screen fade status ends the object fade in a single pass and clears its progress.
  g.Fade_status = 1;
  Frame();
  EXPECT_FALSE(p.be_flag & OBJ_WORK::BE_FADE);
  EXPECT_EQ(g.Fade_speed, 0);
}

TEST_F(ObjMove, AScrollLinkedObjectLeavesWithItsBackground) {
  // Both rounds use object id 210, which works because each round ends with the object gone.
  for (std::uint8_t id : {0, 1}) {
    OBJ_WORK* w = layer.KX_GetObjWork();
    w->kind = kx::tables::OBJKIND_SCROBJ;
    w->id = id;
    w->obj_id = 210;
    w->be_flag = OBJ_WORK::BE_TRANS;
    layer.KX_RegistObjWork(w, -1);
    // The object takes over the number of the background on show, and a later difference between
    // the two is what makes it leave.
    g.Bg256_no = 7;
    Frame();
    Frame();
    EXPECT_EQ(w->Bg_no, 7);
    g.Bg256_no = 8;
    Frame();
    // id 1 goes at once; id 0 is drawn once more, then goes.
    EXPECT_EQ(layer.KX_FindObjWork(210) != nullptr, id == 0);
    Frame();
    EXPECT_EQ(layer.KX_FindObjWork(210), nullptr);
  }
}

TEST_F(ObjMove, SteadyScreenEffectsReachOnlyTheCharacterAndFlaggedObjects) {
  g.SpEf_status = 0xFFFE;
  obj.KX_ObjColorEffectSet(*obj.pPlayerWk);
  // This work has no flags set, so an effect reaching it would show up as an extra "obj 9" entry.
  OBJ_WORK* plain = layer.KX_GetObjWork();
  plain->obj_id = 9;
  obj.KX_ObjColorEffectSet(*plain);
  EXPECT_EQ(links.effects, (std::vector<std::string>{"CLUT_To_Monochrome 31 1 obj 0"}));
  EXPECT_EQ(obj.pPlayerWk->pEffectFunc, "CLUT_To_Monochrome");
  // A stored effect is applied again whatever the screen does now.
  g.SpEf_status = 0xFFFB;
  // The name stored in pEffectFunc wins over the new status, so the same effect is sent a second
  // time.
  obj.KX_ObjColorEffectSet(*obj.pPlayerWk);
  EXPECT_EQ(links.effects.back(), "CLUT_To_Monochrome 31 1 obj 0");
}

// Built without the fixture, since ObjWorld always binds every field. One null pointer is enough
// for the constructor to throw, so the object pass never runs with a field missing.
TEST(ObjLinks, EveryFieldMustBeBound) {
  kxtest::CellWorld world;
  kxtest::RecordingLinks links;
  kxtest::GlobalFields g;
  auto fields = g.Bind();
  fields.Bg256_no = nullptr;
  EXPECT_THROW(kx::nitro::KorvexObj(world.layer, links, fields), std::invalid_argument);
}

}  // namespace
