// The movie viewer on a drawer of its own with a scene object, on the stand-in pack's clips,
// driven by presses of its panel's controls.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "display/movie/movie_controller.h"
#include "display/nitro/nitro_bg_drawer.h"
#include "platform/fs.h"
#include "platform/host.h"
#include "platform/log.h"
#include "tests/display/movie/movie_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/gui_press.h"
#include "tools/debug/screen_test_movie.h"

namespace {

using kx::tools::ScreenTestMovie;

// Drives the movie viewer's panel through a fixture that owns the drawer, a menu component and the
// viewer, then checks the viewer's fields, the drawer and the labels shown. Open creates the
// viewer, hands it the menu and the drawer and steps two frames before a test presses anything. A
// test that writes a viewer field by hand steps a frame before it presses or reads labels, so that
// the panel is drawn from the new value. The streaming folder tests build a host of their own over
// a temporary pack, because there the pack's content decides which names the viewer lists.
struct Menu : plat::ComponentOf<Menu> {};

class MovieViewer : public kxtest::MovieHostTest {
 protected:
  MovieViewer() {
    bg_.SetSceneObject(drawer_);
    menu_ = host().world().CreateNode("Menu")->AddComponent<Menu>();
    // The menu starts disabled, so finding it enabled later shows that the viewer's back button
    // did it.
    menu_->SetEnabled(false);
  }
  // bg_ goes before the host, whose end disables and destroys the viewer: as at the game's quit,
  // where the graphics free their drawers before the tools go.
  ScreenTestMovie* Open() {
    viewer_ = host().world().CreateNode("Viewer")->AddComponent<ScreenTestMovie>();
    alive_ = viewer_;
    viewer_->Init(menu_, &bg_);
    Step(2);
    return viewer_;
  }
  bool Press(const std::string& label, int nth = 0) { return kxtest::PressControl(fh_, label, nth); }
  // A missing gui layer reads as not shown, so a negative check alone does not prove that a panel
  // was drawn. The label is matched with its padding spaces.
  bool Shows(const std::string& label) {
    auto* gui = kx::tools::GuiLayer::Find();
    return gui != nullptr && gui->FindControl(label) != nullptr;
  }
  // Movie controllers on the drawer's object that are not on their way out.
  int Controllers() {
    int n = 0;
    // A destroyed component can still be in the node's list, so the count leaves out those marked
    // destroyed. A replaced movie would otherwise be counted beside the new one.
    for (const auto& c : drawer_->components())
      if (dynamic_cast<MovieController*>(c.get()) != nullptr && !c->IsDestroyed()) ++n;
    return n;
  }

