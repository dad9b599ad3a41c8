// Models of the stand-in pack: loading by model list, immediate mode of the model root, the
// owner's hook, hiding nodes by name, the clip, and damaged model files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "display/graphics/model3d_service.h"
#include "platform/host.h"
#include "tables/display/paths3d.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_dirs.h"

namespace {

using kx::graphics::KorvexModel;
using kx::graphics::OBJ3D_WORK;

std::filesystem::path PackDir() {
  // The environment variable wins over the path fixed at build time, so the tests can run against
  // another build directory.
  const char* env = std::getenv("KX_BINARY_DIR");
  return std::filesystem::path(env ? env : KX_TEST_BINARY_DIR) / "pack";
}

// Members are built in this order and destroyed in reverse: g3 refers to the renderer and models
// to g3, so neither may move above what it uses. The data directory comes before the host for the
// same reason. The host itself is made in the constructor body, before any model is loaded.
struct ModelWorld {
  kxtest::TempDir data;
  std::unique_ptr<plat::Host> host;
  plat::render::Renderer renderer;
  kx::nitro::NitroGraphic3D g3{renderer};
  KorvexModel models{&g3};
  // As a screen that shows models leaves them, unless told not to set the camera up.
  explicit ModelWorld(bool setUpCamera = true) {
    plat::HostConfig c;
    c.headless = true;
    // No drawing context is opened. The tests look at the list of submitted items instead of
    // pixels.
    c.gl = false;
    c.dataDir = data.path();
    c.assetsDir = PackDir();
    host = std::make_unique<plat::Host>(c);
    if (setUpCamera) models.KX_Obj3dInit();
  }
  OBJ3D_WORK* Evidence() {
    // A model list ends with 0xFFFFFFFF. Each call loads another record of the same model, which
    // the tests with two records rely on.
    static constexpr std::array<std::uint32_t, 2> list{0, 0xFFFFFFFF};  // "3D/04_Item/itm0000"
    return models.KX_LoadModel(list);
  }
  // One logical frame's end, then what the frame shows.
  std::vector<plat::render::DrawItem> Flip() {
    // The order counts: the update brings the records' state into the meshes, BeginFrame starts an
    // empty list, and only then are the models submitted. The returned list therefore holds this
    // frame alone.
    models.ModelUpdate();
    renderer.BeginFrame();
    models.SubmitModels(renderer);
    return renderer.submitted();
  }
};

int Count(const std::vector<plat::render::DrawItem>& items, const std::string& part) {
  int n = 0;
  // Looks for part of the label, so "model itm0000/" counts all pieces of the model and "/cap"
  // just one.
  for (const auto& i : items) n += i.label.find(part) != std::string::npos;
  return n;
}

TEST(Models, AModelListLoadsItsModelUnderTheRootWithItsNamedNodes) {
  ASSERT_TRUE(std::filesystem::exists(PackDir() / "manifest.json")) << "build the pack first";
  ModelWorld w;
  OBJ3D_WORK* work = w.Evidence();
  ASSERT_NE(work, nullptr);
  EXPECT_EQ(w.models.Obj3DWork.size(), 1u);
  EXPECT_EQ(work->scale, (plat::Vec3{1, 1, 1}));
  EXPECT_EQ(work->q, plat::Quat{});
  for (const char* name : {"itm0000", "body", "card01", "card2", "card3", "cap"})
    EXPECT_GE(work->mesh->FindNode(name), 0) << name;
  EXPECT_FALSE(work->mesh->IsPlaying()) << "no automatic play";
}

TEST(Models, TheDefaultCameraLooksFromTheOriginOverTheWholeScreen) {
  ModelWorld w;
  const auto& cam = *w.g3.PerspectiveCamera;
  // The model service works on the camera of g3 itself, not on a copy, so the viewport change
  // below is seen through cam.
  EXPECT_EQ(w.models.CameraWork.get(), &cam);
  EXPECT_EQ(cam.projection, plat::render::Projection::Perspective);
  // Twice the arc tangent of one half, in degrees: the view is as high as it is far.
  EXPECT_FLOAT_EQ(cam.fovYDegrees, 53.130104f);
  EXPECT_FLOAT_EQ(cam.nearClip, 0.5f);
  EXPECT_FLOAT_EQ(cam.farClip, 500);
  EXPECT_EQ(cam.PixelViewport(), (plat::Rect{0, 0, 1024, 768}));
  w.models.G3_ViewPort(0, 0, 512, 384);
  EXPECT_EQ(cam.PixelViewport(), (plat::Rect{0, 0, 512, 384}));
}

TEST(Models, AModelShowsOnlyInFramesThatDrawModels) {
  ModelWorld w;
  w.Evidence()->pos = {0, 0, 3};
  w.models.KX_DrawModels();
  auto shown = w.Flip();
  EXPECT_EQ(Count(shown, "model itm0000/"), 5) << "the body and four named parts";
  for (const auto& i : shown) EXPECT_EQ(i.camera, w.g3.PerspectiveCamera);
  // A draw request lasts for one frame. The record still exists, but without a new KX_DrawModels
  // nothing is submitted.
  EXPECT_TRUE(w.Flip().empty()) << "no draw in this frame";
}

TEST(Models, AModelDrawnBeforeAnyScreenSetUpTheCameraShowsThroughTheDefaultOne) {
  ModelWorld w(false);
  OBJ3D_WORK* work = w.Evidence();
  ASSERT_NE(work, nullptr);
  work->pos = {0, 0, 3};
  // Confirms that nothing has set the camera up yet, so the camera found after the frame comes
  // from drawing alone.
  ASSERT_EQ(w.models.CameraWork, nullptr);
  w.models.KX_DrawModels();
  EXPECT_EQ(Count(w.Flip(), "model itm0000/"), 5);
  const auto& cam = *w.g3.PerspectiveCamera;
  EXPECT_EQ(w.models.CameraWork.get(), &cam);
  EXPECT_TRUE(cam.enabled);
  EXPECT_FLOAT_EQ(cam.fovYDegrees, 53.130104f);
}

TEST(Models, AnOwnerHookReturningZeroFreezesThatModelWhileOthersMove) {
  ModelWorld w;
  OBJ3D_WORK* frozen = w.Evidence();
  OBJ3D_WORK* moving = w.Evidence();
  frozen->pos = moving->pos = {0, 0, 3};
  // The first frame puts both meshes at {0, 0, 3} before the hook exists, which is the place where
  // the frozen one must then stay.
  w.models.KX_DrawModels();
  w.Flip();
  // A zero stops the record's values from reaching its mesh: pos changes in both records below,
  // but only the mesh without a hook follows.
  frozen->ownerDraw = [](OBJ3D_WORK&) { return 0u; };
  frozen->pos = moving->pos = {1, 0, 3};
  w.models.KX_DrawModels();
  w.Flip();
  EXPECT_EQ(frozen->mesh->localPosition, (plat::Vec3{0, 0, 3}));
  EXPECT_EQ(moving->mesh->localPosition, (plat::Vec3{1, 0, 3}));
}

// The red channel of every lit vertex of a frame's model items.
std::vector<float> Reds(const std::vector<plat::render::DrawItem>& items) {
  // Collected in item and vertex order, so two frames of the same models can be compared element
  // by element.
  std::vector<float> reds;
  for (const auto& i : items)
    for (const auto& c : i.mesh->colors) reds.push_back(c.r);
  return reds;
}

TEST(Models, ASceneLightShadesTheModelsWhileItExistsAndTheFixedLightAfter) {
  ModelWorld w;
  w.Evidence()->pos = {0, 0, 3};
  w.models.KX_DrawModels();
  // The baseline under the fixed light. It is compared exactly at the end, so removing the light
  // must leave no trace.
  const auto fixed = Reds(w.Flip());
  ASSERT_FALSE(fixed.empty());
  const auto* light = w.models.AddLight("saigen_light", 0.75f, {70, 0, 0});
  w.models.KX_DrawModels();
  const auto lit = Reds(w.Flip());
  EXPECT_NE(lit, fixed);
  // At three quarters no face keeps more than 0.4 + 0.6 x 0.75 of its colour.
  for (float r : lit) EXPECT_LE(r, 0.85f + 1e-4f);
  w.models.RemoveLight(light);
  EXPECT_EQ(w.models.SceneLight(), nullptr);
  w.models.KX_DrawModels();
  EXPECT_EQ(Reds(w.Flip()), fixed);
}

TEST(Models, ANodeHiddenByNameIsNotDrawnAndAnUnknownNameHidesNothing) {
  ModelWorld w;
  OBJ3D_WORK* work = w.Evidence();
  EXPECT_TRUE(work->mesh->SetNodeActive("cap", false));
  // An unknown name is reported by false and changes nothing, so the count drops by one only, from
  // 5 to 4.
  EXPECT_FALSE(work->mesh->SetNodeActive("no such part", false));
  w.models.KX_DrawModels();
  auto items = w.Flip();
  EXPECT_EQ(Count(items, "model itm0000/"), 4);
  EXPECT_EQ(Count(items, "/cap"), 0);
  EXPECT_TRUE(work->mesh->SetNodeActive("cap", true));
  w.models.KX_DrawModels();
  EXPECT_EQ(Count(w.Flip(), "/cap"), 1);
}

TEST(Models, TheClipPlaysOneSecondOfFramesThenReportsItsEnd) {
  ModelWorld w;
  OBJ3D_WORK* work = w.Evidence();
  const int body = work->mesh->FindNode("body");
  int frames = 0;
  // The call answers 0 while the clip is running, and each Flip moves it on by a frame. The limit
  // of 100 keeps a clip that never ends from hanging the test.
  while (w.models.KX_AnimateObj3d(*work, 0) == 0 && frames < 100) {
    ++frames;
    w.Flip();
  }
  // One second is 60 frames. One more is allowed, as the sum of the frame times may fall just
  // short of the end on the sixtieth.
  EXPECT_GE(frames, 60);
  EXPECT_LE(frames, 61);
  EXPECT_FALSE(work->AnimationStarted);
  const plat::Quat end = work->mesh->NodeRotation(body);
  // A whole turn can end at w = 1 or w = -1, both being the same rotation, so the sign is ignored.
  EXPECT_NEAR(std::abs(end.w), 1, 1e-4f) << "a whole turn";
  EXPECT_EQ(w.models.KX_AnimateObj3d(*work, 0), 0u) << "a new call plays the clip again";
  w.Flip();
  w.Flip();
  // Two frames into the second run the body has turned, so the identity below proves that the
  // reset goes back to the start and does not merely stop.
  w.models.ResetModelAnimation(*work);
  EXPECT_FALSE(work->mesh->IsPlaying());
  EXPECT_EQ(work->mesh->NodeRotation(body), plat::Quat{}) << "the first frame";
}

TEST(Models, PuttingARecordAwayRemovesItAndAStrangerIsIgnored) {
  ModelWorld w;
  OBJ3D_WORK* a = w.Evidence();
  w.Evidence();
  // Lives on the stack and was never added to the list. Putting it away must neither remove a
  // record nor try to free it.
  OBJ3D_WORK stranger;
  w.models.KX_PutObj3d(&stranger);
  EXPECT_EQ(w.models.Obj3DWork.size(), 2u);
  w.models.KX_PutObj3d(a);
  EXPECT_EQ(w.models.Obj3DWork.size(), 1u);
  // The first record is gone by now, so a serves only as an address to compare with the one that
  // is left.
  EXPECT_NE(w.models.Obj3DWork[0].get(), a);
}

TEST(Models, AMissingModelOrAListPastTheTableLoadsNothing) {
  ModelWorld w;
  EXPECT_EQ(w.models.KX_LoadModel(std::string("3D/04_Item/none")), nullptr);
  // Index 67 lies past the model table, so the list is well formed but names no model.
  static constexpr std::array<std::uint32_t, 2> past{67, 0xFFFFFFFF};
  EXPECT_EQ(w.models.KX_LoadModel(past), nullptr);
  EXPECT_TRUE(w.models.Obj3DWork.empty());
}

TEST(Models, InterpolationStepsBothAndEndsWhenBothHave) {
  OBJ3D_WORK work;
  kx::graphics::KX_QuatSetupSLERP(work.qs, {}, plat::Quat::AxisAngle({0, 1, 0}, 1), 0.5f);
  kx::graphics::KX_PosSetupLERP(work.pl, {0, 0, 0}, {4, 0, 0}, 0.25f);
  // Starts at 1 to count the call that ends the loop. The rotation needs 2 steps of 0.5 and the
  // position 4 of 0.25, so three calls answer false and the fourth true.
  int steps = 1;
  while (!KorvexModel::KX_HokanUpdate(work, work.qs, work.pl)) ++steps;
  EXPECT_EQ(steps, 4);
  EXPECT_EQ(work.pos, (plat::Vec3{4, 0, 0}));
  EXPECT_EQ(work.qs.rate, 1) << "the rotation went on being stepped";
}

TEST(Models, EulerAnglesBecomeTheRecordsQuaternion) {
  OBJ3D_WORK work;
  work.angle = {0, 90, 0};
  KorvexModel::KX_ApplyAngleToQuaternion(work);
  // A turn of 90 degrees has sine and cosine of 45 degrees in y and w, both the square root of one
  // half.
  EXPECT_NEAR(work.q.y, std::sqrt(0.5f), 1e-6f);
  EXPECT_NEAR(work.q.w, std::sqrt(0.5f), 1e-6f);
}

TEST(ModelFile, DamagedModelsAreRefusedWithAReason) {
  const auto path = PackDir() / "3D/04_Item/itm0000.glb";
  ASSERT_TRUE(std::filesystem::exists(path));
  std::ifstream in(path, std::ios::binary);
  plat::Bytes glb((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string err;
  // The intact file has to load first. Otherwise the refusals below could have some other cause
  // than the damage.
  ASSERT_NE(kx::graphics::ParseModelGlb(glb, "itm0000", &err), nullptr) << err;
  struct Case {
    const char* name;
    plat::Bytes bytes;
  };
  plat::Bytes truncated(glb.begin(), glb.begin() + static_cast<std::ptrdiff_t>(glb.size() / 2));
  plat::Bytes garbage(glb.size(), 0x5A);
  for (const auto& c : {Case{"empty", {}}, Case{"truncated", truncated}, Case{"garbage", garbage}}) {
    // Emptied for each case, so that a message left by the one before cannot pass for its own.
    err.clear();
    EXPECT_EQ(kx::graphics::ParseModelGlb(c.bytes, "x", &err), nullptr) << c.name;
    EXPECT_FALSE(err.empty()) << c.name;
  }
}

// The stand-in model with one text of its JSON chunk replaced by another of the same length.
plat::Bytes Edited(const plat::Bytes& glb, const std::string& from, const std::string& to) {
  std::string text(glb.begin(), glb.end());
  const auto at = text.find(from);
  // The lengths have to match because a GLB file stores the sizes of its chunks. A longer or
  // shorter text would break the file in another way than the case intends. An empty result tells
  // the caller that no edit was made.
  if (at == std::string::npos || from.size() != to.size()) return {};
  // Replaces only the first place where the text occurs.
  text.replace(at, from.size(), to);
  return plat::Bytes(text.begin(), text.end());
}

struct EditCase {
  const char* name;
  const char* from;
  const char* to;
};

class ModelFileDamaged : public testing::TestWithParam<EditCase> {};

TEST_P(ModelFileDamaged, IsRefusedWithAReason) {
  std::ifstream in(PackDir() / "3D/04_Item/itm0000.glb", std::ios::binary);
  plat::Bytes glb((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const plat::Bytes damaged = Edited(glb, GetParam().from, GetParam().to);
  // Without this an edit that found nothing would hand over empty bytes, which are refused anyway,
  // and the case would pass without testing its damage.
  ASSERT_FALSE(damaged.empty()) << "the stand-in model no longer holds " << GetParam().from;
  std::string err;
  EXPECT_EQ(kx::graphics::ParseModelGlb(damaged, "x", &err), nullptr);
  EXPECT_FALSE(err.empty());
}

// Each edit keeps the JSON readable and breaks one reference, so the refusal has to come from
// checking the contents. The root has children 1 to 5, so nodes 9 and 7 do not exist, and a child
// 0 makes the root its own descendant, which would send a walk down the tree round forever.
INSTANTIATE_TEST_SUITE_P(
    Cases, ModelFileDamaged,
    testing::Values(EditCase{"Positions_past_their_buffer", "\"count\":24", "\"count\":99"},
                    EditCase{"A_child_past_the_nodes", "\"children\":[1,2,3,4,5]", "\"children\":[1,2,3,4,9]"},
                    EditCase{"A_node_under_itself", "\"children\":[1,2,3,4,5]", "\"children\":[1,2,3,4,0]"},
                    EditCase{"Indices_of_another_type", "\"indices\":2", "\"indices\":0"},
                    EditCase{"A_clip_of_a_node_past_the_list", "\"node\":1,", "\"node\":7,"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
