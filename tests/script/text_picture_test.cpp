// A page of stand-in dialogue typed by the interpreter from a small script and drawn through
// the GL backend with the pack's message font: three lines in two colours, shadowed, on the
// story screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/korvex.h"
#include "script/glyph_codes.h"
#include "script/message_manager.h"
#include "tests/display/gl_screens.h"
#include "tests/platform/render/golden.h"
#include "tests/script/interp_fixture.h"

namespace kxtest {
namespace {

constexpr std::uint16_t NEWLINE = 0x01, COLOR = 0x03, END_TEXT = 0x15;

class ScreenKorvex : public Korvex {
 public:
  ScreenKorvex(kx::nitro::NitroGraphic2D& main, kx::nitro::NitroGraphic2D& sub) : Korvex(&main, &sub, nullptr, nullptr) {}
  void Se_play(std::uint32_t) override {}
};

void PutText(std::vector<std::uint16_t>& words, const std::u32string& text) {
  for (char32_t c : text) {
    const auto code = kx::script::GlyphCode(c);
    ASSERT_TRUE(code) << "no font code for U+" << std::hex << static_cast<unsigned>(c);
    words.push_back(static_cast<std::uint16_t>(144 + *code));
  }
}

TEST(TextPicture, APageOfDialogueOnTheStoryScreen) {
  GlScreens screens(WithPack::Yes);
  ScreenKorvex k(screens.main, screens.sub);
  k.MessageConstruction();
  ASSERT_TRUE(k.messageManager) << "the pack has no message font";
  // The new line and the colour change are the presentation opcodes' own; these two stand
  // in for them here.
  k.moji_code_proc_tbl[NEWLINE] = [](Korvex::MESSAGE_WK& w) {
    w.line = static_cast<std::uint16_t>(w.line + 1);
    w.chara = 0;
    w.write_x = 0;
    ++w.index;
    return 0u;
  };
  k.moji_code_proc_tbl[COLOR] = [](Korvex::MESSAGE_WK& w) {
    w.color = static_cast<std::uint8_t>(w.GetCode(1));
    w.index += 2;
    return 0u;
  };

  std::vector<std::uint16_t> words;
  PutText(words, U"Good morning. The hearing opens");
  words.push_back(NEWLINE);
  PutText(words, U"at ten, and ");
  words.insert(words.end(), {COLOR, Korvex::MOJI_COL_RED});
  PutText(words, U"the witness is late.");
  words.insert(words.end(), {COLOR, Korvex::MOJI_COL_WHITE, NEWLINE});
  PutText(words, U"「では、はじめましょう。」");
  words.push_back(END_TEXT);
  PutBlock(k, k.work_mess_buff, BuildBlock({words}));

  // A dark plate behind the text; background 1 off, so the glyphs are shadowed.
  screens.sub.BG[3]->SetTexture(plat::render::Texture::FromImage(plat::Image(256, 192, 0x283C64FF)));
  k.Reg.DISPCNT = 0x0800;
  k.Reg.BRIGHT = 0;  // the start-up fade and darkening are over
  k.Reg.BLDCNT = 0;
  k.Reg.BLDY = 0;
  k.Gwk.Mess_move_flag = 1;
  k.Message_set(128);
  k.Mess.time = 0;
  k.Mess.status |= Korvex::MES_ST_BG0MESS;
  k.Mess.Mess_trans_flag = 1;
  k.Message_main();
  k.register_trans();
  k.UpdateMessageBrightness();

  EXPECT_EQ(k.Mess.line, 2);
  ASSERT_FALSE(k.messageManager->characters().empty());
  EXPECT_TRUE(k.messageManager->characters().front()->Shadow.has_value());
  EXPECT_EQ(k.Mess.smoji[32 + 12].color, Korvex::MOJI_COL_RED);  // "the witness" starts red
  EXPECT_EQ(k.Mess.smoji[64].color, Korvex::MOJI_COL_WHITE);

  auto& renderer = screens.renderer();
  renderer.BeginFrame();
  k.SubmitScreens(renderer);
  k.SubmitMessage(renderer);
  const plat::Image upper = Crop(screens.Present(), 0, 0, 1024, 768);
  // Some pixel of the text area is lighter than the plate.
  int lit = 0;
  for (int y = 590; y < 720; ++y)
    for (int x = 160; x < 860; ++x) lit += upper.Pixel(x, y)[0] > 0xC0;
  EXPECT_GT(lit, 500);
  EXPECT_TRUE(MatchesGolden("text_page_of_dialogue", upper));
}

}  // namespace
}  // namespace kxtest

namespace kxtest {
namespace {

// The page as the game shows it: the story window slid in, the speaker's plate on its tab and
// the text typed over the window by the interpreter with the presentation opcodes.
TEST(TextPicture, APageOfDialogueWithItsNamePlateInTheStoryWindow) {
  GlScreens screens(WithPack::Yes);
  ScreenKorvex k(screens.main, screens.sub);
  k.MessageConstruction();
  ASSERT_TRUE(k.messageManager) << "the pack has no message font";
  k.Reg.BLDCNT = 0;
  k.Reg.BLDY = 0;
  k.Reg.BRIGHT = 0;  // the start-up fade is over
  k.Mess_window_set(Korvex::ST_MES_WIN_IN);
  k.Mess_win_set(k.Mess, false);
  k.Mess_win_name_set(k.Mess, 5, 0);
  for (int f = 0; f < 17; ++f) {
    k.Mess_window_main();
    k.NamePlateUpdate();
  }
  ASSERT_EQ(k.Mess.mess_win_rno, Korvex::ST_MES_WIN_DISP_IN);

  std::vector<std::uint16_t> words;
  PutText(words, U"The court is now in session.");
  words.push_back(NEWLINE);
  PutText(words, U"Counsel, ");
  words.insert(words.end(), {COLOR, Korvex::MOJI_COL_BLUE});
  PutText(words, U"your opening statement.");
  words.insert(words.end(), {COLOR, Korvex::MOJI_COL_WHITE, END_TEXT});
  PutBlock(k, k.work_mess_buff, BuildBlock({words}));
  k.Gwk.Mess_move_flag = 1;
  k.Message_set(128);
  k.Mess.time = 0;
  k.Mess.Mess_trans_flag = 1;
  k.Message_main();
  k.Reg.DISPCNT |= 0x1000;  // objects shown: the glyphs stand under the object root
  k.register_trans();
  k.UpdateMessageBrightness();
  ASSERT_EQ(k.Mess.line, 1);
  ASSERT_TRUE(k.namePlate && k.namePlate->visible());

  auto& renderer = screens.renderer();
  renderer.BeginFrame();
  k.SubmitScreens(renderer);
  k.SubmitNamePlate(renderer);
  k.SubmitMessage(renderer);
  const plat::Image upper = Crop(screens.Present(), 0, 0, 1024, 768);
  int lit = 0;  // text lighter than the window's inside
  for (int y = 590; y < 700; ++y)
    for (int x = 160; x < 860; ++x) lit += upper.Pixel(x, y)[0] > 0xC0;
  EXPECT_GT(lit, 500);
  EXPECT_TRUE(MatchesGolden("story_page_with_name_plate", upper));
}

}  // namespace
}  // namespace kxtest
