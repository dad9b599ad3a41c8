// The demo scene objects on the booted game, compared with golden pictures: the park of the
// rain scene made as its cut makes it, played through its zoom and scroll; the chronicle model
// holder shown and killed by the script, and the next room entered with the white flash; the
// movie sounds under a faked movie.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_core.h"
#include "engine/opening_demo_records.h"
#include "platform/fs.h"
#include "script/message_blocks.h"
#include "script/toolchain/mes_assembler.h"
#include "tables/generated/cell_objects_data.h"
#include "tests/support/booted_pack.h"
#include "tests/support/investigation_windows.h"
#include "tests/support/named_message.h"

namespace kxtest {
namespace {

using kx::nitro::OBJ_WORK;
using Bg = kx::nitro::KorvexBg;
namespace t = kx::tables;

class ChronicleRun : public BootedPackTest {
 protected:
  bool Until(const std::function<bool()>& pred, unsigned long long frames = 600) { return fh_.StepUntil(pred, frames); }

  // The number of a named message of the stand-in room (scenario 17, room 15), wherever
  // the room's other messages put it.
  static std::uint32_t RoomMessage(const std::string& name) {
    return NamedMessage("investigation_rooms.mes", name);
  }
  bool Resting() {
    const auto& g = engine().Gwk;
    return g.Rno_0 == Korvex::RNO0_TANTEI && g.Rno_1 == Korvex::RNO1_TANTEI_MAIN && g.Fade_status == 0 &&
           g.Fade_status2 == 0 && (engine().Mess.status & Korvex::MES_ST_LOOP) != 0;
  }
  // The investigation of scenario 17 from its part's first step, whose set-up fills the room
  // table; then room 15 entered as a move enters it, its first page read, and the room's
  // message `name` played.
  void PlayRoomMessage(const std::string& name) {
    Korvex& k = engine();
    k.Game_init();
    k.Reg.BRIGHT = k.Reg.BRIGHT2 = 0;
    k.Gwk.Scenario = 17;
    InvestigationWindows::Install(k);
    Korvex::SET_RNO_0123(k.Gwk, Korvex::RNO0_TANTEI, 0, 0, 0);
    ASSERT_TRUE(Until([&] { return Resting(); }, 300)) << "the scenario's opening did not end";
    EXPECT_EQ(k.Gwk.Map_data[15].room_bg, 262);
    EXPECT_EQ(k.Gwk.Map_data[16].room_bg, 269);
    k.Gwk.Room = 15;
    Korvex::SET_RNO_0123(k.Gwk, Korvex::RNO0_TANTEI, Korvex::RNO1_TANTEI_ROOM_INIT, 0, 0);
    ASSERT_TRUE(Until([&] { return k.Gwk.Rno_1 != Korvex::RNO1_TANTEI_ROOM_INIT || k.Gwk.Rno_2 == 1; }, 120));
    InvestigationWindows::RestartMenu(k);  // as the move window leaves it once the room is set up
    ASSERT_TRUE(Until([&] { return PageWaits(); }, 300)) << "room 15 did not open its first message";
    fh_.TapAt(fh_.frame() + 1, InvestigationWindows::X(InvestigationWindows::kNext),
              InvestigationWindows::Y(InvestigationWindows::kNext));
    ASSERT_TRUE(Until([&] { return !PageWaits() && Resting(); }, 300)) << "room 15 did not come to rest";
    const std::uint32_t number = RoomMessage(name);
    ASSERT_NE(number, 0u) << name;
    // As the part starts a room's message: the window comes in with it.
    k.Mess_window_set(Korvex::ST_MES_WIN_IN);
    k.Message_set(number);
  }
};

TEST_F(ChronicleRun, TheParkZoomsOutAndScrollsUnderTheRain) {
  Korvex& k = engine();
  k.Game_init();
  Korvex::SET_RNO_0123(k.Gwk, Korvex::RNO0_FORMAT, 0, 0, 0);  // an idle routine, as under a demo
  k.Reg.BRIGHT = k.Reg.BRIGHT2 = 0;  // the cut's fade from white is its own
  // The rain scene as its cut sets it up.
  for (int preset : {Bg::CNT_BG0, Bg::CNT_BG1, Bg::CNT_BG2, Bg::CNT_OP1_07}) k.Bg.Bgcnt_set(preset);
  kx::engine::BG_SCROLL_WK scroll;
  scroll.PosX = 26;
  for (std::uint16_t id : {t::OBJID_OP2WHEEL2, t::OBJID_OP216_020, t::OBJID_OP216_021, t::OBJID_OP216_022,
                           t::OBJID_OP216_023, t::OBJID_OP2PARK, t::OBJID_OP2RAIN}) {
    OBJ_WORK* w = k.Obj.KX_ObjSet(id);
    ASSERT_NE(w, nullptr) << id;
    if (id == t::OBJID_OP216_021) w->pos_x = -125, w->pos_y = 126;
    if (id == t::OBJID_OP2PARK) w->pPrt = kx::nitro::ObjRef::Unsaved(&scroll, "BG_SCROLL_WK");
  }
  k.Bgwk[0].Bg_trans_flag &= ~8;
  // The story screen's layers 2 and 3 and its objects, as the cuts before leave them, in the
  // mode whose layer 3 zooms.
  k.Reg.DISPCNT = 0x11C03;
  k.Reg.BLDCNT = 0x1F44;
  k.Reg.BLDALPHA = 0x1F00;

  struct Shot {
    unsigned long long frame;
    const char* golden;
  };
  const std::vector<Shot> shots = {{0, "chronicle_park_f000"},
                                   {164, "chronicle_park_f164"},
                                   {328, "chronicle_park_f328"},
                                   {420, "chronicle_park_f420"}};
  // The rain's layer fades in with its first-target weight (0 to 16 of 16) and then stays; its
  // first frame only loads the picture (under the cut's white, which this run leaves out).
  const auto& rainLayer = *k.G2S()->BG[2];
  unsigned long long at = 0;
  for (const Shot& s : shots) {
    SCOPED_TRACE(s.golden);
    fh_.Step(s.frame - at + 1);
    at = s.frame + 1;
    if (s.frame > 0) {
      EXPECT_FLOAT_EQ(rainLayer.params().alpha, std::min(16.0f, static_cast<float>(k.Reg.BLDALPHA & 31)) / 16);
    }
    EXPECT_TRUE(MatchesGolden(s.golden, StoryScreen()));
  }
  EXPECT_EQ(scroll.Scale, 4096) << "zoomed out";
  EXPECT_LT(scroll.PosX, 26) << "and scrolled";
  OBJ_WORK* wheel = k.KX_FindObjWork(t::OBJID_OP2WHEEL2);
  ASSERT_NE(wheel, nullptr);
  EXPECT_EQ(wheel->rno0, 2) << "the wheel shrank and turns";
  OBJ_WORK* rain = k.KX_FindObjWork(t::OBJID_OP2RAIN);
  ASSERT_NE(rain, nullptr);
  EXPECT_EQ(rain->rno1, 1) << "the rain faded fully in";
  EXPECT_EQ(k.Reg.BLDCNT, 0xD42);
}

TEST_F(ChronicleRun, TheScriptShowsAndKillsTheHolderAndTheNextRoomFlashesIn) {
  PlayRoomMessage("verir_holder");
  Korvex& k = engine();
  ASSERT_TRUE(Until([&] { return PageWaits(); }));
  OBJ_WORK* holder = k.KX_FindObjWork(t::OBJID_VERIR_BG);
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->rno0, 1);
  EXPECT_EQ(k.Model.RootPosition, (plat::Vec3{0, 0.5f, 102}));
  fh_.Step(10);
  EXPECT_TRUE(MatchesGolden("chronicle_holder_shown", fh_.Screenshot()));

