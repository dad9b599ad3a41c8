// The system layer's movie requests: each lands on its drawer's scene object and the drawer
// shows the decoded clip; numbers past the tables and types without a drawer make nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "assets/gen/cinema_clip_span.h"
#include "assets/gen/clip_frame_code.h"
#include "display/nitro/nitro_bg_drawer_movie_surface.h"
#include "tests/display/movie/engine_movie_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using kx::nitro::KorvexSystemLayer;

class MovieRequest : public kxtest::EngineMovieTest {};
using Request = std::function<std::unique_ptr<IMovieTexture>(KorvexSystemLayer&)>;

struct RequestCase {
  // Doubles as the suffix of the generated test name, so it must be unique within its list and
  // hold only letters, digits and underscores.
  const char* name;
  Request request;
  // The key the fixture's lookups take: engine letter, then background number, with X for the
  // extra drawer. "B2" is background 2 of the sub engine, "AX" the main engine's extra drawer.
  const char* drawer;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failing case would be shown as raw bytes.
void PrintTo(const RequestCase& c, std::ostream* os) { *os << c.name; }

class MovieRequests : public kxtest::EngineMovieTest, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(MovieRequests, LandOnTheDrawerWhichShowsThePreparedClip) {
  auto tex = GetParam().request(layer);
  ASSERT_TRUE(tex);
  // The request answers the interface, while the controller is reached through the implementation,
  // so the cast has to succeed before the scene object can be compared.
  auto* impl = dynamic_cast<ImplMovieTexture*>(tex.get());
  ASSERT_NE(impl, nullptr);
  // Matching the whole list also proves that no second drawer was given a controller.
  EXPECT_THAT(WithController(), ::testing::ElementsAre(GetParam().drawer));
  EXPECT_EQ(ControllerOn(GetParam().drawer), impl->Controller());
  Step();
  ASSERT_TRUE(tex->isReady()) << "the named clip is in the pack";
  // Compares texture pointers: the drawer must show the movie's own texture, not a copy that would
  // stop following the clip.
  EXPECT_EQ(Drawer(GetParam().drawer).Material()->mainTexture(), tex->GetVideoTexture());
  EXPECT_TRUE(reported_.empty());
  tex->Close();
}

// The ids are the edges of each table: 0 and 45 for cinema, 0 and 19 for vx; the refused cases
// take up at 46 and 20. GX types land on the A engine and GXS types on B, and both SCR and CHAR
// types lead to the background they number.
INSTANTIATE_TEST_SUITE_P(
    Requests, MovieRequests,
    ::testing::Values(
        RequestCase{"CinemaFirstOnSubBg2",
                    [](KorvexSystemLayer& l) { return l.Vram_trans_set_movie_cinema(0, KorvexSystemLayer::VTD_GXS_LOADBG2SCR); },
                    "B2"},
        RequestCase{"CinemaLastOnMainBg0",
                    [](KorvexSystemLayer& l) { return l.Vram_trans_set_movie_cinema(45, KorvexSystemLayer::VTD_GX_LOADBG0SCR); },
                    "A0"},
        RequestCase{"VxFirstOnMainBg1Char",
                    [](KorvexSystemLayer& l) { return l.Vram_trans_set_movie_vx(0, KorvexSystemLayer::VTD_GX_LOADBG1CHAR); },
                    "A1"},
        RequestCase{"VxLastOnSubBg3Char",
                    [](KorvexSystemLayer& l) { return l.Vram_trans_set_movie_vx(19, KorvexSystemLayer::VTD_GXS_LOADBG3CHAR); },
                    "B3"},
        RequestCase{"WaitOnSubBg0",
                    [](KorvexSystemLayer& l) { return l.Vram_trans_set_movie_wait(3, KorvexSystemLayer::VTD_GXS_LOADBG0SCR); },
                    "B0"},
        RequestCase{"FileOnTheExtraDrawer",
                    [](KorvexSystemLayer& l) { return l.Vram_trans_set_movie("Movies/opdemo00.mp4", *l.G2()->BGExtra); },
                    "AX"}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusedCase {
  const char* name;
  Request request;
  // A part of the one expected error line. The space that ends "transfer type 1 " matters: without
  // it the text would also match type 19.
  const char* logged;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class RefusedMovieRequests : public kxtest::EngineMovieTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedMovieRequests, MakeNothingAndAreLogged) {
  // A movie already running on another drawer makes a wrongful clear visible. It is made before
  // the capture starts, so nothing logged while making it counts as the refusal's error.
  auto kept = layer.Vram_trans_set_movie("Movies/opdemo00.mp4", *sub.BGExtra);
  kxtest::ErrorLogCapture log;
  EXPECT_EQ(GetParam().request(layer), nullptr);
  EXPECT_THAT(log.errors, ::testing::ElementsAre(::testing::HasSubstr(GetParam().logged)));
  EXPECT_THAT(WithController(), ::testing::ElementsAre("BX")) << "no movie made, none cleared";
  kept->Close();
}

// The wait request is checked against the cinema table, as its message shows. 0xFFFFFFFF must come
// out as 4294967295: an id treated as signed would be -1 and could slip under an upper bound
// check.
INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusedMovieRequests,
    ::testing::Values(
        RefusedCase{"CinemaPastTheTable",
                    [](KorvexSystemLayer& l) { return l.Vram_trans_set_movie_cinema(46, KorvexSystemLayer::VTD_GXS_LOADBG2SCR); },
                    "movie_tbl_cinema: id 46"},
        RefusedCase{"VxPastTheTable",
                    [](KorvexSystemLayer& l) { return l.Vram_trans_set_movie_vx(20, KorvexSystemLayer::VTD_GXS_LOADBG2SCR); },
                    "movie_tbl_vx: id 20"},
        RefusedCase{"WaitPastTheTable",
                    [](KorvexSystemLayer& l) { return l.Vram_trans_set_movie_wait(0xFFFFFFFF, KorvexSystemLayer::VTD_GX_LOADBG2SCR); },
                    "movie_tbl_cinema: id 4294967295"},
        RefusedCase{"CinemaOnObjects",
                    [](KorvexSystemLayer& l) { return l.Vram_trans_set_movie_cinema(0, KorvexSystemLayer::VTD_GX_LOADOBJ); },
                    "transfer type 1 "},
        RefusedCase{"WaitPastTheTypes",
                    [](KorvexSystemLayer& l) { return l.Vram_trans_set_movie_wait(0, KorvexSystemLayer::VTD_NUM); },
                    "transfer type 19 "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MovieRequest, ADrawerWithoutSceneObjectGetsNoMovie) {
  // Built directly instead of taken from an engine, so it has a label but no node to carry a
  // movie; the error must name it by that label.
  kx::nitro::NitroBgDrawer loose("loose");
  kxtest::ErrorLogCapture log;
  EXPECT_EQ(layer.Vram_trans_set_movie("Movies/opdemo00.mp4", loose), nullptr);
  EXPECT_THAT(log.errors, ::testing::ElementsAre(::testing::HasSubstr("'loose' has no scene object")));
}

struct WaitCase {
  const char* name;
  // With 0 the test skips SeekRequest altogether, so that case covers the default start, not a
  // seek to 0.
  int seekRequest;  // 0: none
  int startMs;
};

void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }

class MovieWait : public kxtest::EngineMovieTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(MovieWait, ClearsTheDrawerAndPlaysFromItsHeadOncePrepared) {
  // Puts the drawer to use first, so the empty texture and mesh are checked on a drawer that has
  // already been drawn to.
  layer.Vram_trans_set_black(KorvexSystemLayer::VTD_GXS_LOADBG1SCR, 0, 0);
  auto tex = layer.Vram_trans_set_movie_wait(7, KorvexSystemLayer::VTD_GXS_LOADBG1SCR);
  ASSERT_TRUE(tex);
  EXPECT_EQ(sub.BG[1]->Material()->mainTexture(), nullptr) << "cleared until the clip is prepared";
  EXPECT_EQ(sub.BG[1]->mesh().indices.size(), 0u);
  // The seek comes after the wait request but before the first step, while the clip is still
  // unprepared, so it can still set where playback starts.
  if (GetParam().seekRequest != 0) tex->SeekRequest(GetParam().seekRequest);
  Step();
  EXPECT_EQ(ControllerOn("B1")->GetCurrentState(), MovieController::PLAYING) << "no Play asked for";
  // Exact equality holds because the step that starts playback does not yet advance the clock:
  // 1000 asked for reads back as 1000.
  EXPECT_EQ(tex->GetSeekPosition(), GetParam().startMs);
  EXPECT_EQ(sub.BG[1]->Material()->mainTexture(), tex->GetVideoTexture());
  tex->Close();
}

INSTANTIATE_TEST_SUITE_P(Heads, MovieWait,
                         ::testing::Values(WaitCase{"AtTheHead", 0, 0}, WaitCase{"AtTheRequestedPosition", 1000, 1000}),
                         [](const auto& info) { return std::string(info.param.name); });

// The counterpart of the wait cases, with the same clip id and drawer: three steps pass and the
// state is still READY, since nothing called Play.
TEST_F(MovieRequest, ACinemaMovieWithoutWaitStaysReadyUntilPlayed) {
  auto tex = layer.Vram_trans_set_movie_cinema(7, KorvexSystemLayer::VTD_GXS_LOADBG1SCR);
  Step(3);
  EXPECT_EQ(ControllerOn("B1")->GetCurrentState(), MovieController::READY);
  tex->Close();
}

uint32_t FrameShown(const plat::render::Texture& t) {
  return kxgen::ReadFrameCode(t.pixels().data(), t.width(), t.height());
}

// The answer points into the renderer's own list, so use it only while that renderer lives and
// before more is submitted. Null means nothing with that label was drawn.
const plat::render::DrawItem* ItemLabelled(const plat::render::Renderer& r, const std::string& label) {
  for (const auto& item : r.submitted())
    if (item.label == label) return &item;
  return nullptr;
}

TEST_F(MovieRequest, ThePlayingClipIsDrawnOnItsDrawerAndWhereverItsTextureIsPut) {
  auto tex = layer.Vram_trans_set_movie_cinema(0, KorvexSystemLayer::VTD_GXS_LOADBG2SCR);
  Step();
  tex->Play();
  Step(30);  // half a second at 60
  // Hands the same texture to a drawer on the other engine, which shows the clip without a movie
  // of its own.
  layer.Vram_trans_set_movie(tex->GetVideoTexture(), *main.BG[3]);
  // Bit 8 + n switches background n on: 0x400 is bit 10 for bg2 and 0x800 is bit 11 for bg3.
  // Without these writes the two drawers would not be submitted.
  sub.UpdateDISPCNT(0x400);
  main.UpdateDISPCNT(0x800);
  plat::render::Renderer drawn;
  sub.Submit(drawn);
  main.Submit(drawn);

  for (auto [label, camera] : {std::pair{"B bg2", sub.Camera}, std::pair{"A bg3", main.Camera}}) {
    SCOPED_TRACE(label);
    const plat::render::DrawItem* item = ItemLabelled(drawn, label);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->material->mainTexture(), tex->GetVideoTexture());
    EXPECT_EQ(item->camera, camera);
    // Six indices are two triangles, one rectangle.
    EXPECT_EQ(item->mesh->indices.size(), 6u);
  }
  // After half a second a clip of `rate` pictures a second has reached picture rate / 2; the
  // margin of 1 allows for rounding at a picture's edge.
  EXPECT_NEAR(FrameShown(*tex->GetVideoTexture()), kxgen::CinemaClipSpan(0).rate / 2, 1) << "the picture due at 0.5 s";
  tex->Close();
}

TEST_F(MovieRequest, ADrawerFreedBeforeItsMovieUnbindsTheSurface) {
  auto tex = layer.Vram_trans_set_movie_cinema(0, KorvexSystemLayer::VTD_GX_LOADBG2SCR);
  Step();
  // The surface is a component of the scene node, not part of the drawer, so this pointer stays
  // usable after the drawer is replaced.
  plat::Node* g = main.BG[2]->SceneObject();
  auto* surface = g->GetComponent<kx::nitro::NitroBgDrawerMovieSurface>();
  ASSERT_EQ(surface->drawer(), main.BG[2].get());
  // The assignment destroys the old drawer while its movie is still loaded, which is the moment
  // the surface has to drop its pointer.
  main.BG[2] = std::make_unique<kx::nitro::NitroBgDrawer>("bg2");
  EXPECT_EQ(surface->drawer(), nullptr);
  tex->Unload();  // would clear the freed drawer
  tex->Close();
}

}  // namespace
