// The register transfer: which engine and drawer calls a change of the register record makes.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <sstream>

#include "platform/image.h"
#include "tests/display/recording_engine.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using kxtest::CallLog;
using kxtest::RecordedLayer;

// Each register is compared with its copy in OldReg, and only a difference makes a call. Registers
// ending in 2 reach engine A, the others engine B. DISPCNT 0x800 differs from 0, so B gets the
// display control and then the settings that depend on it, though no BGxCNT changed; A gets only
// its blend call.
TEST(RegisterTrans, TheFirstTransferPushesOnlyNonZeroComparedRegisters) {
  RecordedLayer t;
  t.layer.Reg.DISPCNT = 0x800;
  t.layer.Reg.BLDY2 = 8;
  EXPECT_THAT(t.Transfer(), ElementsAre("A.UpdateBlend 0x0 0x0 0x8", "B.UpdateDISPCNT 0x800", "B.SetBGPriority 0 0x0",
                                        "B.SetBGPriority 1 0x0", "B.UpdateBG23CNT 2 0x0 0x800",
                                        "B.UpdateBG23CNT 3 0x0 0x800"));
  // Nothing differs any more because the first transfer ended by copying Reg into OldReg.
  EXPECT_THAT(t.Transfer(), IsEmpty());
}

TEST(RegisterTrans, ScrollAndAffineOfBg2AndBg3GoEveryFrameThenTheShaderLocksAreReleased) {
  RecordedLayer t;
  // Scroll values are read as signed 16-bit numbers: 0xFFF8 is 65528, and 65528 - 65536 gives the
  // -8 expected below.
  t.layer.Reg.BG2HOFS = 0xFFF8;
  t.Transfer();
  // Passing true keeps the calls that are made on every transfer in the log; without it they are
  // left out, which is why other tests can expect an empty log. The unlocks must come last, after
  // both engines have received their values.
  EXPECT_THAT(t.Transfer(true),
              ElementsAre("A.bg2.UpdateOFS 0 0", "A.bg3.UpdateOFS 0 0", "A.UpdateAffine 2 0x0 0x0 0x0 0x0 0x0 0x0",
                          "A.UpdateAffine 3 0x0 0x0 0x0 0x0 0x0 0x0", "B.bg2.UpdateOFS -8 0", "B.bg3.UpdateOFS 0 0",
                          "B.UpdateAffine 2 0x0 0x0 0x0 0x0 0x0 0x0", "B.UpdateAffine 3 0x0 0x0 0x0 0x0 0x0 0x0",
                          "A.bg0.UnlockShader", "A.bg1.UnlockShader", "A.bg2.UnlockShader", "A.bg3.UnlockShader",
                          "B.bg0.UnlockShader", "B.bg1.UnlockShader", "B.bg2.UnlockShader", "B.bg3.UnlockShader"));
}

// Horizontal and vertical offset travel in one call, so a change of BG1VOFS2 alone also sends the
// unchanged 0 for the horizontal one. BG0 has no difference and stays out of the log.
TEST(RegisterTrans, Bg0AndBg1ScrollOnlyWhenEitherOffsetChanged) {
  RecordedLayer t;
  t.layer.Reg.BG1VOFS2 = 4;
  EXPECT_THAT(t.Transfer(), ElementsAre("A.bg1.UpdateOFS 0 4"));
  EXPECT_THAT(t.Transfer(), IsEmpty());
}

TEST(RegisterTrans, ADisplayControlChangeAloneReappliesAllFourPrioritiesAndWrapModes) {
  RecordedLayer t;
  t.layer.Reg.BG0CNT2 = 1;
  t.layer.Reg.BG3CNT2 = 0x2002;
  // This transfer takes up the two BGxCNT values, so that DISPCNT2 is the only difference left for
  // the next one.
  t.Transfer();
  t.layer.Reg.DISPCNT2 = 0x1F00;
  // BG0 and BG1 get just a priority, while BG2 and BG3 get their whole control value together with
  // the new display control, since their mode depends on both.
  EXPECT_THAT(t.Transfer(), ElementsAre("A.UpdateDISPCNT 0x1F00", "A.SetBGPriority 0 0x1", "A.SetBGPriority 1 0x0",
                                        "A.UpdateBG23CNT 2 0x0 0x1F00", "A.UpdateBG23CNT 3 0x2002 0x1F00"));
}

