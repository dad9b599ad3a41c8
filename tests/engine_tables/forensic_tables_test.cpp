/*
 * Checks the tables behind the footprint, fingerprint, luminol and chronicle games through their
 * lookup functions and, where sharing matters, through the arrays themselves. A lookup takes a
 * game or row number and yields a row, a name or a list. Some rows lead on to other tables, such
 * as footprint rows whose model numbers are slots of ModelLoadTbl. An entry that exists but is
 * empty is kept distinct from one outside the table, and the last test covers the second kind
 * together with its log message.
 */
#include "tables/engine/forensic_tables.h"

#include <gtest/gtest.h>

#include <functional>

#include "tables/display/picture_keys.h"
#include "tables/engine/model_tables.h"
#include "tests/support/log_capture.h"

namespace kx::tables {
namespace {

// modelid and modelid2 are slots of ModelLoadTbl, not model numbers, and that table has empty
// slots. A non-null entry is therefore the useful check. sceflag runs downwards, 189, 188, 187 for
// games 0 to 2, so reordering the rows breaks it.
TEST(ForensicTables, FootprintGames) {
  ASSERT_EQ(infoTbl.size(), 3u);
  EXPECT_EQ(FootInfo(0)->bgid, "04_Minigame/02_ashiato/a00_00");
  EXPECT_EQ(FootInfo(1)->sekkouid, "04_Minigame/02_ashiato/rollertest2");
  EXPECT_EQ(FootInfo(2)->maskid, "04_Minigame/02_ashiato/mask/a02_01");
  EXPECT_EQ(FootInfo(0)->syougouid, "04_Minigame/02_ashiato/syougou/shougou_03");
  for (std::size_t g = 0; g < 3; ++g) {
    EXPECT_NE(ModelLoadTbl[FootInfo(g)->modelid], nullptr) << g;
    EXPECT_NE(ModelLoadTbl[FootInfo(g)->modelid2], nullptr) << g;
    EXPECT_EQ(FootInfo(g)->sceflag, 189 - g);
  }
  EXPECT_EQ(BeakerPos(2)->posx, 224);
  EXPECT_EQ(DrierPos(0)->posx, 224);
  EXPECT_EQ(FootCloseMessage(1), 144);
  EXPECT_EQ(SekkouMask(8), "04_Minigame/02_ashiato/mask/dry09");  // patterns 8 to 10 are DRY09, DRY0A, DRY08
  EXPECT_EQ(SekkouMask(10), "04_Minigame/02_ashiato/mask/dry08");
  EXPECT_EQ(DryColorPattern[3], (RGBA32{231, 231, 231, 255}));
  // Two neighbouring entries have the same colour, so looking a pattern up by colour cannot tell
  // them apart and the search order decides the answer.
  EXPECT_EQ(DryColorPattern[4], DryColorPattern[5]);  // grey 255 maps to the first, index 4
}

TEST(ForensicTables, FingerprintRows) {
  EXPECT_EQ(fingerTbl[2], &finger_02_tbl);  // the table holds the rows themselves
  EXPECT_EQ(FingerRow(0)->discover_rect, (RECT{74, 48, 96, 128}));
  EXPECT_EQ(FingerRow(3)->discover_rect, (RECT{0, 24, 256, 142}));
  EXPECT_EQ(FingerRow(2)->mes_no, 4);
  EXPECT_EQ(FingerRow(1)->tposy, 80);
  EXPECT_EQ(lpPowderFunc2, (std::array<std::string_view, 2>{"add_dummy", "add_powder2"}));
}

// Addresses are compared because equal contents would hide a copied list. Games 0, 2 and 3 share
// lumi_dmy_tbl, which has no entries: LumiPictures(2) is present with size 0, while
// LumiPictures(5) has no value at all.
TEST(ForensicTables, LuminolListsAreSharedByReference) {
  EXPECT_EQ(lumi_info[0].ptbl.data(), lumi_dmy_tbl.data());
  EXPECT_EQ(lumi_info[2].ptbl.data(), lumi_dmy_tbl.data());
  EXPECT_EQ(lumi_info[3].ptbl.data(), lumi_dmy_tbl.data());
  EXPECT_EQ(lumi_info[4].ptbl.data(), lumi_04_tbl.data());
  EXPECT_EQ(LumiPictures(2)->size(), 0u);
  EXPECT_EQ((*LumiPictures(1))[2], 46);
  EXPECT_EQ(Chk_inf_lumi[4].ptbl.data(), mg_chk_lumi04.data());
  // chk_num repeats the length of the list beside it, so a change to the list must reach both.
  EXPECT_EQ(LumiCheckInfo(4)->chk_num, 4);
  EXPECT_EQ(LumiCheckInfo(4)->ptbl[1].message_id, 156u);
  EXPECT_TRUE(LumiStamps(0)->empty());  // the tutorial has none
  EXPECT_EQ(LumiStamps(4)->data(), bgstamp3.data());
  EXPECT_EQ((*LumiStamps(4))[3].bgid[2], "04_Minigame/05_luminol/atr_d2");
  EXPECT_EQ((*LumiStamps(1))[0].bgid[0], "04_Minigame/07_doku/kanro0");
  // Stamps and check points go together by position in games 1 to 4, so the two lists must have
  // equal lengths. Game 0 is left out because its stamp list is empty.
  for (std::size_t g = 1; g < 5; ++g) EXPECT_EQ(LumiStamps(g)->size(), LumiCheckInfo(g)->ptbl.size()) << g;
  EXPECT_EQ(LumiUpperBg(3), 42);
  EXPECT_EQ(LumiCloseMessage(2), 142);
  EXPECT_EQ(LumiEffect(4).data(), lumi_eff_1_tbl.data());
  EXPECT_EQ(LumiEffect(1).data(), lumi_eff_0_tbl.data());
  EXPECT_EQ(lumi_eff_1_tbl[2].frame, -1);
  EXPECT_EQ(lumi_eff_0_tbl[1].scale, 320);
}

// Index 0 picks the past and 1 the present, in WinParams and as FolderBg's first argument. Base
// positions and widths are signed. An empty texture name at 9 is a valid entry, whereas 11 is past
// the table, so callers must not treat an empty name as a failed lookup.
TEST(ForensicTables, ChronicleWindowsTexturesAndFolders) {
  EXPECT_EQ(WinParams(0)->data(), win_param_past.data());
  EXPECT_EQ(WinParams(1)->data(), win_param_now.data());
  EXPECT_EQ(win_param_now[0].baseX, -14);
  EXPECT_EQ(win_param_past[7].tp_no, 175);
  EXPECT_EQ(win_param_judgment.size(), 31u);
  EXPECT_EQ(win_param_judgment[4].w, -32);  // mirrored
  EXPECT_EQ(win_param_judgment[30].tp_no, 210);
  EXPECT_EQ(win_param_demo[0].tp_no, 186);
  EXPECT_EQ(win_param_dai3[0].tp_no, 185);
  EXPECT_EQ(VerirTexName(9), "");
  EXPECT_EQ(VerirTexName(10), "verir_on");
  EXPECT_EQ(VerirTexName(8), "verir_chk");
  EXPECT_EQ(FolderBg(1, 0, 1), "verir_ug04s");  // folder 0 of the present has UG04S
  EXPECT_EQ(FolderBg(0, 3, 0), "verir_un03");
  EXPECT_EQ(FolderBg(0, 0, 0), "verir_un02");
}

// The table is a flat run of bytes: 14 events of 4 bytes make 56, and a closing 255 makes 57.
// Inserting a single byte would shift the fields of every later event.
TEST(ForensicTables, ChronicleEventsAndOpeningData) {
  ASSERT_EQ(event_chk_tbl.size(), 57u);
  EXPECT_EQ(event_chk_tbl.back(), 255);
  ASSERT_EQ(VerirEventCount(), 14u);
  auto e = *VerirEvent(1);
  EXPECT_EQ(e.flag, 18);
  EXPECT_EQ(e.condition, 106);
  EXPECT_EQ(e.event, 2);
  EXPECT_EQ(e.param, 1);
  EXPECT_EQ(VerirEvent(11)->condition, 254);
  EXPECT_EQ(VerirEvent(13)->event, 4);
  // 255 closes the array, so no event may carry it as its condition. 254, used by event 11, is
  // still an ordinary value.
  for (std::size_t r = 0; r < VerirEventCount(); ++r) EXPECT_NE(VerirEvent(r)->condition, 255) << r;
  EXPECT_EQ(VerirOpData(0)->textureSlot, 1313);
  EXPECT_EQ(VerirOpData(3)->nextMessage, 134);
  EXPECT_EQ(denno_tbl, (ModelLoadList{64, 0xFFFFFFFF}));
}

// The indices are one past the highest entry, so an off-by-one bound would show. The calls are
// stored as functions so that they run inside the loop, after a fresh capture has begun; run
// earlier, their errors would not be counted for their case. Lookups returning pointers are
// compared with nullptr, those returning optionals are negated.
TEST(ForensicTables, LookupsPastTheirTablesAnswerNoneAndLog) {
  const std::vector<std::pair<const char*, std::function<bool()>>> cases = {
      {"FootInfo", [] { return FootInfo(3) == nullptr; }},
      {"BeakerPos", [] { return !BeakerPos(3); }},
      {"SekkouMask", [] { return !SekkouMask(11); }},
      {"FingerRow", [] { return FingerRow(4) == nullptr; }},
      {"LumiPictures", [] { return !LumiPictures(5); }},
      {"LumiCheckInfo", [] { return LumiCheckInfo(5) == nullptr; }},
      {"LumiStamps", [] { return !LumiStamps(5); }},
      {"WinParams", [] { return !WinParams(2); }},
      {"VerirTexName", [] { return !VerirTexName(11); }},
      {"FolderBg", [] { return !FolderBg(0, 4, 0); }},
      {"VerirEvent", [] { return !VerirEvent(14); }},
      {"VerirOpData", [] { return !VerirOpData(4); }},
  };
  for (const auto& [name, call] : cases) {
    kxtest::ErrorLogCapture log;
    EXPECT_TRUE(call()) << name;
    EXPECT_EQ(log.errors.size(), 1u) << name;
  }
}

}  // namespace
}  // namespace kx::tables
