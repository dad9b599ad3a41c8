// Touch-panel polygons: lifetimes, the choice of root, angles, alpha, the court-record list's
// rows, default sizes of high-definition rows, placement about the pivot, texture regions,
// and panels drawn among the cell objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/graphics/touch_panel_poly.h"

namespace {

using kx::graphics::KorvexPoly;
using kx::graphics::KorvexTexture;
using kx::graphics::PolyRenderer;
using kx::graphics::PolyRoot;
using kx::nitro::NitroGraphic2D;

// Each member is built from ones declared above it, so their order matters. The constructor then
// wires the layer and loads the sheets; without them a request for a panel yields nothing.
struct PolyWorld {
  plat::render::Renderer renderer;
  NitroGraphic2D main{renderer, NitroGraphic2D::EngineType::A};
  NitroGraphic2D sub{renderer, NitroGraphic2D::EngineType::B};
  kx::nitro::NitroGraphic3D g3{renderer};
  kx::nitro::NitroLayer layer;
  KorvexTexture textures{[](std::uint16_t key) {
    // The size 1024 x 1024 is the divisor the texture region test uses for its expected
    // coordinates.
    return plat::render::Texture::Create(1024, 1024, plat::render::TextureFormat::Rgba8, "key " + std::to_string(key));
  }};
  KorvexPoly poly{layer, textures};
  PolyWorld() {
    layer.InitNitro(main, sub, &g3, nullptr);
    textures.KX_LoadTexture(1, "sai_101", 255);
    textures.KX_LoadTexture(2, "sai_102", 255);
    // Keys 101 to 108 and 201 to 208 give one icon per slot, enough for an item list and a profile
    // list with all eight slots filled.
    for (int i = 1; i <= 8; ++i) {
      textures.KX_LoadTexture(static_cast<std::uint16_t>(100 + i), "itemicn" + std::to_string(i), 0);
      textures.KX_LoadTexture(static_cast<std::uint16_t>(200 + i), "manicn" + std::to_string(i), 0);
    }
  }
  // A missing panel makes at() throw, which fails the test instead of reading past the list.
  const PolyRenderer& At(std::size_t i) const { return *poly.m_polyCtrl.m_rendererList.at(i); }
  std::vector<int> Ids() const {
    std::vector<int> out;
    for (const auto& r : poly.m_polyCtrl.m_rendererList) out.push_back(r->ID());
    return out;
  }
};

TEST(PolyLifetime, APanelNotAskedForInTheNextFrameGoesAtThatFramesEnd) {
  PolyWorld w;
  w.poly.disp_touch_panel_poly(10, 20, 0, 0, 0, 0, 0, 4096, 0);
  w.poly.UpdatePoly();
  EXPECT_EQ(w.poly.m_polyCtrl.PolyNum(), 1);
  // The address is kept to tell a panel that was reused from one that was removed and made again.
  const PolyRenderer* first = &w.At(0);
  w.poly.disp_touch_panel_poly(10, 20, 0, 0, 0, 0, 0, 4096, 0);
  w.poly.UpdatePoly();
  EXPECT_EQ(&w.At(0), first) << "kept while asked for";
  // Nothing asked for the panel since the last update, so this one removes it.
  w.poly.UpdatePoly();
  EXPECT_EQ(w.poly.m_polyCtrl.PolyNum(), 0);
}

TEST(PolyLifetime, SeveralPanelsOfOneRowLiveInOneFrame) {
  PolyWorld w;
  // The calls share one row within one frame. Reuse is for panels left from the frame before, so
  // each call here must get a panel of its own.
  for (int i = 0; i < 3; ++i) w.poly.disp_touch_panel_poly(10.0f * i, 0, 0, 0, 0, 0, 0, 4096, 0);
  EXPECT_EQ(w.poly.m_polyCtrl.PolyNum(), 3);
  EXPECT_EQ(w.At(0).name, "PolyRenderer:0");
}

TEST(PolyRootChoice, AFlatPanelIsOrthographicAndATurnedOnePerspectiveMovingBetweenThem) {
  PolyWorld w;
  w.poly.disp_touch_panel_poly(0, 0, 0, 0, 0, 0, 0, 4096, 0);
  EXPECT_EQ(w.At(0).root, PolyRoot::Ortho);
  const PolyRenderer* r = &w.At(0);
  // Ends the frame, so the next request picks up the same renderer. Its root then has to be
  // changed in place, in both directions a caller may need.
  w.poly.UpdatePoly();
  // One angle unit is enough to leave the orthographic root; there is no tolerance.
  w.poly.disp_touch_panel_poly(0, 0, 0, 0, 1, 0, 0, 4096, 0);
  ASSERT_EQ(w.poly.m_polyCtrl.PolyNum(), 1);
  EXPECT_EQ(&w.At(0), r);
  EXPECT_EQ(w.At(0).root, PolyRoot::Pers);
  w.poly.UpdatePoly();
  // The scale is 20.12 fixed point: 4096 is exactly 1, and 4097 is larger by 1/4096. Even that
  // selects perspective.
  w.poly.disp_touch_panel_poly(0, 0, 0, 0, 0, 0, 0, 4097, 0);
  EXPECT_EQ(w.At(0).root, PolyRoot::Pers) << "a scale other than exactly 1";
}

TEST(PolyRootChoice, SubmittedPanelsGoToTheirRootsCameras) {
  PolyWorld w;
  w.poly.disp_touch_panel_poly(0, 0, 0, 0, 0, 0, 0, 4096, 0);
  w.poly.disp_touch_panel_poly(0, 0, 0, 0, 0, 8192, 0, 4096, 0);
  // The items come out in the order of the requests, first the flat panel and then the one turned
  // by 8192, each with the camera of its own root.
  w.poly.SubmitPolys(w.renderer);
  const auto& items = w.renderer.submitted();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].camera, w.g3.OrthographicCamera);
  EXPECT_EQ(items[1].camera, w.g3.PerspectiveCamera);
  EXPECT_TRUE(w.g3.OrthographicCamera->enabled);
  EXPECT_TRUE(w.g3.PerspectiveCamera->enabled);
}

