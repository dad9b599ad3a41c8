// The life gauge in the middle of a three-point damage, drawn from the stand-in pack: the
// gauge object's cell (its own image switched off) carries the gauge view, whose blink bar
// still shows the points being lost over the shortened HP bar.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <list>

#include "display/graphics/life_gauge.h"
#include "tests/display/graphics/effects/gauge_object_pool.h"
#include "display/nitro/korvex_system_layer.h"
#include "tests/display/gl_screens.h"
#include "tests/platform/render/golden.h"

namespace kx::nitro {
namespace {

constexpr std::uint16_t kProxyGauge = 0x800C;  // the story screen's GXS_LG
constexpr std::uint32_t kGaugeSeq = 844;

// The gauge object on the system layer's cell animation; the explosions are left undrawn.
class CellLinks : public GaugeObjectPool {
 public:
  explicit CellLinks(KorvexSystemLayer& layer) : layer_(layer) {}
  void Created(OBJ_WORK& o) override {
    o.be_flag = OBJ_WORK::BE_ALIVE | OBJ_WORK::BE_TRANS;
    if (o.id != KorvexLifeGauge::OBJID_GAUGE) return;
    o.pos_x = KorvexLifeGauge::REST_X;
    o.pCellAnim.info.proxyId = kProxyGauge;
    o.pCellAnim.info.objPrio = 3;
    layer_.KX_CellAnimSeqSet(o.pCellAnim, kGaugeSeq);
  }
  void Released(OBJ_WORK& o) override { layer_.KX_CellAnimFree(o.pCellAnim); }
  int Random255() override { return 0; }  // the shake's corner: 2 pixels left, 4 up

  // The object pass for the gauge: its cell follows the object and is registered.
  void ObjectPass() {
    if (OBJ_WORK* g = KX_FindObjWork(KorvexLifeGauge::OBJID_GAUGE); g && (g->be_flag & OBJ_WORK::BE_TRANS)) {
      g->pCellAnim.info.posX = g->pos_x;
      g->pCellAnim.info.posY = g->pos_y;
      layer_.KX_CellAnimRegistOT(g->pCellAnim);
    }
  }

 private:
  KorvexSystemLayer& layer_;
};

bool Near(std::uint32_t a, std::uint32_t b, int tolerance = 3) {
  for (int s = 0; s < 32; s += 8)
    if (std::abs(static_cast<int>((a >> s) & 0xFF) - static_cast<int>((b >> s) & 0xFF)) > tolerance) return false;
  return true;
}

TEST(LifeGaugePicture, MidDamageShowsTheBlinkBarBeyondTheShortenedHpBar) {
  ASSERT_TRUE(std::filesystem::exists(kxtest::BuiltPackDir() / "manifest.json")) << "build the pack first";
  kxtest::GlScreens screens(kxtest::WithPack::Yes);
  KorvexSystemLayer layer;
  layer.InitNitro(screens.main, screens.sub, nullptr, nullptr);
  layer.Reg.DISPCNT = 0x1000;  // the story screen's object layer

  std::uint8_t rno0 = 0, rno1 = 0, Rno_0 = 3;
  std::int16_t hp = 10, hp_disp = 10, dmg = 0, pos_x = KorvexLifeGauge::REST_X;
  std::uint16_t death = 0, active = 0;
  std::uint32_t timer = 0;
  bool vibration = false;
  CellLinks links(layer);
  KorvexLifeGauge gauge{links, {&rno0, &rno1, &hp, &hp_disp, &dmg, &pos_x, &death, &active, &timer, &Rno_0, &vibration}};
  gauge.lifegauge_init();
  ASSERT_NE(gauge.gauge(), nullptr);
  ASSERT_NE(gauge.gauge()->HpBar.material, nullptr) << "the template's bars came from the pack";
  gauge.lifegauge_set_move(4, 30);
  for (int i = 0; i < 40; ++i) {  // step 0, then ten steps of 1.25 each 4th frame
    layer.VnsCellManagerFrameBeginReset();
    ++timer;
    gauge.lifegauge_main();
    links.ObjectPass();
    layer.VnsCellDrawOT();
  }
  ASSERT_EQ(rno0, 4);
  EXPECT_FLOAT_EQ(gauge.gauge()->HpBar.val, 70);
  EXPECT_FLOAT_EQ(gauge.gauge()->BlinkBar.val, 87.5f);

  layer.register_trans();
  screens.renderer().BeginFrame();
  layer.SubmitScreens(screens.renderer());
  plat::Image upper = kxtest::Crop(screens.Present(), 512, 0, 512, 192);
  // Shaken to (154, 2): the bars start at x 616 - 512 = 104, y 8, 32 units tall.
  const int y = 8 + 24;
  EXPECT_TRUE(Near(upper.At(104 + 100, y), 0x30C050FF)) << std::hex << upper.At(104 + 100, y);  // HP bar
  EXPECT_TRUE(Near(upper.At(104 + 250, y), 0xC83228FF)) << std::hex << upper.At(104 + 250, y);  // blinking, red
  EXPECT_TRUE(Near(upper.At(104 + 310, y), 0x202030FF)) << std::hex << upper.At(104 + 310, y);  // the frame's inside
  EXPECT_TRUE(kxtest::MatchesGolden("life_gauge_mid_damage", upper));
}

}  // namespace
}  // namespace kx::nitro
