// The chronicle scenario's side of the rooms: its set-up of the chronicle mode, the profile swap
// of its past and present rooms, the hook flags its room entries leave, its cut to the opening,
// and the two rooms that change the picture.
#include <gtest/gtest.h>

#include <vector>

#include "tests/scenario/room_fixture.h"

namespace kxtest {
namespace {

using kx::scenario::Sce3_3_note_change;

const std::vector<std::uint8_t> kPast = {181, 188, 176, 159, 172, 169, 191, 186, 166, 179, 192};

// The profile list holds `ids` and nothing else.
void Profiles(Korvex& k, const std::vector<std::uint8_t>& ids) {
  k.St.name_file.fill(255);
  for (std::size_t i = 0; i < ids.size(); ++i) k.St.name_file[i] = ids[i];
  k.St.name_page_max = static_cast<std::uint8_t>(ids.size());
}
std::vector<std::uint8_t> ProfilesOf(const Korvex& k) {
  return {k.St.name_file.begin(), k.St.name_file.begin() + k.St.name_page_max};
}

TEST_F(RoomTest, TheProfileSwapGoesBothWaysOnTheFlagOfItsThirdPair) {
  struct C {
    bool flagAtPresent, flagAtPast;
    std::uint8_t thirdPresent, thirdBack;
  };
  const C cases[] = {
      {true, true, 174, 176},
      {false, false, 177, 176},
      {true, false, 174, 174},  // the flag changed between: 174 is no longer a present form
      {false, true, 177, 177},
  };
  for (const auto& c : cases) {
    // Two profiles of no pair stay where they are, between and after the pairs.
    std::vector<std::uint8_t> list = {183};
    list.insert(list.end(), kPast.begin(), kPast.end());
    list.push_back(173);
    Profiles(*k, list);
    k->Flag_set(3u, 115u, c.flagAtPresent ? 1u : 0u);
    Sce3_3_note_change(*k, 1);
    EXPECT_EQ(ProfilesOf(*k),
              (std::vector<std::uint8_t>{183, 180, 187, c.thirdPresent, 158, 171, 167, 189, 185, 164, 178, 190, 173}))
        << c.flagAtPresent;
    k->Flag_set(3u, 115u, c.flagAtPast ? 1u : 0u);
    Sce3_3_note_change(*k, 0);
    auto back = list;
    back[3] = c.thirdBack;
    EXPECT_EQ(ProfilesOf(*k), back) << c.flagAtPresent << " " << c.flagAtPast;
  }
}

TEST_F(RoomTest, AProfileListedTwiceChangesOnlyAtItsFirstPlace) {
  Profiles(*k, {157, 181, 181, 166});
  Sce3_3_note_change(*k, 1);
  EXPECT_EQ(ProfilesOf(*k), (std::vector<std::uint8_t>{157, 180, 181, 164}));
  // A profile past the list's count is not in the list.
  Profiles(*k, {157});
  k->St.name_file[1] = 181;
  Sce3_3_note_change(*k, 1);
  EXPECT_EQ(k->St.name_file[1], 181);
}

TEST_F(RoomTest, PastAndPresentRoomsSwapTheProfilesOnEntry) {
  Start(17);
  ClearFlags();
  k->Flag_set(3u, 115u, 1u);
  Profiles(*k, kPast);
  for (std::uint8_t room : {9, 10, 11, 12}) {
    Profiles(*k, kPast);
    EnterRoom(room);
    EXPECT_EQ(ProfilesOf(*k)[0], 180) << int{room};
    EXPECT_EQ(ProfilesOf(*k)[2], 174) << int{room};
  }
  for (std::uint8_t room : {13, 14, 15, 16}) {
    EnterRoom(room);
    EXPECT_EQ(ProfilesOf(*k), kPast) << int{room};
  }
  // Rooms 17 and 23 leave the profiles as they are.
  Profiles(*k, {180});
  EnterRoom(17);
  EnterRoom(23);
  EXPECT_EQ(ProfilesOf(*k), (std::vector<std::uint8_t>{180}));
}

TEST_F(RoomTest, TheChronicleSetUpClearsTheModeAndOpensTheFirstViewsPanels) {
  k->VerirSystemWk.status = 5, k->VerirSystemWk.age = 1, k->VerirSystemWk.rno0 = 3;
  k->VerirSystemWk.win[1].sel_stat = {1, 1, 1, 1};
  k->VerirSystemWk.win[0].cursor = 2;
  k->Gwk.verirSv.age = 1, k->Gwk.verirSv.cursor = 3, k->Gwk.verirSv.mode = 2, k->Gwk.verirSv.result = 1;
  k->Gwk.verirSv.sel_stat[1] = {3, 3, 3, 3};
  Start(17);
  const auto& w = k->VerirSystemWk;
  EXPECT_EQ(w.win[0].sel_stat, (std::array<std::uint8_t, 4>{2, 2, 2, 2}));
  EXPECT_EQ(w.win[1].sel_stat, (std::array<std::uint8_t, 4>{}));
  EXPECT_EQ(w.status, 0u);
  EXPECT_EQ(w.age, 0);
  EXPECT_EQ(w.rno0, 0);
  EXPECT_EQ(w.win[0].cursor, 0);
  const auto& sv = k->Gwk.verirSv;
  EXPECT_EQ(sv.sel_stat[0], (std::array<std::uint8_t, 4>{2, 2, 2, 2}));
  EXPECT_EQ(sv.sel_stat[1], (std::array<std::uint8_t, 4>{}));
  EXPECT_EQ(sv.age + sv.cursor + sv.mode + sv.result, 0);
  EXPECT_EQ(k->Gwk.Room, 0);
}

TEST_F(RoomTest, OnlyTheChronicleSetUpPreparesTheMode) {
  k->Gwk.verirSv.sel_stat[0] = {1, 1, 1, 1};
  Start(12);
  EXPECT_EQ(k->Gwk.verirSv.sel_stat[0], (std::array<std::uint8_t, 4>{1, 1, 1, 1}));
}

TEST_F(RoomTest, EveryRoomEntryOfTheChronicleScenarioLeavesItsHook) {
  Start(17);
  for (std::uint8_t room = 0; room < 24; ++room) {
    EnterRoom(room);
    EXPECT_NE(k->Gwk.Status_flag[0] & Korvex::STSF_VERIR_HOOK, 0u) << int{room};
    // Room 11 marks the black lock on every entry; the next room's entry clears it first.
    EXPECT_EQ((k->Gwk.Status_flag[0] & Korvex::STSF_BLACK_SLOCK) != 0, room == 11) << int{room};
  }
  EnterRoom(11);
  EnterRoom(11);
  EXPECT_NE(k->Gwk.Status_flag[0] & Korvex::STSF_BLACK_SLOCK, 0u);
  // Another scenario's rooms leave no hook.
  Start(12);
  EnterRoom(1);
  EXPECT_EQ(k->Gwk.Status_flag[0] & (Korvex::STSF_VERIR_HOOK | Korvex::STSF_BLACK_SLOCK), 0u);
}

TEST_F(RoomTest, TheCutToTheOpeningKeepsTheSpotsAndShutsTheCourtRecord) {
  Start(17);
  ClearFlags();
  k->Flag_set(2u, 16u, 1u);
  k->Gwk.Mess_active_win = 1;
  k->Reg.BLDCNT = 0xC8;
  MarkBefore();
  EnterRoom(12);
  EXPECT_EQ(SpotMessages()[0], SpotsBefore()[0].message);
  EXPECT_EQ(SpotMessages()[1], SpotsBefore()[1].message);
  EXPECT_EQ(k->Gwk.Mess_active_win, 0);
  EXPECT_EQ(k->Reg.BLDCNT, 0u);
  EXPECT_EQ(k->Mess.now_no, 130);
  EXPECT_NE(k->Gwk.Status_flag[0] & Korvex::STSF_NOTE_OFF, 0u);
  EXPECT_EQ(k->Bgwk[0].Bg256_no, 4095);
  // The court record's key does nothing now.
  Korvex::SET_RNO_0123(k->Gwk, Korvex::RNO0_TANTEI, Korvex::RNO1_TANTEI_MAIN, 0, 0);
  k->Gwk.Fade_status = k->Gwk.Fade_status2 = 0;
  k->SwWk.busy = k->SwWk.req = k->SwWk.bar_req = 0;
  k->Mess.status |= 0x1;
  k->Joy.on = 0x100, k->Joy.trg = 0x100;
  Routine();
  EXPECT_EQ(k->Gwk.Rno_0, Korvex::RNO0_TANTEI);
}

TEST_F(RoomTest, APictureChangeGoesThroughTheBackgroundWorkOnly) {
  struct C {
    std::uint8_t scenario, room;
    const char* flags;
    std::uint16_t picture;
    int special;
  };
  const C cases[] = {
      {5, 3, "147 148 149 150 190 191 143 144 145 146 151 141", 227, 0},
      {12, 1, "7 12", 38, 1},
  };
  for (const auto& c : cases) {
    SetUp();
    Start(c.scenario);
    const std::uint16_t own = k->Gwk.Map_data[c.room].room_bg;
    ClearFlags();
    Flags(c.flags, c.scenario == 5 ? 0 : 3);
    EnterRoom(c.room);
    const auto& bg = k->Bgwk[0];
    EXPECT_EQ(bg.Bg256_no, c.picture);
    EXPECT_EQ(bg.Bg256_no_old, own);
    EXPECT_EQ(bg.Bg256_rno_0, 1);
    EXPECT_EQ(bg.Bg256_SP_Flag & 1, c.special);
    EXPECT_EQ(k->Gwk.Map_data[c.room].room_bg, own);  // the room keeps its own picture
  }
}

}  // namespace
}  // namespace kxtest
