// UI texts by key: a missing key answers itself; a damaged text file changes nothing; the
// packaged texts of a language are read on its first lookup.
#include <gtest/gtest.h>

#include <string_view>

#include "platform/fs.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

#include "platform/ui/label.h"
#include "platform/ui/localization.h"
#include "platform/ui/localize.h"
#include "tests/platform/ui/ui_scene.h"

namespace {

using plat::ui::Localization;

// Checks text lookup by key in the current language, from texts loaded as JSON bytes, set one by
// one or read from a pack on disk. The tests call Localization statically and look up only after
// choosing a language. The pack tests write the files first, then start a host on that directory,
// so that the first lookup finds them. A key without a text comes back unchanged, which is how the
// tests recognise missing or rejected texts.
std::span<const uint8_t> Bytes(std::string_view s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

class Texts : public ::testing::Test {
 protected:
  // Localization is called without an object, so there is none to recreate between tests. Each
  // test starts a new host, and the first test checks that language and texts are then empty.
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
  // Texts belong to one language: after the switch the Japanese entry is not used as a substitute,
  // and the key comes back.
  Localization::SetLanguage("English");
  EXPECT_EQ(Localization::Get("DIALOG_BUTTON_YES"), "DIALOG_BUTTON_YES");
}

TEST_F(Texts, ADamagedFileChangesNoText) {
  Localization::SetLanguage("English");
  Localization::Set("English", "A", "one");
  // Loading is all or nothing. The number under B rejects the whole file, so the valid "two" must
  // not replace "one" either.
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
  // The key is set before the component is attached, because the label is expected to show the
  // text right after AddComponent, with no frame run in between.
  loc->key = "DIALOG_BUTTON_NO";
  n->AddComponent(std::move(loc));
  EXPECT_EQ(label->text(), "No");
  Localization::SetLanguage("Japanese");
  // The label follows a language change while frames run, so the test steps before it looks.
  host_.Step(2);
  EXPECT_EQ(label->text(), "いいえ");
  Localization::SetLanguage("French");
  host_.Step();
  EXPECT_EQ(label->text(), "DIALOG_BUTTON_NO");
}

// A pack whose only entry is "_Localization/English" with these bytes (none: no entry).
struct PackagedCase {
  const char* name;
  const char* json;  // nullptr: the pack has no texts
  // Equal to the key itself when no usable text is found. The test also derives the expected
  // result of Exists from this.
  const char* fatalText;  // what "AppError_Fatal" answers in English
  bool logged;
};

class PackagedTexts : public testing::TestWithParam<PackagedCase> {};

TEST_P(PackagedTexts, AreReadOnTheFirstLookupOfTheirLanguage) {
  const PackagedCase& c = GetParam();
  kxtest::TempDir pack;
  // The entry list is left open here. Each branch adds one entry, and the closing brackets are
  // added when the manifest is written.
  std::string manifest = R"({"version": 1, "entries": [)";
  if (c.json != nullptr) {
    manifest += R"({"path": "_Localization/English", "kind": "text", "file": "_Localization/English.json"})";
    plat::CreateDirectories(pack / "_Localization");
    plat::WriteFileAtomic(pack / "_Localization/English.json", std::string(c.json));
  } else {
    // An unrelated entry keeps the manifest valid and not empty, so this case tests a missing
    // language entry and nothing else.
    manifest += R"({"path": "license", "kind": "text", "file": "license.txt"})";
    plat::WriteFileAtomic(pack / "license.txt", std::string("notice"));
  }
  plat::WriteFileAtomic(pack / "manifest.json", manifest + "]}");
  kxtest::FrameHost::Options o = kxtest::WithoutGame();
  o.assetsDir = pack.path();
  kxtest::FrameHost host(o);
  // Capturing starts before the first Get, since that lookup reads the file and logs its error.
  kxtest::ErrorLogCapture log;
  Localization::SetLanguage("English");
  EXPECT_EQ(Localization::Get("AppError_Fatal"), c.fatalText);
  EXPECT_EQ(Localization::Exists("AppError_Fatal"), std::string(c.fatalText) != "AppError_Fatal");
  // No case holds this key. It is the third lookup in English, so an error logged at every lookup
  // would push the count past one.
  EXPECT_EQ(Localization::Get("DIALOG_BUTTON_OK"), "DIALOG_BUTTON_OK");
  EXPECT_EQ(log.errors.size(), c.logged ? 1u : 0u) << "logged once, not at every lookup";
  Localization::SetLanguage("Japanese");
  EXPECT_EQ(Localization::Get("AppError_Fatal"), "AppError_Fatal") << "another language has its own texts";
}

// A pack without the language is normal and logs nothing, while a file that is there but unusable
// logs an error. In a_text_not_a_string the bad B also discards the good "Broken", the same
// all-or-nothing rule as for Load.
INSTANTIATE_TEST_SUITE_P(
    Cases, PackagedTexts,
    testing::Values(PackagedCase{"shipped", R"({"AppError_Fatal": "Broken"})", "Broken", false},
                    PackagedCase{"not_in_the_pack", nullptr, "AppError_Fatal", false},
                    PackagedCase{"not_json", "{\"AppError_Fatal\": ", "AppError_Fatal", true},
                    PackagedCase{"a_text_not_a_string", R"({"AppError_Fatal": "Broken", "B": 3})", "AppError_Fatal", true},
                    PackagedCase{"a_list", R"(["AppError_Fatal"])", "AppError_Fatal", true}),
    [](const testing::TestParamInfo<PackagedCase>& i) { return std::string(i.param.name); });

TEST(PackagedTextsAndSetOnes, ATextSetBeforeTheFirstLookupWinsOverThePackagedOne) {
  kxtest::TempDir pack;
  plat::WriteFileAtomic(pack / "manifest.json",
                        std::string(R"({"version": 1, "entries": [{"path": "_Localization/English", "kind": "text", )"
                                    R"("file": "English.json"}]})"));
  plat::WriteFileAtomic(pack / "English.json", std::string(R"({"A": "packaged", "B": "packaged"})"));
  kxtest::FrameHost::Options o = kxtest::WithoutGame();
  o.assetsDir = pack.path();
  kxtest::FrameHost host(o);
  Localization::SetLanguage("English");
  // Set comes before any lookup, so the packaged file is read later, at the first Get. That read
  // may add B but must not overwrite A.
  Localization::Set("English", "A", "set");
  EXPECT_EQ(Localization::Get("A"), "set");
  EXPECT_EQ(Localization::Get("B"), "packaged");
  // Clear drops the set text and lets the pack be read again. The language stays chosen: the next
  // Get finds the English text without another SetLanguage.
  Localization::Clear();
  EXPECT_EQ(Localization::Get("A"), "packaged") << "read again after a clear";
}

}  // namespace
