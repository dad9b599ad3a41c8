// UI texts by key: a missing key answers itself; a damaged text file changes nothing.
#include <gtest/gtest.h>

#include <string_view>

#include "platform/ui/label.h"
#include "platform/ui/localization.h"
#include "platform/ui/localize.h"
#include "tests/platform/ui/ui_scene.h"

namespace {

using plat::ui::Localization;

std::span<const uint8_t> Bytes(std::string_view s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

class Texts : public ::testing::Test {
 protected:
  kxtest::FrameHost host_{kxtest::WithoutGame()};
};

TEST_F(Texts, EachRunStartsWithNoLanguageAndNoTexts) {
  EXPECT_EQ(Localization::language(), "");
  EXPECT_FALSE(Localization::Exists("A"));
}

TEST_F(Texts, AKnownKeyAnswersItsTextAndAMissingKeyAnswersItself) {
  ASSERT_TRUE(Localization::Load("Japanese", Bytes(R"({"DIALOG_BUTTON_YES": "はい"})")));
  Localization::SetLanguage("Japanese");
  EXPECT_EQ(Localization::Get("DIALOG_BUTTON_YES"), "はい");
  EXPECT_TRUE(Localization::Exists("DIALOG_BUTTON_YES"));
  EXPECT_EQ(Localization::Get("AppError_Fatal"), "AppError_Fatal");
  EXPECT_FALSE(Localization::Exists("AppError_Fatal"));
  Localization::SetLanguage("English");
  EXPECT_EQ(Localization::Get("DIALOG_BUTTON_YES"), "DIALOG_BUTTON_YES");
}

TEST_F(Texts, ADamagedFileChangesNoText) {
  Localization::SetLanguage("English");
  Localization::Set("English", "A", "one");
  EXPECT_FALSE(Localization::Load("English", Bytes(R"({"A": "two", "B": 3})")));
  EXPECT_FALSE(Localization::Load("English", Bytes("not json")));
  EXPECT_FALSE(Localization::Load("English", Bytes(R"(["A"])")));
  EXPECT_EQ(Localization::Get("A"), "one");
  EXPECT_EQ(Localization::Get("B"), "B");
}

TEST_F(Texts, ALocalizedLabelShowsItsKeysTextAndFollowsTheLanguage) {
  Localization::Set("Japanese", "DIALOG_BUTTON_NO", "いいえ");
  Localization::Set("English", "DIALOG_BUTTON_NO", "No");
  Localization::SetLanguage("English");
  plat::Node* n = host_.host().world().CreateNode("caption");
  auto* label = n->AddComponent<plat::ui::Label>();
  auto loc = std::make_unique<plat::ui::Localize>();
  loc->key = "DIALOG_BUTTON_NO";
  n->AddComponent(std::move(loc));
  EXPECT_EQ(label->text(), "No");
  Localization::SetLanguage("Japanese");
  host_.Step(2);
  EXPECT_EQ(label->text(), "いいえ");
  Localization::SetLanguage("French");
  host_.Step();
  EXPECT_EQ(label->text(), "DIALOG_BUTTON_NO");
}

}  // namespace
