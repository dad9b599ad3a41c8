// The chronicle folder on an engine without screens: its requests frame by frame, its
// pictures by panel state and flags, the window's drawing, the textures by age and the
// model's clip by its counter.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "minigame/verir_system/verir_display.h"
#include "minigame/verir_system/verir_folder.h"
#include "platform/render/texture.h"
#include "tables/generated/bgd_keys_data.h"
#include "tables/generated/engine_forensic_data.h"
#include "tables/generated/texture3d_paths_data.h"
#include "tests/support/evidence_models.h"
#include "tests/support/game_engine.h"

namespace kxtest {
namespace {

using namespace kx::minigame;
namespace t = kx::tables;
using kx::graphics::LOAD_TEXTURE_INFO;

// Runs the folder's requests on an engine that notes each sound with the frame it was played in,
// then checks the code around them. A request is written to v.info.req and verir_info_main is
// called once per frame until it clears the request; on the way it moves the current folder in
// rotbg[0], the next one in rotbg[1] and the display registers. The later tests need no request:
// they set panel state, flags or status bits and look at the chosen picture, the loaded textures
// or the drawn polys. The last one drives a model's clip through its counter alone.
class SoundCountingEngine : public kxtest::BareKorvex {
 public:
  void Se_play(std::uint32_t se) override { sounds.push_back({frame, se}); }
  struct Played {
    int frame;
    std::uint32_t se;
  };
  std::vector<Played> sounds;
  int frame = 0;
};

// A loaded texture under name, kept through the texture resets (as the common panels are).
void Seed(Korvex& k, std::uint16_t key, std::string name) {
  auto e = std::make_unique<LOAD_TEXTURE_INFO>();
  e->keyId = key;
  // The resident group is what lets the entry survive the texture reset in verirTexLoad; a test
  // that wants it freed sets the group to 0 afterwards.
  e->group = kx::graphics::KorvexTexture::GROUP_RESIDENT;
  e->status = LOAD_TEXTURE_INFO::STATUS_OWNER;
  e->name = std::move(name);
  // The name is read from the entry because the parameter has already been moved from.
  e->texture = plat::render::Texture::Create(1024, 1024, plat::render::TextureFormat::Rgba8, e->name);
  k.Tex.LoadTextureInfo.push_back(std::move(e));
}

class FolderTest : public ::testing::Test {
 protected:
  SoundCountingEngine k;
  VERIR_SYSTEM_WK& v = k.VerirSystemWk;
  void Frame() {
    // Counted before the call, so the first frame of a request is number 1 in the sound log.
    ++k.frame;
    verir_info_main(k, v);
  }
  // Frames until the request is idle; -1 when it is still busy after max.
  int RunRequest(std::uint8_t req, int max = 400) {
    // Status 1 marks the folder as started; with 0, requests other than the two start ones would
    // be dropped. Clearing both step counters makes the request begin at its first sub-step.
    v.info.status = 1, v.info.req = req, v.info.rno0 = v.info.rno1 = 0;
    k.frame = 0;
    k.sounds.clear();
    for (int i = 0; i < max; ++i) {
      Frame();
      // The frame in which the request clears itself is included in the count returned.
      if (v.info.req == 0) return k.frame;
    }
    return -1;
  }
  const ROTBG_PARAM& Cur() const { return k.GuruGuruWork.rotbg[0]; }
  const ROTBG_PARAM& Next() const { return k.GuruGuruWork.rotbg[1]; }
};

TEST_F(FolderTest, AChangeOfFolderPlaysThePageTurnOnceAtOffset153AndEndsWithBothAtRest) {
  // The frame numbers below belong to these two constants, so a changed constant is reported here
  // first.
  ASSERT_EQ(kx::minigame::FOLDER_ROT_SPEED, 287);
  ASSERT_EQ(kx::minigame::FOLDER_ROT_LIMIT, 512);
  folderInit(k);
  EXPECT_EQ(RunRequest(FOLDER_REQ_CHANGE), 35);
  ASSERT_EQ(k.sounds.size(), 1u);
  EXPECT_EQ(k.sounds[0].se, SE_VERIR_FOLDER);
  // Sub-step 0 is frame 1; the offset grows by 9 from frame 2: 153 in frame 18.
  EXPECT_EQ(k.sounds[0].frame, 18);
  // Scales count 4096 as 1.0, so both folders end at natural size and without an offset.
  EXPECT_EQ(Cur().scale, 4096);
  EXPECT_EQ(Cur().dx, 0);
  EXPECT_EQ(Next().scale, 4096);
  EXPECT_EQ(Next().dx, 0);
  // Bit 10 shows BG2, which carries the current folder, and bit 11 shows BG3; only the first may
  // stay on.
  EXPECT_EQ(k.Reg.DISPCNT & 0xC00u, 0x400u) << "the shown folder alone";
}

TEST_F(FolderTest, SlideInAndOutTakeTheirFramesAndPlayTheirSoundFirst) {
  struct Case {
    std::uint8_t req;
    int frames;
    std::int16_t endDx;
  };
  // Sliding in ends centred at 0, while sliding out ends at 400, past the width of the screen.
  // Both finish at scale 1.0.
  for (const Case c : {Case{FOLDER_REQ_IN, 24, 0}, Case{FOLDER_REQ_OUT, 46, 400}}) {
    SCOPED_TRACE(int(c.req));
    // Each case starts from a fresh folder, so the second does not inherit the end position of the
    // first.
    folderInit(k);
    EXPECT_EQ(RunRequest(c.req), c.frames);
    ASSERT_EQ(k.sounds.size(), 1u);
    EXPECT_EQ(k.sounds[0].frame, 1);
    EXPECT_EQ(Cur().dx, c.endDx);
    EXPECT_EQ(Cur().scale, 4096);
  }
}

TEST_F(FolderTest, SlidingInTheFolderShrinksOnlyOnceItIsNear) {
  folderInit(k);
  v.info.status = 1, v.info.req = FOLDER_REQ_IN;
  // The first frame only sets up the slide, so it is left out and scales[0] belongs to the offset
  // -381.
  Frame();
  std::vector<std::int32_t> scales;
  while (v.info.req != 0) {
    Frame();
    scales.push_back(Cur().scale);
  }
  // Offsets -381, -362, ... : the first at or past -247 is the ninth.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(scales[static_cast<std::size_t>(i)], 12288) << i;
  // The offset grows by 19 a frame: the eighth is -381 + 7 * 19 = -248, one short of -247, and the
  // ninth is -229. The shrink from 3.0 therefore starts here, with a first step of 563.
  EXPECT_EQ(scales[8], 12288 - 563);
}

TEST_F(FolderTest, CloseHidesBothFoldersInOneFrame) {
  folderInit(k);
  // Both layers are switched on first, so that the check can tell that closing turned them off.
  k.Reg.DISPCNT |= 0xC00u;
  EXPECT_EQ(RunRequest(FOLDER_REQ_CLOSE), 1);
  EXPECT_EQ(k.Reg.DISPCNT & 0xC00u, 0u);
}

TEST_F(FolderTest, TheZoomGrowsFor129FramesAndShowsEveryFrame) {
  // The zoom does not clear its request, so RunRequest uses up its 130 frames and returns -1, with
  // sub-step 2 holding the picture.
  EXPECT_EQ(RunRequest(FOLDER_REQ_ZOOM, 130), -1) << "the zoom is held until the mode is left";
  EXPECT_EQ(v.info.rno0, 2);
  EXPECT_GT(Cur().scale, 6144);
  // The zoom is started a second time by hand because RunRequest does not record the register.
  v.info.rno0 = 0;
  v.info.req = FOLDER_REQ_ZOOM;
  std::vector<std::uint16_t> pa;
  for (int i = 0; i < 130; ++i) {
    Frame();
    pa.push_back(k.Reg.BG2PA);
    // Index 128 is frame 129. The change to sub-step 2 comes in the frame after it.
    if (i == 128) {
      EXPECT_EQ(v.info.rno0, 1) << "frame 129 is still zooming";
    }
  }
  EXPECT_EQ(v.info.rno0, 2);
  // The register holds the step through the picture per screen pixel, the inverse of the scale, so
  // it falls from 256 as the folder grows.
  EXPECT_EQ(pa.front(), 256) << "1.0 in the 8.8 register";
  EXPECT_LT(pa.back(), pa[64]);
  EXPECT_LT(pa[64], pa.front()) << "the transform reaches the layer while the zoom runs";
}

TEST_F(FolderTest, TheClearFlashHoldsTheFolder190FramesAndShowsItsZoom) {
  v.info.status = 1, v.info.req = FOLDER_REQ_CLEAR;
  std::vector<std::uint16_t> pa;
  int frames = 0;
  while (v.info.req != 0 && frames < 400) {
    Frame();
    ++frames;
    pa.push_back(k.Reg.BG2PA);
  }
  EXPECT_EQ(frames, 190);
  // A register value below 256 means enlarged. It climbs back to 256 as the flash ends at natural
  // size.
  EXPECT_LT(pa[0], 256) << "it starts at 1.5";
  EXPECT_GT(pa[100], pa[0]);
  EXPECT_EQ(pa.back(), 256);
}

TEST_F(FolderTest, TheFolderStartsOnlyOnRequestOneOrFive) {
  struct Case {
    std::uint8_t req, then;
  };
  for (const Case c : {Case{FOLDER_REQ_START, FOLDER_REQ_IN}, Case{FOLDER_REQ_START_CLOSE, FOLDER_REQ_CLOSE},
                       Case{FOLDER_REQ_CHANGE, 0}, Case{FOLDER_REQ_CLEAR, 0}}) {
    SCOPED_TRACE(int(c.req));
    // Status 0 means not started. In this state a start request turns into the slide in or the
    // close within one frame and sets status 1, while any other request in the table is cleared
    // and leaves the status at 0.
    v.info.status = 0, v.info.req = c.req;
    Frame();
    EXPECT_EQ(v.info.req, c.then);
    EXPECT_EQ(v.info.status, c.then != 0 ? 1u : 0u);
  }
  EXPECT_EQ(k.Reg.BRIGHT, -16) << "the story screen comes up from black";
}

TEST_F(FolderTest, TheCurrentPictureFollowsThePanelStateAndTheClearedRoom) {
  struct Case {
    std::uint8_t age, cursor, state;
    bool room00Cleared;
    std::string_view picture;
  };
  // State 0 gives the title page whatever the flag. States 1 and 2 take entry 2 * cursor and
  // states 3 and 4 the one after it: cursor 2 in state 4 gives 2 * 2 + 1 = 5. The special picture
  // needs age 1, cursor 0, state 1 and the flag together; the last three rows each break one of
  // these.
  const Case cases[] = {
      {0, 0, 0, false, t::CKEY2D_BGD_VERIR_UG_TITLE},
      {1, 2, 0, true, t::CKEY2D_BGD_VERIR_UG_TITLE},
      {0, 1, 3, false, t::folder_tbl[0][3]},
      {0, 2, 4, false, t::folder_tbl[0][5]},
      {1, 3, 1, false, t::folder_tbl[1][6]},
      {1, 0, 1, false, t::folder_tbl[1][0]},
      {1, 0, 1, true, t::CKEY2D_BGD_VERIR_UG00S},
      {0, 0, 1, true, t::folder_tbl[0][0]},
      {1, 1, 2, true, t::folder_tbl[1][2]},
      {1, 0, 3, true, t::folder_tbl[1][1]},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.age) + " " + std::to_string(c.cursor) + " " + std::to_string(c.state));
    v.age = c.age;
    v.win[c.age].cursor = c.cursor;
    v.win[c.age].sel_stat[c.cursor] = c.state;
    k.Flag_set(2, 21, c.room00Cleared ? 1 : 0);
    EXPECT_EQ(getCurFolderBG(k, v), c.picture);
  }
}