// A whole turn is 65536 units and the sign flips: degrees = -zang * 360 / 65536, so 16384 gives
// -90 and -8192 gives 45. Whole turns wrap to 0 instead of giving 360 either way.
struct AngleCase {
  const char* name;
  int zang;
  float degrees;
};

class PolyAngles : public testing::TestWithParam<AngleCase> {};

TEST_P(PolyAngles, HandheldAnglesBecomeNegatedDegrees) {
  PolyWorld w;
  w.poly.disp_touch_panel_poly(0, 0, 0, 0, 0, 0, GetParam().zang, 4096, 0);
  EXPECT_FLOAT_EQ(w.At(0).LocalAngles().z, GetParam().degrees);
}

INSTANTIATE_TEST_SUITE_P(Cases, PolyAngles,
                         testing::Values(AngleCase{"Quarter_is_minus_90", 16384, -90},
                                         AngleCase{"Whole_turn_is_0", 65536, 0},
                                         AngleCase{"Whole_turn_back_is_0", -65536, 0},
                                         AngleCase{"Eighth_back_is_45", -8192, 45}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PolyAlpha, ThePanelCallWithAlphaZeroDrawsOpaqueAndOtherwiseAtItsLevel) {
  // Levels run to 31, so 16 gives 16/31, about 0.52. Zero means opaque in this call, not
  // invisible, and 0x100 is opaque as well. A new world per case keeps the panel at index 0.
  for (auto [alpha, want] : {std::pair{0, 1.0f}, std::pair{0x100, 1.0f}, std::pair{16, 16.0f / 31}}) {
    PolyWorld w;
    w.poly.disp_touch_panel_poly5(0, 0, 10, 10, 0, 0, 0, 0, 8, 8, 0, 4096, 0, alpha, 0);
    EXPECT_FLOAT_EQ(w.At(0).Alpha(), want) << "alpha " << alpha;
    // The level is held in three places, the renderer and two material properties, which have to
    // agree.
    EXPECT_FLOAT_EQ(w.At(0).Material().GetFloat("_AlphaVal"), want);
    EXPECT_FLOAT_EQ(w.At(0).Material().GetColor("_Color").a, want);
  }
}

TEST(PolyStatusList, ThreeEvidenceItemsThenEmptySlots) {
  PolyWorld w;
  w.poly.disp_item_list(0, 0, 0, 0, 0, 0, 4096, 3);
  // Nine panels: row 31 as the base, rows 51 to 53 for the three items, and row 46 repeated for
  // the five empty slots.
  EXPECT_EQ(w.Ids(), (std::vector<int>{31, 51, 52, 53, 46, 46, 46, 46, 46}));
  PolyWorld profiles;
  profiles.poly.disp_man_list(0, 0, 0, 0, 0, 0, 4096, 8);
  EXPECT_EQ(profiles.Ids(), (std::vector<int>{31, 59, 60, 61, 62, 63, 64, 65, 66}));
}

TEST(PolyStatusList, EverySlotTurnsAboutTheSameScreenPoint) {
  PolyWorld w;
  w.poly.disp_item_list(4, 2, 0, 0, 0, 4096, 4096, 8);
  // Starts at 1 because index 0 is the base. With one common position and the turn applied there,
  // the slots turn together as one sheet, keeping their places relative to each other.
  for (std::size_t i = 1; i < 9; ++i) {
    EXPECT_FLOAT_EQ(w.At(i).LocalPosition().x, 128) << i;
    EXPECT_FLOAT_EQ(w.At(i).LocalPosition().y, -93) << i;
    EXPECT_FLOAT_EQ(w.At(i).LocalPosition().z, -2) << "2.0 in front of the base";
  }
  EXPECT_FLOAT_EQ(w.At(0).LocalAngles().z, 0) << "the base takes no z turn";
}

TEST(PolyPlacement, AHighDefinitionRowIsDrawnAQuarterOfItsTexelsUnlessTheSizeIsGiven) {
  PolyWorld w;
  // Minus sizes or none mean the row's own: 236 x 106 units here, which is a quarter of 944 x 424
  // texels.
  w.poly.disp_touch_panel_poly(0, 0, 0, 31, 0, 0, 0, 4096, 0);
  EXPECT_FLOAT_EQ(w.At(0).QuadScale().x, 236);
  EXPECT_FLOAT_EQ(w.At(0).QuadScale().y, 106);
  w.poly.disp_touch_panel_poly3(0, 0, 100, 50, 0, 31, -1, -1, -1, -1, 0, 4096, 0);
  // No update came in between, so the first panel is still at index 0 and this one follows it. A
  // given width is taken as it is, without the quarter.
  EXPECT_FLOAT_EQ(w.At(1).QuadScale().x, 100);
}

TEST(PolyPlacement, TheTopLeftCornerSitsAtThePointAndThePivotIsTheNodesPlace) {
  PolyWorld w;
  w.poly.disp_touch_panel_poly(30, 40, 3 * 4096, 0, 0, 0, 0, 4096, 0);  // row 0: 28 x 28, pivot (14, 14)
  const PolyRenderer& r = w.At(0);
  // Point plus pivot with y and z negated: 30 + 14 = 44, -(40 + 14) = -54, and 3 * 4096 in 20.12
  // gives -3.
  EXPECT_EQ(r.LocalPosition(), (plat::Vec3{44, -54, -3}));
  // The pivot is the centre of the 28 x 28 quad, so the quad's own offset is zero: 44 - 14 = 30 on
  // the left and -54 + 14 = -40 at the top.
  const plat::Vec3 corner{r.LocalPosition().x + r.QuadPosition().x - r.QuadScale().x / 2,
                          r.LocalPosition().y + r.QuadPosition().y + r.QuadScale().y / 2, 0};
  EXPECT_EQ(corner, (plat::Vec3{30, -40, 0}));
}

TEST(PolyPlacement, TheTextureRegionBecomesTheQuadsCoordinates) {
  PolyWorld w;
  w.poly.disp_touch_panel_poly(0, 0, 0, 46, 0, 0, 0, 4096, 0);  // "sai_102" 720, 436, 136 x 136
  const auto& uvs = w.At(0).Quad().uvs;
  // Texel rows count from the top but v from the bottom, hence the 1 minus: t is about 0.574 and b
  // about 0.441. Dividing by a power of two is exact in float, so the values can be compared with
  // plain equality.
  const float l = 720.0f / 1024, r = l + 136.0f / 1024, t = 1 - 436.0f / 1024, b = 1 - (436.0f / 1024 + 136.0f / 1024);
  ASSERT_EQ(uvs.size(), 4u);
  // Vertices run bottom left, bottom right, top left, top right.
  EXPECT_EQ(uvs[0], (plat::Vec2{l, b}));
  EXPECT_EQ(uvs[1], (plat::Vec2{r, b}));
  EXPECT_EQ(uvs[2], (plat::Vec2{l, t}));
  EXPECT_EQ(uvs[3], (plat::Vec2{r, t}));
  EXPECT_EQ(w.At(0).Material().mainTexture(), w.textures.KX_FindTextureByName("sai_102")->texture);
}

TEST(PolyTexture, ARowWhoseTextureIsNotLoadedDrawsNothing) {
  PolyWorld w;
  // Empties the texture list, so row 0 is a valid row whose sheet cannot be found.
  w.textures.KX_InitTextureManager();
  EXPECT_EQ(w.poly.DispPolyCommon(0, 0, 0, 0, -1, -1, 0, 0, 0, 4096, -1, -1, -1, -1, 31, -1, -1, -1, false, -1, false),
            nullptr);
  EXPECT_EQ(w.poly.DispPolyCommon(232, 0, 0, 0, -1, -1, 0, 0, 0, 4096, -1, -1, -1, -1, 31, -1, -1, -1, false, -1, false),
            nullptr)
      << "past the table";
  // Neither refused call may leave a half-made renderer in the list.
  EXPECT_EQ(w.poly.m_polyCtrl.PolyNum(), 0);
}

TEST(PolyTexture, ThePaletteHookOfTheTextureIsCalledElseTheMonochromeShaderAtLevelZero) {
  PolyWorld w;
  w.poly.disp_touch_panel_poly(0, 0, 0, 0, 0, 0, 0, 4096, 0);
  EXPECT_EQ(w.At(0).Material().shader()->name, "Custom/Monoclome");
  EXPECT_FLOAT_EQ(w.At(0).Material().GetFloat("_BlendVal"), 0);
  int calls = 0;
  std::uint16_t seen = 0;
  w.textures.KX_TexPlttOverWrite("sai_101", [&](PolyRenderer&, std::uint16_t a, std::uint16_t) {
    ++calls;
    seen = a;
  }, 20, 1);
  w.poly.disp_touch_panel_poly(0, 0, 0, 0, 0, 0, 0, 4096, 0);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seen, 20);
  // The hook replaces the monochrome step. This one leaves the material alone, so the shader the
  // panel had before that step is still there.
  EXPECT_EQ(w.At(1).Material().shader()->name, "Custom/Texture Transparent") << "the hook chose the look";
}

