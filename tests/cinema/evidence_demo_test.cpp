// The evidence demo run frame by frame through demo slot 5 on a stand-in model: the set-up and
// the window swap, each movement's length and what it changes on the way, the removal and the
// restore, and the calls that find no row, no movement or no model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cinema/cinema_links.h"
#include "cinema/evidence_demo.h"
#include "engine/korvex.h"
#include "tables/generated/engine_demo_data.h"
#include "tests/script/interp_fixture.h"
#include "tests/support/evidence_models.h"
#include "tests/support/game_engine.h"
#include "tests/support/log_capture.h"

namespace {

using kx::cinema::DemoProcs;
using kx::cinema::EvidenceDemo;
using MESSAGE_WK = Korvex::MESSAGE_WK;
namespace tb = kx::tables;

// Both offsets fall well inside the 120-word message that SetUp builds, and they lie far enough
// apart that a window released from the first call cannot pass for one released from the second.
constexpr std::int32_t kFirstCall = 40, kSecondCall = 90;

// Records the sound effects with the frame they were asked for in.
class SoundKorvex : public kxtest::BareKorvex {
 public:
  // Frame advances System_timer before the demo runs, so the recorded number is that of the frame
  // in which the sound was asked for. Tests subtract a start value taken after an earlier Frame: a
  // difference of 30 means the thirtieth frame since then.
  void Se_play(std::uint32_t se_no) override { played.push_back({se_no, Gwk.System_timer}); }
  struct Played {
    std::uint32_t no, frame;
  };
  std::vector<Played> played;
};

// Absolute dot product of two unit quaternions: 1 means the same rotation, and the absolute value
// is needed because q and -q describe the same one. Rotations 90 degrees apart give cos 45, about
// 0.71.
float Closeness(const plat::Quat& a, const plat::Quat& b) {
  return std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
}

// Drives the demo without a running game: Call writes a script call straight into a window, Frame
// plays one logical frame, and the tests read registers, windows and models afterwards. The engine
// sits behind a pointer so that a test looping over cases can replace it and run SetUp again.
class EvidenceDemoRun : public testing::Test {
 protected:
  // Also called by hand after k is replaced, so whatever belongs to the engine has to be set here.
  // modelThere and loadedModel belong to the fixture and keep their values across such a call.
  void SetUp() override {
    kxtest::InstallLibraries(*k);
    k->MessageConstruction();
    k->Tex = kx::graphics::KorvexTexture([](std::uint16_t key) {
      return plat::render::Texture::Create(4, 4, plat::render::TextureFormat::Rgba8, "key " + std::to_string(key));
    });
    // Two entries give the list something to lose: the restore tests compare names and order
    // before and after, which would prove nothing on an empty list.
    k->Tex.KX_LoadTexture(11, "sai_101", 0);
    k->Tex.KX_LoadTexture(12, "note_panel", 1);
    k->Model.CameraWork = kxtest::StandInModelCamera();
    // The lambda captures the fixture and reads modelThere when the demo asks for a model, so a
    // test can still clear the flag after SetUp has run.
    demo().loadModel = [this](std::span<const std::uint32_t> list) -> kx::graphics::OBJ3D_WORK* {
      loadedModel = list[0];
      return modelThere ? kxtest::AddStandInEvidenceModel(*k) : nullptr;
    };
    // Both brightnesses start at 0, so a 16 seen later was put there by the demo.
    k->Reg.BRIGHT = k->Reg.BRIGHT2 = 0;
    // 0x1F00 sets bits 8 to 12. The tests look at bits 10 to 12 (mask 0x1C00), which the set-up
    // must clear and the restore must set again.
    k->Reg.DISPCNT2 = 0x1F00;
    // The page the windows swap: one message long enough for both calls.
    kxtest::PutBlock(*k, k->work_mess_buff, kxtest::BuildBlock({std::vector<std::uint16_t>(120, 0)}));
    k->Mess.mes_type = 0, k->Mess2.mes_type = 1;
    k->Mess.now_no = k->Mess2.now_no = kx::script::MESSAGE_OFFSET;
  }

