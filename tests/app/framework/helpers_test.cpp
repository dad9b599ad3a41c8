/*
 * Checks the small framework helpers: list operations, text encoding, rectangle scaling,
 * enumeration counts and node attachment. The first groups call pure functions and compare
 * results, with the empty and malformed inputs included. The node tests need a world, so they
 * start a frame host, and the last one first writes a tiny asset pack for that host to load from.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/framework/app_error.h"
#include "app/framework/enum_helper.h"
#include "app/framework/list_helper.h"
#include "app/framework/nc_language.h"
#include "app/framework/node_extension.h"
#include "app/framework/option_data.h"
#include "app/framework/tln_ignore_localize_export.h"
#include "app/framework/tln_mathf.h"
#include "app/framework/tln_string_helper.h"
#include "platform/fs.h"
#include "tests/support/frame_host.h"

namespace {

using TellunTln::ListHelper;

// Dequeue takes from the front and Pop from the back, while Last only looks. On an empty list both
// removals give null and leave it empty.
TEST(ListHelper, QueueAndStackOnEmptyAndShortLists) {
  std::vector<std::shared_ptr<int>> list;
  EXPECT_TRUE(ListHelper::IsEmpty(list));
  EXPECT_EQ(ListHelper::Dequeue(list), nullptr);
  EXPECT_EQ(ListHelper::Pop(list), nullptr);
  EXPECT_TRUE(list.empty());
  auto one = std::make_shared<int>(1);
  ListHelper::Push(list, one);
  EXPECT_EQ(ListHelper::Last(list), one);
  EXPECT_EQ(list.size(), 1u);
  // The list is now 1, 2, so Dequeue gives 1 and Pop gives the 2 that is left.
  ListHelper::Enqueue(list, std::make_shared<int>(2));
  EXPECT_EQ(*ListHelper::Dequeue(list), 1);
  EXPECT_EQ(*ListHelper::Pop(list), 2);
  EXPECT_TRUE(ListHelper::IsEmpty(list));
}

// The three mark bytes come first even for empty text, and valid UTF-8 follows unchanged.
TEST(TlnStringHelper, Utf8WithBom) {
  struct Case { std::string in; std::vector<uint8_t> want; };
  const Case cases[] = {
      {"", {0xEF, 0xBB, 0xBF}},
      {"A", {0xEF, 0xBB, 0xBF, 'A'}},
      {"\xE6\xB3\x95", {0xEF, 0xBB, 0xBF, 0xE6, 0xB3, 0x95}},
      {"\xFF", {0xEF, 0xBB, 0xBF, 0xEF, 0xBF, 0xBD}},  // malformed byte: replacement character
  };
  for (const Case& c : cases) EXPECT_EQ(TlnStringHelper::ToUTF8WithBOMBytes(c.in), c.want) << c.in;
  // Each UTF-16 unit is written low byte first, with no byte order mark in front.
  EXPECT_EQ(TlnStringHelper::ToUtf16LeBytes("sa"), (std::vector<uint8_t>{'s', 0, 'a', 0}));
  // A four-byte UTF-8 character becomes a surrogate pair in UTF-16, so the round trip fails if the
  // halves are treated as separate characters.
  EXPECT_EQ(TlnStringHelper::ToUtf8(TlnStringHelper::ToUtf16("\xF0\x9F\x8E\xB2")), "\xF0\x9F\x8E\xB2");
}

TEST(TlnMathf, MultiplyScalesEveryField) {
  // Position is scaled along with size: x 1 becomes 4 just as width 3 becomes 12.
  EXPECT_EQ(TellunTln::TlnMathf::Multiply({1, 2, 3, 4}, 4), (plat::Rect{4, 8, 12, 16}));
}

// Loops run over 0 .. Length-1: a count stated too large reaches a value the enumeration
// lacks (its name falls back to another's), one too small misses the last value.
template <class E>
std::vector<std::string> NamesBelowTheCount(const char* (*name)(E)) {
  std::vector<std::string> names;
  for (int i = 0; i < TellunTln::EnumHelper::Length<E>(); ++i) names.emplace_back(name(static_cast<E>(i)));
  return names;
}

TEST(EnumHelper, TheStatedCountCoversEveryValueAndNoMore) {
  // With a count of 4 a fallback name would be appended, with 2 the last name would be missing;
  // either way the lists differ.
  EXPECT_EQ(NamesBelowTheCount(AppErrorTypeName), (std::vector<std::string>{"None", "Fatal", "LackOfLocalStorage"}));
  EXPECT_EQ(NamesBelowTheCount(NCLanguageName), (std::vector<std::string>{"English", "Japanese"}));
  OptionData options;
  // No names are compared for this enumeration; both flags must read back as set after the loop.
  for (int i = 0; i < TellunTln::EnumHelper::Length<OptionFlagType>(); ++i) options.SetFlag(static_cast<OptionFlagType>(i), true);
  EXPECT_TRUE(options.IsFlag(OptionFlagType::SoundBGM));
  EXPECT_TRUE(options.IsFlag(OptionFlagType::SoundSE));
}

TEST(NodeExtension, AttachCopyAndLoadChildren) {
  using TellunTln::NodeExtension;
  kxtest::FrameHost fh;
  auto& world = fh.host().world();
  plat::Node* parent = world.CreateNode("parent");
  // The parent is off the origin so the two ways of attaching differ: keeping the world position
  // would turn the child's local x from 5 into -95.
  parent->transform().position = {100, 0, 0};
  plat::Node* target = world.CreateNode("target");
  target->transform().position = {5, 0, 0};

  EXPECT_EQ(NodeExtension::ExtentionAddChild(nullptr, target), nullptr);
  EXPECT_EQ(NodeExtension::ExtentionAddChild(parent, target), target);
  EXPECT_EQ(target->parent(), parent);
  EXPECT_FLOAT_EQ(target->transform().position.x, 5);  // local placement kept

  // The prototype lives on the stack outside the world; the child made from it is a separate node
  // that carries its component too.
  plat::Node proto("proto");
  proto.AddComponent<TlnIgnoreLocalizeExport>();
  plat::Node* copy = NodeExtension::ExtentionCreateChild(parent, &proto);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->parent(), parent);
  EXPECT_TRUE(NodeExtension::HasComponent<TlnIgnoreLocalizeExport>(copy));
  EXPECT_FALSE(NodeExtension::HasComponent<TlnIgnoreLocalizeExport>(parent));
  EXPECT_EQ(NodeExtension::ExtentionCreateChild(parent, nullptr), nullptr);

  // A load that fails must return null without leaving a half-made node behind, hence the count
  // before and after.
  size_t before = world.NodeCount();
  EXPECT_EQ(NodeExtension::ExtentionLoadChild(parent, ""), nullptr);
  EXPECT_EQ(NodeExtension::ExtentionLoadChild(parent, "UI/NoSuchTemplate"), nullptr);
  EXPECT_EQ(world.NodeCount(), before);
}

TEST(NodeExtension, LoadChildFromAPackagedTemplate) {
  // Declared before the host so that the folder outlives it.
  kxtest::TempDir pack;
  plat::CreateDirectories(pack / "UI");
  plat::WriteFileAtomic(pack / "UI/Panel.json", std::string(R"({"name":"Panel","children":[{"name":"Button"}]})"));
  // The manifest ties the path that callers use to the template's file, and both are written
  // before the host is built on this folder.
  plat::WriteFileAtomic(pack / "manifest.json",
                        std::string(R"({"entries":[{"path":"UI/Panel","kind":"template","file":"UI/Panel.json"}]})"));
  kxtest::FrameHost::Options opt;
  opt.assetsDir = pack.path();
  kxtest::FrameHost fh(opt);
  plat::Node* parent = fh.host().world().CreateNode("parent");
  plat::Node* panel = TellunTln::NodeExtension::ExtentionLoadChild(parent, "UI/Panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->parent(), parent);
  // The template's own children have to arrive with it.
  EXPECT_NE(panel->Find("Button"), nullptr);
}

}  // namespace
