// The gauge view drawn under the gauge object's cell drawer: its bars' lengths, order and
// blink colour as draw items, read from a small template in a fixture pack.
#include <gtest/gtest.h>

#include <cstring>
#include <list>
#include <string>

#include "display/graphics/life_gauge.h"
#include "tests/display/graphics/effects/gauge_object_pool.h"
#include "tests/display/cell/cell_fixture.h"

namespace kx::nitro {
namespace {

// The children run from back to front, and a lower Priority lies nearer. The frame picture is 16
// texels larger than a bar in both directions, so its offset of 8 left and 8 up leaves an even
// border. The key DamegeColors has to keep this spelling to match the parser.
const char* kTemplate = R"({"name": "Lifegauge", "components": [{"type": "Lifegauge", "SpriteScale": 100}],
  "children": [
    {"name": "Frame", "position": [-8, 8, 0], "components": [{"type": "GaugeSprite", "Tex": "g/frame", "Priority": 2}]},
    {"name": "BlinkBar", "components": [{"type": "GaugeSprite", "Tex": "g/blink", "Priority": 1,
      "DamegeColors": [[1, 0, 0, 1], [1, 1, 0, 1]], "HealColors": [[0, 0, 1, 1], [1, 1, 1, 1]]}]},
    {"name": "HpBar", "components": [{"type": "GaugeSprite", "Tex": "g/hp", "Priority": 0}]}]})";

// The gauge object carries its cell drawer, as the object pool gives it.
class DrawerLinks : public GaugeObjectPool {
 public:
  // Must be set before lifegauge_init: Created hands it to the gauge object as the pool makes it,
  // and the gauge's view hangs on that drawer.
  std::shared_ptr<NitroCellDrawer> drawer;
  void Created(OBJ_WORK& o) override {
    if (o.id == KorvexLifeGauge::OBJID_GAUGE) o.pCellAnim.animCtrl = drawer;
  }
  float ObjBrightness(const OBJ_WORK&) override { return brightness; }
  float brightness = 0;
};

// A drawn rectangle with the colour of its first vertex; z is the sort key, where a lower value is
// nearer.
struct Extent {
  float left, right, top, bottom, z;
  plat::Color colour;
};

class LifeGaugeView : public ::testing::Test {
 protected:
  // The pack is filled before Start, and the drawer exists before a test calls Init. No object
  // pass moves the cell in these tests, so it is put at the rest position by hand.
  LifeGaugeView() {
    pack.Bytes(LifegaugeTemplate::kPath, "template", std::vector<std::uint8_t>(kTemplate, kTemplate + std::strlen(kTemplate)));
    pack.Picture("g/frame", 336, 48, 0x202030FF).Picture("g/blink", 320, 32, 0xFFFFFFFF).Picture("g/hp", 320, 32, 0x30C050FF);
    host = pack.Start();
    links.drawer = sub.CreateCellObj(kxtest::InMemory(kxtest::Asset("gauge", 1, {kxtest::Anim(2, true, {{0, 0}})})));
    links.drawer->SetPos(KorvexLifeGauge::REST_X, KorvexLifeGauge::REST_Y, true);
    links.drawer->SetPriority(0, 3);
    links.drawer->SetDisp(true);
    sub.ObjRoot.active = true;  // the object layer shown
  }
  void Init(std::int16_t hp) {
    hpv = hp_disp = hp;
    gauge.lifegauge_init();
  }
  // The item of that label in this frame's submission, in the object root's units (x right,
  // y down from the screen's top-left corner, 4 to a handheld pixel); none when not drawn.
  std::optional<Extent> Drawn(const std::string& what) {
    // Submits afresh, so the answer reflects the gauge at this moment and not an earlier frame.
    renderer.BeginFrame();
    sub.Submit(renderer);
    for (const auto& item : renderer.submitted()) {
      if (item.label != "B gauge " + what) continue;
      auto at = [&](const plat::Vec3& p) {
        // Item positions have their origin in the middle of a 1024 by 768 screen with y up. Adding
        // 512 and flipping around 384 moves it to the top left: (112, 360) becomes (624, 24).
        const auto& t = item.transform;
        return plat::Vec2{t.at(0, 0) * p.x + t.at(0, 1) * p.y + t.at(0, 3) + 512,
                          -(t.at(1, 0) * p.x + t.at(1, 1) * p.y + t.at(1, 3) - 384)};
      };
      // Vertices 1 and 2 are taken as the top-left and bottom-right corners, so a new vertex order
      // in the mesh would break the extents.
      const plat::Vec2 a = at(item.mesh->positions[1]), b = at(item.mesh->positions[2]);
      return Extent{a.x, b.x, a.y, b.y, item.sortKey, item.mesh->colors.at(0)};
    }
    return std::nullopt;
  }

