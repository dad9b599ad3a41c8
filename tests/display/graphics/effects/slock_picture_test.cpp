// A secret lock's chains and locks over the story screen, drawn from the stand-in pack: the
// display steps the chains' appearance and lays out the locks; a stand-in for the chain and
// lock programs plays the sequences the display hands them and reports back as they do.
#include <gtest/gtest.h>

#include <filesystem>
#include <list>

#include "display/graphics/slock_display.h"
#include "display/nitro/korvex_system_layer.h"
#include "tests/display/gl_screens.h"
#include "tests/platform/render/golden.h"

namespace kx::nitro {
namespace {

constexpr std::uint16_t kProxyChain = 0x8004, kProxyLock = 0x8005;  // the story screen's GXS_4, GXS_5
constexpr std::uint32_t kLockSeq = 1046;
// The stand-in animations loop; the programs count one pass (two keyframes of 30 frames).
constexpr int kStandInPass = 60;

// A small object pool on the system layer's cell animation: chains and locks only.
class PoolLinks : public SlockLinks {
 public:
  explicit PoolLinks(KorvexSystemLayer& layer) : layer_(layer) {}
  std::list<OBJ_WORK> objs;
  KorvexSlock* slock = nullptr;
  SLOCK_CTRL* ctrl = nullptr;
  std::uint8_t* key_num = nullptr;
  std::uint8_t* level = nullptr;

  Lock CurrentLock() override { return {*key_num, *level}; }
  void Fade_set(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) override {}
  OBJ_WORK* KX_ObjSet(std::uint32_t id) override {
    OBJ_WORK& o = objs.emplace_back();
    o.id = static_cast<std::uint8_t>(id);
    o.obj_id = static_cast<std::uint16_t>(id);
    o.be_flag = OBJ_WORK::BE_ALIVE | OBJ_WORK::BE_TRANS;
    o.pCellAnim.info.proxyId = id == KorvexSlock::OBJID_LOCK ? kProxyLock : kProxyChain;
    // The lock's definition row: in front of the chains, which the display places itself.
    o.pCellAnim.info.bgPrio = 2;
    o.pCellAnim.info.objPrio = 3;
    return &o;
  }
  OBJ_WORK* FindObj(std::uint16_t obj_id) override {
    for (auto& o : objs)
      if (o.obj_id == obj_id) return &o;
    return nullptr;
  }
  void KillObjs(std::uint16_t obj_id) override {
    objs.remove_if([&](OBJ_WORK& o) {
      if (o.obj_id != obj_id) return false;
      layer_.KX_CellAnimFree(o.pCellAnim);
      return true;
    });
  }
  void SetCellPrio(OBJ_WORK& o, int bg, int obj) override {
    o.pCellAnim.info.bgPrio = static_cast<std::uint8_t>(bg);
    o.pCellAnim.info.objPrio = static_cast<std::uint8_t>(obj);
  }
  bool CellAnimPlaying(const KX_CellAnimCtrl& c) override { return c.seqId != 0; }
  bool KX_CellAnimSeqMove(KX_CellAnimCtrl& c) override { return layer_.KX_CellAnimSeqMove(c); }
  void VnsCellRegistOT(KX_CellAnimCtrl& c) override { layer_.KX_CellAnimRegistOT(c); }

  // The stand-in programs, once a logical frame. A chain plays its word-0 sequence at the
  // screen's centre and sets word 3 after one pass; a lock waits its timer, shows itself and
  // plays the lock sequence; the last lock moves the display on once its pass is over.
  void RunPrograms() {
    for (auto& o : objs) {
      auto w = o.free32();
      if (o.obj_id == KorvexSlock::OBJID_CHAIN || o.obj_id == KorvexSlock::OBJID_CHAIN2) {
        if (o.rno0 == 0) {
          o.pCellAnim.info.posX = 128;
          o.pCellAnim.info.posY = 96;
          layer_.KX_CellAnimSeqSet(o.pCellAnim, w.Get(0));
          o.timer = 0;
          o.rno0 = 1;
        }
        slock->SlockUpdateScreen(o.pCellAnim);
        if (++o.timer >= kStandInPass) w.Set(3, 1);
      } else if (o.obj_id == KorvexSlock::OBJID_LOCK) {
        if (o.rno0 == 0) {
          if (o.timer > 0 && --o.timer > 0) continue;
          o.be_flag |= OBJ_WORK::BE_TRANS;
          o.pCellAnim.info.posX = o.pos_x;
          o.pCellAnim.info.posY = o.pos_y;
          layer_.KX_CellAnimSeqSet(o.pCellAnim, kLockSeq);
          o.rno0 = 1;
        }
        slock->SlockUpdateScreen(o.pCellAnim);
        if (o.rno0 == 1 && ++o.cnt1 >= kStandInPass) {
          o.rno0 = 2;
          if (o.cnt0 == *key_num && ctrl->status == KorvexSlock::SLOCK_STAT_CHAIN_APPEAR && ctrl->rno0 == 3) ctrl->rno0 = 4;
        }
      }
    }
  }