TEST(PolyPlain, APlainRectangleIsAnUntexturedOrthographicQuadOfItsColour) {
  PolyWorld w;
  w.poly.disp_poly_plane_rect(10, 20, 30, 40, {1, 0, 0, 0.5f});
  const PolyRenderer& r = w.At(0);
  // An ID of -1 marks a panel that comes from no table row; its alpha is taken from the colour.
  EXPECT_EQ(r.ID(), -1);
  EXPECT_EQ(r.root, PolyRoot::Ortho);
  EXPECT_EQ(r.Material().mainTexture(), nullptr);
  EXPECT_EQ(r.Material().GetColor("_Color"), (plat::Color{1, 0, 0, 0.5f}));
  EXPECT_FLOAT_EQ(r.Alpha(), 0.5f);
}

TEST(PolyFlat, AFlatPanelsPivotLandsAtThePointWithYUpwards) {
  PolyWorld w;
  w.poly.draw_flat_panel(100, 50, 28, 28, 0, 0, 880, 0, 112, 112, 16384, 4096, 0, 31, 0);
  const PolyRenderer& r = w.At(0);
  EXPECT_EQ(r.root, PolyRoot::Ortho) << "forced, though turned";
  EXPECT_FLOAT_EQ(r.LocalPosition().x, 100);
  // Here y counts up from the bottom of a 192-high screen: 192 - 50 = 142 down from the top.
  EXPECT_FLOAT_EQ(r.LocalPosition().y, -(192 - 50));
  EXPECT_FLOAT_EQ(r.LocalPosition().z, -96) << "0x60000 in 20.12";
  // Unlike the touch-panel calls, this one keeps the sign of the angle: 16384 gives 90, not -90.
  EXPECT_FLOAT_EQ(r.LocalAngles().z, 90);
}

