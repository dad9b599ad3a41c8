// The chronicle mode's scene objects made as their makers make them: the choice lines and the
// third-window panel, the model holder and its hand-over, the message board, the opening
// scene, the room-in flash and the movie sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "display/cell/ipnce_loader.h"
#include "display/cell/nitro_cell_drawer.h"
#include "engine/verir_work.h"
#include "tests/scenario/scene_fixture.h"
#include "engine/verir_holder_links.h"
#include "engine/next_button_links.h"
#include "tests/support/game_engine.h"

namespace kxtest {
namespace {

using kx::engine::VERIR_SYSTEM_WK;
using kx::graphics::OBJ3D_WORK;
using kx::nitro::NitroCellDrawer;
using kx::nitro::ObjRef;
using kx::nitro::TextureSet;
namespace sc = kx::scenario;

using Calls = std::vector<std::string>;

// Logs the film calls in order into the fixture's list, while the test drives the movie by setting
// frame and finished directly.
class TracingFilms : public kx::engine::FilmLinks {
 public:
  explicit TracingFilms(Calls& calls) : calls_(calls) {}
  void VerirOpInit(std::uint32_t scene) override { calls_.push_back("init " + std::to_string(scene)); }
  std::uint32_t VerirOpDemo() override {
    calls_.push_back("demo");
    // Answers the count before lowering it and then stays at 0: with demoFrames = 2 the calls
    // answer 2, 1 and 0, so the scene asks three times before it learns of the end.
    return demoFrames > 0 ? demoFrames-- : 0;
  }
  void VerirOpFinish() override { calls_.push_back("finish"); }
  std::uint32_t VXM_GetVideoFrame() override { return frame; }
  bool VXM_IsFinishedMovie() const override { return finished; }

  std::uint32_t demoFrames = 0, frame = 0;
  bool finished = false;

 private:
  Calls& calls_;
};

class SoundCalls : public kxtest::BareKorvex {
 public:
  void Se_play(std::uint32_t se) override { played.push_back(se); }
  std::vector<std::uint32_t> played;
};

class VerirObjectTest : public SceneObjectTest {
 protected:
  void SetUp() override {
    sound = UseEngine<SoundCalls>();
    auto f = std::make_unique<TracingFilms>(calls);
    // The engine owns the links after the move; this plain pointer only lets a test steer them, so
    // it is taken first.
    films = f.get();
    k->SetFilmLinks(std::move(f));
  }
  // A drawer of its own, so the texture and brightness given to the work can be read back.
  static std::shared_ptr<NitroCellDrawer> GiveDrawer(OBJ_WORK& w) {
    auto d = NitroCellDrawer::CreateFrom(std::make_shared<kx::nitro::CellAsset>(),
                                         kx::nitro::NitroGraphic2D::EngineType::A);
    // The same drawer goes into both places, so what the work sets through either one is read back
    // from d.
    w.pCellAnim.animCtrl = d;
    w.pCellAnim.info.drawer = d;
    return d;
  }
  static TextureSet Tex(const char* name) {
    return {plat::render::Texture::Create(4, 4, plat::render::TextureFormat::Rgba8, name), nullptr};
  }
  static float Brightness(const NitroCellDrawer& d) { return d.FloatValue("_BrightnessVal"); }