TEST_F(FolderTest, TheClearedPictureIsTheSolvedOneUnlessOnlyTheInvestigationFlagIsSet) {
  struct Case {
    bool set3_117, set2_21;
    std::string_view picture;
  };
  v.age = 0;
  v.win[0].cursor = 2;
  // The special picture appears only with flag 117 of set 3 on and flag 21 of set 2 off. The other
  // three combinations give the second picture of cursor 2, entry 2 * 2 + 1 = 5.
  for (const Case c : {Case{true, false, t::CKEY2D_BGD_VERIR_UG00S}, Case{true, true, t::folder_tbl[0][5]},
                       Case{false, false, t::folder_tbl[0][5]}, Case{false, true, t::folder_tbl[0][5]}}) {
    k.Flag_set(3, 117, c.set3_117 ? 1 : 0);
    k.Flag_set(2, 21, c.set2_21 ? 1 : 0);
    EXPECT_EQ(getClearFolderBG(k, v), c.picture) << c.set3_117 << c.set2_21;
  }
}

// Name and key are joined so that one comparison covers the order, the names and the age key each
// texture was loaded under.
std::vector<std::string> Names(const Korvex& k) {
  std::vector<std::string> out;
  for (const auto& e : k.Tex.LoadTextureInfo) out.push_back(e->name + "@" + std::to_string(e->keyId));
  return out;
}