  fh_.TapAt(fh_.frame() + 1, InvestigationWindows::X(InvestigationWindows::kNext),
            InvestigationWindows::Y(InvestigationWindows::kNext));
  ASSERT_TRUE(Until([&] { return k.KX_FindObjWork(t::OBJID_VERIR_ROOMIN) != nullptr; }))
      << "routine " << int(k.Gwk.Rno_0) << "," << int(k.Gwk.Rno_1) << "," << int(k.Gwk.Rno_2) << " room "
      << int(k.Gwk.Room) << " window " << int(k.Mess.mess_win_rno) << " fade " << k.Gwk.Fade_status << " message "
      << k.Mess.now_no << " status " << k.Mess.status;
  EXPECT_EQ(k.KX_FindObjWork(t::OBJID_VERIR_BG), nullptr) << "killed by the script";
  EXPECT_EQ(k.Model.RootPosition, (plat::Vec3{0, 0, 20})) << "the root put back home first";
  EXPECT_EQ(k.Gwk.Room, 16);
  OBJ_WORK* flash = k.KX_FindObjWork(t::OBJID_VERIR_ROOMIN);
  ASSERT_NE(flash, nullptr);
  fh_.Step(1);
  ASSERT_EQ(flash->rno0, 1);
  // The white fade-in starts at full white on both screens: the first picture is all white.
  EXPECT_EQ(k.Reg.BRIGHT, 16);
  EXPECT_EQ(k.Reg.BRIGHT2, 16);
  EXPECT_TRUE(MatchesGolden("chronicle_roomin_f00", fh_.Screenshot()));
  fh_.Step(15);
  EXPECT_EQ(flash->rno0, 2);
  EXPECT_TRUE(MatchesGolden("chronicle_roomin_f15", fh_.Screenshot()));
  fh_.Step(16);
  EXPECT_EQ(flash->rno0, 3);
  EXPECT_NE(k.Gwk.Fade_status, 0) << "the cross-fade is over before the white fade";
  EXPECT_TRUE(MatchesGolden("chronicle_roomin_f31", fh_.Screenshot()));
  ASSERT_TRUE(Until([&] { return k.KX_FindObjWork(t::OBJID_VERIR_ROOMIN) == nullptr; }, 120));
  EXPECT_EQ(k.Gwk.Status_flag[0] & Korvex::STSF_VERIR_ROOMIN, 0u);
}

class MovieFrames : public kx::engine::FilmLinks {
 public:
  std::uint32_t VXM_GetVideoFrame() override { return frame += 10; }
  bool VXM_IsFinishedMovie() const override { return frame > 2000; }
  std::uint32_t frame = 500;
};

TEST_F(ChronicleRun, TheMovieSoundsFollowAFakedMovie) {
  PlayRoomMessage("movie_sounds");
  Korvex& k = engine();
  auto films = std::make_unique<MovieFrames>();
  MovieFrames* movie = films.get();
  k.SetFilmLinks(std::move(films));
  ASSERT_TRUE(Until([&] { return k.KX_FindObjWork(t::OBJID_3MOVIE_SND) != nullptr; }, 30));
  OBJ_WORK* w = k.KX_FindObjWork(t::OBJID_3MOVIE_SND);
  ASSERT_TRUE(Until([&] { return movie->frame > 1400; }, 200));
  EXPECT_EQ(w->free32().Get(0), 8u) << "every row passed";
  ASSERT_TRUE(Until([&] { return k.KX_FindObjWork(t::OBJID_3MOVIE_SND) == nullptr; }, 200)) << "ended with the movie";
  k.SetFilmLinks(nullptr);
}

}  // namespace
}  // namespace kxtest