TEST(PolyAsObject, APanelAmongTheCellsTakesItsEnginesRootAndACellDepth) {
  PolyWorld w;
  w.main.ObjRoot.active = w.sub.ObjRoot.active = true;
  w.poly.disp_panel_poly_as_obj(10, 20, 0, -1, -1, 0, 0, 0, 4096, 1, 2, 0);
  w.poly.disp_panel_poly_as_obj(10, 20, 0, -1, -1, 0, 0, 0, 4096, 1, 2, 1);
  EXPECT_EQ(w.At(0).root, PolyRoot::ObjA);
  EXPECT_EQ(w.At(1).root, PolyRoot::ObjB);
  // Among the cells the point is multiplied by four but the pivot is not: 4 * 10 + 14 = 54.
  EXPECT_FLOAT_EQ(w.At(0).LocalPosition().x, 40 + 14);
  EXPECT_FLOAT_EQ(w.At(0).LocalPosition().z, 162);
  w.poly.SubmitPolys(w.renderer);
  ASSERT_EQ(w.renderer.submitted().size(), 2u);
  EXPECT_EQ(w.renderer.submitted()[0].camera, w.main.Camera);
  EXPECT_EQ(w.renderer.submitted()[1].camera, w.sub.Camera);
}

TEST(PolyAngles, DegreesToHandheldUnits) {
  // 90 * 65536 / 360 = 16384 with the sign kept. A full 360 would be 65536, which wraps to 0.
  EXPECT_EQ(KorvexPoly::DEGtoANG(90), 16384);
  EXPECT_EQ(KorvexPoly::DEGtoANG(360), 0);
}

}  // namespace
