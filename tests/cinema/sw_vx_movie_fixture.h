#pragma once
// The movie sub-window opened as the court record's detail opens it, on a fake movie 0 whose
// clock the test moves; the sounds and the music it asks for are kept.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "cinema/cinema_links.h"
#include "cinema/sw_vx_movie.h"
#include "engine/korvex.h"
#include "tests/cinema/fake_movie.h"
#include "tests/support/game_engine.h"
#include "tests/support/touch_frames.h"

namespace kxtest {

inline constexpr double kMovieFrameMs = 1000.0 / 60;
using kx::cinema::SwVxMovie;

class TracingKorvex : public kxtest::BareKorvex {
 public:
  void Se_play(std::uint32_t se) override { se_.push_back(se); }
  void BgmRequest(std::uint32_t tune, std::uint32_t, std::uint32_t vol) override {
    bgm_.push_back(tune);
    bgmVol_.push_back(vol);
  }
  std::vector<std::uint32_t> se_, bgm_, bgmVol_;
};

class SwVxMovieTest : public testing::Test {
 protected:
  void SetUp() override {
    kxtest::InstallLibraries(*k);
    links().vxm.SetOpener([this](std::uint32_t no, int type) -> std::unique_ptr<IMovieTexture> {
      auto m = std::make_unique<FakeMovie>(lengthMs);
      m->seekFrames = 4;
      opened.push_back({no, type});
      return m;
    });
    k->Reg.DISPCNT = 0x1F13;
    k->Reg.DISPCNT2 = 0x1B00;
  }
  kx::cinema::CinemaLinks& links() { return static_cast<kx::cinema::CinemaLinks&>(k->Films()); }
  // The court record's detail pushes the movie above itself.
  void OpenAsTheDetailDoes() {
    auto& sw = k->SwWk;
    sw.stack = 0;
    sw.Rtn[0].Rno_0 = 12, sw.Rtn[0].Rno_1 = 6, sw.Rtn[0].Rno_2 = 0, sw.Rtn[0].Rno_3 = 0;
    sw.stack = 1;
    sw.Rtn[1].Rno_0 = 30, sw.Rtn[1].Rno_1 = 0, sw.Rtn[1].Rno_2 = 0, sw.Rtn[1].Rno_3 = 0;
  }
  void Frame(std::uint16_t trg = 0) {
    k->Joy.trg = trg;
    k->Sub_window_main();
    k->FadeControl2();
    if (auto* h = links().vxm.pVx().mainHandle.get()) static_cast<FakeMovie*>(h)->Step(kMovieFrameMs);
    ++k->Gwk.System_timer;
  }
  const kx::engine::ROUTINE& Top() const { return k->SwWk.Top(); }
  // Frames until pred holds; -1 when it never does.
  template <class P>
  int Until(P pred, int n = 5000) {
    int f = 0;
    return kxtest::RunUntil([&] { Frame(), ++f; }, pred, n) && f < n ? f : -1;
  }
  void Playing() {
    OpenAsTheDetailDoes();
    ASSERT_GE(Until([&] { return Top().Rno_1 == SwVxMovie::RNO1_MAIN && k->Gwk.Fade_status2 == 0; }), 0);
    Frame();
  }

  std::unique_ptr<TracingKorvex> k = std::make_unique<TracingKorvex>();
  std::vector<std::pair<std::uint32_t, int>> opened;
  int lengthMs = 100000;
};

}  // namespace kxtest