 private:
  KorvexSystemLayer& layer_;
};

TEST(SlockPicture, ThreeLocksOverTheirChainsOnceTheChainsHaveAppeared) {
  ASSERT_TRUE(std::filesystem::exists(kxtest::BuiltPackDir() / "manifest.json")) << "build the pack first";
  kxtest::GlScreens screens(kxtest::WithPack::Yes);
  KorvexSystemLayer layer;
  layer.InitNitro(screens.main, screens.sub, nullptr, nullptr);
  layer.Reg.DISPCNT = 0x1000;  // the story screen's object layer

  SLOCK_CTRL ctrl;
  std::uint8_t key_num = 3, level = 3;
  std::uint16_t bg_no = 12, quake_timer = 0, fade_status = 0;
  std::uint8_t quake_power = 0;
  std::uint32_t debug_flag = 0, status0 = 0;
  PoolLinks links(layer);
  links.key_num = &key_num;
  links.level = &level;
  KorvexSlock slock{layer.Reg, links, {&ctrl, &bg_no, &debug_flag, &status0, &quake_timer, &quake_power, &fade_status}};
  links.slock = &slock;
  links.ctrl = &ctrl;

  auto frame = [&] {
    layer.VnsCellManagerFrameBeginReset();
    slock.SlockMain();
    links.RunPrograms();
    layer.VnsCellDrawOT();
  };
  slock.slock_stat_set(KorvexSlock::SLOCK_STAT_CHAIN_APPEAR);
  int frames = 0;
  while (ctrl.status == KorvexSlock::SLOCK_STAT_CHAIN_APPEAR && frames < 1000) {
    frame();
    ++frames;
  }
  ASSERT_EQ(ctrl.status, KorvexSlock::SLOCK_STAT_NONE) << "the chains' appearance ends";
  EXPECT_LT(frames, KorvexSlock::CHAIN_WAIT_LIMIT) << "the stand-in chains report their end themselves";
  EXPECT_EQ(ctrl.be, KorvexSlock::SLOCK_BE_NORMAL);
  EXPECT_EQ(layer.Reg.BRIGHT, 0);
  frame();  // the chains and locks stay while the player answers

  std::size_t locks = 0;
  for (const auto& o : links.objs) locks += o.obj_id == KorvexSlock::OBJID_LOCK;
  EXPECT_EQ(locks, 3u);
  layer.register_trans();
  screens.renderer().BeginFrame();
  layer.SubmitScreens(screens.renderer());
  std::size_t cells = 0;
  for (const auto& item : screens.renderer().submitted()) cells += item.label.rfind("B ", 0) == 0;
  EXPECT_GE(cells, 5u) << "two chains and three locks drawn on the story screen";
  plat::Image upper = kxtest::Crop(screens.Present(), 0, 0, 1024, 768);
  EXPECT_TRUE(kxtest::MatchesGolden("slock_three_locks_over_chains", upper));

  // Paused for another story picture, the chains are stepped but not drawn.
  slock.SlockStartPause();
  frame();
  layer.register_trans();
  screens.renderer().BeginFrame();
  layer.SubmitScreens(screens.renderer());
  plat::Image paused = kxtest::Crop(screens.Present(), 0, 0, 1024, 768);
  EXPECT_GT(kxtest::MostChannelDifference(upper, paused), 100);
}

}  // namespace
}  // namespace kx::nitro