TEST(RegisterTrans, OnlyTheLowByteOfMosaicCountsAndEveryDrawerGetsTheBlockSize) {
  RecordedLayer t;
  t.layer.Reg.MOSAIC2 = 0x4400;  // object mosaic only
  EXPECT_THAT(t.Transfer(), IsEmpty());
  t.layer.Reg.MOSAIC2 = 0x4423;
  // The low byte is 0x23. Each nibble holds the block size less one: 3 + 1 = 4 for the first
  // argument and 2 + 1 = 3 for the second. All four drawers are told, whatever their own control
  // registers say.
  EXPECT_THAT(t.Transfer(), ElementsAre("A.bg0.SetMosaicBlockSize 4 3", "A.bg1.SetMosaicBlockSize 4 3",
                                        "A.bg2.SetMosaicBlockSize 4 3", "A.bg3.SetMosaicBlockSize 4 3"));
}

// Bit 0x20 names the backdrop as first target and 0x80 is the brighten effect. Engine A has 0x20
// masked off on the way, so 0xA0 arrives as 0x80, while B receives 0xA0 whole.
TEST(RegisterTrans, TheMainEngineNeverTakesTheBackdropAsFirstTargetButTheSubEngineDoes) {
  RecordedLayer t;
  t.layer.Reg.BLDCNT2 = 0xA0;
  t.layer.Reg.BLDCNT = 0xA0;
  EXPECT_THAT(t.Transfer(), ElementsAre("A.UpdateBlend 0x80 0x0 0x0", "B.UpdateBlend 0xA0 0x0 0x0"));
  // The comparison is on the unmasked value: clearing only 0x20 pushes again.
  t.layer.Reg.BLDCNT2 = 0x80;
  EXPECT_THAT(t.Transfer(), ElementsAre("A.UpdateBlend 0x80 0x0 0x0"));
}

TEST(RegisterTrans, BrightnessChangesReachTheFadeQuad) {
  RecordedLayer t;
  t.layer.Reg.BRIGHT = -16;
  // 20 lies beyond the full strength of 16. The call still carries 20, but the quad's alpha comes
  // out as 1: positive values fade to white, negative ones to black.
  t.layer.Reg.BRIGHT2 = 20;
  EXPECT_THAT(t.Transfer(), ElementsAre("A.UpdateBRIGHT 20", "B.UpdateBRIGHT -16"));
  EXPECT_EQ(t.main.MasterFade.color(), (plat::Color{1, 1, 1, 1}));
  EXPECT_EQ(t.sub.MasterFade.color(), (plat::Color{0, 0, 0, 1}));
}

