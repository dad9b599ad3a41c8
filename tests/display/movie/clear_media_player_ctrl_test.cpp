// Clearing an engine's movie controllers: a background drawer's goes only when it was kept
// with its picture and paused at once, the extra drawer's always; a new movie texture clears
// both engines first.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/display/movie/engine_movie_fixture.h"

namespace {

using kx::nitro::KorvexSystemLayer;

class MovieTextureCreation : public kxtest::EngineMovieTest {};

constexpr const char* kPlayerClip = "Movies/opdemo00.mp4";

// One combination of the two flags set on the background's movie, with whether its controller
// should be gone afterwards.
struct FlagCase {
  const char* name;
  bool delayDestroyTexture;
  bool pauseImmediately;
  bool removed;
};

// GoogleTest finds this by argument lookup and prints the case's name in messages instead of its
// raw bytes.
void PrintTo(const FlagCase& c, std::ostream* os) { *os << c.name; }

class ClearMediaPlayerCtrl : public kxtest::EngineMovieTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(ClearMediaPlayerCtrl, RemovesABackgroundsControllerOnlyWithBothFlagsAndTheExtraOneAlways) {
  const FlagCase& c = GetParam();
  auto bg = layer.Vram_trans_set_movie(kPlayerClip, *main.BG[1]);
  auto other = layer.Vram_trans_set_movie(kPlayerClip, *sub.BG[1]);
  auto extra = layer.Vram_trans_set_movie(kPlayerClip, *main.BGExtra);  // the last: a new one clears it
  // The first update prepares the clips and hands their pictures to the drawers. Without it the
  // texture checks below would have nothing to tell apart.
  Step();
  bg->isDelayDestroyTexture(c.delayDestroyTexture);
  if (c.pauseImmediately) ControllerOn("A1")->PauseImmediately();
  // The sub engine's movie meets both conditions, so it would be removed if the call reached
  // beyond its own engine.
  other->isDelayDestroyTexture(true);
  ControllerOn("B1")->PauseImmediately();
  ASSERT_THAT(WithController(), ::testing::ElementsAre("A1", "AX", "B1"));

  main.ClearMediaPlayerCtrl();

  std::vector<std::string> left;
  if (!c.removed) left.push_back("A1");
  left.push_back("B1");
  EXPECT_THAT(WithController(), ::testing::ElementsAreArray(left)) << "the other engine keeps its own";
  EXPECT_EQ(dynamic_cast<ImplMovieTexture&>(*extra).Controller(), nullptr) << "its facade holds no controller";
  EXPECT_EQ(main.BGExtra->Material()->mainTexture(), nullptr) << "destroyed: unloaded and cleared";
  EXPECT_NE(main.BG[1]->Material()->mainTexture(), nullptr) << "left alone, or destroyed keeping its picture";
  Step();  // the removed components are freed at the frame's end
  EXPECT_EQ(main.BGExtra->SceneObject()->GetComponent<MovieController>(), nullptr);
  for (auto* t : {bg.get(), extra.get(), other.get()}) t->Close();
}

// Either flag alone leaves the controller in place; only the pair removes it.
INSTANTIATE_TEST_SUITE_P(Flags, ClearMediaPlayerCtrl,
                         ::testing::Values(FlagCase{"Neither", false, false, false},
                                           FlagCase{"OnlyKeptPicture", true, false, false},
                                           FlagCase{"OnlyPausedAtOnce", false, true, false},
                                           FlagCase{"Both", true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MovieTextureCreation, ANewMovieTextureClearsBothEnginesFirst) {
  auto kept = layer.Vram_trans_set_movie_cinema(0, KorvexSystemLayer::VTD_GXS_LOADBG2SCR);
  auto plain = layer.Vram_trans_set_movie_cinema(0, KorvexSystemLayer::VTD_GX_LOADBG0SCR);
  auto a = layer.Vram_trans_set_movie(kPlayerClip, *main.BGExtra);
  Step();
  // Now B2 meets both conditions while A0 meets neither, so the next creation should remove B2 and
  // AX but pass over A0.
  kept->isDelayDestroyTexture(true);
  ControllerOn("B2")->PauseImmediately();
  ASSERT_THAT(WithController(), ::testing::ElementsAre("A0", "AX", "B2"));

  // The clearing has to come before the new controller is attached. Done afterwards, it would
  // remove the movie just made, because an extra drawer's controller goes regardless of flags.
  auto b = layer.Vram_trans_set_movie(kPlayerClip, *sub.BGExtra);

  EXPECT_THAT(WithController(), ::testing::ElementsAre("A0", "BX")) << "one movie on the extra drawers at a time";
  EXPECT_NE(sub.BG[2]->Material()->mainTexture(), nullptr) << "its last picture stays";
  EXPECT_EQ(main.BGExtra->Material()->mainTexture(), nullptr);
  for (auto* t : {a.get(), b.get(), kept.get(), plain.get()}) t->Close();
}

TEST_F(MovieTextureCreation, WithoutTheApplicationCoresEnginesNothingIsCleared) {
  auto a = layer.Vram_trans_set_movie(kPlayerClip, *main.BGExtra);
  // Emptied only after the first movie exists. With both slots null the second creation has no
  // engine to clear, so AX survives beside BX.
  kx::nitro::AppCoreEngines::Current() = {};
  auto next = layer.Vram_trans_set_movie(kPlayerClip, *sub.BGExtra);
  EXPECT_THAT(WithController(), ::testing::ElementsAre("AX", "BX"));
  a->Close();
  next->Close();
}

TEST_F(MovieTextureCreation, AnEngineThatGoesAwayLeavesTheApplicationCoresSlot) {
  {
    // The inner block ends this engine's life while its address is still registered. Its
    // destructor has to null the slot, or the next creation would clear through a dangling
    // pointer; the other slot must stay untouched.
    Engine spare(host().renderer(), Engine::EngineType::B);
    kx::nitro::AppCoreEngines::Current().NitroGraphic2D_B = &spare;
  }
  EXPECT_EQ(kx::nitro::AppCoreEngines::Current().NitroGraphic2D_B, nullptr);
  EXPECT_EQ(kx::nitro::AppCoreEngines::Current().NitroGraphic2D_A, &main);
  auto tex = layer.Vram_trans_set_movie(kPlayerClip, *main.BGExtra);  // clears without the freed engine
  tex->Close();
}

}  // namespace