  Calls calls;
  TracingFilms* films = nullptr;
  SoundCalls* sound = nullptr;
  VERIR_SYSTEM_WK sys;
};

// Choice lines of the first window.
class ChoiceLine : public VerirObjectTest {
 protected:
  // The state and cursor are in place before the work first runs, and rno1 carries the same n that
  // indexes sel_stat. The work refers to the fixture's own sys, so a test sees its changes there
  // directly.
  OBJ_WORK* Line(std::uint8_t n, std::uint8_t state, std::uint8_t cursor) {
    auto& W = sys.win[0];
    W.sel_stat[n] = state;
    W.cursor = cursor;
    OBJ_WORK* w = Make(21, 302);
    w->rno1 = n;
    w->pPrt = ObjRef::Unsaved(&sys, "VERIR_SYSTEM_WK");
    return w;
  }
};

// The whole change takes 24 frames: cnt0 falls from 12 to 0 with cell 2 showing, the text is taken
// at 0, then cnt0 climbs back to 12 and the state goes from 1 to 2 on the last frame.
TEST_F(ChoiceLine, ANewLineClosesTakesItsTextAndReopens) {
  OBJ_WORK* w = Line(3, 1, 0);
  int closing = 0;
  // Word 0 turning nonzero marks the end of the closing half. The limit of 30 makes a line that
  // never closes fail the count below instead of hanging the test.
  while (w->free32().Get(0) == 0 && closing < 30) {
    // The cell is not checked before the first frame, as the work has not yet run to set it.
    if (closing > 0) {
      EXPECT_EQ(w->pCellAnim.info.cellIdx, 2) << "no text yet";
    }
    Frame();
    ++closing;
  }
  EXPECT_EQ(closing, 12) << "from 12 to 0, a line a frame";
  EXPECT_EQ(w->cnt0, 0);
  EXPECT_EQ(w->pCellAnim.info.cellIdx, 3) << "the line's text";
  Frame(11);
  EXPECT_EQ(sys.win[0].sel_stat[3], 1);
  Frame();
  EXPECT_EQ(w->cnt0, 12);
  EXPECT_EQ(sys.win[0].sel_stat[3], 2) << "open";
}

// State 2 skips the closing and reopening: a single frame gives the text cell and the full count
// of 12.
TEST_F(ChoiceLine, ALineMadeOpenShowsItsTextAtOnce) {
  OBJ_WORK* w = Line(3, 2, 0);
  Frame();
  EXPECT_EQ(w->pCellAnim.info.cellIdx, 3);
  EXPECT_EQ(w->cnt0, 12);
}

TEST_F(ChoiceLine, ACheckedLineTicksFor91Frames) {
  Line(1, 3, 0);
  Frame(90);
  EXPECT_EQ(sys.win[0].sel_stat[1], 3);
  Frame();
  EXPECT_EQ(sys.win[0].sel_stat[1], 4);
}

// The level in cnt1 runs from 0 to 15 and the brightness follows it from -0.5 to 0.1. Rising is
// gradual, while leaving first cuts the level and then fades the rest.
TEST_F(ChoiceLine, BrightnessRisesWhenChosenAndDropsWhenLeft) {
  OBJ_WORK* w = Line(2, 2, 0);
  auto d = GiveDrawer(*w);
  Frame(40);
  EXPECT_EQ(w->cnt1, 0);
  EXPECT_FLOAT_EQ(Brightness(*d), -0.5f);
  sys.win[0].cursor = 2;
  std::vector<int> levels;
  for (int i = 0; i < 32; ++i) {
    Frame();
    levels.push_back(w->cnt1);
  }
  // One level every two frames, the first at once: i = 0 and 1 give 1, i = 2 gives 2, and i = 28
  // reaches 15, where min holds it.
  for (int i = 0; i < 30; ++i) EXPECT_EQ(levels[i], std::min(15, (i + 2) / 2)) << "frame " << i;
  EXPECT_NEAR(Brightness(*d), 0.1f, 1e-6);
  sys.win[0].cursor = 0;
  Frame();
  // Either 5 or 6 passes, so a step down taken in the same frame as the cut is accepted too.
  EXPECT_LE(w->cnt1, 6) << "at once to level 6 at most";
  EXPECT_GE(w->cnt1, 5);
  Frame(14);
  EXPECT_EQ(w->cnt1, 0);
  EXPECT_FLOAT_EQ(Brightness(*d), -0.5f);
}

TEST_F(ChoiceLine, WhileBlinkingTheChosenLineShowsTheNormalTextureOneFrameInEight) {
  sys.selectedTexture = Tex("chosen");
  sys.unselectedTexture = Tex("normal");
  OBJ_WORK* w = Line(0, 2, 0);
  auto d = GiveDrawer(*w);
  k->SwWk.Top().Rno_1 = 8;  // the window blinks its choice
  Frame();
  int normal = 0;
  // 64 frames are eight whole cycles of eight, so the count comes to 8 wherever in the cycle the
  // loop starts.
  for (int i = 0; i < 64; ++i) {
    Frame();
    normal += d->GetTexture() == sys.unselectedTexture->mainTexture;
  }
  EXPECT_EQ(normal, 8);
  // The window's first step number stays at 8; the second alone ends the blinking and leaves the
  // chosen texture at full level.
  k->SwWk.Top().Rno_2 = 2;  // decided: steady
  Frame(8);
  EXPECT_EQ(w->cnt1, 15);
  EXPECT_EQ(d->GetTexture(), sys.selectedTexture->mainTexture);
}

TEST_F(ChoiceLine, DrawnOnlyWhileTheWindowsShowAtTheirPlace) {
  sys.win[0].posX = 20, sys.win[0].posY = 10;
  OBJ_WORK* w = Line(2, 2, 0);
  Frame();
  EXPECT_EQ(w->pCellAnim.info.posX, 0) << "not placed while hidden";
  sys.status |= VERIR_SYSTEM_WK::kWindowsDrawn;
  Frame();
  EXPECT_EQ(w->pCellAnim.info.posX, 36);
  EXPECT_EQ(w->pCellAnim.info.posY, 10 + 40 + 68);
  EXPECT_EQ(sys.win[0].line[2][0].posY, w->pCellAnim.info.posY - 12);
  EXPECT_EQ(sys.win[0].line[2][1].posY, w->pCellAnim.info.posY + 12);
  EXPECT_EQ(sys.win[0].line[2][0].scaleX, 2990);
}

// The panel takes its state from the first window's sel_stat[0]: 5 makes cnt1 switch between 8 and
// 9, and 9 is the value that selects the chosen texture. State 2 holds it at 8.
TEST_F(VerirObjectTest, TheThirdWindowPanelAlternatesWhileChosen) {
  sys.selectedTexture = Tex("chosen");
  sys.unselectedTexture = Tex("normal");
  sys.win[0].sel_stat[0] = 5;
  OBJ_WORK* w = Make(23, 305);
  w->pPrt = ObjRef::Unsaved(&sys, "VERIR_SYSTEM_WK");
  auto d = GiveDrawer(*w);
  std::vector<int> levels;
  for (int i = 0; i < 16; ++i) {
    Frame();
    levels.push_back(w->cnt1);
    EXPECT_EQ(d->GetTexture(), (w->cnt1 == 9 ? sys.selectedTexture : sys.unselectedTexture)->mainTexture);
  }
  // The first check needs at least one 9, the second allows nothing but 8 and 9 in the 16 frames;
  // the pace of the switching is left open.
  EXPECT_NE(std::count(levels.begin(), levels.end(), 9), 0);
  EXPECT_EQ(std::count(levels.begin(), levels.end(), 9) + std::count(levels.begin(), levels.end(), 8), 16);
  sys.win[0].sel_stat[0] = 2;
  Frame();
  EXPECT_EQ(w->cnt1, 8);
  sys.status |= VERIR_SYSTEM_WK::kThirdViewDrawn;
  sys.win[0].posX = 4;
  Frame();
  // The panel sits 128 to the right of the window: 4 + 128 = 132.
  EXPECT_EQ(w->pCellAnim.info.posX, 132);
}

// The model holder.
class Holder : public VerirObjectTest {
 protected:
  // The root position is set before the holder first runs, because that is the value it must
  // remember and give back. BE_TRANS is set by hand so that a hidden holder afterwards shows it
  // cleared the flag itself. The model list owns the model; the work and the fixture only point at
  // it.
  OBJ_WORK* MakeHolder() {
    k->Model.RootPosition = {1, 2, 3};
    OBJ_WORK* w = Make(52, kx::tables::OBJID_VERIR_BG);
    w->be_flag |= OBJ_WORK::BE_TRANS;
    Frame();
    // The pack's model as its load would give it.
    k->Model.Obj3DWork.push_back(std::make_unique<OBJ3D_WORK>());
    model = k->Model.Obj3DWork.back().get();
    w->pTgt = ObjRef::Unsaved(model, "the chronicle model");
    return w;
  }
  OBJ3D_WORK* model = nullptr;
};

TEST_F(Holder, PlacesTheRootHalfATurnAboutYAndHides) {
  OBJ_WORK* w = MakeHolder();
  EXPECT_FALSE(Shown(*w));
  EXPECT_EQ(k->Model.RootPosition, (plat::Vec3{0, 0.5f, 102}));
  const plat::Quat q = k->Model.RootRotation;
  EXPECT_NEAR(q.y, 1.0f, 1e-4);
  // For a turn of t about Y, q.y is sin(t/2), so twice its arc cosine is 180 degrees minus t,
  // which is 0 for a half turn. The arc cosine is steep near 1: a q.y short by only 0.000001
  // already reads as about 0.16 degrees, hence the wide tolerance.
  EXPECT_NEAR(2 * std::acos(q.y) * 180 / 3.14159265f, 0, 1.0) << "within a degree of a half turn";
}

// Finish undoes what the first frame did and drops both references, so the work that lives on does
// not point at the released model.
TEST_F(Holder, FinishPutsTheRootAndTheModelBack) {
  OBJ_WORK* w = MakeHolder();
  k->VerirHolder().set34_finish(*k);
  EXPECT_TRUE(k->Model.Obj3DWork.empty()) << "the model released";
  EXPECT_EQ(k->Model.RootPosition, (plat::Vec3{1, 2, 3}));
  EXPECT_EQ(k->Model.RootRotation, plat::Quat{});
  EXPECT_FALSE(w->pPrt);
  EXPECT_FALSE(w->pTgt);
  EXPECT_FALSE(Gone(*w)) << "the caller kills it";
}

// With no holder there is no remembered root, and a model in the list belongs to someone else, so
// both must stay as they are.
TEST_F(Holder, FinishWithoutAHolderDoesNothing) {
  k->Model.RootPosition = {1, 2, 3};
  k->Model.Obj3DWork.push_back(std::make_unique<OBJ3D_WORK>());
  k->VerirHolder().set34_finish(*k);
  EXPECT_EQ(k->Model.Obj3DWork.size(), 1u);
  EXPECT_EQ(k->Model.RootPosition, (plat::Vec3{1, 2, 3}));
}

// The mode receives the root remembered from before the holder moved it, 1, 2, 3, and not the
// holder's own 0, 0.5, 102. The model stays in the engine's list, and the mode gets a pointer to
// it.
TEST_F(Holder, CopyHandsTheModelAndRootOverAndKillsTheHolder) {
  VERIR_SYSTEM_WK mode;
  EXPECT_EQ(k->VerirHolder().set34_copy(*k, mode), 0u) << "no holder";
  OBJ_WORK* w = MakeHolder();
  EXPECT_EQ(k->VerirHolder().set34_copy(*k, mode), 1u);
  EXPECT_EQ(mode.pModel, model);
  EXPECT_EQ(mode.modelRoot, (plat::Vec3{1, 2, 3}));
  EXPECT_EQ(k->Model.Obj3DWork.size(), 1u) << "the mode keeps the model";
  Pass();
  EXPECT_TRUE(Gone(*w));
  k->VerirHolder().set34_finish(*k);  // the holder has gone: nothing more is put back
  EXPECT_EQ(k->Model.Obj3DWork.size(), 1u);
}

TEST_F(Holder, ASaveWhileItLivesLeavesItOut) {
  MakeHolder();
  k->CreateSaveWorkMain();
  k->CreateSaveWorkSub();
  // The two calls above choose what goes into Swk, so the holder has to be left out there, before
  // the writing starts.
  EXPECT_NO_THROW(k->SerializeSaveWork(k->Swk)) << "the model reference would refuse the save";
  for (const auto& rec : k->Swk.Svobjwk) {
    if (rec) {
      EXPECT_NE(rec->obj.obj_id, kx::tables::OBJID_VERIR_BG);
    }
  }
}

// The copy needs all three: a brightness fade in the upper mode bits of BLDCNT, objects among its
// targets, and no fade already set in BLDCNT2. 0xD0 is darkening (0xC0) with the object bit
// (0x10), 0x90 is brightening with it, 0xC1 lacks the object bit, and 0x50 is alpha blending.
TEST_F(Holder, CopiesTheStoryFadeOntoTheTouchLayerZero) {
  struct Case {
    const char* what;
    std::uint16_t bldcnt, bldcnt2;
    std::uint8_t copied;
  };
  const std::vector<Case> cases = {
      {"darkening with objects", 0xD0, 0, 1},
      {"brightening with objects", 0x90, 0, 1},
      {"objects kept out of the fade", 0xC1, 0, 0},
      {"the touch layer 0 fades itself", 0xD0, 0xC1, 0},
      {"blend only", 0x50, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared first, since MakeHolder runs a frame of its own that would otherwise see the fade of
    // the last case.
    k->Reg.BLDCNT = k->Reg.BLDCNT2 = 0;
    OBJ_WORK* w = MakeHolder();
    EXPECT_EQ(w->cnt0, 0);
    k->Reg.BLDCNT = c.bldcnt, k->Reg.BLDCNT2 = c.bldcnt2, k->Reg.BLDY = 8;
    Frame();
    EXPECT_EQ(w->cnt0, c.copied);
    // Finish empties the model list and the pass removes the killed work, so the next case starts
    // with a single holder.
    k->VerirHolder().set34_finish(*k);
    k->KX_PutObjWork(w);
    Pass();
  }
}

// Window 31 runs the next-button procedure and shows no record. Elsewhere a nonzero word 3 names
// the record, and 0 leaves the choice to the game routine: 4 gives record 4, 3 gives record 2.
TEST_F(VerirObjectTest, TheMessageBoardRunsTheNextButtonOrShowsABarButton) {
  int runs = 0;
  k->NextButton().base_button_proc2 = [&](Korvex&) { ++runs; };
  struct Case {
    const char* what;
    std::uint8_t window, gameRoutine;
    std::uint32_t word3;
    int shown;  // the button record whose disp_off is cleared, -1 for none
  };
  const std::vector<Case> cases = {
      {"the chronicle window", 31, 4, 0, -1},
      {"a named button", 5, 4, 3, 3},
      {"investigation", 5, 4, 0, 4},
      {"trial", 5, 3, 0, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    runs = 0;
    auto& top = k->SwWk.Top();
    top.Rno_0 = c.window;
    // All records start switched off, so the loop below catches a wrong record shown as well as
    // the right one missing.
    for (auto& b : top.rtn3d) b.disp_off = 1;
    k->Gwk.Rno_0 = c.gameRoutine;
    OBJ_WORK* w = Make(31, kx::tables::OBJID_MES_ITA);
    w->free32().Set(3, c.word3);
    Frame();
    EXPECT_EQ(runs, c.shown < 0 ? 1 : 0);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(top.rtn3d[i].disp_off, i == c.shown ? 0 : 1) << "record " << i;
    k->KX_PutObjWork(w);
    Pass();
  }
}

// The scene number comes from rno1. With two demo frames the work is still there after three
// frames and ends on the fourth, calling finish once, after the demo has answered 0.
TEST_F(VerirObjectTest, TheOpeningSceneRunsUntilTheDemoEnds) {
  films->demoFrames = 2;
  OBJ_WORK* w = Direct(50);
  w->rno1 = 7;
  Frame(3);
  EXPECT_FALSE(Gone(*w));
  Frame();
  EXPECT_TRUE(Gone(*w));
  EXPECT_EQ(calls, (Calls{"init 7", "demo", "demo", "demo", "finish"}));
}

TEST_F(VerirObjectTest, WithoutTheDemoTheOpeningSceneEndsAtOnce) {
  k->SetFilmLinks(nullptr);
  OBJ_WORK* w = Direct(50);
  Frame(2);
  EXPECT_TRUE(Gone(*w));
}

// The room-in flash, made by the room entry.
class RoomIn : public VerirObjectTest {
 protected:
  void SetUp() override {
    VerirObjectTest::SetUp();
    // 0x1D00 leaves bit 0x200 clear, so background 1 starts off and the flash has to switch it on.
    // The flag values 0xF and 0x7 are what the end of the flash must restore.
    k->Reg.DISPCNT = 0x1D00, k->Reg.DISPCNT2 = 0x1900;
    k->Bgwk[0].Bg_trans_flag = 0xF, k->Bgwk[1].Bg_trans_flag = 0x7;
    k->Gwk.Status_flag[0] |= Korvex::STSF_VERIR_ROOMIN;
    k->Mess.status |= Korvex::MES_ST_FADE_OK;
  }
};

TEST_F(RoomIn, HoldsFifteenFramesCrossFadesSixteenAndWaitsForTheStoryFade) {
  for (bool menu : {false, true}) {
    SCOPED_TRACE(menu ? "the investigation menu" : "another window");
    // Builds everything afresh for each pass, so registers and flags changed by the first do not
    // reach the second.
    SetUp();
    if (menu) k->SwWk.Top().Rno_0 = 5, k->SwWk.Top().Rno_1 = 2;
    OBJ_WORK* w = Make(53, kx::tables::OBJID_VERIR_ROOMIN);
    Frame();
    EXPECT_EQ(k->Reg.DISPCNT & 0x200, 0x200u) << "background 1 on for the flash";
    // The flash needs background 1 for itself, so its bit 1 leaves the transfer flags: 0xF becomes
    // 0xD until the end.
    EXPECT_EQ(k->Bgwk[0].Bg_trans_flag, 0xD);
    EXPECT_EQ(k->SwWk.Scan.flag, 0);
    for (int i = 0; i < 15; ++i) {
      Frame();
      // The low byte weighs the first target and the high byte the second: 0x0010 is 16 to 0, the
      // flash at full strength.
      EXPECT_EQ(k->Reg.BLDALPHA, 0x0010) << "hold " << i;
      EXPECT_EQ(k->Reg.BLDCNT2, 0x1D42);
    }
    EXPECT_EQ(w->rno0, 2);
    for (int i = 0; i < 16; ++i) {
      Frame();
      // The two weights add up to 16 on each frame, moving from 15 and 1 (0x010F) at i = 0 to 0
      // and 16 (0x1000) at i = 15.
      EXPECT_EQ(k->Reg.BLDALPHA, (15 - i) + 256 * (i + 1)) << "cross-fade " << i;
    }
    EXPECT_EQ(w->rno0, 3);
    // Set before the next frame, or the work, already in its last step, would find no fade and end
    // there.
    k->Gwk.Fade_status = 1;
    Frame(5);
    EXPECT_FALSE(Gone(*w)) << "the story fade still runs";
    k->Gwk.Fade_status = 0;
    Frame();
    EXPECT_TRUE(Gone(*w));
    EXPECT_EQ(k->Reg.DISPCNT, menu ? 0x1D00u : 0x1D00u & ~0x200u);
    EXPECT_EQ(k->Bgwk[0].Bg_trans_flag, 0xF);
    EXPECT_EQ(k->Bgwk[1].Bg_trans_flag, 0x7);
    EXPECT_EQ(k->Gwk.Status_flag[0] & Korvex::STSF_VERIR_ROOMIN, 0u);
    EXPECT_EQ(k->Mess.status & Korvex::MES_ST_FADE_OK, 0u);
    // The script is set moving again only under the investigation menu, while the scan flag comes
    // back with either window.
    EXPECT_EQ(k->Gwk.Mess_move_flag, menu ? 1 : 0);
    EXPECT_EQ(k->SwWk.Scan.flag, 1);
    EXPECT_EQ(k->Reg.BLDALPHA, 0x1000) << "the blend keeps its last value";
  }
}

// The movie's sounds, by movie frame.
class MovieSounds : public VerirObjectTest {
 protected:
  // The work made at movie frame `start`, then the movie at each of `frames`.
  std::vector<std::uint32_t> Run(std::uint32_t start, const std::vector<std::uint32_t>& frames) {
    films->frame = start;
    Make(56, kx::tables::OBJID_3MOVIE_SND);
    // This frame lets the work see the start position before the movie moves on, so it can pass
    // over the earlier rows.
    Frame();
    for (std::uint32_t f : frames) {
      films->frame = f;
      Frame();
    }
    // The list is not emptied here; a test that calls Run twice clears it in between.
    return sound->played;
  }
  static std::vector<std::uint32_t> Span(std::uint32_t from, std::uint32_t to) {
    std::vector<std::uint32_t> v;
    for (std::uint32_t f = from; f <= to; ++f) v.push_back(f);
    return v;
  }
};

TEST_F(MovieSounds, EachRowSoundsOnceAtItsFrame) {
  EXPECT_EQ(Run(0, Span(1, 1400)), (std::vector<std::uint32_t>{169, 170, 174, 171, 173, 172, 175, 176}));
}

// Starting at 900 passes over the first three sounds, 169, 170 and 174, and the next two follow in
// their turn.
TEST_F(MovieSounds, RowsPassedBeforeTheStartAreSkipped) {
  EXPECT_EQ(Run(1381, Span(1381, 1500)), std::vector<std::uint32_t>{}) << "past the last row";
  sound->played.clear();
  EXPECT_EQ(Run(900, Span(900, 1000)), (std::vector<std::uint32_t>{171, 173}));
}

// A row found too late is dropped for good and does not sound on a later frame, so a stall is not
// followed by a burst of old sounds.
TEST_F(MovieSounds, AStallPlaysOnlyRowsAtMostFiveFramesLate) {
  // 967 and 987 fall into one step; 967 is 23 frames late, 987 three.
  EXPECT_EQ(Run(950, {960, 990, 1016}), (std::vector<std::uint32_t>{173})) << "and 1010 six late";
  sound->played.clear();
  EXPECT_EQ(Run(580, {590, 595, 596}), (std::vector<std::uint32_t>{169})) << "exactly on time";
}

// Going back does not rearm rows: 169 and 170 sound on the way to 805, and neither sounds again
// when the movie returns to 590 and reaches 805 a second time.
TEST_F(MovieSounds, AJumpBackPlaysNothingAgain) {
  EXPECT_EQ(Run(580, {590, 805, 600, 590, 805, 806}), (std::vector<std::uint32_t>{169, 170}));
}

TEST_F(MovieSounds, TheWorkEndsWithTheMovie) {
  films->frame = 10;
  OBJ_WORK* w = Make(56, kx::tables::OBJID_3MOVIE_SND);
  Frame(3);
  EXPECT_FALSE(Gone(*w));
  films->finished = true;
  Frame();
  EXPECT_TRUE(Gone(*w));
}

}  // namespace
}  // namespace kxtest