  // Looked up afresh on each call because k may have been replaced. The reference cast throws if
  // the installed films object is of another type.
  EvidenceDemo& demo() { return dynamic_cast<kx::cinema::CinemaLinks&>(k->Films()).procs.evidence; }
  MESSAGE_WK& Active() { return k->Get_Active_Mess(); }

  // The script's call in window m: the row and movement, then the opcode holding the window on
  // slot 5 at byte `at`; the demo's own work is left as it is.
  void Call(MESSAGE_WK& m, std::uint16_t row, std::uint16_t move, std::int32_t at) {
    // The low four bits of op_flg hold the window on this opcode, and Released waits for them to
    // clear. op_work is not touched, since the step stored by the first call tells the second
    // where to go on.
    m.op_no = 0, m.op_workno = 98, m.op_para = 5, m.op_flg = 1;
    m.all_work = {0, row, move};
    m.index.num = at;
  }
  // One logical frame: the fades step, then the active window's demo entry, then the models'
  // clips.
  void Frame() {
    // The order matters: fades step before the demo, so the demo sees a fade's end in the very
    // frame it happens. The active window is picked once per frame, so after a swap the other
    // window gets its first entry on the next frame.
    ++k->Gwk.System_timer;
    k->Fade.FadeControl();
    k->Fade.FadeControl2();
    MESSAGE_WK& m = Active();
    k->Demo_proc_tbl[m.op_no](m);
    k->Model.ModelUpdate();
  }
  static std::size_t DemoErrors(const kxtest::ErrorLogCapture& log) {
    return static_cast<std::size_t>(std::count_if(log.errors.begin(), log.errors.end(), [](const std::string& e) {
      return e.find("evidence demo") != std::string::npos;
    }));
  }
  // Frames until pred holds; the frames it took, -1 when it does not within max.
  int FramesUntil(const std::function<bool()>& pred, int max = 600) {
    // The condition is tested after a frame has run, so one that already holds gives 1, not 0.
    for (int f = 1; f <= max; ++f) {
      Frame();
      if (pred()) return f;
    }
    return -1;
  }
  // Past the opcode and its two words, the window no longer held.
  bool Released(const MESSAGE_WK& m, std::int32_t at) {
    // With `at` 40 the index must stand three units past MessageIndex(40): the opcode, the row and
    // the movement. The upper bits of op_flg are ignored.
    return m.index == kx::script::MessageIndex(at) + 3 && (m.op_flg & 0x0F) == 0;
  }
  // The first call of row `row` with movement `move`, through the set-up and the swap.
  void FirstCall(std::uint16_t row, std::uint16_t move) {
    // The first frame switches the lower screen, the second loads the model and swaps the windows.
    // From then on Frame runs the lower window, so tests follow Mess2 and the movement starts on
    // the third frame.
    Call(k->Mess, row, move, kFirstCall);
    Frame();
    Frame();
  }
  // The work stays owned by the lower window; the result is null before the set-up and again after
  // the removal.
  kx::graphics::OBJ3D_WORK* Model() { return k->Mess2.evidemo_wk.get(); }
  std::vector<std::string> TextureNames() {
    std::vector<std::string> out;
    for (const auto& e : k->Tex.LoadTextureInfo) out.push_back(e->name);
    return out;
  }

