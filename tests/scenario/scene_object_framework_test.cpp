// The scene-object program framework: the order of the object pass, the program table's
// numbers, the character hooks, following the speaking character, the works' typed
// references in a save, and the programs after a restore.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/save/save_format_error.h"
#include "engine/save/serial_reader.h"
#include "engine/save/serial_writer.h"
#include "scenario/player_hooks.h"
#include "tests/scenario/scene_fixture.h"
#include "tests/support/log_capture.h"

namespace kxtest {
namespace {

using kx::nitro::ObjRef;
using kx::nitro::ObjVec3;
using kx::nitro::VNS_CellRegInfo;
namespace sc = kx::scenario;

using SceneFramework = SceneObjectTest;

TEST_F(SceneFramework, AChildMadeDuringThePassTakesItsFirstStepInThatPass) {
  // The overlay is chosen from the character's sequence: 698 here leads to 699 on the overlay.
  Player().pCellAnim.seqId = 698;
  // A bare overlay, as the script's object opcode makes it, makes the proper ones as it moves.
  OBJ_WORK* trigger = k->Obj.KX_ObjSet(kx::tables::OBJID_PLEFFECT);
  ASSERT_NE(trigger, nullptr);
  Pass();
  // Killed works are cleared at the end of the pass, so the killed mark may be gone by now; a
  // record that no longer carries the overlay's id counts as gone too.
  EXPECT_TRUE(trigger->killed() || trigger->obj_id != kx::tables::OBJID_PLEFFECT) << "the trigger went";
  const auto overlays = All(kx::tables::OBJID_PLEFFECT);
  ASSERT_EQ(overlays.size(), 1u);
  // A new work starts with rno0 at 0. Finding 1 after a single pass means the pass also reached
  // the work that was added while it was running.
  EXPECT_EQ(overlays[0]->rno0, 1) << "its first step ran in the pass that made it";
  EXPECT_EQ(overlays[0]->pCellAnim.seqId, 699);
}

TEST_F(SceneFramework, AKillThenASetOfOneIdInOneFrameGivesAFreshWork) {
  OBJ_WORK* old = k->Obj.KX_ObjSet(kx::tables::OBJID_IGIARI);
  ASSERT_NE(old, nullptr);
  Pass(10);
  ASSERT_EQ(old->timer, 10u);
  // A mark in the free area, so that a new work taking over old contents would be noticed.
  old->free_[3] = 7;
  // Killing just marks the work; its record stays taken until the pass ends. The set that follows
  // must therefore use another record, and a lookup by id must pass over the marked one.
  k->Obj.KX_ObjKill(kx::tables::OBJID_IGIARI);
  OBJ_WORK* fresh = k->Obj.KX_ObjSet(kx::tables::OBJID_IGIARI);
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, old) << "the killed work is not reused before the pass ends";
  EXPECT_EQ(Find(kx::tables::OBJID_IGIARI), fresh) << "and not found";
  EXPECT_EQ(fresh->timer, 0u);
  EXPECT_EQ(fresh->rno0, 0);
  EXPECT_EQ(fresh->free_, kx::nitro::ObjFreeArea{});
  Pass();
  EXPECT_EQ(fresh->timer, 1u);
  EXPECT_EQ(All(kx::tables::OBJID_IGIARI).size(), 1u);
  // The old pointer still leads to the pool's record, which now has kind 0 and is free to be
  // handed out again.
  EXPECT_EQ(old->kind, 0) << "the killed work was cleared after the pass";
}

TEST_F(SceneFramework, ProgramsWithoutABodyLeaveTheWorkAsItWasMade) {
  // 18 and 30 are empty on purpose.
  for (std::uint8_t program : {sc::SET_OP2RAIN_ATO, sc::SET_MOJI_ARROW2}) {
    SCOPED_TRACE(int(program));
    OBJ_WORK* w = Direct(program);
    ASSERT_NE(w, nullptr);
    w->pos_x = 17;
    // Three passes must change nothing: a work with such a program stays alive and hidden until
    // something else puts it away.
    Pass(3);
    EXPECT_FALSE(w->killed());
    EXPECT_EQ(w->be_flag, OBJ_WORK::BE_ALIVE);
    EXPECT_EQ(w->rno0, 0);
    EXPECT_EQ(w->pos_x, 17);
    // Put back and cleared by a pass, so the next program starts without this work.
    k->KX_PutObjWork(w);
    Pass();
  }
}

TEST_F(SceneFramework, ANumberPastTheTableIsPutAwayLikeZeroAndLoggedOnce) {
  ErrorLogCapture log;
  std::vector<OBJ_WORK*> works;
  // 0 has a slot that puts the work away, whereas 57 and 255 have none and must end the same way
  // instead of being used as an index. 57 comes twice to test the single log entry within one
  // pass.
  for (std::uint8_t program : {std::uint8_t{0}, std::uint8_t{57}, std::uint8_t{57}, std::uint8_t{255}}) {
    works.push_back(Direct(program));
    works.back()->be_flag |= OBJ_WORK::BE_TRANS | OBJ_WORK::BE_MOVE;
  }
  Pass();
  for (OBJ_WORK* w : works) EXPECT_EQ(w->kind, 0) << "put away and cleared";
  // The same number in a later pass must stay quiet too, so the log remembers numbers across
  // passes.
  Direct(57);
  Pass();
  // Only the errors about the table are counted, so an unrelated one can't upset the result.
  const auto past = std::count_if(log.errors.begin(), log.errors.end(),
                                  [](const std::string& e) { return e.find("past the table") != std::string::npos; });
  EXPECT_EQ(past, 2) << "once for 57, once for 255";
}

TEST_F(SceneFramework, TheProgramTableHasTheBuiltProgramsInTheirSlots) {
  const auto& t = sc::SetMoveTbl();
  // A work's id is the index into this table, so a program in the wrong slot would run for other
  // objects. Slot 0 holds the function that puts a work away, which is why a work of program 0
  // vanishes in its first pass.
  EXPECT_EQ(t[0], &sc::KX_PutObjWork);
  EXPECT_EQ(t[sc::SET_TABLE], &sc::Set01);
  EXPECT_EQ(t[sc::SET_IGIARI], &sc::Set02);
  EXPECT_EQ(t[sc::SET_EXPL], &sc::Set03);
  EXPECT_EQ(t[sc::SET_EXPL_D], &sc::Set04);
  EXPECT_EQ(t[sc::SET_PLEFFECT], &sc::Set05);
  EXPECT_EQ(t[sc::SET_EFFECT], &sc::Set08);
  EXPECT_EQ(t[sc::SET_EXPL_H], &sc::Set14);
  EXPECT_EQ(t[sc::SET_MAPOBJ], &sc::Set1c);
}

// The hooks record what they see; Kasuga's turns 5 into 7 and Devedi's 7 into 8.
std::vector<std::string> g_hookCalls;
// The first two hooks return the sequence to go on with; each changes a single number and passes
// the others through.
std::uint16_t Kasuga(Korvex&, OBJ_WORK&, std::uint16_t id) {
  g_hookCalls.push_back("kasuga " + std::to_string(id));
  return id == 5 ? 7 : id;
}
std::uint16_t Devedi(Korvex&, std::uint16_t id) {
  g_hookCalls.push_back("devedi " + std::to_string(id));
  return id == 7 ? 8 : id;
}
// The remaining four return nothing, so they can watch the sequence but not change it.
void Sorane(Korvex&, std::uint16_t id) { g_hookCalls.push_back("sorane " + std::to_string(id)); }
void Rezuzu(Korvex&, std::uint16_t id) { g_hookCalls.push_back("rezuzu " + std::to_string(id)); }
void Seiji(Korvex&, std::uint16_t id) { g_hookCalls.push_back("seiji " + std::to_string(id)); }
void Miharu(Korvex&, std::uint16_t id) { g_hookCalls.push_back("miharu " + std::to_string(id)); }

TEST_F(SceneFramework, TheHooksRunInTheirOrderEachWithTheSequenceBeforeIt) {
  // The list is shared by the whole file and would otherwise still hold the calls of an earlier
  // run.
  g_hookCalls.clear();
  const sc::PlayerHooks hooks{Kasuga, Devedi, Sorane, Rezuzu, Seiji, Miharu};
  // 5 becomes 7 in the first hook and 7 becomes 8 in the second. The second changes nothing but 7,
  // so 8 can come out only if they run in this order and hand their results on.
  EXPECT_EQ(sc::playerException(*k, hooks, 5), 8);
  EXPECT_EQ(g_hookCalls, (std::vector<std::string>{"kasuga 5", "devedi 7", "sorane 8", "rezuzu 8", "seiji 8",
                                                   "miharu 8"}));
}

TEST_F(SceneFramework, NoTokenReachesTheCellLayer) {
  struct Case {
    const char* name;
    std::uint16_t requested, played;
  };
  for (const Case& c : {Case{"WaitToken", 0x8000, 673}, Case{"PictureToken", 0x8001, 426},
                        Case{"PlainSequence", 9, 9}}) {
    SCOPED_TRACE(c.name);
    // Without hooks passed in, the tokens 0x8000 and 0x8001 still become 673 and 426, and a plain
    // 9 is left alone.
    EXPECT_EQ(sc::playerException(*k, c.requested), c.played);
    // Through the motion set on the speaking character, as the script sets one.
    k->Obj.KX_ObjMotionSetEx(&Player(), c.requested, true);
    EXPECT_EQ(Player().pCellAnim.seqId, c.played);
  }
  // A hook that hands a token on still has it turned.
  const sc::PlayerHooks passOn{[](Korvex&, OBJ_WORK&, std::uint16_t) -> std::uint16_t { return 0x8000; },
                               [](Korvex&, std::uint16_t) -> std::uint16_t { return 0x8001; }};
  // The first hook returns 0x8000 and the second 0x8001 whatever it is given. The answer 426 shows
  // that a token is turned after the second hook has spoken, not just when the request comes in.
  EXPECT_EQ(sc::playerException(*k, passOn, 12), 426);
}

// Visibility and freeze are copied in both directions: a hidden, moving character takes both bits
// off a work that had them. Fading is not copied as a flag but sets objMode to 1. The bits passed
// in are added, and others such as BE_MOVE stay.
TEST_F(SceneFramework, SyncPlayerTakesTheCharactersVisibilityFreezeAndPlace) {
  constexpr std::uint32_t T = OBJ_WORK::BE_TRANS, S = OBJ_WORK::BE_MOTION_STOP, F = OBJ_WORK::BE_FADE;
  constexpr std::uint32_t A = OBJ_WORK::BE_ALIVE, M = OBJ_WORK::BE_MOVE;
  struct Case {
    const char* name;
    std::uint32_t player, work, bits;
    std::uint32_t expected;
    std::uint8_t objMode;
  };
  const std::vector<Case> cases{
      {"ShownCharacterShowsTheWork", A | T, A | M, OBJ_WORK::BE_SEAL, A | M | T | OBJ_WORK::BE_SEAL, 0},
      {"HiddenCharacterHidesIt", A, A | T | S, OBJ_WORK::BE_OPTION, A | OBJ_WORK::BE_OPTION, 0},
      {"FrozenCharacterFreezesIt", A | T | S, A, 0, A | T | S, 0},
      {"FadingCharacterMakesItSemiTransparent", A | T | F, A | T, 0, A | T, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // This program has no body, so the pass at the end of a case can't alter the work by itself.
    OBJ_WORK* w = Direct(sc::SET_OP2RAIN_ATO);
    Player().be_flag = c.player;
    Player().pos_x = 140;
    Player().pos_y = 90;
    w->be_flag = c.work;
    sc::syncPlayer(*k, *w, c.bits);
    EXPECT_EQ(w->be_flag, c.expected);
    EXPECT_EQ(w->pos_x, 140);
    EXPECT_EQ(w->pos_y, 90);
    EXPECT_EQ(w->pCellAnim.info.objMode, c.objMode);
    k->KX_PutObjWork(w);
    Pass();
  }
}

// A record of another subsystem that has no serial form.
struct LockRecord {
  int step = 0;
};

TEST(ObjectReferences, ASaveWritesTheTargetsThatHaveASerialForm) {
  OBJ_WORK other;
  other.obj_id = 86;
  other.pos_x = -12;
  auto box = std::make_shared<ObjVec3>();
  box->v = {4096, -8192, 3};
  VNS_CellRegInfo cell;
  cell.cellIdx = 9;
  struct Case {
    const char* name;
    ObjRef ref;
  };
  // Both reference fields get the same target, so each kind is written and read twice within one
  // work.
  for (const Case& c : {Case{"AnotherWork", &other}, Case{"ABoxedVector", ObjRef::Keep(box)},
                        Case{"ACellRegistration", &cell}, Case{"None", nullptr}}) {
    SCOPED_TRACE(c.name);
    OBJ_WORK w;
    // Differs from the target's 86, so a reference that came back pointing at its own work would
    // be caught.
    w.obj_id = 90;
    w.pPrt = c.ref;
    w.pTgt = c.ref;
    const auto bytes = kx::serial::Serialize(w);
    const auto back = kx::serial::Deserialize<OBJ_WORK>(bytes);
    // For the null case this is the whole test, since none of the branches below applies. It is
    // fatal because they rely on the reference being there.
    ASSERT_EQ(static_cast<bool>(back->pPrt), static_cast<bool>(c.ref));
    // What is read back is a new object, so the targets are compared by content and not by
    // address.
    for (const ObjRef* r : {&back->pPrt, &back->pTgt}) {
      if (c.ref.Obj()) {
        ASSERT_NE(r->Obj(), nullptr);
        EXPECT_EQ(r->Obj()->obj_id, 86);
        EXPECT_EQ(r->Obj()->pos_x, -12);
      }
      if (c.ref.Get<ObjVec3>()) {
        ASSERT_NE(r->Get<ObjVec3>(), nullptr);
        EXPECT_EQ(r->Get<ObjVec3>()->v, box->v);
      }
      if (c.ref.Get<VNS_CellRegInfo>()) {
        ASSERT_NE(r->Get<VNS_CellRegInfo>(), nullptr);
        EXPECT_EQ(r->Get<VNS_CellRegInfo>()->cellIdx, 9);
      }
    }
  }
}

TEST(ObjectReferences, AReferenceIsReadOnlyAsTheTypeItPointsAt) {
  LockRecord lock;
  OBJ_WORK other;
  // Unsaved takes a name along with the pointer; a refused save quotes it, as the snapshot test
  // below checks.
  const ObjRef toLock = ObjRef::Unsaved(&lock, "the secret lock record");
  const ObjRef toWork = &other;
  EXPECT_EQ(toLock.Get<LockRecord>(), &lock);
  EXPECT_EQ(toLock.Obj(), nullptr);
  // Asking for the wrong type gives null and not a cast pointer, so a caller can try one type
  // after another.
  EXPECT_EQ(toWork.Get<LockRecord>(), nullptr);
  EXPECT_EQ(toWork.Obj(), &other);
  EXPECT_EQ(toWork.Get<ObjVec3>(), nullptr);
}

TEST(ObjectReferences, AStoredReferenceOfAnUnknownKindIsRefused) {
  OBJ_WORK w;
  auto box = std::make_shared<ObjVec3>();
  w.pPrt = ObjRef::Keep(box);
  auto bytes = kx::serial::Serialize(w);
  // The kind byte follows the field's name and its kUInt8 tag.
  const std::string name = "pPrt";
  auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
  ASSERT_NE(at, bytes.end());
  // The offset of the name, plus its four letters, plus one byte for the tag: a name found at 100
  // puts the kind at 105.
  const auto kind = static_cast<std::size_t>(at - bytes.begin()) + name.size() + 1;
  // If the layout of the format changes, the test stops here instead of damaging some other byte
  // and blaming the reader.
  ASSERT_EQ(bytes[kind], 2) << "a boxed vector is kind 2";
  // Kinds 1 to 4 are the saved targets (a work, a vector, a cell registration, a number).
  for (std::uint8_t damaged : {std::uint8_t{0}, std::uint8_t{5}, std::uint8_t{200}}) {
    bytes[kind] = damaged;
    try {
      kx::serial::Deserialize<OBJ_WORK>(bytes);
      ADD_FAILURE() << "kind " << int(damaged) << " was read";
    } catch (const kx::serial::SaveFormatError& e) {
      EXPECT_EQ(e.kind(), kx::serial::SaveFormatErrorKind::BadValue) << e.what();
    }
  }
}

TEST_F(SceneFramework, ASnapshotReachingARecordWithoutASerialFormIsRefused) {
  LockRecord lock;
  OBJ_WORK* w = k->Obj.KX_ObjSet(kx::tables::OBJID_IGIARI);
  ASSERT_NE(w, nullptr);
  w->pTgt = ObjRef::Unsaved(&lock, "the secret lock record");
  k->CreateSaveWorkMain();
  k->CreateSaveWorkSub();
  try {
    // Taking the snapshot accepts such a reference; the refusal comes when it is turned into
    // bytes. The error has a kind of its own, apart from the BadValue of damaged input, and names
    // the record so that the culprit can be found.
    Korvex::SerializeSaveWork(k->Swk);
    ADD_FAILURE() << "the snapshot was written";
  } catch (const kx::serial::SaveFormatError& e) {
    EXPECT_EQ(e.kind(), kx::serial::SaveFormatErrorKind::Unserialisable);
    EXPECT_NE(std::string(e.what()).find("the secret lock record"), std::string::npos) << e.what();
  }
  // Pointing at another work instead, it is written.
  w->pTgt = Find(kx::tables::OBJID_TABLE);
  // The snapshot was taken with the old reference, so it has to be taken again before the new
  // target can be written.
  k->CreateSaveWorkSub();
  EXPECT_NO_THROW(Korvex::SerializeSaveWork(k->Swk));
}

TEST_F(SceneFramework, AfterARestoreEveryWorkIsReloadedTheDeskIsBackAndTheProgramsGoOn) {
  Player().be_flag |= OBJ_WORK::BE_TRANS;
  // Background 24 is set before the save because the desk's sequence 885 at the end of the test
  // depends on it.
  k->Bgwk[0].Bg256_no = 24;
  OBJ_WORK* bubble = k->Obj.KX_ObjSet(kx::tables::OBJID_IGIARI);
  k->set_expl2(3, 1);  // marker 86
  OBJ_WORK* marker = k->get_expl_work(3);
  ASSERT_NE(bubble, nullptr);
  ASSERT_NE(marker, nullptr);
  auto e = marker->expl();
  e.set_posX(40);
  e.set_dir(3);
  e.set_speed(2);
  e.set_dot(10);
  e.set_status(Korvex::EXPL_ST_MOVE);
  Pass(2);  // the bubble at 2 frames, the marker 4 pixels on
  k->CreateSaveWorkMain();
  k->CreateSaveWorkSub();
  // An unused record of kind 0 may still carry the desk's id, so only one with a kind counts as a
  // saved desk.
  for (const auto& rec : k->Swk.Svobjwk)
    EXPECT_NE(rec->obj.obj_id == kx::tables::OBJID_TABLE && rec->obj.kind != 0, true) << "the desk is never saved";
  const auto bytes = Korvex::SerializeSaveWork(k->Swk);
  // The works and the snapshot are emptied first, so what turns up afterwards can come only from
  // the bytes or be made by the restore. Reading fills the snapshot, and restoring then builds the
  // works from it, in that order.
  k->KX_PutAllObjWork();
  k->Swk.Clear();
  k->DeserializeSaveWork(bytes);
  k->RestoreSaveWork();

  // What the save held comes back reloaded; the desk (and what else the restore makes) new.
  for (const OBJ_WORK* w : {k->Obj.pPlayerWk, Find(kx::tables::OBJID_IGIARI), k->get_expl_work(3)}) {
    ASSERT_NE(w, nullptr);
    EXPECT_NE(w->be_flag & OBJ_WORK::BE_RELOADED, 0u) << w->obj_id;
  }
  ASSERT_NE(Find(kx::tables::OBJID_TABLE), nullptr);
  // The desk was not in the save, so it lacks the mark that the restored works carry.
  EXPECT_EQ(Find(kx::tables::OBJID_TABLE)->be_flag & OBJ_WORK::BE_RELOADED, 0u);
  OBJ_WORK* m = k->get_expl_work(3);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->expl().posX(), 44);
  Pass(3);
  // It stood at 44 when saved, after two steps of 2. Reaching 48 with the move status off shows
  // that the speed and the rest of the way were saved along with the place.
  EXPECT_EQ(m->expl().posX(), 48) << "the move ends where it would have";
  EXPECT_EQ(m->expl().status() & Korvex::EXPL_ST_MOVE, 0);
  OBJ_WORK* b = Find(kx::tables::OBJID_IGIARI);
  ASSERT_NE(b, nullptr);
  // Two frames before the save and three after it.
  EXPECT_EQ(b->timer, 5u);
  // 5 + 55 = 60 frames, the last at which the bubble is still there; one more pass ends it.
  Pass(55);
  EXPECT_EQ(Find(kx::tables::OBJID_IGIARI), b);
  Pass();
  EXPECT_EQ(Find(kx::tables::OBJID_IGIARI), nullptr) << "it ends at 61 frames counted across the restore";
  OBJ_WORK* desk = Find(kx::tables::OBJID_TABLE);
  ASSERT_NE(desk, nullptr);
  EXPECT_EQ(desk->pCellAnim.seqId, 885) << "the remade desk follows the background again";
  EXPECT_TRUE(Shown(*desk));
}

}  // namespace
}  // namespace kxtest
