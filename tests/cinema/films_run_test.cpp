// The pack's films script played headless on the booted game with the stand-in clips: each film
// in turn, a part of a split film, a held still, a stop and a resume, a loop ended by status 0,
// an end-stop film and a film on the lower screen, to the script's end. Pictures are taken at
// fixed points of the films and their frame codes read back; a save taken while a film plays
// resumes it at its frame; a clip the pack lacks ends in the error dialog.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/app_core.h"
#include "app/framework/tln_debug.h"
#include "assets/gen/clip_frame_code.h"
#include "cinema/cinema_film.h"
#include "engine/korvex.h"
#include "script/message_blocks.h"
#include "script/script_events.h"
#include "tables/engine/cinema_tables.h"
#include "tables/engine/engine_state.h"
#include "tests/support/booted_pack.h"
#include "tests/support/test_dirs.h"

namespace kxtest {
namespace {

using kx::cinema::CinemaFilm;
using TellunTln::TlnDebug;
using TellunTln::TlnTraceChannel;
constexpr std::uint8_t kScenario = 16;  // the films script's opening block

class FilmsRun : public BootedPackTest {
 protected:
  void SetUp() override {
    BootedPackTest::SetUp();
    if (HasFatalFailure()) return;
    TlnDebug::SetTraceListener(TlnTraceChannel::Events, [this](const std::string& line) {
      if (line.starts_with(kx::script::kEventEnd)) ended_ = true, ending_ = line;
    });
  }
  void TearDown() override {
    TlnDebug::SetTraceListener(TlnTraceChannel::Events, nullptr);
    kx::tables::ResetEngineTableState();
  }
  Korvex& k() { return engine(); }
  bool Until(const std::function<bool()>& pred, unsigned long long frames = 1500) { return fh_.StepUntil(pred, frames); }
  std::string State() {
    const auto& c = k().Cinema;
    return "film " + std::to_string(c.film_no) + " status " + std::to_string(c.status) + " frame " +
           std::to_string(c.frame_now) + " open " + std::to_string(k().Cinema_film_no_open) + " message " +
           std::to_string(k().Mess.now_no) + " at " + std::to_string(k().Mess.index.num);
  }
  bool Playing(std::uint16_t film) { return k().m_MovieTexture && k().Cinema.film_no == film && k().Cinema.status != 0; }