  std::unique_ptr<SoundKorvex> k = std::make_unique<SoundKorvex>();
  bool modelThere = true;
  // Marks that no model list has been asked for; the rows used here start with 32 and 38.
  std::uint32_t loadedModel = 0xFFFF;
};

TEST_F(EvidenceDemoRun, SetUpSwitchesTheLowerScreenAndHandsTheDemoToTheLowerWindow) {
  // Two different values make the swap traceable: 0x40 must turn up in the lower window's status
  // and 0x1000 in its cnt.
  k->Mess.status = 0x40;
  k->Mess2.status = 0x1000;
  Call(k->Mess, 0, 1, kFirstCall);
  Frame();
  EXPECT_EQ(k->Reg.BRIGHT2, 16) << "the lower screen starts white";
  EXPECT_EQ(k->Reg.DISPCNT2 & 0x1C00u, 0u);
  EXPECT_EQ(k->Gwk.disp_select_flag, 2);
  EXPECT_EQ(k->SwWk.Top().rtn3d[2].disp_off, 1);
  EXPECT_EQ(k->SwWk.Top().rtn3d[4].disp_off, 1);
  EXPECT_EQ(k->Gwk.Mess_active_win, 0);

  Frame();
  EXPECT_EQ(loadedModel, 32u);
  EXPECT_EQ(k->Gwk.Mess_active_win, 1);
  MESSAGE_WK& lower = k->Mess2;
  EXPECT_EQ(lower.op_work[EvidenceDemo::STEP], EvidenceDemo::STEP_MOVE);
  EXPECT_EQ(lower.op_para, 5);
  EXPECT_EQ(lower.op_workno, 98);
  EXPECT_EQ(lower.op_flg & 0x0F, 1) << "the script waits in the lower window";
  EXPECT_EQ(lower.index.num, kFirstCall);
  EXPECT_EQ(lower.status, 0x40u) << "the upper window's status runs on below";
  EXPECT_EQ(lower.cnt, 0x1000u) << "the lower window's own status is kept";
  ASSERT_NE(Model(), nullptr);
  EXPECT_EQ(Model()->pos, (plat::Vec3{0, 0, 0}));
  EXPECT_EQ(k->Model.CameraWork->position.z, tb::Prm00.CPos.z);
  EXPECT_NEAR(Closeness(Model()->q, EvidenceDemo::AngleToQuat(tb::Prm00.Angle)), 1, 1e-6f);
}

TEST_F(EvidenceDemoRun, ApproachTakes120FramesSoundsOnItsThirtiethAndLetsTheScriptGo60Later) {
  FirstCall(0, 1);
  Frame();  // sub-step 0: no fade to wait for
  // Taken after the sub-step 0 frame, so the 120 frames and the sound's thirtieth are counted from
  // the movement's own first step.
  const std::uint32_t start = k->Gwk.System_timer;
  const int approach = FramesUntil([&] { return k->Mess2.op_work[EvidenceDemo::SUB_STEP] == 2; });
  EXPECT_EQ(approach, EvidenceDemo::APPROACH_FRAMES);
  EXPECT_EQ(k->Model.CameraWork->position, (plat::Vec3{0, 0, tb::EviDemo00EndPos.z}));
  ASSERT_EQ(k->played.size(), 1u);
  EXPECT_EQ(k->played[0].no, EvidenceDemo::SE_APPROACH);
  EXPECT_EQ(k->played[0].frame - start, 30u);
  EXPECT_FALSE(Model()->mesh->IsPlaying()) << "the clip played out on the way";

  const int wait = FramesUntil([&] { return Released(k->Mess2, kFirstCall); });
  EXPECT_EQ(wait, EvidenceDemo::APPROACH_END_WAIT);
  EXPECT_EQ(k->Mess2.op_workno, DemoProcs::DONE);
  EXPECT_EQ(k->Mess2.op_work[EvidenceDemo::STEP], EvidenceDemo::STEP_MOVE) << "kept for the second call";
  EXPECT_EQ(k->Mess2.op_work[EvidenceDemo::SUB_STEP], 0);
  EXPECT_NE(Model(), nullptr) << "the model stays on screen";
}

TEST_F(EvidenceDemoRun, ApproachWaitsForTheLowerFadeFirst) {
  FirstCall(0, 1);
  // Started after the set-up and swap, so the fade is still running when sub-step 0 first looks at
  // it.
  k->Fade.Fade_set2(9, 1, 1, 31);
  const int waited = FramesUntil([&] { return k->Mess2.op_work[EvidenceDemo::SUB_STEP] == 1; });
  EXPECT_EQ(k->Gwk.Fade_status2, 0);
  EXPECT_GT(waited, 10);
  EXPECT_EQ(k->Model.CameraWork->position.z, tb::Prm00.CPos.z) << "no step before the fade ends";
}

TEST_F(EvidenceDemoRun, TurnTakes60FramesAndBrightensTheLowerScreenOnEvenFrames) {
  FirstCall(1, 1);
  EXPECT_EQ(loadedModel, 38u);
  ASSERT_NE(Model(), nullptr);
  EXPECT_EQ(Model()->pos.z, tb::EvidenceDemo010InitPrm.Pos.z);
  const auto& end = tb::EvidenceDemo010EndPrm;
  int turning = 0;
  std::int16_t bright = k->Reg.BRIGHT2;
  while (turning < 200 && k->Mess2.op_work[EvidenceDemo::SUB_STEP] != 2) {
    // Read before Frame, which may change the sub-step. The sub-step 0 frame is therefore left out
    // of the turning count, although its brightness is still checked.
    const bool interpolating = k->Mess2.op_work[EvidenceDemo::SUB_STEP] == 1;
    Frame();
    const bool even = (k->Gwk.System_timer & 1) == 0;
    // One level is lost on each even frame and the value stops at 0. From 16 that takes at most 32
    // frames, so the screen is fully back well before the sixtieth.
    EXPECT_EQ(k->Reg.BRIGHT2, even ? std::max(bright - 1, 0) : bright) << "frame " << k->Gwk.System_timer;
    bright = k->Reg.BRIGHT2;
    if (interpolating && ++turning == 60) {
      EXPECT_NEAR(Model()->pos.z, end.Pos.z, 1e-4f) << "in place after 60 frames";
      EXPECT_NEAR(Closeness(Model()->q, EvidenceDemo::AngleToQuat(end.Angle)), 1, 1e-5f);
    }
  }
  EXPECT_EQ(turning, 60) << "the end is told on the sixtieth frame";
  // Compared exactly, unlike the check inside the loop: the model must end on the table's own
  // position, without leftover rounding from the steps.
  EXPECT_EQ(Model()->pos, (plat::Vec3{end.Pos.x, end.Pos.y, end.Pos.z}));
  EXPECT_EQ(k->Reg.BRIGHT2, 0);
  Frame();
  EXPECT_TRUE(Released(k->Mess2, kFirstCall));
}

TEST_F(EvidenceDemoRun, SecondTurnRunsAtItsOwnSpeedFromTheFirstTurnsEnd) {
  FirstCall(1, 2);
  const int frames = FramesUntil([&] { return Released(k->Mess2, kFirstCall); });
  // 4096 / 32 gives 128 steps, and with one frame before and one after them the total is 130.
  EXPECT_EQ(frames, 1 + 128 + 1) << "set-up, 128 steps of 32/4096, the release";
  EXPECT_NEAR(Closeness(Model()->q, EvidenceDemo::AngleToQuat(tb::EvidenceDemo011EndPrm.Angle)), 1, 1e-5f);
  EXPECT_NEAR(Model()->pos.z, tb::EvidenceDemo011EndPrm.Pos.z, 1e-5f);
}

// Movement 0 and one past the row's table both let the script go on their first frame.
TEST_F(EvidenceDemoRun, EmptyAndMissingMovementsReleaseAtOnce) {
  struct Case {
    std::uint16_t row, move;
    bool logged;
  };
  for (const Case c : {Case{0, 0, false}, Case{1, 0, false}, Case{0, 3, true}, Case{1, 9, true}}) {
    SCOPED_TRACE("row " + std::to_string(c.row) + " movement " + std::to_string(c.move));
    k = std::make_unique<SoundKorvex>();
    SetUp();
    FirstCall(c.row, c.move);
    // Capture begins after the set-up, so an error counted here comes from the frame that looks
    // the movement up.
    kxtest::ErrorLogCapture log;
    Frame();
    EXPECT_TRUE(Released(k->Mess2, kFirstCall));
    EXPECT_EQ(k->Mess2.op_workno, DemoProcs::DONE);
    EXPECT_EQ(DemoErrors(log), c.logged ? 1u : 0u);
  }
}

// The second call's waiting movement: the removal comes the frame after the lower fade ends.
TEST_F(EvidenceDemoRun, RemovalWaitsForTheLowerFadeOrComesNextFrame) {
  for (const bool fading : {true, false}) {
    SCOPED_TRACE(fading ? "with a fade" : "without a fade");
    k = std::make_unique<SoundKorvex>();
    SetUp();
    FirstCall(0, 0);
    Frame();
    ASSERT_TRUE(Released(k->Mess2, kFirstCall));
    if (fading) k->Fade.Fade_set2(2, 1, 1, 31);
    Call(k->Mess2, 0, 2, kSecondCall);
    // Holds 0 until the fade is seen to end, then that frame's timer value. Without a fade it
    // starts at 1, which keeps the lambda from recording anything; the wait then passes on the
    // first frame and the model goes on the second.
    int fadeEnded = fading ? 0 : 1;
    const int removed = FramesUntil([&] {
      if (!fadeEnded && k->Gwk.Fade_status2 == 0) fadeEnded = static_cast<int>(k->Gwk.System_timer);
      return k->Model.Obj3DWork.empty();
    });
    ASSERT_GT(removed, 0);
    if (fading) EXPECT_EQ(k->Gwk.System_timer, static_cast<std::uint32_t>(fadeEnded) + 1);
    else EXPECT_EQ(removed, 2);
    EXPECT_EQ(k->Model.RootPosition, (plat::Vec3{0, 0, 20}));
  }
}

TEST_F(EvidenceDemoRun, TwoCallsLeaveTexturesAndBothWindowsAsBefore) {
  k->Mess.status = 0x40;
  k->Mess2.status = 0x1000;
  const auto textures = TextureNames();
  FirstCall(1, 1);
  EXPECT_TRUE(k->Tex.LoadTextureInfo.empty()) << "row 1's model starts on an empty list";
  ASSERT_GT(FramesUntil([&] { return Released(k->Mess2, kFirstCall); }), 0);
  Call(k->Mess2, 1, 3, kSecondCall);
  ASSERT_GT(FramesUntil([&] { return k->Gwk.Mess_active_win == 0; }, 10), 0);

  EXPECT_EQ(TextureNames(), textures);
  EXPECT_TRUE(k->Model.Obj3DWork.empty());
  EXPECT_EQ(k->Mess2.status, 0x1000u);
  EXPECT_EQ(k->Mess.status, 0x40u);
  // The upper window made just the first call, at 40, yet must also stand past 90: the restore
  // hands it the lower window's reading position. Otherwise it would read the text between the
  // calls again.
  for (MESSAGE_WK* m : {&k->Mess, &k->Mess2}) {
    SCOPED_TRACE(m == &k->Mess ? "upper window" : "lower window");
    EXPECT_TRUE(Released(*m, kSecondCall)) << "both read on past the second call";
    EXPECT_EQ(m->op_workno, DemoProcs::DONE);
    EXPECT_EQ(m->op_work[EvidenceDemo::STEP], 0);
    EXPECT_EQ(m->evidemo_wk, nullptr);
  }
  EXPECT_EQ(k->Reg.BRIGHT2, 0);
  // The restore leaves the two screens unlike each other: the lower one is back at 0 while the
  // upper one stands at 16.
  EXPECT_EQ(k->Reg.BRIGHT, 16);
  EXPECT_EQ(k->Reg.DISPCNT2 & 0x1C00u, 0x1C00u);
  EXPECT_EQ(k->Gwk.disp_select_flag, 1);
  EXPECT_EQ(k->SwWk.Top().rtn3d[2].disp_off, 0);
  EXPECT_EQ(k->SwWk.Top().rtn3d[4].disp_off, 0);
}

TEST_F(EvidenceDemoRun, RowPastTheTableIsLoggedAndEndsWithNothingSetUp) {
  // Saved rather than written as a constant, because the point is that the failed lookup leaves
  // the selection alone.
  const std::uint8_t select = k->Gwk.disp_select_flag;
  kxtest::ErrorLogCapture log;
  Call(k->Mess, 3, 1, kFirstCall);
  Frame();
  EXPECT_EQ(DemoErrors(log), 1u);
  EXPECT_TRUE(Released(k->Mess, kFirstCall));
  EXPECT_EQ(k->Mess.op_workno, DemoProcs::DONE);
  EXPECT_EQ(k->Reg.BRIGHT2, 0);
  EXPECT_EQ(k->Gwk.disp_select_flag, select);
  EXPECT_EQ(loadedModel, 0xFFFFu) << "no model asked for";
  EXPECT_EQ(k->Gwk.Mess_active_win, 0);
}

TEST_F(EvidenceDemoRun, ModelThatDoesNotLoadPutsBothScreensBackAndEnds) {
  modelThere = false;
  const auto textures = TextureNames();
  kxtest::ErrorLogCapture log;
  Call(k->Mess, 0, 1, kFirstCall);
  // Watches the upper window, as control has to come back to it even though no model was loaded.
  const int frames = FramesUntil([&] { return k->Mess.op_workno == DemoProcs::DONE; }, 10);
  EXPECT_EQ(frames, 4) << "set-up, model, removal, restore";
  EXPECT_EQ(DemoErrors(log), 1u);
  EXPECT_EQ(k->Model.CameraWork->position, (plat::Vec3{0, 0, 0})) << "no pose set";
  EXPECT_EQ(k->Gwk.Mess_active_win, 0);
  EXPECT_TRUE(Released(k->Mess, kFirstCall));
  EXPECT_TRUE(Released(k->Mess2, kFirstCall));
  EXPECT_EQ(k->Reg.BRIGHT2, 0);
  EXPECT_EQ(k->Reg.DISPCNT2 & 0x1C00u, 0x1C00u);
  EXPECT_EQ(TextureNames(), textures);
}

// Degrees to 65536ths of a turn truncated, turned about X, then Z, then Y.
TEST(AngleToQuat, TruncatesEachAngleAndTurnsAboutXThenZThenY) {
  const auto about = [](plat::Vec3 axis, float units) {
    plat::Quat q{};
    // Going through a signed integer truncates towards zero and then wraps a negative angle into
    // the unsigned range: -1821.5 becomes -1821. Converting a negative float straight to unsigned
    // would be undefined.
    if (axis.x != 0) kx::graphics::KX_QuatRotX(q, static_cast<std::uint32_t>(static_cast<std::int32_t>(units)));
    if (axis.y != 0) kx::graphics::KX_QuatRotY(q, static_cast<std::uint32_t>(static_cast<std::int32_t>(units)));
    if (axis.z != 0) kx::graphics::KX_QuatRotZ(q, static_cast<std::uint32_t>(static_cast<std::int32_t>(units)));
    return q;
  };
  // 0.004 degrees is 0.73 units: no turn at all.
  EXPECT_NEAR(Closeness(EvidenceDemo::AngleToQuat(0.004f, 0.004f, -0.004f), plat::Quat{}), 1, 1e-7f);
  // -10.005798 degrees is -1821.5 units: -1821 truncated towards 0, not -1822.
  const plat::Quat minus = EvidenceDemo::AngleToQuat(-10.005798f, 0, 0);
  EXPECT_NEAR(minus.x, about({1, 0, 0}, -1821).x, 1e-7f);
  // One unit is 360/65536 degrees and moves x by about 4.8e-5 here, so this bound tells -1821 from
  // -1822 while the 1e-7 above leaves no room for either neighbour.
  EXPECT_GT(std::abs(minus.x - about({1, 0, 0}, -1822).x), 1e-5f);
  // Each turn about the parent's axis after the ones before: Y * Z * X.
  const plat::Quat q = EvidenceDemo::AngleToQuat(90, 90, 90);
  // 16384 is a quarter of 65536, that is 90 degrees.
  const plat::Quat x = about({1, 0, 0}, 16384), y = about({0, 1, 0}, 16384), z = about({0, 0, 1}, 16384);
  EXPECT_NEAR(Closeness(q, y * (z * x)), 1, 1e-6f);
  // Swapping X and Z flips the sign of one of four equal components, which drops the closeness to
  // 0.5, so a wrong order cannot slip through.
  EXPECT_LT(Closeness(q, y * (x * z)), 0.9f);
}

}  // namespace