  kxtest::FixturePack pack;
  // Members are destroyed in reverse order, so the gauge, links, sub and renderer go before the
  // host, and the pack goes last. Moved below the renderer, the host would end while the renderer
  // still exists.
  std::unique_ptr<plat::Host> host;
  plat::render::Renderer renderer;
  NitroGraphic2D sub{renderer, NitroGraphic2D::EngineType::B};
  DrawerLinks links;
  std::uint8_t rno0 = 0, rno1 = 0, Rno_0 = 3;
  std::int16_t hpv = 10, hp_disp = 10, dmg = 0, pos_x = 156;
  std::uint16_t death = 0, active = 0;
  std::uint32_t timer = 0;
  bool vibration = false;
  KorvexLifeGauge gauge{links, {&rno0, &rno1, &hpv, &hp_disp, &dmg, &pos_x, &death, &active, &timer, &Rno_0, &vibration}};
};

TEST_F(LifeGaugeView, BarsHangUnderTheGaugeCellWithTheHpBarInFront) {
  Init(10);
  ASSERT_NE(gauge.gauge(), nullptr);
  ASSERT_NE(gauge.gauge()->HpBar.material, nullptr) << "the bars' pictures come from the pack";
  EXPECT_EQ(links.drawer->ViewCount(), 1u);
  auto frame = Drawn("frame"), blink = Drawn("blink bar"), hp = Drawn("hp bar");
  ASSERT_TRUE(frame && blink && hp);
  // The bar starts at the object's x (156 pixels) and is 80 pixels long at ten points.
  EXPECT_FLOAT_EQ(hp->left, 4 * 156);
  EXPECT_FLOAT_EQ(hp->right, 4 * 156 + 320);
  EXPECT_FLOAT_EQ(hp->top, 4 * 6);
  EXPECT_FLOAT_EQ(hp->bottom, 4 * 6 + 32);
  // The template's y points up and the screen's down, so the frame's offset of 8 becomes -8: it
  // spans x 616 to 952 and starts at y 16.
  EXPECT_FLOAT_EQ(frame->left, 4 * 156 - 8);
  EXPECT_FLOAT_EQ(frame->right, 4 * 156 - 8 + 336);
  EXPECT_FLOAT_EQ(frame->top, 4 * 6 - 8);
  // The HP bar covers the blink bar, so the blink bar can be seen only past the HP bar's right
  // end.
  EXPECT_LT(hp->z, blink->z);
  EXPECT_LT(blink->z, frame->z);
  EXPECT_TRUE(links.drawer->IsDisp());
}

struct BarCase {
  const char* name;
  std::int16_t hp;
  std::uint8_t state;
  int prm;
  int frames;        // logical frames run after the command
  // Ten points are 320 texels, or 3.2 for one unit of a bar's 0 to 100: 80 gives 256 and 87.5
  // gives 280.
  float hpLength;    // texels
  float blinkLength;
  plat::Color blink;
};

class LifeGaugeViewBars : public LifeGaugeView, public ::testing::WithParamInterface<BarCase> {};

