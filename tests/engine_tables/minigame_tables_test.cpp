/*
 * Checks the tables of the perceive, mixer, reconstruction, strongbox, movie and scanner games.
 * Perceive data is spread over parallel arrays with one index per character, and a request is
 * turned into a row number by a search. Mixer positions are running sums of block lengths, so a
 * change to one block moves the later ones. Reconstruction rows point to model lists whose ids
 * must be filled slots of ModelLoadTbl. Invalid indices must give an empty answer and one logged
 * error.
 */
#include "tables/engine/minigame_tables.h"

#include <gtest/gtest.h>

#include <functional>

#include "tables/engine/model_tables.h"
#include "tests/support/log_capture.h"

namespace kx::tables {
namespace {

// minukuCharTbl, scrMaxTbl and plseqTbl are read with the same character number, so a character
// added to one needs a row in all three. cellnum repeats the length of the cell list it stands
// beside.
TEST(MinigameTables, PerceiveCharactersPointAtTheirCellTables) {
  ASSERT_EQ(minukuCharTbl.size(), 18u);
  for (std::size_t c = 0; c < minukuCharTbl.size(); ++c) {
    EXPECT_EQ(minukuCharTbl[c].pcelltbl.size(), minukuCharTbl[c].cellnum) << c;
    EXPECT_EQ(scrMaxTbl[c].posx2, 384) << c;
    EXPECT_EQ(scrMaxTbl[c].posy2, 416) << c;
    EXPECT_EQ(plseqTbl[c].dammy, 0) << c;
  }
  EXPECT_EQ(MinukuChar(5)->pcelltbl.data(), minami04.data());
  EXPECT_EQ(MinukuChar(12)->pcelltbl.data(), hazama00.data());
  EXPECT_EQ(MinukuChar(0)->pcelltbl[0].seqno, 1069);  // the resting sequence
  EXPECT_EQ(MinukuChar(1)->plbgno, "08_Minuku/pl1a/pl1a330");
  EXPECT_EQ(MinukuChar(17)->plbgno, "08_Minuku/pl1f/pl1f332");
  EXPECT_EQ(PlSeq(6)->plseq, 749);
  EXPECT_EQ(ScrMax(1)->posx, 56);
}

// A request and the row it should find. The row is optional because 0 is a real row, the
// demonstration's, and cannot stand for a failed search.
struct InfoCase {
  const char* name;
  bool demonstration;
  std::uint8_t mess, page, scenario;
  std::optional<std::size_t> row;
};

// Message and scenario do not identify a row by themselves: message 130 in scenario 6 leads to row
// 3 on page 4 and to row 8 on page 2, with answers 2 and 1. Page 3 has no row and must give
// nullopt with an error, not the nearest match.
TEST(MinigameTables, PerceiveRequestsFindTheirRow) {
  for (const InfoCase& c :
       {InfoCase{"page 4 of scenario 6", false, 130, 4, 6, 3}, InfoCase{"page 2 of scenario 6", false, 130, 2, 6, 8},
        InfoCase{"demonstration", true, 0, 0, 0, 0}, InfoCase{"scenario 10", false, 136, 1, 10, 34},
        InfoCase{"scenario 18", false, 135, 1, 18, 28}}) {
    EXPECT_EQ(FindMinukuInfo(c.demonstration, c.mess, c.page, c.scenario), c.row) << c.name;
  }
  EXPECT_EQ(minukuInfoTbl[3].ansid, 2);
  EXPECT_EQ(minukuInfoTbl[8].ansid, 1);
  EXPECT_EQ(minukuInfoTbl[35].nameId, 6);
  kxtest::ErrorLogCapture log;
  EXPECT_EQ(FindMinukuInfo(false, 130, 3, 6), std::nullopt);  // outside the data
  EXPECT_EQ(log.errors.size(), 1u);
}

// KuseSeq(8) is the same sequence number, 1069, as the first cell of character 0. The message
// table holds answers 0 to 7, so MinukuMes(8), the demonstration's answer, is a failed lookup that
// callers have to expect.
TEST(MinigameTables, PerceiveHabitPointsAndMessages) {
  EXPECT_EQ(MinukuPoint(0)->tbl, (std::array<std::uint16_t, 4>{208, 376, 16, 0}));
  EXPECT_EQ(MinukuPoint(3)->tbl[0], 98);  // the centre differs from the view position
  EXPECT_EQ(MinukuPoint(4)->type, 0);
  EXPECT_EQ(MinukuPoint(4)->tbl, (std::array<std::uint16_t, 4>{144, 164, 64, 88}));
  EXPECT_EQ(KuseSeq(8), 1069);
  EXPECT_EQ(EyeSeq(3), 1056);
  EXPECT_EQ(autoTbl.back().joy, 0);
  EXPECT_EQ(autoTbl[3].joy, 64);
  EXPECT_EQ(cposTbl, (std::array<std::uint8_t, 2>{56, 104}));
  EXPECT_EQ(MinukuMes(7)->ok, 151);
  EXPECT_EQ(MinukuMesTbl.size(), 8u);  // answer id 8 has no row
}

// Rows 0 to 3 are recordings A to D. The five tick values are the starts of the four blocks
// followed by the total length. For D the lengths 1800, 2112, 1536 and 768 add up to 1800, 3912,
// 5448 and 6216. B differs from D only in its first block, 1920, so all its later starts are 120
// higher.
TEST(MinigameTables, MixerBlockValuesAreDerived) {
  EXPECT_EQ(mixerTickNumTbl[0], (std::array<std::uint16_t, 5>{0, 576, 960, 1344, 1728}));
  EXPECT_EQ(mixerTickNumTbl[1], (std::array<std::uint16_t, 5>{0, 1920, 4032, 5568, 6336}));
  EXPECT_EQ(mixerTickNumTbl[2], (std::array<std::uint16_t, 5>{0, 960, 1920, 2688, 4008}));
  EXPECT_EQ(mixerTickNumTbl[3], (std::array<std::uint16_t, 5>{0, 1800, 3912, 5448, 6216}));
  EXPECT_EQ(mixerTickBlkTbl[3], (std::array<std::uint16_t, 4>{1800, 2112, 1536, 768}));  // D takes B's last three
  EXPECT_EQ(mixerMoveBlkTbl[3], mixerMoveBlkTbl[1]);
  EXPECT_EQ(mixerMovePosTbl[0], (std::array<std::uint16_t, 4>{0, 53, 106, 155}));
  EXPECT_EQ(mixerMovePosTbl[1], (std::array<std::uint16_t, 4>{0, 59, 122, 183}));
  EXPECT_EQ(mixerMovePosTbl[3], mixerMovePosTbl[1]);
  // Tick 4032 of recording B is the first tick of block C.
  std::size_t block = 0;
  while (block < 4 && !(4032 < mixerTickNumTbl[1][block + 1])) ++block;
  // The search goes on while the tick is not below the next start. 4032 is not below 1920 nor
  // below 4032, but it is below 5568, so it stops at 2. A start thus belongs to its own block and
  // not to the one before.
  EXPECT_EQ(block, 2u);
  EXPECT_EQ(MixerBgm(0)->size(), 6u);
  EXPECT_EQ(MixerBgm(3)->size(), 5u);
  EXPECT_EQ((*MixerBgm(3))[0], 81u);
  EXPECT_EQ(MixerBgm(2)->data(), mixerBgmNoC.data());
  EXPECT_EQ(MixerGuideObj(2), 49);
  EXPECT_EQ(VOLUMEBAR_OFFSET, 1);
  EXPECT_EQ(MixerViewPortWhenMovie.x, -0.6f);
}

// Camera coordinates are multiples of 1/64, for example 9.015625 = 9 + 1/64, so a float holds them
// exactly and equality is a fair test.
TEST(MinigameTables, Reconstructions) {
  EXPECT_EQ(SaigenInfo(0)->mtbl.data(), saigen_m00.data());
  EXPECT_EQ(SaigenInfo(1)->mtbl.data(), saigen_m01.data());
  EXPECT_EQ(SaigenInfo(0)->circle.r1, 24);
  EXPECT_EQ(SaigenInfo(1)->tptype, 2);
  EXPECT_EQ(SaigenInfo(1)->slide.smovex, -16);
  EXPECT_EQ(saigen_m01[1].dir, (Vec3f{0, 180, 0}));
  EXPECT_EQ(saigen_m00[0].scale, (Vec3f{0.9f, 0.9f, 0.9f}));  // one scale for the three axes
  for (const auto* list : {&saigen_m00, &saigen_m01, &saigen_touch}) {
    // An id is a slot number, and an empty slot would leave the scene without that model. The cast
    // makes a failure print a number even if id is a character-sized type.
    for (const auto& m : *list) EXPECT_NE(ModelLoadTbl[m.id], nullptr) << int(m.id);
  }
  EXPECT_EQ(SaigenTouch(1)->id, 10);
  EXPECT_EQ(cameraPosTbl, (Vec3f{0.125f, 9.015625f, -7.203125f}));
  EXPECT_EQ(cameraTargetTbl, (Vec3f{0.15625f, 3.484375f, 1.09375f}));
  EXPECT_EQ(SaigenMes(1)->help4, 171);
  EXPECT_EQ(bgTbl.enkei, "bg_jo03");
}

TEST(MinigameTables, StrongboxChaptersAndScanner) {
  EXPECT_EQ(INPUT_INFO_POS_TBL, INPUT_ANS_POS_TBL);
  EXPECT_EQ(InputAnsPos(3), 256);
  for (std::size_t i = 0; i < StrongboxAnsCode.size(); ++i) {
    EXPECT_TRUE(IsMinigameStandIn("StrongboxAnsCode", i));  // scenario content
    EXPECT_LE(StrongboxAnsCode[i], 9);
  }
  EXPECT_EQ(kMinigameStandInRows.size(), 4u);
  EXPECT_EQ(MovieChapterAt(2)->frameTop, 397u);
  EXPECT_EQ(MovieChapterAt(5)->keyFrame, 9u);
  EXPECT_EQ(MovieChapterAt(0)->bgm, 60u);
  EXPECT_EQ(MovieChapterAt(4)->message, 132u);
  EXPECT_EQ(ScanInfo(0)->maskID, "04_Minigame/01_xsen/mask/x07_0");
  EXPECT_EQ(ScanInfo(5)->bgdID, "x0c_05");
  EXPECT_EQ(ScanInfo(7)->scancellID, 260u);
  EXPECT_EQ(ScanBands(4)->top, 23);
  EXPECT_EQ(ScanBands(7)->scan4, 68);
  EXPECT_EQ(ScanDispCell(6), 945u);
  // Several scan entries may lead to different closing messages, so 5 and 7 are checked
  // separately.
  EXPECT_EQ(ScanCloseMessage(5), 185u);  // the first target found, whichever it is
  EXPECT_EQ(ScanCloseMessage(7), 189u);
  EXPECT_EQ(scfTbl, (std::array<std::uint8_t, 3>{42, 44, 43}));
  EXPECT_EQ(cursorTbl[1], 128u);
  EXPECT_EQ(PSIZE, 128);
}

// 8 is a legal answer id elsewhere in the data, yet it has no message row and must fail like an
// index past the end.
TEST(MinigameTables, LookupsPastTheirTablesAnswerNoneAndLog) {
  const std::vector<std::pair<const char*, std::function<bool()>>> cases = {
      {"MinukuChar", [] { return MinukuChar(18) == nullptr; }},
      {"MinukuPoint", [] { return MinukuPoint(9) == nullptr; }},
      {"KuseSeq", [] { return !KuseSeq(9); }},
      {"MinukuMes of the demonstration", [] { return MinukuMes(8) == nullptr; }},
      {"MixerBgm", [] { return !MixerBgm(4); }},
      {"MixerGuideObj", [] { return !MixerGuideObj(3); }},
      {"SaigenInfo", [] { return SaigenInfo(2) == nullptr; }},
      {"InputAnsPos", [] { return !InputAnsPos(4); }},
      {"MovieChapterAt", [] { return !MovieChapterAt(6); }},
      {"ScanInfo", [] { return ScanInfo(8) == nullptr; }},
      {"ScanCloseMessage", [] { return !ScanCloseMessage(8); }},
  };
  for (const auto& [name, call] : cases) {
    kxtest::ErrorLogCapture log;
    EXPECT_TRUE(call()) << name;
    EXPECT_EQ(log.errors.size(), 1u) << name;
  }
}

}  // namespace
}  // namespace kx::tables