  // The opening block of the script, its first message started as the title hands over.
  void StartScript() {
    Korvex& e = k();
    e.Game_init();
    e.Reg.BRIGHT = e.Reg.BRIGHT2 = 0;
    e.Reg.DISPCNT = 0x11800;
    e.Gwk.Scenario = kScenario;
    Korvex::SET_RNO_0123(e.Gwk, Korvex::RNO0_SAIBAN, 1, 0, 0);
    e.Message_read(Korvex::MESS_TYPE_OPENING);
    e.Message_active_win_set(0);
    e.Gwk.Mess_move_flag = 1;
    e.Message_set(kx::script::MESSAGE_OFFSET);
  }
  // The frame code of the screen's picture (0 the story screen, 1 the touch screen).
  std::uint32_t CodeOn(int screen) {
    const plat::Image shot = Crop(fh_.Screenshot(), 0, 768 * screen, 1024, 768);
    return kxgen::ReadFrameCode(shot.rgba.data(), shot.width, shot.height);
  }
  // The film frame the cinema stands on, counted in its film.
  int FilmFrame() {
    return static_cast<int>(k().Cinema.frame_now) + kx::tables::Cinema_GetFrameTop(k().Cinema_film_no_open);
  }
  ::testing::AssertionResult Shows(const std::string& golden, int screen, int filmFrame) {
    const plat::Image shot = Crop(fh_.Screenshot(), 0, 768 * screen, 1024, 768);
    const std::uint32_t code = kxgen::ReadFrameCode(shot.rgba.data(), shot.width, shot.height);
    auto same = MatchesGolden(golden, shot);
    if (static_cast<int>(code) != filmFrame)
      return ::testing::AssertionFailure() << golden << " shows film frame " << code << ", not " << filmFrame;
    return same;
  }
  bool ended_ = false;
  std::string ending_;
};

TEST_F(FilmsRun, TheScriptPlaysEveryFilmToItsEnd) {
  CinemaFilm::FillCallBacks(kx::tables::CinemaCallBackId::Op1Mov00);  // as opening demo 1 fills film 0's rows
  StartScript();
  ASSERT_TRUE(Until([&] { return Playing(0) && k().Cinema.frame_now >= 20; })) << State();
  EXPECT_EQ(static_cast<int>(k().Gwk.bgm_now), 11) << "film 0's call-back at frame 18 started the music";
  EXPECT_TRUE(Shows("film_0_frame_20", 0, FilmFrame())) << State();
  ASSERT_TRUE(Until([&] { return Playing(13); })) << State();
  ASSERT_TRUE(Until([&] { return k().Cinema_film_no_open == 17 && k().Cinema.frame_now >= 10; })) << State();
  EXPECT_TRUE(Shows("film_13_part_17", 0, FilmFrame())) << State();
  EXPECT_GE(FilmFrame(), 117);
  ASSERT_TRUE(Until([&] { return k().Cinema_film_no_open == 20 && k().Cinema.frame_now >= 4; })) << State();
  EXPECT_EQ(k().Cinema.frame_top, 81);
  EXPECT_TRUE(Shows("film_13_from_81", 0, FilmFrame())) << State();
  ASSERT_TRUE(Until([&] { return k().Cinema.film_no == 14 && (k().Cinema.status & 15) == 5; })) << State();
  fh_.Step(5);
  EXPECT_TRUE(MatchesGolden("film_14_still_164", Crop(fh_.Screenshot(), 0, 0, 1024, 768)));
  ASSERT_TRUE(Until([&] { return Playing(1) && (k().Cinema.status & 15) == 3; })) << State();
  const float stoppedAt = k().Cinema.frame_now;
  fh_.Step(20);
  EXPECT_EQ(k().Cinema.frame_now, stoppedAt) << "a stopped film holds";
  EXPECT_TRUE(Shows("film_1_stopped", 0, FilmFrame())) << State();
  ASSERT_TRUE(Until([&] { return Playing(3); })) << State();
  ASSERT_TRUE(Until([&] { return Playing(2); })) << State() << ": the loop ended";
  ASSERT_TRUE(Until([&] { return (k().Cinema.status & 15) == 5; })) << State();
  ASSERT_TRUE(Until([&] { return Playing(16) && k().Cinema.frame_now >= 8; })) << State();
  EXPECT_EQ(k().Cinema.set_type, 1);
  EXPECT_TRUE(Shows("film_16_lower_screen", 1, FilmFrame())) << State();
  ASSERT_TRUE(Until([&] { return ended_; })) << State();
  EXPECT_EQ(ending_, "end END message 128");
  EXPECT_EQ(k().Cinema.status, 0);
  EXPECT_EQ(k().m_MovieTexture, nullptr);
}

TEST_F(FilmsRun, ASaveTakenWhileAFilmPlaysResumesItAtItsFrame) {
  StartScript();
  ASSERT_TRUE(Until([&] { return Playing(0) && k().Cinema.frame_now >= 60; })) << State();
  Korvex& e = k();
  e.CreateSaveWorkMain();
  e.CreateSaveWorkSub();
  const auto bytes = Korvex::SerializeSaveWork(e.Swk);
  const int saved = FilmFrame();

  // The film goes on and ends before the save is loaded.
  ASSERT_TRUE(Until([&] { return e.Cinema.film_no == 13; })) << State();
  e.DeserializeSaveWork(bytes);
  e.RestoreSaveWork();
  EXPECT_TRUE(e.m_IsRestoreCinema);
  ASSERT_TRUE(Until([&] { return Playing(0) && e.Films().Cinema_check_trans_end() != 0 && e.Cinema.step0 == 1; }))
      << State();
  fh_.Step(1);
  EXPECT_GE(FilmFrame(), saved);
  EXPECT_LE(FilmFrame(), saved + 2) << "it goes on from where it was saved";
  ASSERT_TRUE(Until([&] { return !e.m_IsRestoreCinema && e.Gwk.Fade_status == 0; })) << "the load's fade-in";
  EXPECT_LE(FilmFrame(), saved + 20);
  EXPECT_TRUE(Shows("film_0_resumed", 0, FilmFrame())) << State();
}

// The build's pack without one clip: its files hard-linked beside it (the pack refuses links
// that lead out of it), the manifest without the clip's row.
class PackWithoutClip {
 public:
  explicit PackWithoutClip(const std::string& clip) {
    const auto pack = std::filesystem::path(KX_TEST_BINARY_DIR) / "pack";
    dir_ = pack.parent_path() / ("pack-without-clip-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::copy(pack, dir_,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::create_hard_links);
    auto manifest = nlohmann::json::parse(std::ifstream(pack / "manifest.json"));
    auto& entries = manifest["entries"];
    entries.erase(std::remove_if(entries.begin(), entries.end(), [&](const auto& e) { return e["path"] == clip; }),
                  entries.end());
    std::filesystem::remove(dir_ / "manifest.json");
    std::ofstream(dir_ / "manifest.json") << manifest.dump();
  }
  ~PackWithoutClip() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  const std::filesystem::path& path() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

TEST(FilmWithoutItsClip, EndsInTheErrorDialogNotAWait) {
  PackWithoutClip pack("_Video/saigen02");  // film 3's clip
  FrameHost::Options o;
  o.assetsDir = pack.path();
  FrameHost fh(o);
  ASSERT_TRUE(fh.StepUntil([] { return AppCore::IsReady(); }, 200)) << "the game did not boot";
  Korvex& k = *AppCore::SharedInstance()->Korvex();
  k.Films().Cinema_init(0, 3, 1);
  EXPECT_TRUE(fh.StepUntil([] { return AppCore::SharedInstance()->ErrorType() == AppErrorType::Fatal; }, 60))
      << "a video error, reported as the application's fatal error";
}

}  // namespace
}  // namespace kxtest