TEST_P(LifeGaugeViewBars, ShowTheGaugeState) {
  const BarCase& c = GetParam();
  Init(c.hp);
  gauge.lifegauge_set_move(c.state, c.prm);
  // With frames at 0 the command alone must have set both bars, before main runs at all.
  for (int i = 0; i < c.frames; ++i) {
    ++timer;
    gauge.lifegauge_main();
  }
  auto hp = Drawn("hp bar"), blink = Drawn("blink bar");
  // A bar of length 0 is not drawn at all.
  if (c.blinkLength == 0) {
    EXPECT_FALSE(blink);
  } else {
    ASSERT_TRUE(blink);
    EXPECT_NEAR(blink->right - blink->left, c.blinkLength, 0.01f);
    EXPECT_EQ(blink->colour, c.blink);
  }
  if (c.hpLength == 0) {
    EXPECT_FALSE(hp);
  } else {
    ASSERT_TRUE(hp);
    EXPECT_NEAR(hp->right - hp->left, c.hpLength, 0.01f);
  }
}

// In HealStart three points make 30 * 3.2 = 96 texels and the eight to come 80 * 3.2 = 256.
// MidDamage stops on frame 40, after ten turns of four frames, an even number, so the first colour
// is back.
INSTANTIATE_TEST_SUITE_P(
    States, LifeGaugeViewBars,
    ::testing::Values(
        // Two pending points blink red and yellow in turns of four frames over the shortened HP bar.
        BarCase{"PendingDamageFirstColour", 10, 6, 20, 0, 256, 320, {1, 0, 0, 1}},
        BarCase{"PendingDamageSecondColour", 10, 6, 20, 4, 256, 320, {1, 1, 0, 1}},
        // Damage of three points: the blink bar shrinks 1.25 a step, one step each 4th frame;
        // after 40 frames (step 0 then ten steps) it stands at 87.5.
        BarCase{"MidDamage", 10, 4, 30, 40, 224, 280, {1, 0, 0, 1}},
        // Heal from three points: the blink bar shows the eight points to come in the heal colour.
        BarCase{"HealStart", 3, 5, 5, 0, 96, 256, {0, 0, 1, 1}},
        // An empty gauge draws no HP bar at all.
        BarCase{"Empty", 0, 1, 0, 0, 0, 0, {1, 0, 0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LifeGaugeView, NothingIsDrawnOnceTheGaugeEndsOrItsCellIsHidden) {
  Init(10);
  links.drawer->SetDisp(false);
  EXPECT_FALSE(Drawn("hp bar"));
  links.drawer->SetDisp(true);
  // The bars return without a new init, so hiding the cell leaves the view attached to it.
  EXPECT_TRUE(Drawn("hp bar"));
  gauge.lifegauge_end();
  // The cell is still shown here, so the bars are gone because lifegauge_end took the view off the
  // drawer.
  EXPECT_EQ(links.drawer->ViewCount(), 0u);
  EXPECT_FALSE(Drawn("hp bar"));
  EXPECT_FALSE(Drawn("frame"));
}

TEST_F(LifeGaugeView, BrightnessReachesEveryBar) {
  Init(10);
  links.brightness = -0.5f;
  gauge.lifegauge_draw_brightness();
  for (const GaugeSprite* bar : {&gauge.gauge()->HpBar, &gauge.gauge()->BlinkBar, &gauge.gauge()->Frame}) {
    ASSERT_TRUE(bar->material);
    // A brightness of -0.5 reaches the material as a strength of 0.5 with an offset of 0.
    EXPECT_FLOAT_EQ(bar->material->GetFloat("_BrightnessABS"), 0.5f);
    EXPECT_FLOAT_EQ(bar->material->GetFloat("_BrightnessOffset"), 0.0f);
  }
}

TEST(LifeGaugeViewDamagedTemplate, LeavesTheGaugeCountingWithoutDrawing) {
  kxtest::FixturePack pack;
  // Two bytes of cut-off JSON: the template cannot be parsed, yet the gauge must exist and run its
  // states with no materials.
  pack.Bytes(LifegaugeTemplate::kPath, "template", {'{', '"'});
  auto host = pack.Start();
  DrawerLinks links;
  std::uint8_t rno0 = 0, rno1 = 0, Rno_0 = 3;
  std::int16_t hp = 10, hp_disp = 10, dmg = 0, pos_x = 156;
  std::uint16_t death = 0, active = 0;
  std::uint32_t timer = 0;
  bool vibration = false;
  KorvexLifeGauge gauge{links, {&rno0, &rno1, &hp, &hp_disp, &dmg, &pos_x, &death, &active, &timer, &Rno_0, &vibration}};
  gauge.lifegauge_init();
  ASSERT_NE(gauge.gauge(), nullptr);
  EXPECT_EQ(gauge.gauge()->HpBar.material, nullptr);
  gauge.lifegauge_set_move(4, 30);
  // Nothing sets the explosions' cells here, so reaching idle includes their wait limit; 2000
  // frames leave room for it and stop a gauge that never settles.
  for (int i = 0; i < 2000 && rno0 != 1; ++i) {
    ++timer;
    gauge.lifegauge_main();
  }
  EXPECT_EQ(rno0, 1);
  EXPECT_EQ(hp_disp, 7);
  EXPECT_FLOAT_EQ(gauge.gauge()->HpBar.val, 70);
}

struct TemplateCase {
  const char* name;
  const char* json;
  bool parses;
};

class LifeGaugeTemplateParse : public ::testing::TestWithParam<TemplateCase> {};

TEST_P(LifeGaugeTemplateParse, RefusesDamagedTemplates) {
  const TemplateCase& c = GetParam();
  std::string err;
  // strlen leaves out the closing zero, so the parser gets just the text.
  auto t = ParseLifegaugeTemplate({reinterpret_cast<const std::uint8_t*>(c.json), std::strlen(c.json)}, &err);
  EXPECT_EQ(t.has_value(), c.parses) << err;
  if (!c.parses) {
    // A refusal has to give a reason as well as return no template.
    EXPECT_FALSE(err.empty());
  }
}

// Whole is the same text the view tests draw. The last two cases hold all three bars, so the one
// malformed value is what gets them refused: a colour of two numbers, or a position given as a
// string.
INSTANTIATE_TEST_SUITE_P(
    Cases, LifeGaugeTemplateParse,
    ::testing::Values(TemplateCase{"Whole", kTemplate, true},
                      TemplateCase{"Truncated", R"({"name": "Lifegauge", "components": [)", false},
                      TemplateCase{"NoGaugeComponent", R"({"name": "Lifegauge", "children": []})", false},
                      TemplateCase{"MissingBar",
                                   R"({"components": [{"type": "Lifegauge"}], "children": [
                                      {"name": "HpBar", "components": [{"type": "GaugeSprite"}]}]})",
                                   false},
                      TemplateCase{"ZeroScale", R"({"components": [{"type": "Lifegauge", "SpriteScale": 0}]})", false},
                      TemplateCase{"ColourNotFourNumbers",
                                   R"({"components": [{"type": "Lifegauge"}], "children": [
                                      {"name": "HpBar", "components": [{"type": "GaugeSprite", "DamegeColors": [[1, 0]]}]},
                                      {"name": "BlinkBar", "components": [{"type": "GaugeSprite"}]},
                                      {"name": "Frame", "components": [{"type": "GaugeSprite"}]}]})",
                                   false},
                      TemplateCase{"PositionAString",
                                   R"({"components": [{"type": "Lifegauge"}], "children": [
                                      {"name": "HpBar", "position": "x", "components": [{"type": "GaugeSprite"}]},
                                      {"name": "BlinkBar", "components": [{"type": "GaugeSprite"}]},
                                      {"name": "Frame", "components": [{"type": "GaugeSprite"}]}]})",
                                   false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kx::nitro
