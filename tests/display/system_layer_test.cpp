// The system layer: transfer requests landing on the right drawer, background numbers, frame
// counts at the display rate, and bounds-checked reads of the message file.
#include "display/nitro/korvex_system_layer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/display/fixture_pack.h"
#include "tests/support/log_capture.h"

namespace {

using kx::nitro::KorvexSystemLayer;
using kx::nitro::NitroGraphic2D;
using kx::nitro::RomReadStatus;

// Twelve bytes: offsets 0 to 11 hold data and 12 is the end. The read cases further down are
// worked out from this length.
const std::vector<uint8_t> kMessage = {'K', 'X', 'M', 'S', 1, 2, 3, 4, 5, 6, 7, 8};

// The pack's pictures differ in width wherever a test must tell which one was loaded. Members are
// destroyed in reverse order, so the layer goes before the two engines it was given, and the host
// and its pack outlive them all.
class SystemLayer : public ::testing::Test {
 protected:
  SystemLayer() {
    host_ = pack_.Picture("bgd/bg_sys00", 256, 192, 0x102030FF)
                .Picture("bgd/title", 1024, 768, 0x203040FF)
                .Picture("chr/face", 64, 64, 0x304050FF)
                .Picture("scn/room", 512, 192, 0x405060FF)
                .Picture("2D/00_System/bgmask_1088_832", 1088, 832, 0x000000FF)
                .Bytes("_Message/mes_all", "message", kMessage)
                .Start();
    // This runs in the constructor's body, when both engines are already built and the host has
    // started.
    layer.InitNitro(main, sub, nullptr, nullptr);
  }
  kxtest::FixturePack pack_;
  std::unique_ptr<plat::Host> host_;
  plat::render::Renderer renderer;
  NitroGraphic2D main{renderer, NitroGraphic2D::EngineType::A};
  NitroGraphic2D sub{renderer, NitroGraphic2D::EngineType::B};
  KorvexSystemLayer layer;

