// The character hooks every motion of the speaking character passes through: what each
// request plays and which objects it makes.
#include <gtest/gtest.h>

#include <vector>

#include "tests/scenario/character_fixture.h"

namespace kxtest {
namespace {

using CharacterHooks = CharacterTest;

// An object expected after a request. The count covers the works that were there before as well,
// so a kept object and a replaced one both give 1, and 0 demands that none exists.
struct Made {
  std::uint16_t objId;
  std::size_t count;
  // 0 leaves the sequence unchecked.
  std::uint16_t seq = 0;  // the made work's sequence, when it matters
};

// The wait shows the pattern: asked for from motion 9, 673 plays the transition 681 first; asked
// for again during 681, it plays at once, as the token 0x8000 does from the start.
TEST_F(CharacterHooks, EachRequestPlaysItsSequenceAndMakesItsObjects) {
  struct Case {
    const char* name;
    std::uint16_t current;  // the character's sequence before the request
    std::vector<std::uint16_t> existing;
    // These differ for the tokens 0x8000 and 0x8001 and for a wait that goes through its
    // transition.
    std::uint16_t requested, played;
    std::vector<Made> made;
    // 4 is the priority the fixture's SetUp gives the character.
    std::uint8_t prio = 4;
  };
  const std::vector<Case> cases{
      {"WaitGoesThroughTheTransition", 9, {}, 673, 681, {{t::OBJID_KASUGA_SP, 1}}},
      {"WaitWhileWaiting", 673, {}, 673, 673, {{t::OBJID_KASUGA_SP, 0}}},
      {"WaitDuringTheTransition", 681, {t::OBJID_KASUGA_SP}, 673, 673, {{t::OBJID_KASUGA_SP, 1}}},
      {"WaitTokenPlaysTheWaitAtOnce", 9, {}, 0x8000, 673, {{t::OBJID_KASUGA_SP, 0}}},
      {"OverlayMotionKeepsPriority5", 9, {}, 690, 690, {{t::OBJID_KASUGA_ASR, 1}}, 5},
      {"SecondOverlayMotionMakesNoSecond", 690, {t::OBJID_KASUGA_ASR}, 691, 691, {{t::OBJID_KASUGA_ASR, 1}}, 4},
      {"DamageMotionStartsThePattern", 9, {}, 695, 695, {{t::OBJID_KASUGA_DMG, 1}}},
      {"PictureTokenStartsTheChain", 9, {}, 0x8001, 426, {{t::OBJID_DEVEDI_SP, 1}}},
      {"PictureTokenDuringAChainRestartsIt", 428, {t::OBJID_DEVEDI_SP}, 0x8001, 426, {{t::OBJID_DEVEDI_SP, 1}}},
      {"BreakMotionMakesTheEffect", 9, {}, 832, 832, {{t::OBJID_SORANE_SP, 1}}},
      {"BodySequenceMakesTheBody", 9, {}, 276, 276, {{t::OBJID_REZUZU_SP, 1}}},
      {"BodyAlreadyThere", 276, {t::OBJID_REZUZU_SP}, 283, 283, {{t::OBJID_REZUZU_SP, 1}}},
      {"LayerMotion164", 9, {}, 164, 164, {{t::OBJID_SEIJI_SP, 1, 168}}},
      {"LayerMotion167", 9, {}, 167, 167, {{t::OBJID_SEIJI_SP, 1, 169}}},
      {"LayerMotion524", 9, {}, 524, 524, {{t::OBJID_SEIJI_SP, 1, 528}}},
      {"LayerMotion526", 9, {}, 526, 526, {{t::OBJID_SEIJI_SP, 1, 529}}},
      {"LayerMotion165MakesNone", 9, {}, 165, 165, {{t::OBJID_SEIJI_SP, 0}}},
      {"LayerMotionReplacesTheOld", 164, {t::OBJID_SEIJI_SP}, 166, 166, {{t::OBJID_SEIJI_SP, 1, 169}}},
      {"HatMotion106", 9, {}, 106, 106, {{t::OBJID_MIHARU_SP, 1, 131}}},
      {"HatMotion108", 9, {}, 108, 108, {{t::OBJID_MIHARU_SP, 1, 132}}},
      {"HatMotion618", 9, {}, 618, 618, {{t::OBJID_MIHARU_SP, 1, 645}}},
      {"HatMotionReplacesTheOld", 106, {t::OBJID_MIHARU_SP}, 615, 615, {{t::OBJID_MIHARU_SP, 1, 644}}},
      {"WalkMotionMakesTheFigure", 9, {}, 112, 112, {{t::OBJID_PUPPET, 1}}},
      {"WalkMotionKeepsAnOlderFigure", 9, {t::OBJID_PUPPET}, 625, 625, {{t::OBJID_PUPPET, 2}}},
      {"PlainMotionMakesNothing", 9, {}, 12, 12, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // Written directly, so no hook runs for it: no object is made and the priority stays 4. That
    // is why the second overlay row expects 4 where the first expects 5.
    Player().pCellAnim.seqId = c.current;
    for (std::uint16_t id : c.existing) Make(id);
    Request(c.requested);
    EXPECT_EQ(PlayerSeq(), c.played);
    EXPECT_EQ(Player().pCellAnim.info.objPrio, c.prio);
    for (const Made& m : c.made) {
      const auto works = All(m.objId);
      EXPECT_EQ(works.size(), m.count) << "object " << m.objId;
      // Looks at the last work found; in the rows that replace an object, the count of 1 shows
      // that the old one is gone.
      if (m.seq != 0 && !works.empty()) { EXPECT_EQ(works.back()->pCellAnim.seqId, m.seq); }
    }
    Pass();  // the made works run their first step without fault
  }
}

// Besides playing 426, the token stores the motions the character falls back to: 430 for waiting
// and 431 for talking.
TEST_F(CharacterHooks, ThePictureTokenSetsTheChainsDefaultMotions) {
  Request(0x8001);
  EXPECT_EQ(k->Gwk.Def_wait_foa, 430);
  EXPECT_EQ(k->Gwk.Def_talk_foa, 431);
}

TEST_F(CharacterHooks, TheWaitRequestedTwicePlaysTheTransitionOnceThenTheWait) {
  Request(673);
  ASSERT_EQ(PlayerSeq(), 681);
  // Without pictures the transition would end at its first step; the hold keeps 681 playing so
  // that the three passes can show nothing cuts it short.
  HoldPlayer();
  Pass(3);
  EXPECT_EQ(PlayerSeq(), 681) << "the transition plays to its end";
  // With the hold released, the next pass ends 681, starts 673 and removes the object made with
  // the transition.
  EndPlayerMotion();
  Pass();
  EXPECT_EQ(PlayerSeq(), 673);
  EXPECT_EQ(Count(t::OBJID_KASUGA_SP), 0u);
  // 673 already plays, so the request neither restarts the transition nor makes its object.
  Request(673);
  EXPECT_EQ(PlayerSeq(), 673);
  EXPECT_EQ(Count(t::OBJID_KASUGA_SP), 0u);
}

TEST_F(CharacterHooks, TheHatPlacesTheCharacterAndAMotionOfTheWalkersCharacterSnapsToIt) {
  // The fixture places the character at 128, so the request itself moved it.
  Request(106);
  EXPECT_EQ(Player().pos_x, 157);
  struct Case {
    const char* name;
    std::uint8_t character;
    std::int16_t expected;
  };
  for (const Case& c : {Case{"Character27", 27, 140}, Case{"Character5", 5, 140}, Case{"OtherCharacter", 9, 100}}) {
    SCOPED_TRACE(c.name);
    SetUp();
    OBJ_WORK* walker = Make(t::OBJID_PUPPET);
    // The figure at 140 and the character at 100 start apart, so a snap shows: characters 27 and 5
    // take the figure's x, while character 9 keeps its own.
    walker->pos_x = 140;
    Player().player_id = c.character;
    Player().pos_x = 100;
    Request(20);
    EXPECT_EQ(Player().pos_x, c.expected);
  }
}

}  // namespace
}  // namespace kxtest
