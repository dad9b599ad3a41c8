// Touch-screen layouts, the button bar, background patterns on the story screen's BG2 and the
// map page's extra-background hook.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/graphics/bg_layout.h"
#include "tests/display/graphics/bg_fixture.h"

namespace {

using kx::nitro::BGPTN;
using kx::nitro::KorvexBgLayout;
using kx::nitro::OBJ_WORK;

// Logs the layout's requests as text in call order, so that a test can compare a whole sequence at
// once. The answers that steer the layout are those of Flag_check and KX_ObjSet.
struct RecordingLayoutLinks : kx::nitro::LayoutLinks {
  std::vector<std::string> calls;
  std::vector<std::pair<int, int>> flags;
  // The works are handed out by pointer, so the vector must keep its size; a fifth request gets
  // null.
  std::vector<OBJ_WORK> objects = std::vector<OBJ_WORK>(4);
  std::size_t nextObject = 0;
  OBJ_WORK* KX_ObjSet(std::uint32_t id) override {
    calls.push_back("set " + std::to_string(id));
    if (nextObject >= objects.size()) return nullptr;
    OBJ_WORK* w = &objects[nextObject++];
    w->obj_id = static_cast<std::uint16_t>(id);
    // Starts with 0x20000000 set, so that the bar test can see the layout clear it.
    w->be_flag = 0x30000000;
    return w;
  }
  void KX_ObjKill(std::uint32_t id) override { calls.push_back("kill " + std::to_string(id)); }
  void KX_ObjMotionSetEx(OBJ_WORK& w, std::uint32_t seq) override {
    calls.push_back("motion " + std::to_string(w.obj_id) + " " + std::to_string(seq));
  }
  void SetExplPos(OBJ_WORK& w, std::int16_t x, std::int16_t y) override {
    calls.push_back("pos " + std::to_string(w.obj_id) + " " + std::to_string(x) + "," + std::to_string(y));
  }
  bool Flag_check(int set, int flag) override {
    for (auto f : flags)
      if (f.first == set && f.second == flag) return true;
    return false;
  }
  void SetScanFlag(std::uint8_t v) override { calls.push_back("scan " + std::to_string(v)); }
  void SetBarReq(int v) override { calls.push_back("bar_req " + std::to_string(v)); }
  void SetObjDispFlag(int v) override { calls.push_back("disp " + std::to_string(v)); }
  void KX_Obj3dInit() override { calls.push_back("obj3d init"); }
  void SetMainBg2Keep(std::uint16_t h, std::uint16_t v) override {
    calls.push_back("bg2 keep " + std::to_string(h) + "," + std::to_string(v));
  }
};

struct LayoutWorld : kxtest::BgWorld {
  RecordingLayoutLinks layoutLinks;
  // Built last: BgWorld's constructor has made bg by now, and layoutLinks must exist before it is
  // passed in.
  KorvexBgLayout layout{layer, *bg, layoutLinks};
};

// --- layouts --------------------------------------------------------------------------------

TEST(SubWindowBg, Type1LeavesTouchBg3EmptyWithPicture22Recorded) {
  LayoutWorld w;
  // A picture is shown first, so that the empty background is the layout's doing. The touch work
  // draws on the main engine and uses the registers ending in 2; the story work draws on the sub
  // engine.
  w.bg->Bg256_set(w.touch(), 4);
  ASSERT_TRUE(w.main.BG[3]->Texture());
  w.layer.Reg.BG3HOFS2 = 30;
  w.layout.Sub_window_BG(1);
  EXPECT_FALSE(w.main.BG[3]->Texture());
  EXPECT_EQ(w.touch().Bg256_no, 22);
  EXPECT_EQ(w.touch().Bg256_no_old, 4);
  EXPECT_EQ(w.layer.Reg.BG3CNT2, 0x1E03);
  EXPECT_EQ(w.layer.Reg.DISPCNT2 & 0x800, 0x800u);
  EXPECT_EQ(w.layer.Reg.BG3HOFS2, 0);
}

TEST(SubWindowBg, CommonLoadsPutOrClearThePicture) {
  LayoutWorld w;
  w.layout.Sub_window_BG(5);  // picture 11: no key in the pack, nothing loads
  EXPECT_EQ(w.touch().Bg256_no, 11);
  w.layout.subBG_commonLoad(4);
  ASSERT_TRUE(w.main.BG[3]->Texture());
  EXPECT_EQ(w.main.BG[3]->Texture()->width(), 256);
  w.layout.Sub_window_BG(7);
  // The number becomes 5 although nothing is shown: it records what the layout chose, not what is
  // on screen.
  EXPECT_EQ(w.touch().Bg256_no, 5);
  EXPECT_FALSE(w.main.BG[3]->Texture());
  EXPECT_EQ(w.layer.Reg.BG3CNT2, 0x5E83);
}

TEST(SubWindowBg, Type19SetsThePrioritiesOverPreset28) {
  LayoutWorld w;
  w.layer.Reg.BG0CNT2 = 0x1A0C;
  w.layer.Reg.BG1CNT2 = 0x1B0C;
  w.layer.Reg.BG2CNT2 = 0x3D0D;
  w.layout.Sub_window_BG(19);
  // In these three registers only the low two bits, the priority, change: to 3, 1 and 2, with BG3
  // in front at 0. The upper bits set beforehand must survive.
  EXPECT_EQ(w.layer.Reg.BG0CNT2, 0x1A0F);
  EXPECT_EQ(w.layer.Reg.BG1CNT2, 0x1B0D);
  EXPECT_EQ(w.layer.Reg.BG2CNT2, 0x3D0E);
  EXPECT_EQ(w.layer.Reg.BG3CNT2, 0x5E80);
}

TEST(SubWindowBg, Type13ShowsTouchBg2AndPreparesTheModelLayer) {
  LayoutWorld w;
  w.layer.Vram_trans_set_bg(4, 4, 0, 0);
  w.layout.Sub_window_BG(13);
  EXPECT_EQ(w.layer.Reg.DISPCNT2 & 0x400, 0x400u);
  EXPECT_FALSE(w.main.BG[2]->Texture());
  EXPECT_EQ(w.layoutLinks.calls, (std::vector<std::string>{"obj3d init"}));
  // Bit 2 of this flag and bit 10 of the display control both belong to BG2.
  EXPECT_EQ(w.touch().Bg_trans_flag & 4, 4);
}

TEST(SubWindowBg, TypesWithoutLayoutChangeNothing) {
  for (int type : {3, 11, 17, 21, 200, -1}) {
    // A fresh world for each type keeps one type's changes from hiding another's.
    LayoutWorld w;
    const kx::nitro::REG_WK before = w.layer.Reg;
    w.layout.Sub_window_BG(type);
    EXPECT_EQ(w.layer.Reg.DISPCNT2, before.DISPCNT2) << type;
    EXPECT_EQ(w.layer.Reg.BG3CNT2, before.BG3CNT2) << type;
    EXPECT_EQ(w.touch().Bg256_no, 0) << type;
    EXPECT_TRUE(w.layoutLinks.calls.empty());
  }
}

// --- the button bar -------------------------------------------------------------------------

TEST(ButtonBar, SetPutsTheTouchPictureOnTheStoryWorkAndHidesTheBar) {
  LayoutWorld w;
  w.bg->Bg256_set(w.touch(), 93);
  w.layout.SetBarMainWin();
  // 0x1C5C is alpha mode with BG2, BG3 and the objects as both first and second targets. 0x021F
  // holds 31, which acts as 16, for the first and 2 sixteenths for the second.
  EXPECT_EQ(w.layer.Reg.BLDCNT, 0x1C5C);
  EXPECT_EQ(w.layer.Reg.BLDALPHA, 0x021F);
  EXPECT_EQ(w.story().Bg256_no, 93);
  // Picture 93 is 512 wide and starts at its right end: 512 - 256 = 256. The story work takes over
  // number and position while its BG3 stays empty.
  EXPECT_EQ(w.story().Bg256_pos_x, 256);
  EXPECT_FALSE(w.sub.BG[3]->Texture());
  // By their low two bits BG2 lies at priority 3, behind BG3 at 2. PutBarMainWin turns this round,
  // with BG2 at 0 and BG3 at 3.
  EXPECT_EQ(w.layer.Reg.BG2CNT, 0x4407);
  EXPECT_EQ(w.layer.Reg.BG3CNT, 0x46CA);
  const OBJ_WORK& bar = w.layoutLinks.objects[0];
  EXPECT_EQ(bar.obj_id, 310);
  EXPECT_EQ(bar.pCellAnim.info.rsMode, 1);
  EXPECT_EQ(bar.pCellAnim.info.scaleX, 4096);
  EXPECT_EQ(bar.be_flag & 0x20000000, 0u);
}

TEST(ButtonBar, PutTakesItAwayInOrder) {
  LayoutWorld w;
  w.layout.PutBarMainWin();
  EXPECT_EQ(w.layoutLinks.calls, (std::vector<std::string>{"kill 308", "kill 310", "kill 309", "disp 5",
                                                           "bar_req 60", "obj3d init"}));
  EXPECT_EQ(w.layer.Reg.BG2HOFS, 8);
  // 0x0946 is alpha mode with BG1 and BG2 as first targets over BG0 and BG3; 0x1F04 gives them
  // 4/16 and 31, which acts as 16/16.
  EXPECT_EQ(w.layer.Reg.BLDCNT2, 0x0946);
  EXPECT_EQ(w.layer.Reg.BLDALPHA2, 0x1F04);
  EXPECT_EQ(w.layer.Reg.BG2CNT, 0x4404);
  EXPECT_EQ(w.layer.Reg.BG3CNT, 0x46CB);
}

// --- background patterns --------------------------------------------------------------------

struct PatternWorld : LayoutWorld {
  std::vector<std::string> loads;
  OBJ_WORK runner;
  void Start(kx::nitro::BgPtnTable table) {
    layout.KX_BgPtnInit(runner, table);
    // Replacing the loader logs each key and needs no pictures. The lambda holds this, so the
    // world must not be copied or moved afterwards.
    layout.BgPtn_TransFunc = [this](OBJ_WORK&, std::string_view key) { loads.emplace_back(key); };
  }
  // What each frame shows: the key loaded last.
  std::vector<std::string> Frames(int n) {
    std::vector<std::string> shown;
    for (int i = 0; i < n; ++i) {
      // A return of 0 means the pattern is over, so the result can be shorter than n. Frames that
      // merely hold a picture repeat the last key, whether or not it was loaded again.
      if (layout.KX_BgPtnMove(runner) == 0) break;
      shown.push_back(loads.empty() ? "" : loads.back());
    }
    return shown;
  }
};

// A row is a key and its number of frames. BGPTN_LOOP(2) goes back two rows, from row 2 to row 0
// in the first table below, and kEnd, which has no key, ends the pattern.
constexpr BGPTN kA{"A", 3}, kB{"B", 2}, kLoop2 = KorvexBgLayout::BGPTN_LOOP(2), kEnd{std::nullopt, 0};

TEST(BgPattern, LoopsBackForEver) {
  PatternWorld w;
  const std::vector<const BGPTN*> table = {&kA, &kB, &kLoop2};
  w.Start(table);
  // One round is 3 + 2 = 5 frames, so 12 frames are two rounds and two more of A.
  EXPECT_EQ(w.Frames(12), (std::vector<std::string>{"A", "A", "A", "B", "B", "A", "A", "A", "B", "B", "A", "A"}));
}

TEST(BgPattern, EndsAfterItsLastPicture) {
  PatternWorld w;
  const std::vector<const BGPTN*> table = {&kA, &kEnd};
  w.Start(table);
  EXPECT_EQ(w.Frames(10), (std::vector<std::string>{"A", "A", "A"}));
  // Once the pattern is over, a further call must still answer 0.
  EXPECT_EQ(w.layout.KX_BgPtnMove(w.runner), 0);
}

TEST(BgPattern, InitShowsStoryBg2AndFinishHidesIt) {
  PatternWorld w;
  const std::vector<const BGPTN*> table = {&kEnd};
  w.layer.Reg.BG2HOFS = 8;
  w.Start(table);
  EXPECT_EQ(w.layer.Reg.BG2CNT, 0x4497);
  EXPECT_EQ(w.layer.Reg.DISPCNT & 0x400, 0x400u);
  EXPECT_EQ(w.layer.Reg.BG2HOFS, 0);
  EXPECT_EQ(w.layoutLinks.calls, (std::vector<std::string>{"bg2 keep 0,0"}));
  // Gives Finish a target to clear.
  w.runner.pTgt = &w.runner;
  w.layout.KX_BgPtnFinish(w.runner);
  EXPECT_EQ(w.runner.pTgt, nullptr);
  EXPECT_EQ(w.layer.Reg.BG2CNT, 0x4404);
  EXPECT_EQ(w.layer.Reg.DISPCNT & 0x400, 0u);
}

TEST(BgPattern, TheDefaultLoaderPutsThePictureOnStoryBg2) {
  LayoutWorld w;
  OBJ_WORK runner;
  // The key carries no folder; the pack holds this picture as bgd/bg_sys00.
  constexpr BGPTN row{"bg_sys00", 1};
  const std::vector<const BGPTN*> table = {&row, &kEnd};
  w.layout.KX_BgPtnInit(runner, table);
  EXPECT_EQ(w.layout.KX_BgPtnMove(runner), 1);
  ASSERT_TRUE(w.sub.BG[2]->Texture());
  EXPECT_EQ(w.sub.BG[2]->Texture()->width(), 256);
}

TEST(BgPattern, ABrokenTableEndsThePatternInsteadOfReadingPastIt) {
  constexpr BGPTN loop5 = KorvexBgLayout::BGPTN_LOOP(5);
  // The first table has no end row, the second jumps from row 1 to -4, the third from row 0 to -2.
  // Each must stop after at most the 3 frames of A.
  const std::vector<std::vector<const BGPTN*>> tables = {{&kA}, {&kA, &loop5}, {&kLoop2, &kLoop2, &kLoop2}};
  for (const auto& t : tables) {
    PatternWorld w;
    w.Start(t);
    EXPECT_LE(w.Frames(20).size(), 3u);
  }
}

// --- the map page's extra-background hook ---------------------------------------------------

TEST(ExtraBackground, OpeningWithNoFlagPlacesNoMapPart) {
  LayoutWorld w;
  // All four bits are set to show that opening clears bit 2 alone: 0xF becomes 0xB, and BG2's
  // display bit 0x400 goes with it.
  w.touch().Bg_trans_flag = 0xF;
  w.layer.Reg.DISPCNT2 = 0x400;
  KorvexBgLayout::EXTBG_INITFUNC([&](int sw) { w.layout.bgext_init09(sw); });
  EXPECT_EQ(w.layoutLinks.calls, (std::vector<std::string>{"bar_req 94", "scan 0"}));
  EXPECT_EQ(w.touch().Bg_trans_flag, 0xB);
  EXPECT_EQ(w.layer.Reg.DISPCNT2, 0u);
}

TEST(ExtraBackground, FlagsPlaceTheirPartsInTableOrder) {
  LayoutWorld w;
  w.layoutLinks.flags = {{2, 1}, {2, 4}};
  w.layout.bgext_init09(1);
  // Each part is set, given its motion and then placed. The number in the last two calls is read
  // from the work that KX_ObjSet returned, so it shows that the same work is passed on.
  EXPECT_EQ(w.layoutLinks.calls,
            (std::vector<std::string>{"bar_req 94", "scan 0", "set 138", "motion 138 1123", "pos 138 128,96",
                                      "set 139", "motion 139 1134", "pos 139 256,96"}));
}

TEST(ExtraBackground, ClosingRemovesTheParts) {
  LayoutWorld w;
  // One function serves opening and closing, told apart by sw. Both parts are killed even though
  // none was placed here.
  KorvexBgLayout::EXTBG_QUITFUNC([&](int sw) { w.layout.bgext_init09(sw); });
  KorvexBgLayout::EXTBG_QUITFUNC({});  // no hook: nothing
  EXPECT_EQ(w.layoutLinks.calls, (std::vector<std::string>{"scan 1", "kill 138", "kill 139"}));
}

TEST(ExtraBackground, APartOutsideTheMapSequencesPlacesNothing) {
  LayoutWorld w;
  // The range must be checked before an object is requested, or a work without a motion would be
  // left over.
  w.layout.set_map_parts(0);  // a sequence outside 1118..1135
  EXPECT_TRUE(w.layoutLinks.calls.empty());
}

}  // namespace