  kx::nitro::NitroBgDrawer bg_{"bg3"};
  Menu* menu_ = nullptr;
  ScreenTestMovie* viewer_ = nullptr;
  plat::Weak<ScreenTestMovie> alive_;
};

TEST_F(MovieViewer, WithoutAStreamingFolderItListsTheMovieTablesNames) {
  ScreenTestMovie* v = Open();
  ASSERT_EQ(v->m_filesMP4.size(), 46u);
  ASSERT_EQ(v->m_filesMov.size(), 20u);
  EXPECT_EQ(v->m_filesMP4[0], "Movies/opdemo00.mp4");
  // The list keeps repeats: entry 13 has the same name as entry 0, so a name does not identify an
  // index.
  EXPECT_EQ(v->m_filesMP4[13], "Movies/opdemo00.mp4");
  EXPECT_EQ(v->m_filesMP4[45], "Movies/saigen04_346.mp4");
  EXPECT_EQ(v->m_filesMov[19], "Movies/Ending12.mp4") << "the frame-timed names, all .mp4";
  EXPECT_EQ(v->m_transparentTexture, nullptr);
  EXPECT_TRUE(Shows("    0/45  ")) << "the last index, not the count";
  EXPECT_TRUE(Shows("[ Movies/opdemo00.mp4 ]"));
  EXPECT_FALSE(Shows("再生")) << "no movie yet";
}

TEST_F(MovieViewer, ADrawerFreedBeforeTheViewerIsLeftAlone) {
  // This drawer belongs to the test and not to the fixture, so it can be freed while the viewer
  // still lives.
  auto bg = std::make_unique<kx::nitro::NitroBgDrawer>("bg3");
  bg->SetSceneObject(drawer_);
  ScreenTestMovie* v = Open();
  // A second Init replaces the drawer that Open handed over.
  v->Init(menu_, bg.get());
  ASSERT_EQ(v->BG.Get(), bg.get());
  bg.reset();
  // The viewer's handle does not own the drawer and reads null once it is freed.
  EXPECT_EQ(v->BG.Get(), nullptr);
  // Switching off and on runs the viewer's disable and enable paths while the drawer is gone.
  v->SetEnabled(false);
  v->SetEnabled(true);
  Step(2);
  Press("ロード");
  Step(2);
  EXPECT_EQ(Controllers(), 0) << "no movie is made for a drawer that is gone";
}

TEST_F(MovieViewer, TheArrowsWrapRoundEitherList) {
  struct Case {
    int type, from;
    const char* button;
    // The results fit steps of 1, 10 and 100 taken modulo the list's length. With 46 names, 0 -
    // 100 wraps to 38 and 40 + 10 to 4; with 20 names, 0 - 100 lands on 0 again, 19 + 100 on 19
    // and 15 + 10 on 5.
    int to;
  } cases[] = {{0, 0, "<<<", 38}, {0, 45, ">", 0}, {0, 40, ">>", 4}, {0, 3, "<", 2},
               {1, 0, "<<<", 0},  {1, 0, "<<", 10}, {1, 19, ">>>", 19}, {1, 15, ">>", 5}};
  ScreenTestMovie* v = Open();
  for (const auto& c : cases) {
    v->m_selectType = c.type;
    v->m_selectFileIndex = c.from;
    Step();
    ASSERT_TRUE(Press(c.button));
    EXPECT_EQ(v->m_selectFileIndex, c.to) << (c.type == 0 ? "mp4 " : "mov ") << c.button << " at " << c.from;
  }
  // The last case leaves index 5 in the list of 20, whose last index is 19.
  EXPECT_TRUE(Shows("    5/19  "));
}

TEST_F(MovieViewer, SwitchingTheListStartsAtItsFirstNameAndTheSelectedCellChangesNothing) {
  ScreenTestMovie* v = Open();
  // A start other than 0 tells a cell that does nothing from one that resets the index.
  v->m_selectFileIndex = 7;
  Step();
  ASSERT_TRUE(Press("mp4"));
  EXPECT_EQ(v->m_selectFileIndex, 7);
  ASSERT_TRUE(Press("mov"));
  EXPECT_EQ(v->m_selectType, 1);
  EXPECT_EQ(v->m_selectFileIndex, 0);
  EXPECT_TRUE(Shows("[ Movies/korvex_epi3_5_q80.mp4 ]"));
  // Going back to the first list starts at 0 and not at the 7 it was left on: the index is not
  // remembered per list.
  ASSERT_TRUE(Press("mp4"));
  EXPECT_EQ(v->m_selectType, 0);
  EXPECT_TRUE(Shows("    0/45  "));
}

TEST_F(MovieViewer, ALoadedClipPlaysOnTheDrawerAndShowsItsPositionAndSize) {
  ScreenTestMovie* v = Open();
  ASSERT_TRUE(Press("ロード"));
  ASSERT_NE(v->m_movie, nullptr);
  EXPECT_EQ(Controllers(), 1);
  EXPECT_FALSE(v->m_movie->isPlaying()) << "loading does not play";
  ASSERT_TRUE(Press("再生"));
  Step(30);
  EXPECT_TRUE(v->m_movie->isPlaying());
  // Read once and reused below. No frame runs between this and InfoLines, so the text must carry
  // the same number.
  const int pos = v->m_movie->GetSeekPosition();
  EXPECT_GT(pos, 400);
  EXPECT_EQ(bg_.Material()->mainTexture(), v->m_movie->GetVideoTexture()) << "the movie's pictures on the drawer";
  const auto lines = v->InfoLines();
  EXPECT_EQ(lines[0], "SeekPosition : " + std::to_string(pos));
  EXPECT_EQ(lines[1], "Duration     : 0") << "the duration always reads 0";
  EXPECT_EQ(lines[2], "Size : 480 * 360") << "the movie texture's width first";
  EXPECT_TRUE(Shows("Size : 480 * 360"));
  ASSERT_TRUE(Press("ポーズ"));
  // Sampled after the press, so that a frame run by the press itself does not count as movement
  // during the pause.
  const int paused = v->m_movie->GetSeekPosition();
  Step(10);
  EXPECT_EQ(v->m_movie->GetSeekPosition(), paused);
  ASSERT_TRUE(Press("停止"));
  // Stopping rewinds to 0, where pausing kept the position.
  EXPECT_EQ(v->m_movie->GetSeekPosition(), 0);
  ASSERT_TRUE(Press("シーク1000"));
  // The seek gets a frame to take effect. The check is a lower bound, since the position need not
  // be exactly 1000 by then.
  Step();
  EXPECT_GE(v->m_movie->GetSeekPosition(), 1000);
  EXPECT_TRUE(reported_.empty());
}

TEST_F(MovieViewer, LoadingAgainClosesTheFirstMovieSoOnlyOneExists) {
  ScreenTestMovie* v = Open();
  ASSERT_TRUE(Press("ロード"));
  ASSERT_TRUE(Press("再生"));
  ASSERT_TRUE(Press(">"));
  // Moving the selection leaves the loaded movie playing; it is the next load that replaces it.
  ASSERT_TRUE(v->m_movie->isPlaying());
  ASSERT_TRUE(Press("ロード"));
  // The new movie may take the first one's freed address: it is told apart by not playing.
  EXPECT_FALSE(v->m_movie->isPlaying());
  EXPECT_EQ(Controllers(), 1);
  ASSERT_TRUE(Press("アンロード"));
  EXPECT_EQ(v->m_movie, nullptr);
  EXPECT_EQ(Controllers(), 0);
  // A loaded entry shows this line even without a clip, so its absence means that the viewer holds
  // nothing loaded.
  EXPECT_FALSE(Shows("SeekPosition : 0"));
}

TEST_F(MovieViewer, ANameWithoutAClipIsLoggedAndShowsAnEmptyMovieWithoutAnErrorDialog) {
  ScreenTestMovie* v = Open();
  // One name replaces the whole list; the selected index is still 0, so it stays in range.
  v->m_filesMP4 = {"Movies/not_in_the_pack.mp4"};
  Step();
  std::vector<std::string> warnings;
  // The listener holds a reference to the local vector, so it must be removed before the test
  // returns. The checks up to the removal are EXPECT for that reason: a failing ASSERT would
  // return early and leave the listener behind.
  int id = plat::AddLogListener([&](std::string_view t, std::string_view, plat::LogLevel l) {
    if (l != plat::LogLevel::Info) warnings.emplace_back(t);
  });
  EXPECT_TRUE(Press("ロード"));
  EXPECT_TRUE(Press("再生"));
  Step(10);
  plat::RemoveLogListener(id);
  // There is no movie object, yet the panel still shows the play button and the info lines below:
  // the loaded state does not hang on this pointer.
  EXPECT_EQ(v->m_movie, nullptr);
  EXPECT_EQ(Controllers(), 0) << "no movie texture was made";
  EXPECT_TRUE(reported_.empty()) << "no fatal error";
  // One warning in total, although play was pressed and ten frames ran after the failed load.
  ASSERT_EQ(warnings.size(), 1u);
  // The clip name is the listed name with its folder replaced and its extension dropped:
  // Movies/not_in_the_pack.mp4 is looked up as _Video/not_in_the_pack.
  EXPECT_EQ(warnings[0], "movie viewer: no clip _Video/not_in_the_pack for Movies/not_in_the_pack.mp4");
  EXPECT_TRUE(Shows("SeekPosition : 0"));
  EXPECT_TRUE(Shows("Duration     : 0"));
  EXPECT_TRUE(Shows("Size : -1 * -1"));
  EXPECT_TRUE(Shows("再生"));
  ASSERT_TRUE(Press("アンロード"));
  EXPECT_FALSE(Shows("再生"));
}

TEST_F(MovieViewer, UVChangeFlipsTheQuadVerticallyAndBack) {
  Open();
  ASSERT_TRUE(Press("ロード"));
  // A copy, not a reference, so it keeps the coordinates from before the flip.
  const auto before = bg_.mesh().uvs;
  ASSERT_TRUE(Press("UV変更"));
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(bg_.mesh().uvs[i].x, before[i].x);
    // The flip maps y to 1 - y, so 0 becomes 1 and 1 becomes 0, and a second press gives the
    // starting values back. x stays as it was.
    EXPECT_EQ(bg_.mesh().uvs[i].y, 1 - before[i].y);
  }
  ASSERT_TRUE(Press("UV変更"));
  EXPECT_EQ(bg_.mesh().uvs, before);
}