TEST_F(FolderTest, AnAgesTexturesLoadInOrderWithTheLitButtonInPlaceOfTheEmptyName) {
  Seed(k, t::CKEY3D_TEX_VERIR_TEX_N, "past");
  Seed(k, t::CKEY3D_TEX_VERIR_TEX_G, "present");
  Seed(k, 9, "stale");
  // Taken out of the resident group, this entry has to vanish in the reset, unlike the two seeded
  // before it.
  k.Tex.LoadTextureInfo.back()->group = 0;
  verirTexLoad(k, 0);
  std::vector<std::string> want = {"past@1312", "present@1311"};
  for (const char* n : {"verir_w0", "verir_w1", "verir_w2", "verir_w3", "verir_w4", "verir_goal", "verir_off",
                        "verir_mark", "verir_chk", "verir_on"})
    want.push_back(std::string(n) + "@1312");
  EXPECT_EQ(Names(k), want) << "the reset frees what is not resident";

  EXPECT_EQ(verirTexLoad_sub(k, 1, 0), t::CKEY3D_TEX_VERIR_TEX_G);
  // Entry 9 is the empty name. It returns 0, yet the lit button is still loaded, now under the key
  // of age 1, as the next check shows.
  EXPECT_EQ(verirTexLoad_sub(k, 1, 9), 0);
  EXPECT_EQ(k.Tex.KX_FindTextureByName("verir_on")->keyId, t::CKEY3D_TEX_VERIR_TEX_G);
  EXPECT_EQ(verirTexLoad_sub(k, 1, 11), 0) << "past the table";

  // Freeing walks the table and stops at the empty name, so verir_chk before it goes and verir_on,
  // loaded in its place, stays.
  resetFolderTexture(k);
  EXPECT_EQ(k.Tex.KX_FindTextureByName("verir_chk"), nullptr);
  EXPECT_NE(k.Tex.KX_FindTextureByName("verir_on"), nullptr) << "freed up to the empty name only";
}