  // Which drawers hold a picture, as "A0".."B3".
  std::vector<std::string> Loaded() const {
    std::vector<std::string> v;
    // Engine A's drawers are listed before engine B's, and expected lists have to follow that
    // order.
    for (int n = 0; n < 4; ++n)
      if (main.BG[n]->Texture()) v.push_back("A" + std::to_string(n));
    for (int n = 0; n < 4; ++n)
      if (sub.BG[n]->Texture()) v.push_back("B" + std::to_string(n));
    return v;
  }
};

struct TypeCase {
  const char* name;
  int type;
  // Empty means the type has no drawer, which the test also checks through GetBGDrawer.
  std::vector<std::string> loaded;
};

class TransferTypes : public SystemLayer, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(TransferTypes, EachTypeLandsOnItsDrawerOrNowhere) {
  const auto& c = GetParam();
  // Background number 4 has to name a picture in the pack, or the cases that expect a loaded
  // drawer would fail.
  layer.Vram_trans_set_bg(4, c.type, 0, 0);
  EXPECT_EQ(Loaded(), c.loaded);
  // The lookup and the transfer must agree: a type that loads nothing must not answer a drawer
  // either.
  EXPECT_EQ(layer.GetBGDrawer(c.type) != nullptr, !c.loaded.empty());
}

// Types run in blocks of four: 2 to 5 are engine A's screens and 6 to 9 its characters, 11 to 14
// engine B's screens and 15 to 18 its characters. The drawer is the distance from the block's
// start, so 16 - 15 = 1 gives B1. Types 1 and 10 are objects and have no drawer, and numbers
// outside the range are ignored.
INSTANTIATE_TEST_SUITE_P(
    Table, TransferTypes,
    ::testing::Values(TypeCase{"none", 0, {}}, TypeCase{"main_objects", 1, {}}, TypeCase{"main_bg0_screen", 2, {"A0"}},
                      TypeCase{"main_bg3_screen", 5, {"A3"}}, TypeCase{"main_bg0_char", 6, {"A0"}},
                      TypeCase{"main_bg3_char", 9, {"A3"}}, TypeCase{"sub_objects", 10, {}},
                      TypeCase{"sub_bg0_screen", 11, {"B0"}}, TypeCase{"sub_bg2_screen", 13, {"B2"}},
                      TypeCase{"sub_bg1_char", 16, {"B1"}}, TypeCase{"sub_bg3_char", 18, {"B3"}},
                      TypeCase{"count", 19, {}}, TypeCase{"negative", -1, {}}, TypeCase{"large", 255, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// 4 is 2 + 2, 8 is 6 + 2 and 17 is 15 + 2, so each lands on drawer 2 of its engine.
TEST_F(SystemLayer, Bg2ThroughItsScreenAndCharacterTypesIsOneDrawer) {
  EXPECT_EQ(layer.GetBGDrawer(4), main.BG[2].get());
  EXPECT_EQ(layer.GetBGDrawer(8), main.BG[2].get());
  EXPECT_EQ(layer.GetBGDrawer(17), sub.BG[2].get());
}

// The widths prove the folder: 64 can only be chr/face, 512 scn/room and 1024 bgd/title.
TEST_F(SystemLayer, EachDataKindReadsItsFolder) {
  layer.Vram_trans_set(KorvexSystemLayer::VpacFh_2D, KorvexSystemLayer::PACKAGE_VPAC_2D_CHR, "face", 11, 0, 0);
  layer.Vram_trans_set(KorvexSystemLayer::VpacFh_2D, KorvexSystemLayer::PACKAGE_VPAC_2D_SCN, "room", 12, 0, 0);
  layer.Vram_trans_set_bg("title", 13, 0, 0);
  EXPECT_EQ(sub.BG[0]->Texture()->width(), 64);
  EXPECT_EQ(sub.BG[1]->Texture()->width(), 512);
  EXPECT_EQ(sub.BG[2]->Texture()->width(), 1024);
  EXPECT_EQ(sub.BG[2]->localScale().x, 1);  // high definition
  // A picture 192 high reaches 192 * 4 = 768, the height the title picture has at scale 1.
  EXPECT_EQ(sub.BG[1]->localScale().x, 4);
}

TEST_F(SystemLayer, ThreeDFamilySpritesAndObjectsLoadNothing) {
  // All three requests name a picture that exists and a type that has a drawer, so it is the
  // family or the data kind alone that stops the load.
  layer.Vram_trans_set(KorvexSystemLayer::VpacFh_3D, KorvexSystemLayer::PACKAGE_VPAC_2D_BGD, "bg_sys00", 11, 8, 8);
  layer.Vram_trans_set(KorvexSystemLayer::VpacFh_2D, KorvexSystemLayer::PACKAGE_VPAC_2D_SPR, "bg_sys00", 11, 8, 8);
  layer.Vram_trans_set(KorvexSystemLayer::VpacFh_2D, KorvexSystemLayer::PACKAGE_VPAC_2D_OBJ, "bg_sys00", 11, 8, 8);
  EXPECT_THAT(Loaded(), ::testing::IsEmpty());
  // Three requests of 8 by 8 leave 8 and not 24, so just one of them was added.
  EXPECT_EQ(sub.BG[0]->expansion(), (plat::Vec2{8, 8}));  // objects still reach the expansion
  EXPECT_EQ(sub.BG[1]->expansion(), (plat::Vec2{0, 0}));
}

TEST_F(SystemLayer, AFailedLoadKeepsThePictureAndAddsToTheExpansion) {
  // This load gives the drawer a picture and an expansion of (8, 8) for the failing request to
  // work on.
  layer.Vram_trans_set_bg(4, 11, 8, 8);
  auto pic = sub.BG[0]->Texture();
  kxtest::ErrorLogCapture log;
  layer.Vram_trans_set_bg("no_such_picture", 11, 8, 0);
  EXPECT_EQ(sub.BG[0]->Texture(), pic);
  // The failed request's (8, 0) is added to the (8, 8) already there, giving (16, 8).
  EXPECT_EQ(sub.BG[0]->expansion(), (plat::Vec2{16, 8}));
  EXPECT_THAT(log.errors, ::testing::Contains(::testing::HasSubstr("bgd/no_such_picture")));
  layer.Vram_trans_set_bg(4, 11, 8, 0);  // a successful load starts from 0
  EXPECT_EQ(sub.BG[0]->expansion(), (plat::Vec2{8, 0}));
}

TEST_F(SystemLayer, BackgroundNumbersPastTheTableAreRefusedAndLogged) {
  kxtest::ErrorLogCapture log;
  // 295 accounts for the single logged error expected after all three calls.
  layer.Vram_trans_set_bg(295, 11, 0, 0);
  layer.Vram_trans_set_bg(4095, 11, 0, 0);  // "none": nothing, quietly
  layer.Vram_trans_set_bg(0, 11, 0, 0);     // a number without a picture: nothing, quietly
  EXPECT_THAT(Loaded(), ::testing::IsEmpty());
  EXPECT_EQ(log.errors.size(), 1u);
}

TEST_F(SystemLayer, BlackClearAndTextureRequests) {
  layer.Vram_trans_set_bg(4, 14, 0, 0);
  // A value other than zero is set first, so that the zero checked below proves the black fill
  // resets it.
  sub.BG[3]->SetBrightnessValSoft(0.5f);
  layer.Vram_trans_set_black(14, 8, 8);
  EXPECT_EQ(sub.BG[3]->Texture(), KorvexSystemLayer::m_blackTexture());
  EXPECT_EQ(sub.BG[3]->localScale().x, 4);
  EXPECT_EQ(sub.BG[3]->expansion(), (plat::Vec2{8, 8}));
  EXPECT_FLOAT_EQ(sub.BG[3]->params().soft, 0);
  layer.Vram_trans_set_clear(14);
  EXPECT_EQ(sub.BG[3]->Texture(), nullptr);
  // A null texture is accepted and leaves the drawer empty.
  layer.Vram_trans_set_texture(nullptr, 14);
  EXPECT_EQ(sub.BG[3]->Texture(), nullptr);
  auto pic = plat::render::Texture::FromImage(plat::Image(16, 16));
  // Type 5 is engine A's BG3, so this request must not land on the drawer used above.
  layer.Vram_trans_set_texture(pic, 5);
  EXPECT_EQ(main.BG[3]->Texture(), pic);
  // Types 1 and 19 have no drawer. Nothing is checked afterwards: the calls only have to return.
  layer.Vram_trans_set_clear(1);  // no drawer: nothing
  layer.Vram_trans_set_black(19, 0, 0);
}

TEST_F(SystemLayer, AnExpandedStoryBackgroundIsDrawnWithItsEdgeMaskJustInFront) {
  // The mask is created before the picture is requested, and the expansion of 8 by 8 is what the
  // test relies on to have it drawn.
  sub.BG[3]->CreateEdgeMask();
  sub.UpdateDISPCNT(0x0800);
  sub.SetBGPriority(3, 3);
  layer.Vram_trans_set_bg(4, 14, 8, 8);
  sub.Submit(renderer);
  ASSERT_EQ(renderer.submitted().size(), 2u);
  EXPECT_EQ(renderer.submitted()[0].label, "B bg3");
  EXPECT_EQ(renderer.submitted()[1].label, "B bg3 edge mask");
  // The mask's key is 0.1 below 399, which places it in front of the picture by less than a whole
  // step. Its width of 1088 shows that the texture is bgmask_1088_832.
  EXPECT_FLOAT_EQ(renderer.submitted()[1].sortKey, 399 - 0.1f);
  EXPECT_EQ(renderer.submitted()[1].material->mainTexture()->width(), 1088);
}

TEST_F(SystemLayer, TheTransparentFillIsAScreenSizedQuad) {
  layer.Vram_trans_set_transparent(*sub.BG[1]);
  EXPECT_EQ(sub.BG[1]->Texture()->width(), 8);
  // The size comes from the mesh: the texture is only 8 wide, while the corner lies at x = 1024.
  EXPECT_EQ(sub.BG[1]->mesh().positions[3], (plat::Vec3{1024, 0, 0}));
}

TEST_F(SystemLayer, FrameCountsFollowTheDisplayRate) {
  EXPECT_EQ(KorvexSystemLayer::GetGameLoopCountToMobile(120), 120);
  host_->SetTargetFrameRate(30);
  // The counts are meant for 60 frames a second, so at 30 they halve: 120 * 30 / 60 = 60. For 5
  // the result is 2.5 and the fraction is dropped, giving 2.
  EXPECT_EQ(KorvexSystemLayer::GetGameLoopCountToMobile(120), 60);
  EXPECT_EQ(KorvexSystemLayer::GetGameLoopCountToMobile(5), 2);
  EXPECT_FLOAT_EQ(KorvexSystemLayer::MobileFPS(), 30);
}

TEST_F(SystemLayer, PrioritySetKeepsTheRestOfTheControlRegister) {
  layer.Reg.BG2CNT2 = 0x4287;
  // The priority is the lowest two bits: 0x4287 without them is 0x4284, and putting in 1 gives
  // 0x4285. The BG0 register was not set, so the result there is the priority alone.
  EXPECT_EQ(layer.GXBG2PRIOSET(1), 0x4285);
  EXPECT_EQ(layer.GXBG0PRIOSET(2), 2);
}

TEST_F(SystemLayer, TheMessageFileIsReadOnceAndServedForAnyName) {
  auto first = layer.GetMessageAll("mes_all");
  ASSERT_TRUE(first);
  // The same object comes back although the name differs, so once the file is loaded the name no
  // longer matters.
  EXPECT_EQ(layer.GetMessageAll("other"), first);
}

struct ReadCase {
  const char* name;
  // Both are signed, so that negative requests can be expressed and refused.
  std::int64_t offset, size;
  size_t dest;
  RomReadStatus status;
};

class RomRead : public SystemLayer, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(RomRead, ARangeOutsideTheFileOrTheBufferIsRefusedAndTouchesNothing) {
  const auto& c = GetParam();
  // 0xEE does not occur in the message, so any byte that was written can be told from one left
  // alone.
  std::vector<uint8_t> dest(c.dest, 0xEE);
  kxtest::ErrorLogCapture log;
  EXPECT_EQ(layer.Rom_read2("mes_all", dest, c.offset, c.size), c.status);
  if (c.status == RomReadStatus::Ok) {
    for (std::int64_t i = 0; i < c.size; ++i) EXPECT_EQ(dest[i], kMessage[c.offset + i]);
    // A successful read must not write past the requested size, even when the buffer is larger.
    for (size_t i = c.size; i < dest.size(); ++i) EXPECT_EQ(dest[i], 0xEE);
  } else {
    // A refused read is all or nothing: the part of the range that does lie inside the file is not
    // copied either.
    EXPECT_EQ(dest, std::vector<uint8_t>(c.dest, 0xEE));
    EXPECT_EQ(log.errors.size(), 1u);
  }
}

// The end is judged by offset plus size against 12: 8 + 4 = 12 passes, 10 + 4 = 14 does not. An
// empty read is allowed at 12 but not at 13. With offset 4 and size INT64_MAX the sum does not fit
// the type, so the check cannot depend on adding the two. In the last case the range is valid and
// only the buffer of 4 is too small for 8.
INSTANTIATE_TEST_SUITE_P(
    Table, RomRead,
    ::testing::Values(ReadCase{"header", 0, 4, 4, RomReadStatus::Ok}, ReadCase{"to_the_end", 8, 4, 16, RomReadStatus::Ok},
                      ReadCase{"nothing_at_the_end", 12, 0, 0, RomReadStatus::Ok},
                      ReadCase{"past_the_end", 10, 4, 16, RomReadStatus::OutOfRange},
                      ReadCase{"offset_past_the_end", 13, 0, 16, RomReadStatus::OutOfRange},
                      ReadCase{"negative_offset", -1, 2, 16, RomReadStatus::OutOfRange},
                      ReadCase{"negative_size", 0, -2, 16, RomReadStatus::OutOfRange},
                      ReadCase{"sum_overflows", 4, INT64_MAX, 16, RomReadStatus::OutOfRange},
                      ReadCase{"buffer_too_small", 0, 8, 4, RomReadStatus::DestinationShort}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RomReadWithoutFile, AMissingMessageFileLeavesTheBufferAlone) {
  kxtest::FixturePack pack;
  auto host = pack.Start();
  // The layer is used without InitNitro, so reading the file must not depend on the engines.
  KorvexSystemLayer layer;
  std::vector<uint8_t> dest(4, 0xEE);
  EXPECT_EQ(layer.Rom_read2("mes_all", dest, 0, 4), RomReadStatus::NoFile);
  EXPECT_EQ(dest, std::vector<uint8_t>(4, 0xEE));
}

// Bg_trans accepts a span of this local type, so the flag is all it needs from a work record.
struct BgWork {
  int Bg_trans_flag = 0;
};

TEST(BgTrans, OnlyTheTouchScreenWorkIsCleared) {
  // Both flags start set, so the test sees which one is cleared: index 1 is the touch screen's
  // work and index 0 has to keep its 15.
  BgWork works[2] = {{15}, {15}};
  KorvexSystemLayer::Bg_trans(std::span<BgWork>(works));
  EXPECT_EQ(works[0].Bg_trans_flag, 15);
  EXPECT_EQ(works[1].Bg_trans_flag, 0);
}

}  // namespace