// While IsBusyBG is set the transfer stops after engine A: B gets nothing, no shader lock is
// released and OldReg is left alone. B's changes are therefore not lost, at the price of A's being
// sent again each time.
TEST(RegisterTrans, WhileTheStoryBackgroundIsBusyTheSubEngineWaitsAndMainChangesArePushedAgain) {
  RecordedLayer t;
  t.layer.IsBusyBG = true;
  t.layer.Reg.DISPCNT = 0x800;
  t.layer.Reg.BLDCNT = 0xC8;
  t.layer.Reg.BRIGHT2 = 4;
  CallLog busy = t.Transfer(true);
  EXPECT_THAT(busy, ElementsAre("A.bg2.UpdateOFS 0 0", "A.bg3.UpdateOFS 0 0", "A.UpdateAffine 2 0x0 0x0 0x0 0x0 0x0 0x0",
                                "A.UpdateAffine 3 0x0 0x0 0x0 0x0 0x0 0x0", "A.UpdateBRIGHT 4"));
  EXPECT_EQ(t.layer.OldReg.BRIGHT2, 0);  // not copied while busy
  EXPECT_THAT(t.Transfer(), ElementsAre("A.UpdateBRIGHT 4"));
  t.layer.IsBusyBG = false;
  // The first transfer after the wait delivers everything B missed, and A's brightness once more,
  // because OldReg still holds the values from before the wait.
  EXPECT_THAT(t.Transfer(), ElementsAre("A.UpdateBRIGHT 4", "B.UpdateDISPCNT 0x800", "B.SetBGPriority 0 0x0",
                                        "B.SetBGPriority 1 0x0", "B.UpdateBG23CNT 2 0x0 0x800",
                                        "B.UpdateBG23CNT 3 0x0 0x800", "B.UpdateBlend 0xC8 0x0 0x0"));
  EXPECT_THAT(t.Transfer(), IsEmpty());
  EXPECT_EQ(t.layer.OldReg, t.layer.Reg);
}

TEST(RegisterTrans, ClearingRegKeepsOldRegSoTheNextTransferPushesTheDifferences) {
  RecordedLayer t;
  t.layer.Reg.DISPCNT2 = 0x100;
  t.Transfer();
  // If Clear also reset OldReg, both records would be 0, no difference would be found and the
  // engine would go on showing with 0x100.
  t.layer.Reg.Clear();
  EXPECT_THAT(t.Transfer(), ElementsAre("A.UpdateDISPCNT 0x0", "A.SetBGPriority 0 0x0", "A.SetBGPriority 1 0x0",
                                        "A.UpdateBG23CNT 2 0x0 0x0", "A.UpdateBG23CNT 3 0x0 0x0"));
}

TEST(RegisterTrans, ClearingABackgroundEmptiesOnlyThatDrawerOfThatEngine) {
  RecordedLayer t;
  auto pic = plat::render::Texture::FromImage(plat::Image(256, 192));
  for (auto* g : {static_cast<kx::nitro::NitroGraphic2D*>(&t.main), static_cast<kx::nitro::NitroGraphic2D*>(&t.sub)})
    for (auto& bg : g->BG) bg->SetTexture(pic);
  // The first argument picks the engine, 0 for main and 1 for sub; the second picks the
  // background. An index of 4 is past the last drawer and has to be ignored rather than used.
  t.layer.ClearBG(1, 2);
  t.layer.ClearBG(0, 4);  // no such background
  EXPECT_EQ(t.sub.BG[2]->Texture(), nullptr);
  EXPECT_EQ(t.sub.BG[3]->Texture(), pic);
  EXPECT_EQ(t.main.BG[2]->Texture(), pic);
  t.layer.ClearAllBG(0);
  for (auto& bg : t.main.BG) EXPECT_EQ(bg->Texture(), nullptr);
  EXPECT_EQ(t.sub.BG[0]->Texture(), pic);
}