// Lists only enabled renderers, in list order, so a comparison also covers the order of drawing.
std::vector<int> Drawn(Korvex& k) {
  std::vector<int> ids;
  for (const auto& r : k.Poly.m_polyCtrl.m_rendererList)
    if (r->IsRenderEnabled) ids.push_back(r->ID());
  return ids;
}
// Clears away what the case before drew; the tests compare the whole list, so a leftover poly
// would fail the next case.
void NewFrame(Korvex& k) {
  k.Poly.UpdatePoly();
  k.Poly.UpdatePoly();
}

TEST_F(FolderTest, ANegativeWidthDrawsTheTextureAreaMirrored) {
  Seed(k, t::CKEY3D_TEX_YM_01, "ym_01");
  const VERIR_WIN_PARAM& plain = t::win_param_judgment[2];
  const VERIR_WIN_PARAM& mirrored = t::win_param_judgment[4];
  // Both rows use the same texture area, so the sign of the width is what the comparison isolates.
  ASSERT_EQ(plain.tp_no, mirrored.tp_no);
  ASSERT_LT(mirrored.w, 0);
  const PanelArea a = MirroredArea(mirrored), b = MirroredArea(plain);
  EXPECT_EQ(a.w, -mirrored.w);
  // The mirrored area starts at the right edge, u + tw, and runs back by a negative tw, while the
  // width itself becomes positive.
  EXPECT_EQ(a.u, b.u + b.tw);
  EXPECT_EQ(a.tw, -b.tw);

  draw_panel(k, plain, 0, 0);
  draw_panel(k, mirrored, 0, 0);
  ASSERT_EQ(Drawn(k).size(), 2u);
  const auto& p = k.Poly.m_polyCtrl.m_rendererList[0]->Quad().uvs;
  const auto& m = k.Poly.m_polyCtrl.m_rendererList[1]->Quad().uvs;
  ASSERT_EQ(p.size(), m.size());
  float lo = 1e9f, hi = -1e9f;
  for (const auto& uv : p) lo = std::min(lo, uv.x), hi = std::max(hi, uv.x);
  // With an area of no width, a mirrored and a plain panel would look the same and the check below
  // would prove nothing.
  ASSERT_LT(lo, hi);
  for (std::size_t i = 0; i < p.size(); ++i) {
    // Reflection about the middle of the area: the corner at lo takes hi and the other way round,
    // while y keeps its value.
    EXPECT_FLOAT_EQ(m[i].x, lo + hi - p[i].x) << i;
    EXPECT_FLOAT_EQ(m[i].y, p[i].y) << i;
  }
}

