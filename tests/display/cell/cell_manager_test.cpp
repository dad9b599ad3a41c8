// The cell manager: registration order and the stable sort by objPrio, depth against the
// backgrounds, blend and brightness from the engine's registers, and cells hidden in frames in
// which they are not registered.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "tests/display/cell/cell_fixture.h"

namespace {

using kx::nitro::KX_CellAnimCtrl;

class CellManager : public ::testing::Test, public kxtest::CellWorld {
 protected:
  // A playing cell on the main engine (proxy 0) or the sub engine (0x8000).
  KX_CellAnimCtrl& Cell(std::uint16_t proxy = 0, std::uint8_t objPrio = 0, std::uint8_t bgPrio = 0,
                        std::uint8_t objMode = 0) {
    cells_.push_back(std::make_unique<KX_CellAnimCtrl>());
    auto& c = *cells_.back();
    c.info.proxyId = proxy;
    c.info.objPrio = objPrio;
    c.info.bgPrio = bgPrio;
    c.info.objMode = objMode;
    layer.KX_CellAnimSeqSet(c, 1);
    return c;
  }
  void Frame(std::initializer_list<KX_CellAnimCtrl*> registered) {
    layer.VnsCellManagerFrameBeginReset();
    for (auto* c : registered) layer.KX_CellAnimRegistOT(*c);
    layer.VnsCellDrawOT();
  }
  std::vector<std::unique_ptr<KX_CellAnimCtrl>> cells_;
};

TEST_F(CellManager, CellsAreAppliedByObjPrioKeepingRegistrationOrderAmongEquals) {
  auto& a = Cell(0, 2);
  auto& b = Cell(0, 1);
  auto& c = Cell(0, 2);
  Frame({&a, &b, &c});
  // Applied b, a, c: places 0, 1, 2 on the engine, so b lies nearest.
  EXPECT_EQ(b.animCtrl->LocalPosition().z, 60);
  EXPECT_EQ(a.animCtrl->LocalPosition().z, 61);
  EXPECT_EQ(c.animCtrl->LocalPosition().z, 62);
}

// Short lists are sorted in place, long ones by the library: both must give the stable order,
// whichever way the priorities arrive.
TEST_F(CellManager, AnyNumberOfCellsInAnyOrderEndsSortedByObjPrioAndRegistrationAmongEquals) {
  struct Case {
    int count;
    int step;  // priorities as (i * step) % 7: scrambled, in order, or reversed
  };
  for (const Case c : {Case{2, 6}, Case{40, 3}, Case{40, 0}, Case{128, 6}, Case{129, 3}, Case{300, 5}}) {
    std::vector<KX_CellAnimCtrl*> cells;
    for (int i = 0; i < c.count; ++i) cells.push_back(&Cell(0, static_cast<std::uint8_t>((i * c.step) % 7)));
    layer.VnsCellManagerFrameBeginReset();
    for (auto* cell : cells) layer.KX_CellAnimRegistOT(*cell);
    std::vector<const kx::nitro::VNS_CellRegInfo*> want;
    for (const auto& r : layer.RegisteredCells()) want.push_back(r.info);
    std::stable_sort(want.begin(), want.end(), [](auto* a, auto* b) { return a->objPrio < b->objPrio; });
    layer.VnsCellDrawOT();
    std::vector<const kx::nitro::VNS_CellRegInfo*> got;
    for (const auto& r : layer.RegisteredCells()) got.push_back(r.info);
    EXPECT_EQ(got, want) << c.count << " cells, step " << c.step;
  }
}

TEST_F(CellManager, DepthComesFromTheSignedBackgroundPriorityAndThePlaceOnItsEngine) {
  auto& front = Cell(0, 0, 255);
  auto& back = Cell(0, 1, 3);
  auto& other = Cell(0x8000, 0, 3);  // the sub engine counts its own places
  Frame({&front, &back, &other});
  EXPECT_EQ(front.animCtrl->LocalPosition().z, -40);
  EXPECT_EQ(back.animCtrl->LocalPosition().z, 361);
  EXPECT_EQ(other.animCtrl->LocalPosition().z, 360);
  EXPECT_EQ(layer.m_oamIdx, (std::array<int, 2>{2, 1}));
}

TEST_F(CellManager, FromTheThirtySecondCellOnAnEngineAllShareOneDepth) {
  std::vector<KX_CellAnimCtrl*> all;
  for (int i = 0; i < 40; ++i) all.push_back(&Cell());
  layer.VnsCellManagerFrameBeginReset();
  for (auto* c : all) layer.KX_CellAnimRegistOT(*c);
  layer.VnsCellDrawOT();
  EXPECT_EQ(all[30]->animCtrl->LocalPosition().z, 90);
  EXPECT_EQ(all[31]->animCtrl->LocalPosition().z, 91);
  EXPECT_EQ(all[39]->animCtrl->LocalPosition().z, 91);
}

struct BlendCase {
  const char* name;
  std::uint16_t bldcnt, bldalpha, bldy;
  std::uint8_t objMode;
  float alpha, brightness;
};

class CellBlend : public CellManager, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(CellBlend, AlphaAndBrightnessFollowTheEnginesBlendRegisters) {
  const auto& p = GetParam();
  // The same values on the touch screen's registers drive main-engine cells; the story
  // screen's drive sub-engine cells.
  layer.Reg.BLDCNT2 = p.bldcnt;
  layer.Reg.BLDALPHA2 = p.bldalpha;
  layer.Reg.BLDY2 = p.bldy;
  layer.Reg.BLDCNT = p.bldcnt;
  layer.Reg.BLDALPHA = p.bldalpha;
  layer.Reg.BLDY = p.bldy;
  auto& m = Cell(0, 0, 0, p.objMode);
  auto& s = Cell(0x8000, 0, 0, p.objMode);
  Frame({&m, &s});
  for (auto* c : {&m, &s}) {
    EXPECT_FLOAT_EQ(c->animCtrl->FloatValue("_AlphaVal"), p.alpha);
    EXPECT_FLOAT_EQ(c->animCtrl->FloatValue("_BrightnessVal"), p.brightness);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Registers, CellBlend,
    ::testing::Values(BlendCase{"AlphaBlendObjFirstMode0", 0x50, 0x0A08, 0, 0, 0.5f, 0},
                      BlendCase{"AlphaBlendObjFirstObjWindow", 0x50, 0x0A08, 0, 2, 0.5f, 0},
                      BlendCase{"AlphaBlendNotFirstMode0", 0x40, 0x0A08, 0, 0, 1, 0},
                      BlendCase{"AlphaBlendNotFirstModeAlpha", 0x40, 0x0A08, 0, 1, 0.5f, 0},
                      BlendCase{"EvaAbove16IsClamped", 0x50, 0x001F, 0, 0, 1, 0},
                      BlendCase{"DarkenHalf", 0xD0, 0, 8, 0, 1, -0.5f},
                      BlendCase{"BrightenHalf", 0x90, 0, 8, 0, 1, 0.5f},
                      BlendCase{"BrightnessClampedAtOne", 0xD0, 0, 32, 0, 1, -1},
                      BlendCase{"DarkenNotFirst", 0xC0, 0, 8, 0, 1, 0},
                      BlendCase{"BitmapObjectsTakeNoBrightness", 0xD0, 0, 8, 3, 1, 0},
                      BlendCase{"UnknownModeAsBitmap", 0xD0, 0, 8, 9, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Values the manager leaves unchanged are not written again: what the material holds must still
// follow every change, back and forth, for each of two cells and for a cell that starts another
// sequence (and so another drawer) between frames.
TEST_F(CellManager, TheMaterialsFollowTheBlendRegistersFrameAfterFrameAndBack) {
  struct Step {
    const char* what;
    std::uint16_t bldcnt, bldalpha, bldy;
    float alpha, brightness;
    bool newSequence;  // cell a starts sequence 2 before the frame
  };
  const Step steps[] = {
      {"darkened", 0xD0, 0, 8, 1, -0.5f, false},    {"plain", 0, 0, 0, 1, 0, false},
      {"darkened again", 0xD0, 0, 8, 1, -0.5f, false}, {"same again", 0xD0, 0, 8, 1, -0.5f, false},
      {"brightened", 0x90, 0, 8, 1, 0.5f, false},   {"a new sequence, still brightened", 0x90, 0, 8, 1, 0.5f, true},
      {"half blended", 0x50, 0x0A08, 0, 0.5f, 0, false}, {"plain at last", 0, 0, 0, 1, 0, true},
  };
  auto& a = Cell();
  auto& b = Cell();
  for (const Step& s : steps) {
    layer.Reg.BLDCNT2 = s.bldcnt, layer.Reg.BLDALPHA2 = s.bldalpha, layer.Reg.BLDY2 = s.bldy;
    auto old = a.animCtrl;
    if (s.newSequence) layer.KX_CellAnimSeqSet(a, 2);
    Frame({&a, &b});
    if (s.newSequence) {
      EXPECT_TRUE(old->IsDestroyed()) << s.what << ": the replaced drawer has left its engine";
    }
    for (auto* c : {&a, &b}) {
      ASSERT_TRUE(c->animCtrl->IsDisp()) << s.what;
      const auto& m = *dynamic_cast<kx::nitro::NitroCellDrawerMulti&>(*c->animCtrl).Materials()[0];
      EXPECT_FLOAT_EQ(m.GetFloat("_AlphaVal"), s.alpha) << s.what;
      EXPECT_FLOAT_EQ(c->animCtrl->FloatValue("_BrightnessVal"), s.brightness) << s.what;  // the shaders read the two below
      EXPECT_FLOAT_EQ(m.GetFloat("_BrightnessABS"), std::fabs(s.brightness)) << s.what;
      EXPECT_FLOAT_EQ(m.GetFloat("_BrightnessOffset"), std::max(s.brightness, 0.0f)) << s.what;
    }
  }
}

TEST_F(CellManager, ACellFreedAfterRegistrationIsLeftAloneByTheNextFrameStartWhichHidesTheRest) {
  auto& a = Cell();
  auto& b = Cell();
  Frame({&a, &b});
  std::weak_ptr<kx::nitro::NitroCellDrawer> gone = a.animCtrl;
  layer.KX_CellAnimFree(a);
  ASSERT_TRUE(gone.expired()) << "the fixture must free the drawer itself";
  layer.VnsCellManagerFrameBeginReset();
  EXPECT_FALSE(b.animCtrl->IsDisp());
}

TEST_F(CellManager, ObjWindowCellsTakeTheDepthOnlyShader) {
  auto& c = Cell(0, 0, 0, 2);
  Frame({&c});
  auto& multi = dynamic_cast<kx::nitro::NitroCellDrawerMulti&>(*c.animCtrl);
  EXPECT_EQ(multi.Materials()[0]->shader()->name, "Index Color EX/Texture Transparent DepthOnly");
}

TEST_F(CellManager, ACellNotRegisteredInAFrameIsHidden) {
  auto& a = Cell();
  auto& b = Cell();
  Frame({&a, &b});
  EXPECT_TRUE(a.animCtrl->IsDisp());
  Frame({&b});
  EXPECT_FALSE(a.animCtrl->IsDisp());
  EXPECT_TRUE(b.animCtrl->IsDisp());
}

TEST_F(CellManager, ADrawerDestroyedAfterRegistrationIsSkipped) {
  auto& a = Cell();
  auto& b = Cell();
  layer.VnsCellManagerFrameBeginReset();
  layer.KX_CellAnimRegistOT(a);
  layer.KX_CellAnimRegistOT(b);
  auto gone = a.animCtrl;
  gone->Dispose();  // the record still names it
  layer.VnsCellDrawOT();
  EXPECT_FALSE(gone->IsDisp());
  EXPECT_EQ(b.animCtrl->LocalPosition().z, 60);
  layer.VnsCellManagerFrameBeginReset();  // and the next frame's start does not touch it
}

TEST_F(CellManager, ScaleFlipAndRotationGoToTheWholeCellOrItsParts) {
  auto& c = Cell();
  c.info.flipHV = 1;
  Frame({&c});
  EXPECT_EQ(c.animCtrl->LocalScale().x, -4);
  EXPECT_EQ(c.animCtrl->LocalScale().y, 4);

  auto& multi = dynamic_cast<kx::nitro::NitroCellDrawerMulti&>(*c.animCtrl);
  c.info.flipHV = 0;
  c.info.rsMode = 1;
  c.info.scaleX = c.info.scaleY = 4096;  // parts only
  layer.VnsCellAffineCalc(c.info.mtx, 8192, 4096, 16384);
  Frame({&c});
  EXPECT_EQ(c.animCtrl->LocalScale().x, 4);
  EXPECT_EQ(multi.RendererPool()[0].scale.x, 2);
  EXPECT_EQ(multi.RendererPool()[0].rotZ, -90);

  c.info.scaleX = 0;  // the whole cell
  Frame({&c});
  EXPECT_EQ(c.animCtrl->LocalScale().x, 8);
  EXPECT_EQ(multi.RendererPool()[0].scale.x, 1);

  c.info.rsMode = 0;  // the parts keep their last rotation
  Frame({&c});
  EXPECT_EQ(multi.RendererPool()[0].rotZ, -90);
}

TEST_F(CellManager, ShownCellsAreSubmittedUnderTheirScreensObjectLayer) {
  layer.Reg.DISPCNT = 0x1000;   // objects on the story screen
  layer.Reg.DISPCNT2 = 0;       // and off on the touch screen
  layer.register_trans();
  auto& up = Cell(0x8000);
  auto& down = Cell(0);
  up.info.posX = 10;
  up.info.posY = 20;
  Frame({&up, &down});
  renderer.BeginFrame();
  layer.SubmitScreens(renderer);
  std::vector<std::string> labels;
  for (const auto& item : renderer.submitted())
    if (item.label.find("cell") != std::string::npos) labels.push_back(item.label);
  ASSERT_EQ(labels, (std::vector<std::string>{"B cell _PL0100 0"}));
  const auto& item = *std::find_if(renderer.submitted().begin(), renderer.submitted().end(),
                                   [](const auto& i) { return i.label == "B cell _PL0100 0"; });
  // Handheld (10, 20) from the top-left corner, four units a pixel; the part's centre lies
  // at the sprite's offset (-8, -8) plus half its 16 pixels.
  EXPECT_FLOAT_EQ(item.transform.at(0, 3), -512 + 40);
  EXPECT_FLOAT_EQ(item.transform.at(1, 3), 384 - 80);
  EXPECT_FLOAT_EQ(item.sortKey, 60);
}

}  // namespace