TEST(RegisterTrans, TheRegistersDecideWhatBothScreensSubmitInWhichOrderAndHowBright) {
  RecordedLayer t;
  auto pic = plat::render::Texture::FromImage(plat::Image(256, 192));
  for (auto* g : {static_cast<kx::nitro::NitroGraphic2D*>(&t.main), static_cast<kx::nitro::NitroGraphic2D*>(&t.sub)})
    for (auto& bg : g->BG) bg->SetTexture(pic);
  auto& r = t.layer.Reg;
  // Bits 0x100 to 0x800 switch on BG0 to BG3, so 0x0D00 = 0x100 + 0x400 + 0x800.
  r.DISPCNT = 0x0D00;  // story screen: BG0, BG2, BG3
  r.BG3CNT = 3;
  r.BG2CNT = 1;
  r.BLDCNT = 0x84;  // brighten BG2
  // The strength counts in sixteenths: 4 / 16 is the 0.25 expected on BG2, the one layer that 0x84
  // selects through bit 0x04.
  r.BLDY = 4;
  r.DISPCNT2 = 0x0200;  // touch screen: BG1
  r.BG1CNT2 = 2;
  r.BRIGHT2 = -8;
  t.layer.register_trans();
  t.layer.SubmitScreens(t.renderer);
  std::vector<std::string> items;
  for (const auto& it : t.renderer.submitted()) {
    std::ostringstream s;
    s << it.label << " z" << it.sortKey << " v" << it.material->GetFloat("_BrightnessOffset");
    items.push_back(s.str());
  }
  // The expected keys follow 100 × priority + 2 × background + 93 on B, and + 92 on A. B's BG2
  // with priority 1 gives 100 + 4 + 93 = 197; A's BG1 with priority 2 gives 200 + 2 + 92 = 294.
  // Only A has a fade quad, since BRIGHT stayed 0.
  EXPECT_THAT(items, ElementsAre("B bg0 z93 v0", "B bg2 z197 v0.25", "B bg3 z399 v0", "A bg1 z294 v0",
                                 "A master fade z1 v0"));
}

// The touch screen's BG1 layout decides whether its BG1 and BG3 show the story screen's BG3
// picture: only 256 colours from character base 0 bring it down, and only onto a layer without a
// picture of its own.
struct PictureDownCase {
  // Becomes part of the generated test's name, so it may hold only letters and digits.
  const char* name;
  // Bit 0x80 selects 256 colours, and bits 2 to 5 hold the character base.
  std::uint16_t bg1cnt2;
  bool down;
  bool own3;  // the touch screen's BG3 holds its own picture
};

class StoryPictureDown : public ::testing::TestWithParam<PictureDownCase> {};

TEST_P(StoryPictureDown, TheTouchScreensBg1LayoutChoosesWhichPicturesItsBg1AndBg3Show) {
  const PictureDownCase& c = GetParam();
  RecordedLayer t;
  auto story = plat::render::Texture::FromImage(plat::Image(512, 192));
  auto own3 = plat::render::Texture::FromImage(plat::Image(256, 192));
  t.sub.BG[3]->SetTexture(story);
  if (c.own3) t.main.BG[3]->SetTexture(own3);
  auto& r = t.layer.Reg;
  r.DISPCNT = 0x0800;
  r.DISPCNT2 = 0x0A00;  // BG1, BG3
  // This value has 256 colours and base 0 itself and is the same in every case, so the cases that
  // expect no picture show that BG3's own layout does not bring it down.
  r.BG3CNT2 = 0x5E83;
  r.BG1CNT2 = c.bg1cnt2;
  t.layer.register_trans();
  t.layer.SubmitScreens(t.renderer);
  std::vector<std::string> items;
  for (const auto& it : t.renderer.submitted()) {
    const auto& tex = it.material->mainTexture();
    items.push_back(it.label + (tex == story ? " story" : tex == own3 ? " own3" : ""));
  }
  // Built in the order of submission, which the comparison checks too: the story screen first,
  // then the touch screen's BG1 before its BG3.
  std::vector<std::string> want{"B bg3 story"};
  if (c.down) want.push_back("A bg1 showing B bg3 story");
  if (c.own3) want.push_back("A bg3 own3");
  else if (c.down) want.push_back("A bg3 showing B bg3 story");
  EXPECT_EQ(items, want);
}