TEST_F(MovieViewer, CloseKeepsTheMovieAndBackClosesItAndEnablesTheMenu) {
  ScreenTestMovie* v = Open();
  ASSERT_TRUE(Press("ロード"));
  ASSERT_TRUE(Press(" Close "));
  EXPECT_TRUE(Shows(" Open "));
  EXPECT_FALSE(Shows("mp4"));
  // Closing folds the panel away and leaves the movie loaded, unlike the back button below.
  EXPECT_NE(v->m_movie, nullptr);
  ASSERT_TRUE(Press(" Open "));
  ASSERT_TRUE(Press("戻る"));
  EXPECT_FALSE(v->enabled());
  EXPECT_TRUE(menu_->enabled());
  EXPECT_FALSE(bg_.activeSelf());
  EXPECT_EQ(v->m_movie, nullptr);
  Step();
  EXPECT_EQ(Controllers(), 0);
  // Enabling again brings back the drawer and the unfolded panel, but not the movie, which has to
  // be loaded anew.
  v->SetEnabled(true);
  Step();
  EXPECT_TRUE(bg_.activeSelf());
  EXPECT_TRUE(Shows("mp4"));
  ASSERT_TRUE(Press("ロード"));
  // The node goes while a movie is loaded and the back button was not pressed, so the viewer's own
  // teardown has to close the movie and empty the drawer.
  v->node()->Destroy();
  Step(2);
  EXPECT_EQ(Controllers(), 0);
  EXPECT_EQ(bg_.Material()->mainTexture(), nullptr) << "the drawer emptied";
}