TEST_F(FolderTest, TheWindowDrawsItsPartsByTheStatusBits) {
  for (const char* n : {"verir_w0", "verir_goal", "verir_off", "verir_on", "verir_dai3"})
    Seed(k, t::CKEY3D_TEX_VERIR_TEX_N, n);
  struct Case {
    std::uint32_t status;
    std::uint8_t age;
    std::vector<int> polys;
  };
  // Bit 30 draws the base, 167 plus the age, with 173 and a button: 174, or 175 when bit 0 is set.
  // Bit 28 cuts this down to the base alone. Bit 29 draws 185. Without the window, bit 2 still
  // draws 175 and bit 0 draws nothing.
  const Case cases[] = {
      {0x40000000, 0, {167, 173, 174}},
      {0x40000001, 0, {167, 173, 175}},
      {0x40000005, 0, {167, 173, 175}},
      {0x40000000, 1, {168, 173, 174}},
      {0x50000005, 0, {167}},
      {0x20000000, 0, {185}},
      {0x00000004, 0, {175}},
      {0x00000001, 0, {}},
  };
  ROUTINE r;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.status) + " age " + std::to_string(c.age));
    v.status = c.status, v.age = c.age;
    NewFrame(k);
    drawWinBase(k, v, r);
    EXPECT_EQ(Drawn(k), c.polys);
  }
}

TEST_F(FolderTest, TheBallStandsMirroredWhileItLeftThePresent) {
  Seed(k, t::CKEY3D_TEX_VERIR_TEX_N, "verir_on");
  ROUTINE r;
  r.rtn3d[4].x = 40, r.rtn3d[4].y = 100;
  v.status = 4;
  float x[2];
  for (int flag = 0; flag < 2; ++flag) {
    r.rtn3d[4].flag = static_cast<std::int8_t>(flag);
    NewFrame(k);
    drawWinBase(k, v, r);
    ASSERT_EQ(Drawn(k).size(), 1u);
    x[flag] = k.Poly.m_polyCtrl.m_rendererList[0]->LocalPosition().x;
  }
  // With x 40 the mirrored place is 218 - 40 = 178, so the two positions lie 138 apart.
  EXPECT_FLOAT_EQ(x[1] - x[0], (218 - 40) - 40) << "218 - x";
}

TEST(VerirMotion, TheCounterPlaysTheClipForwardsBackwardsOrTakesAPose) {
  struct Case {
    std::uint16_t cnt;
    float clipSeconds;
    float startTime;  // normalised, in the first frame
    int frames;       // calls until the counter reads 0
    float endTime;
  };
  // Counter 1 plays forwards from the start and 3 backwards from the end, while 2 and 4 take the
  // end and start poses in a single call. Half a second is 30 frames at 60 a second, plus the call
  // that finds the end.
  const Case cases[] = {
      {1, 0.5f, 0, 31, 1}, {2, 0.5f, 1, 1, 1}, {3, 0.5f, 1, 31, 0}, {4, 0.5f, 0, 1, 0},
      {1, 0, 0, 1, 0},  // no clip: the counter clears
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.cnt) + (c.clipSeconds > 0 ? "" : " without a clip"));
    auto k = kxtest::MakeEngine();
    kx::graphics::OBJ3D_WORK* m = AddStandInEvidenceModel(*k, c.clipSeconds);
    m->cnt = c.cnt;
    int frames = 0;
    while (m->cnt != 0 && frames < 100) {
      verir_MotionMove(m);
      ++frames;
      // The time is read before ModelUpdate advances the clip, so it is the start that
      // verir_MotionMove has just set.
      if (frames == 1 && c.clipSeconds > 0) {
        EXPECT_FLOAT_EQ(m->mesh->Time(), c.startTime * c.clipSeconds);
      }
      k->Model.ModelUpdate();
    }
    // The end may be noticed one call late, so one extra frame is accepted.
    EXPECT_GE(frames, c.frames);
    EXPECT_LE(frames, c.frames + 1);
    EXPECT_FALSE(m->AnimationStarted);
    if (c.clipSeconds > 0) {
      EXPECT_NEAR(m->mesh->Time(), c.endTime * c.clipSeconds, 1e-4f);
    }
  }
  kx::graphics::OBJ3D_WORK none;
  none.cnt = 5;
  verir_MotionMove(&none);
  EXPECT_EQ(none.cnt, 5) << "other values do nothing";
  none.cnt = 1;
  verir_MotionMove(&none);
  EXPECT_EQ(none.cnt, 0) << "a model without its mesh";
  // A null model must be tolerated; the check is that the call returns.
  verir_MotionMove(nullptr);
}

}  // namespace
}  // namespace kxtest