// 0x9B82 has bit 0x80 and base 0, so the picture comes down. 0x9B02 lacks 0x80. 0x02B0 has it, but
// (0x02B0 >> 2) & 15 = 12 is the wrong base.
INSTANTIATE_TEST_SUITE_P(
    Layouts, StoryPictureDown,
    ::testing::Values(PictureDownCase{"PointAndInspectWindows", 0x9B82, true, false},
                      PictureDownCase{"OnlyColourAndCharacterBaseCount", 0x0083, true, false},
                      PictureDownCase{"AMiniGamesOwnLowerPictureStays", 0x9B82, true, true},
                      PictureDownCase{"SameLayoutIn16Colours", 0x9B02, false, false},
                      PictureDownCase{"DefaultLayout", 0x1B0C, false, true},
                      PictureDownCase{"MovieIn256ColoursFromBase12", 0x02B0, false, true},
                      PictureDownCase{"NothingWrittenYet", 0x0000, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RegisterTrans, TheStoryPictureBroughtDownScrollsWithTheStoryScreenAndGoesWhenTheLayoutDoes) {
  RecordedLayer t;
  auto story = plat::render::Texture::FromImage(plat::Image(512, 192));
  auto own = plat::render::Texture::FromImage(plat::Image(256, 192));
  t.sub.BG[3]->SetTexture(story);
  t.sub.BG[3]->SetExpansion(8, 8);
  auto& r = t.layer.Reg;
  r.DISPCNT = 0x0800;
  // Only BG3 is switched on here, so BG1's layout counts even while BG1 itself is not displayed.
  r.DISPCNT2 = 0x0800;
  r.BG3CNT2 = 0x5E83;  // priority 3
  r.BG1CNT2 = 0x9B82;
  r.BG3HOFS = 8 + 128;
  r.BG3VOFS = 8;
  r.BG3HOFS2 = 8;  // the touch screen's own scroll does not move the story picture
  t.layer.register_trans();
  t.layer.SubmitScreens(t.renderer);
  const auto& items = t.renderer.submitted();
  ASSERT_EQ(items.size(), 2u);
  const auto& shown = items[1];
  EXPECT_EQ(shown.camera, t.main.Camera);
  EXPECT_FLOAT_EQ(shown.sortKey, 398) << "the touch screen's BG3 depth";
  EXPECT_EQ(shown.material->textureOffset(), t.sub.BG[3]->Material()->textureOffset());
  // The expansion of 8 is taken off the scroll: 136 - 8 = 128 pixels of a picture 512 wide.
  EXPECT_FLOAT_EQ(shown.material->textureOffset().x, 128.0f / 512);

  r.BG1CNT2 = 0x1B0C;  // the default layout again
  t.main.BG[3]->SetTexture(own);
  t.layer.register_trans();
  // Empties the list of submitted items; otherwise the first frame's two would still be counted.
  t.renderer.BeginFrame();
  t.layer.SubmitScreens(t.renderer);
  ASSERT_EQ(t.renderer.submitted().size(), 2u);
  EXPECT_EQ(t.renderer.submitted()[1].label, "A bg3");
  EXPECT_EQ(t.renderer.submitted()[1].material->mainTexture(), own);
}

TEST(RegisterTrans, ATransferBeforeTheEnginesAreSetChangesNothing) {
  kx::nitro::NitroLayer layer;
  layer.Reg.DISPCNT = 0x800;
  layer.register_trans();
  // OldReg must stay behind, so that the change is still found as a difference once engines are
  // there.
  EXPECT_EQ(layer.OldReg.DISPCNT, 0u);
}

TEST(RegisterTrans, DisplaySelectOrdersTheCamerasAndIgnoresOtherValues) {
  RecordedLayer t;
  using plat::render::ClearMode;
  EXPECT_EQ(t.main.Camera->depth, 1);
  EXPECT_EQ(t.sub.Camera->depth, 0);
  t.layer.SetDispSelect(1);
  EXPECT_EQ(t.main.Camera->depth, 0);
  EXPECT_EQ(t.sub.Camera->depth, 1);
  // An unknown value leaves the previous choice in force, here 1 with the sub camera on top.
  t.layer.SetDispSelect(7);
  EXPECT_EQ(t.sub.Camera->depth, 1);
  // Neither screen keeps an earlier frame where nothing is drawn.
  for (int select : {0, 1}) {
    t.layer.SetDispSelect(select);
    EXPECT_EQ(t.main.Camera->clear, ClearMode::Color) << select;
    EXPECT_EQ(t.sub.Camera->clear, ClearMode::Color) << select;
  }
}

}  // namespace