// A pack with a streaming folder: its movie files, relative to it, in name order.
TEST(MovieViewerStreamingFolder, ListsTheFolderFilesAndMakesATransparentTexture) {
  kxtest::TempDir pack;
  plat::WriteFileAtomic(pack / "manifest.json", std::string(R"({"version": 1, "entries": []})"));
  // The text file must end up in neither list. The nested file tells the order apart: by relative
  // path b/two.mp4 comes before one.mp4, by bare file name it would come after.
  for (const char* f : {"StreamingAssets/b/two.mp4", "StreamingAssets/one.mp4", "StreamingAssets/clip.mov", "StreamingAssets/notes.txt"}) {
    plat::CreateDirectories((pack / f).parent_path());
    plat::WriteFileAtomic(pack / f, std::string("x"));
  }
  kxtest::FrameHost::Options o;
  o.installGame = false;
  o.assetsDir = pack.path();
  kxtest::FrameHost fh(o);
  auto* v = fh.host().world().CreateNode("Viewer")->AddComponent<ScreenTestMovie>();
  // Init accepts a missing menu and a missing drawer; listing the files needs neither.
  v->Init(nullptr, nullptr);
  EXPECT_EQ(v->m_filesMP4, (std::vector<std::string>{"b/two.mp4", "one.mp4"}));
  EXPECT_EQ(v->m_filesMov, (std::vector<std::string>{"clip.mov"}));
  ASSERT_NE(v->m_transparentTexture, nullptr);
  EXPECT_EQ(v->m_transparentTexture->width(), 8);
  // Zero in each byte includes the alpha channel, which is what makes the texture transparent.
  for (uint8_t b : v->m_transparentTexture->pixels()) ASSERT_EQ(b, 0);
}

TEST(MovieViewerStreamingFolder, AFolderWithoutMovieFilesFallsBackToTheTables) {
  kxtest::TempDir pack;
  plat::WriteFileAtomic(pack / "manifest.json", std::string(R"({"version": 1, "entries": []})"));
  // The streaming folder exists but holds just an empty directory, so its presence alone must not
  // empty the lists.
  plat::CreateDirectories(pack / "StreamingAssets/empty");
  kxtest::FrameHost::Options o;
  o.installGame = false;
  o.assetsDir = pack.path();
  kxtest::FrameHost fh(o);
  auto* v = fh.host().world().CreateNode("Viewer")->AddComponent<ScreenTestMovie>();
  v->Init(nullptr, nullptr);
  EXPECT_EQ(v->m_filesMP4.size(), 46u);
  EXPECT_EQ(v->m_filesMov.size(), 20u);
  // The transparent texture comes with the folder's list; with the tables' names it is not made.
  EXPECT_EQ(v->m_transparentTexture, nullptr);
}

}  // namespace
