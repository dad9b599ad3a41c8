// Checks the built stand-in pack (build/pack) against the display tables: every key of every
// family resolves to an asset of the right kind, and the assets hold what the game looks up.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <tiny_gltf.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "display/cell/ipnce_format.h"
#include "display/graphics/life_gauge_template.h"
#include "display/sound/sound_clip_name_helper.h"
#include "platform/asset_pack.h"
#include "platform/image.h"
#include "platform/ui/sprite.h"
#include "app/framework/client_define.h"
#include "app/screens/screen_atlas.h"
#include "script/font_info.h"
#include "script/glyph_codes.h"
#include "script/message_file.h"
#include "script/toolchain/message_set.h"
#include "tables/display/cell_keys.h"
#include "tables/display/parts_table.h"
#include "tables/display/paths3d.h"
#include "tables/display/picture_keys.h"
#include "tables/display/sequence_table.h"
#include "tables/display/sprite_keys.h"
#include "tests/support/test_dirs.h"

namespace {

std::filesystem::path SourceDir() {
  const char* s = std::getenv("KX_SOURCE_DIR");
  return s ? s : KX_TEST_SOURCE_DIR;
}

std::vector<std::string> Lines(const std::string& rel) {
  std::ifstream in(SourceDir() / "assets/src" / rel);
  EXPECT_TRUE(in) << rel;
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

template <typename Keys>
std::vector<std::string> Strings(const Keys& keys, std::string_view folder = {}) {
  std::vector<std::string> out;
  for (std::string_view k : keys) out.push_back(folder.empty() ? std::string(k) : std::string(folder) + "/" + std::string(k));
  return out;
}

class Pack : public ::testing::Test {
 protected:
  // Opened once for all tests; a failure to open fails every test rather than skipping it.
  static void SetUpTestSuite() {
    const char* env = std::getenv("KX_BINARY_DIR");
    std::filesystem::path bin = env ? env : KX_TEST_BINARY_DIR;
    auto p = plat::AssetPack::Open(bin / "pack", &openError_);
    if (p) pack_ = new plat::AssetPack(std::move(*p));
  }
  static void TearDownTestSuite() {
    delete pack_;
    pack_ = nullptr;
  }
  void SetUp() override {
    ASSERT_NE(pack_, nullptr) << "build the pack first (the asset_pack target): " << openError_;
  }

  static std::optional<plat::Image> Picture(const std::string& path) {
    auto bytes = pack_->Read(path, plat::AssetKind::Texture);
    if (!bytes) return std::nullopt;
    return plat::DecodePng(*bytes);
  }
  static void ExpectTextures(const std::vector<std::string>& paths) {
    for (const auto& p : paths) EXPECT_NE(pack_->Find(p, plat::AssetKind::Texture), nullptr) << p;
  }
  static plat::AssetPack* pack_;
  static std::string openError_;
};

plat::AssetPack* Pack::pack_ = nullptr;
std::string Pack::openError_;

// The tables the pack is built from keep the counts and the telling rows the pack relies on.
TEST_F(Pack, KeyListsKeepTheirTablesCountsAndTellingRows) {
  struct Case {
    const char* table;
    std::vector<std::string> lines;
    size_t count;
    size_t row;
    const char* value;
  };
  const auto bgd = Strings(kx::tables::BgdKeys()), chr = Strings(kx::tables::ChrKeys()),
             scn = Strings(kx::tables::ScnKeys()), spr = Strings(kx::tables::SpriteKeys()),
             cel = Strings(kx::tables::CellKeys()), tex = Strings(kx::tables::CKEY3D_TEX_TO_PATH_LIST),
             mdl = Strings(kx::tables::CKEY3D_MODEL_TO_PATH_LIST);
  auto parts = Strings(kx::tables::CellAnimPartsRows());
  parts.erase(parts.begin());  // parts id 0 holds no key
  std::vector<std::string> seqs;
  for (size_t i = 0; i < kx::tables::CellAnimSeqRows().size(); ++i) {
    const auto& r = kx::tables::CellAnimSeqRows()[i];
    std::string name(kx::tables::CellAnimSeqNames()[i]);
    seqs.push_back(name.substr(0, name.size() - 4) + " " + std::to_string(r.partsId) + " " + std::to_string(r.seqNo));
  }
  const Case cases[] = {
      {"bgd", bgd, 401, 10, "bg_sys02_old"},
      {"bgd", bgd, 401, 400, "roketto2"},
      {"chr", chr, 114, 1, "04_Minigame/01_xsen/x_00"},
      {"chr", chr, 114, 110, "08_Minuku/pl10/pl10332"},
      {"scn", scn, 86, 0, "060920vrk_nds_b_n"},
      {"sprite", spr, 94, 14, "btn0a"},  // declaration order: topicmark and slock come sixth and seventh
      {"cell keys", cel, 610, 603, "tgs_start"},
      {"cell parts", parts, 610, 0, "_PL0100"},      // parts id 1
      {"cell parts", parts, 610, 57, "pl01177"},     // parts id 58
      {"cell parts", parts, 610, 435, "ETC017"},     // parts id 436
      {"cell parts", parts, 610, 604, "plchain_back"},  // parts id 605
      {"cell parts", parts, 610, 609, "tuto_btn"},   // parts id 610
      {"cell sequences", seqs, 1224, 1028, "PLB01 605 6"},
      {"cell sequences", seqs, 1224, 1223, "TUTO_BTN 610 0"},
      {"texture3d", tex, 1331, 324, "3D/06_Basho/ba000f"},
      {"texture3d", tex, 1331, 552, "3D/08_Note/nolb/Nolb0000"},
      {"texture3d", tex, 1331, 1313, "3D/0b_Verir/verir_u0b"},
      {"model3d", mdl, 67, 63, "3D/0A_Opdemo/op02/syarin"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(c.lines.size(), c.count) << c.table;
    EXPECT_EQ(c.lines[c.row], c.value) << c.table << " row " << c.row;
    EXPECT_EQ(std::set<std::string>(c.lines.begin(), c.lines.end()).size(), c.lines.size()) << c.table << " repeats a line";
  }
}

TEST_F(Pack, EveryPictureKeyIsATexture) {
  using namespace kx::tables;
  ExpectTextures(Strings(BgdKeys(), CKEY2D_BGD_SOURCE_DIR));
  ExpectTextures(Strings(ChrKeys(), CKEY2D_CHR_SOURCE_DIR));
  ExpectTextures(Strings(ScnKeys(), CKEY2D_SCN_SOURCE_DIR));
  ExpectTextures(Lines("pictures/unkeyed.txt"));
}

// The picture's size is what gives it its scroll attribute (width 512 or 384, height 384,
// measured in handheld pixels: texels / 4 for a picture with a side of 1000 or more).
TEST_F(Pack, PictureSizesGiveTheScrollAttributes) {
  struct Case {
    const char* path;
    int width, height;  // handheld pixels
  };
  const Case cases[] = {
      {"bgd/title", 256, 192},    {"bgd/bg_jo09", 512, 192}, {"bgd/bg000f", 512, 192}, {"bgd/bg0033", 512, 192},
      {"bgd/bg_evt65", 256, 384}, {"bgd/bg_evt78", 256, 384}, {"scn/bg_grid01", 256, 192},
      {"chr/04_Minigame/01_xsen/mask/x07_00", 576, 512},  // read texel by texel, 576 a row
  };
  for (const Case& c : cases) {
    auto img = Picture(c.path);
    ASSERT_TRUE(img) << c.path;
    bool hd = img->width >= 1000 || img->height >= 1000;
    EXPECT_EQ(img->width / (hd ? 4 : 1), c.width) << c.path;
    EXPECT_EQ(img->height / (hd ? 4 : 1), c.height) << c.path;
  }
}

// The rain lies over the park and scrolls: it must let the park through and repeat, which the
// layer only does for a power-of-two picture, with a streak cut by one edge going on at the other.
TEST_F(Pack, TheRainPicturesAreSeeThroughAndTileWithoutASeam) {
  for (const char* path : {"bgd/bg_koame00", "bgd/bg_koame01", "bgd/bg_koame02"}) {
    SCOPED_TRACE(path);
    auto img = Picture(path);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, 1024);
    EXPECT_EQ(img->height, 1024);
    int clear = 0, streak = 0;
    for (int y = 0; y < img->height; ++y)
      for (int x = 0; x < img->width; ++x) (img->Pixel(x, y)[3] == 0 ? clear : streak) += 1;
    EXPECT_GT(clear, img->width * img->height * 9 / 10);
    EXPECT_GT(streak, 0);
    // No frame round the picture: its edge rows and columns are as see-through as the rest.
    int edge = 0;
    for (int i = 0; i < img->width; ++i) edge += img->Pixel(i, 0)[3] != 0, edge += img->Pixel(0, i)[3] != 0;
    EXPECT_LT(edge, img->width / 10);
    // A streak reaching the bottom row goes on in the top row a pixel or two further left.
    int cut = 0, joined = 0;
    for (int x = 0; x < img->width; ++x) {
      if (img->Pixel(x, img->height - 1)[3] == 0) continue;
      ++cut;
      bool on = false;
      for (int dx = -3; dx <= 3; ++dx) on = on || img->Pixel((x + dx + img->width) % img->width, 0)[3] != 0;
      joined += on;
    }
    EXPECT_GT(cut, 0) << "no streak crosses the edge to look at";
    EXPECT_EQ(joined, cut);
  }
}

TEST_F(Pack, EverySpriteHasItsPressedLook) {
  std::vector<std::string> paths;
  for (std::string_view k : kx::tables::SpriteKeys()) {
    paths.push_back(kx::tables::SpritePath(k));
    paths.push_back(kx::tables::SpritePath(k) + "_press");
  }
  ExpectTextures(paths);
  auto plain = Picture("2D/00_System/04_Sprite/btn02"), pressed = Picture("2D/00_System/04_Sprite/btn02_press");
  ASSERT_TRUE(plain && pressed);
  EXPECT_NE(plain->rgba, pressed->rgba);
}

TEST_F(Pack, EveryTextureKeyButTheDummyRowIsATexture) {
  auto paths = Strings(kx::tables::CKEY3D_TEX_TO_PATH_LIST);
  ASSERT_EQ(paths[0], "dummy");
  ExpectTextures(std::vector<std::string>(paths.begin() + 1, paths.end()));
  auto face = Picture("3D/08_Note/face/face0059");
  ASSERT_TRUE(face);
}

TEST_F(Pack, EveryCellAssetLoadsWithTheAnimationsItsSequencesPlay) {
  auto parts = Strings(kx::tables::CellAnimPartsRows());
  parts.erase(parts.begin());  // parts id 0 holds no key
  std::map<int, int> needed;  // parts id -> animations
  auto seqs = kx::tables::CellAnimSeqRows();
  for (size_t id = 1; id < seqs.size(); ++id) {
    int partsId = seqs[id].partsId, seqNo = seqs[id].seqNo;
    ASSERT_GE(partsId, 1);
    ASSERT_LE(partsId, int(parts.size()));
    needed[partsId] = std::max(needed[partsId], seqNo + 1);
  }
  EXPECT_EQ(needed.size(), parts.size()) << "every parts id is played by some sequence";
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& key = parts[i];
    std::string err;
    auto cell = TellunTln::Nitro::LoadIpnce(*pack_, key, &err);
    ASSERT_TRUE(cell) << err;
    EXPECT_EQ(cell->data.Name, key);
    EXPECT_GE(int(cell->data.AnimList.size()), needed[int(i) + 1]) << key;
  }
}

TEST_F(Pack, TellingCellAssetsHaveTheShapeTheGameExpects) {
  std::string err;
  // The chain's back layer plays animations 6-11 and 18-23.
  auto back = TellunTln::Nitro::LoadIpnce(*pack_, "plchain_back", &err);
  ASSERT_TRUE(back) << err;
  EXPECT_GE(back->data.AnimList.size(), 24u);
  // The explosion must end on a sprite index of 8 or more for the gauge to release it.
  auto explode = TellunTln::Nitro::LoadIpnce(*pack_, "explode", &err);
  ASSERT_TRUE(explode) << err;
  const auto& an = explode->data.AnimList.at(0);
  EXPECT_EQ(an.Flag & TellunTln::Nitro::Ipnce::Anim::FLAG_LOOP, 0);
  EXPECT_GE(an.KeyFrames.back().Index, 8);
  // Keys keep their case in the path.
  EXPECT_TRUE(TellunTln::Nitro::LoadIpnce(*pack_, "ETC017", &err)) << err;
  EXPECT_FALSE(TellunTln::Nitro::LoadIpnce(*pack_, "etc017", &err));
}

// The gauge's template parses and its three bars name pictures of the pack; the bars are as
// long as ten points of 8 handheld pixels, so a point is a tenth of the bar.
TEST_F(Pack, LifeGaugeTemplateNamesItsBarPictures) {
  auto bytes = pack_->Read(kx::nitro::LifegaugeTemplate::kPath, plat::AssetKind::Template);
  ASSERT_TRUE(bytes);
  std::string err;
  auto t = kx::nitro::ParseLifegaugeTemplate(*bytes, &err);
  ASSERT_TRUE(t) << err;
  EXPECT_GT(t->SpriteScale, 0);
  for (const auto* bar : {&t->HpBar, &t->BlinkBar, &t->Frame}) {
    auto img = Picture(bar->Tex);
    ASSERT_TRUE(img) << bar->Tex;
  }
  EXPECT_EQ(Picture(t->HpBar.Tex)->width, 4 * 80);
  EXPECT_EQ(Picture(t->BlinkBar.Tex)->width, 4 * 80);
  EXPECT_FALSE(t->BlinkBar.DamegeColors.empty());
  EXPECT_FALSE(t->BlinkBar.HealColors.empty());
  EXPECT_LT(t->HpBar.Priority, t->BlinkBar.Priority) << "the HP bar lies in front of the blink bar";
}

const tinygltf::Node* FindNode(const tinygltf::Model& m, const std::string& name) {
  for (const auto& n : m.nodes)
    if (n.name == name) return &n;
  return nullptr;
}

TEST_F(Pack, EveryModelParsesWithItsNamedNodesAndClip) {
  const std::map<std::string, std::vector<std::string>> named = {
      {"3D/04_Item/itm0001", {"card01", "card2", "card3", "cap"}},
      {"3D/04_Item/itm000b", {"card01", "card2", "card3", "cap"}},
      {"3D/0b_Verir/dennokukan", {"dekafile", "polymsh", "grid", "polymsh_1", "maru_1", "hosoku4_1"}},
  };
  auto paths = Strings(kx::tables::CKEY3D_MODEL_TO_PATH_LIST);
  for (const auto& path : paths) {
    auto bytes = pack_->Read(path, plat::AssetKind::Model);
    ASSERT_TRUE(bytes) << path;
    tinygltf::Model model;
    tinygltf::TinyGLTF loader;
    std::string err, warn;
    ASSERT_TRUE(loader.LoadBinaryFromMemory(&model, &err, &warn, bytes->data(), unsigned(bytes->size())))
        << path << ": " << err;
    ASSERT_EQ(model.scenes.size(), 1u) << path;
    const tinygltf::Node* root = FindNode(model, path.substr(path.rfind('/') + 1));
    ASSERT_NE(root, nullptr) << path;
    // The chronicle model is shown 102 units away: its stand-in is made big enough to see there.
    // The reconstruction's rooms are made bigger and lifted under their touch areas.
    const std::map<std::string, std::pair<double, double>> placed = {
        {"3D/0b_Verir/dennokukan", {40, 0}},   {"3D/05_Room/heya001", {2, 2.24}}, {"3D/05_Room/heya002", {1.6, 1.93}},
        {"3D/05_Room/heya003", {1.6, 1.93}}, {"3D/05_Room/heya004", {2, 2.24}}};
    const auto place = placed.find(path);
    // The examined items are six units across, but the evidence demo's own three, seen close by.
    const bool item = path.rfind("3D/04_Item/", 0) == 0 && path != "3D/04_Item/itm0028" &&
                      path != "3D/04_Item/itm0030" && path != "3D/04_Item/itm003c";
    const std::vector<double> rootScale = place != placed.end() ? std::vector<double>(3, place->second.first)
                                          : item                ? std::vector<double>(3, 6.0)
                                                                : std::vector<double>{};
    const std::vector<double> rootLift = place == placed.end() || place->second.second == 0
                                             ? std::vector<double>{}
                                             : std::vector<double>{0, place->second.second, 0};
    EXPECT_EQ(root->scale, rootScale) << path;
    EXPECT_EQ(root->translation, rootLift) << path;
    ASSERT_EQ(model.animations.size(), 1u) << path;
    EXPECT_EQ(model.animations[0].name, "Take 001") << path;
    auto it = named.find(path);
    if (it != named.end()) {
      for (const auto& n : it->second) EXPECT_NE(FindNode(model, n), nullptr) << path << " lacks " << n;
    }
  }
}

// The fields of a stand-in clip's WAV header and its sample count; none when it is not one.
struct WavInfo {
  uint16_t format, channels, bits;
  uint32_t rate;
  size_t samples;
  bool silent;
};
std::optional<WavInfo> ReadWav(const plat::Bytes& b) {
  auto u16 = [&](size_t o) { return static_cast<uint16_t>(b[o] | b[o + 1] << 8); };
  auto u32 = [&](size_t o) { return static_cast<uint32_t>(u16(o) | u16(o + 2) << 16); };
  if (b.size() < 44 || std::string(b.begin(), b.begin() + 4) != "RIFF" || std::string(b.begin() + 8, b.begin() + 16) != "WAVEfmt " ||
      std::string(b.begin() + 36, b.begin() + 40) != "data" || u32(40) != b.size() - 44)
    return std::nullopt;
  bool silent = std::all_of(b.begin() + 44, b.end(), [](uint8_t v) { return v == 0; });
  return WavInfo{u16(20), u16(22), u16(34), u32(24), (b.size() - 44) / 2, silent};
}

TEST_F(Pack, EveryClipOfTheClipTablesIsAWav) {
  auto check = [](const std::string& path, bool loop, bool effect) {
    auto bytes = pack_->Read(path, plat::AssetKind::Sound);
    ASSERT_TRUE(bytes) << path;
    auto wav = ReadWav(*bytes);
    ASSERT_TRUE(wav) << path;
    EXPECT_EQ(wav->format, 1) << path;
    EXPECT_EQ(wav->channels, 1) << path;
    EXPECT_EQ(wav->bits, 16) << path;
    EXPECT_GT(wav->samples, 0u) << path;
    // Looping clips hold whole half seconds (whole cycles of their tones); music lasts seconds.
    if (loop) {
      EXPECT_EQ(wav->samples % (wav->rate / 2), 0u) << path;
    }
    if (!effect) {
      EXPECT_GE(wav->samples, 2u * wav->rate) << path;
    }
    EXPECT_EQ(wav->silent, effect && path == "_Sound/SE/muon") << path;
  };
  for (const auto& [id, info] : SoundClipNameHelper::SOUND_SE_CLIP_FILE_NAME()) check("_Sound/SE/" + info.fileName, info.isLoop, true);
  for (const auto& [id, info] : SoundClipNameHelper::SOUND_BGM_CLIP_FILE_NAME()) check("_Sound/BGM/" + info.fileName, info.isLoop, false);
}

TEST_F(Pack, TheMessageFileHoldsEveryBlockOfTheLayoutAndAFullSystemBlock) {
  auto bytes = pack_->Read("_Message/mes_all", plat::AssetKind::Message);
  ASSERT_TRUE(bytes);
  const auto set = kx::script::DecodeMessageFile(*bytes, ClientDefine::KeyMessage());
  EXPECT_EQ(set.pac_num, kx::script::kGameBlockCount);
  // Every system message number below 128 has its own entry.
  const auto& sys = set.blocks.back();
  EXPECT_EQ(kx::script::ReadU16(sys, 0), 128);
  EXPECT_NO_THROW(kx::script::SelectEntry(sys, sys.size(), 127));
}

// The message windows ask for the 4:3 pictures with and without the name tab; the wide ones
// exist as names. The plate atlas holds a sprite for every name number a speaker can have.
TEST_F(Pack, MessageWindowPicturesAndEveryNamePlate) {
  for (const char* path : {"_Message/4_3_MessageWindow", "_Message/NoName_4_3_MessageWindow", "_Message/MessageWindow",
                           "_Message/NoName_MessageWindow"})
    EXPECT_TRUE(pack_->Read(path, plat::AssetKind::Texture)) << path;
  auto atlas = plat::ui::Atlas::Load(*pack_, "_Message/NamePlate");
  ASSERT_NE(atlas, nullptr);
  for (int no = 2; no <= 0x7f; ++no) {
    char name[8];
    std::snprintf(name, sizeof name, "0x%02x", no);
    const plat::Rect* r = atlas->Find(name);
    ASSERT_NE(r, nullptr) << name;
    EXPECT_LE(r->x + r->width, static_cast<float>(atlas->texture()->width())) << name;
    EXPECT_LE(r->y + r->height, static_cast<float>(atlas->texture()->height())) << name;
  }
  EXPECT_EQ(atlas->Find("0x01"), nullptr) << "name 1 shows no plate";
}

TEST_F(Pack, TheMessageFontHasEveryGlyphCodeInsideItsAtlas) {
  auto json = pack_->Read(kx::script::kMessageFontPath, plat::AssetKind::Font);
  auto png = pack_->Read(kx::script::kMessageFontAtlasPath, plat::AssetKind::Texture);
  ASSERT_TRUE(json && png);
  EXPECT_NE(pack_->Find(kx::script::kMessageTemplatePath, plat::AssetKind::Template), nullptr);
  std::string error;
  const auto font = kx::script::FontInfo::FromJson(std::string(json->begin(), json->end()), &error);
  ASSERT_TRUE(font) << error;
  const auto atlas = plat::DecodePng(*png);
  ASSERT_TRUE(atlas);
  EXPECT_EQ(atlas->width, static_cast<int>(font->TextureSize[0]));
  EXPECT_EQ(atlas->height, static_cast<int>(font->TextureSize[1]));
  for (std::uint16_t code = 0; code < kx::script::GlyphCount(); ++code) {
    const auto* d = font->GetCharacterData(code);
    ASSERT_NE(d, nullptr) << "code " << code;
    const char32_t c = *kx::script::GlyphChar(code);
    EXPECT_EQ(d->IsSpace, c == U' ' || c == kx::script::kSilentBlankChar) << "code " << code;
    if (d->IsSpace) continue;
    const auto& r = d->CharacterRect;
    EXPECT_GT(r.width, 0) << "code " << code;
    EXPECT_EQ(r.width + static_cast<float>(d->LeftMargin + d->RightMargin), static_cast<float>(font->CharacterSize));
    EXPECT_LE(r.x + r.width, static_cast<float>(atlas->width)) << "code " << code;
    EXPECT_LE(r.y + r.height, static_cast<float>(atlas->height)) << "code " << code;
  }
}

TEST_F(Pack, TheLicenceTextCarriesTheNoticeOfEveryLibraryTheProgramShips) {
  auto bytes = pack_->Read("license", plat::AssetKind::Text);
  ASSERT_TRUE(bytes);
  const std::string text(bytes->begin(), bytes->end());
  for (const char* lib : {"SDL2_mixer", "OpenSSL", "msgpack-cxx", "Boost Software License", "nlohmann-json", "zlib",
                          "libpng", "FreeType", "FFmpeg", "tinygltf", "Mesa", "libuuid", "Dear ImGui", "IPAex"})
    EXPECT_NE(text.find(lib), std::string::npos) << lib;
  EXPECT_EQ(text.find("GoogleTest"), std::string::npos) << "test-only libraries are not shipped";
}

// Each interface language's UI texts hold every text the shell's dialogs show (the error
// dialogs, the quit alert, the permission request and their buttons), so no dialog falls back
// to its built-in text or shows a bare key on the stand-in pack.
TEST_F(Pack, EachLanguagesTextsHoldTheDialogsTexts) {
  for (const char* language : {"English", "Japanese"}) {
    auto bytes = pack_->Read(std::string("_Localization/") + language, plat::AssetKind::Text);
    ASSERT_TRUE(bytes) << language;
    auto texts = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    ASSERT_TRUE(texts.is_object()) << language;
    for (const char* key : {"AppError_Fatal", "AppError_LackOfLocalStorage_Android", "APP_QUIT_DIALOG_MSG",
                            "DIALOG_REQUEST_PERMISSION", "DIALOG_BUTTON_YES", "DIALOG_BUTTON_NO", "DIALOG_BUTTON_OK",
                            "DIALOG_BUTTON_APP_SETTING"}) {
      ASSERT_TRUE(texts.contains(key) && texts[key].is_string()) << language << " " << key;
      EXPECT_FALSE(texts[key].get<std::string>().empty()) << language << " " << key;
    }
  }
}

// Every sprite the save/load window, the title screen and the option screen choose by name is
// in their atlas: the tabs, titles, messages and pop-up lines, each chapter's preview (and its
// dimmed form for the save being overwritten), story name and part number, and the volume
// sliders' speaker icons.
TEST_F(Pack, TheScreenAtlasHoldsEverySpriteTheScreensChoose) {
  auto atlas = plat::ui::Atlas::Load(*pack_, kx::kScreenAtlasPath);
  ASSERT_TRUE(atlas);
  std::vector<std::string> names = {"EpisodeMask", "Panel", "Sound_On", "Sound_Off", "save_tab_00", "save_tab_01", "save_tab_02",
                                    "save_title_00", "save_title_01", "save_title_03"};
  for (int m : {0, 1, 3, 4, 5}) names.push_back("save_message_0" + std::to_string(m));
  for (int m : {0, 1, 3, 5, 6, 7, 8, 9}) names.push_back("save_popup_message_0" + std::to_string(m));
  for (int c = 0; c < 4; ++c)
    for (int f = 0; f < 2; ++f) {
      const std::string id = std::to_string(c) + std::to_string(f);
      for (const char* part : {"save_panel_", "save_storyname_"}) names.push_back(part + id);
      names.push_back("save_panel_" + id + "m");
    }
  for (int scenario : {0, 1, 2, 7, 12, 19}) names.push_back((scenario < 10 ? "save_part_0" : "save_part_") + std::to_string(scenario));
  for (const auto& n : names) EXPECT_NE(atlas->Find(n), nullptr) << n;
}

// What is wrong with the pack's families: a path outside every family (a family wrote under a
// wrong folder), or a family with no entry (an empty or half-built pack).
std::vector<std::string> FamilyFaults(const plat::AssetPack& pack) {
  const std::string families[] = {"bgd/", "chr/",   "scn/",       "2D/00_System/04_Sprite/",
                                  "3D/",  "ipnce/", "_Sound/SE/", "_Sound/BGM/",
                                  "2D/00_System/bgmask_", "_Video/", "2D/lifegauge/", "_Message/",
                                  "license", "2D/ui/", "_Debug/", "Debug/RomEx/",
                                  "_Localization/", "2D/00_System/01_Houtei/", "Ipnce/"};
  std::map<std::string, size_t> counts;
  std::vector<std::string> faults;
  for (const auto* e : pack.Entries()) {
    bool known = false;
    for (const auto& f : families) {
      if (e->path.rfind(f, 0) == 0) {
        ++counts[f];
        known = true;
      }
    }
    if (!known) faults.push_back("stray path " + e->path);
  }
  for (const auto& f : families)
    if (counts[f] == 0) faults.push_back("no entry under " + f);
  return faults;
}

TEST_F(Pack, ManifestHoldsNothingButTheFamilies) {
  EXPECT_THAT(FamilyFaults(*pack_), testing::IsEmpty());
  // The check itself: an empty pack has every family missing.
  EXPECT_EQ(FamilyFaults(plat::AssetPack()).size(), 19u);
}


// The scan lines repeat the frame picture's tile at (8, height - 8) counted from the bottom: its
// eight rows must all differ so a flipped or shifted copy shows.
TEST_F(Pack, TheFramePictureHoldsTheScanLineTileOfEightDifferentRows) {
  auto img = Picture("chr/00_System/01_Common/frame03");
  ASSERT_TRUE(img);
  std::set<std::vector<std::uint8_t>> rows;
  for (int y = 0; y < 8; ++y) {
    const std::uint8_t* first = img->Pixel(8, y);
    std::vector<std::uint8_t> row(first, first + 4);
    for (int x = 9; x < 16; ++x) EXPECT_TRUE(std::equal(row.begin(), row.end(), img->Pixel(x, y))) << x << "," << y;
    rows.insert(row);
  }
  EXPECT_EQ(rows.size(), 8u);
}

}  // namespace
