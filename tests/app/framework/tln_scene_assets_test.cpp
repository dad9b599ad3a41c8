// Scene-asset lookup: registries in creation order, directory parts compared exactly,
// names ignoring case, typed searches, and persistence across single-mode scene loads.
#include <gtest/gtest.h>

#include "app/framework/tln_scene_assets.h"
#include "tests/app/shell_scene.h"

namespace {

class SceneAssets : public kxtest::ShellScene {
 protected:
  // The list of registries is static and would carry over into the next test. This body runs
  // before the base class's destructor, so the list is emptied while the scene still exists.
  ~SceneAssets() override { TlnSceneAssets::Clear(false); }
  // Makes a node, at the top level unless a parent is given, and adds a registry to it. The fields
  // are filled after the component is added, so lookups must read them when Load is called, not
  // when the registry joins the list.
  TlnSceneAssets* Registry(const std::string& node, const std::string& dir,
                           std::vector<std::shared_ptr<SceneAsset>> assets, plat::Node* parent = nullptr) {
    plat::Node* n = parent ? parent->CreateChild(node) : host().world().CreateNode(node);
    auto* r = n->AddComponent<TlnSceneAssets>();
    r->DirectoryName = dir;
    r->Assets = std::move(assets);
    return r;
  }
  static std::shared_ptr<SceneAsset> Tex(const std::string& name) {
    // The texture itself may be null, as these tests use only the asset's name and type.
    return std::make_shared<TextureAsset>(name, nullptr);
  }
};

// Both registries answer to the same key, so comparing pointers shows which one was used.
TEST_F(SceneAssets, TheRegistryCreatedFirstWins) {
  auto first = Tex("bg0001"), second = Tex("bg0001");
  Registry("a", "bg", {first});
  Registry("b", "bg", {second});
  EXPECT_EQ(TlnSceneAssets::Load("bg/bg0001"), first);
}

struct KeyCase {
  const char* name;
  std::string dir;
  std::string asset;
  std::string key;
  bool found;
  friend void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }
};

class SceneAssetKeys : public SceneAssets, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(SceneAssetKeys, Lookup) {
  auto a = Tex(GetParam().asset);
  // The null entry in front checks that empty slots are passed over.
  Registry("r", GetParam().dir, {nullptr, a});
  EXPECT_EQ(TlnSceneAssets::Load(GetParam().key) != nullptr, GetParam().found);
}

// The last slash divides a key: "2D/retry/Dialog_Retry" has directory "2D/retry" and name
// "Dialog_Retry". Backslashes turn into slashes only in the directory part, so "a\b/c" finds
// "a/b", while "bg\bg0001" has no directory and is a name as a whole.
INSTANTIATE_TEST_SUITE_P(
    Keys, SceneAssetKeys,
    ::testing::Values(KeyCase{"ExactKey", "bg", "bg0001", "bg/bg0001", true},
                      KeyCase{"NameIgnoresCase", "bg", "bg0001", "bg/BG0001", true},
                      KeyCase{"DirectoryIsCaseSensitive", "bg", "bg0001", "BG/bg0001", false},
                      KeyCase{"BackslashIsPartOfTheName", "bg", "bg0001", "bg\\bg0001", false},
                      KeyCase{"BackslashKeyMatchesAnEmptyDirectory", "", "bg\\bg0001", "bg\\bg0001", true},
                      KeyCase{"NoDirectoryMatchesEmptyOnly", "bg", "bg0001", "bg0001", false},
                      KeyCase{"NestedDirectory", "2D/retry", "Dialog_Retry", "2D/retry/Dialog_Retry", true},
                      KeyCase{"BackslashInDirectoryBecomesSlash", "a/b", "c", "a\\b/c", true},
                      KeyCase{"ExtensionIsKept", "bg", "bg0001", "bg/bg0001.png", false},
                      KeyCase{"UnknownKey", "bg", "bg0001", "bg/bg0002", false}),
    [](const auto& info) { return std::string(info.param.name); });

class Derived : public TextureAsset {
 public:
  using TextureAsset::TextureAsset;
};

// Load with a template argument accepts any asset that can be used as that type. Load with a
// typeid needs the very same type, so asking for TextureAsset misses the derived one.
TEST_F(SceneAssets, TheTypedSearchWantsTheExactTypeAndTheGenericOneTakesDerivedTypes) {
  auto d = std::make_shared<Derived>("x", nullptr);
  Registry("r", "t", {d});
  EXPECT_EQ(TlnSceneAssets::Load<TextureAsset>("t/x"), d);
  EXPECT_EQ(TlnSceneAssets::Load("t/x", typeid(TextureAsset)), nullptr);
  EXPECT_EQ(TlnSceneAssets::Load("t/x", typeid(Derived)), d);
  EXPECT_EQ(TlnSceneAssets::Load<TemplateAsset>("t/x"), nullptr);
}

TEST_F(SceneAssets, ARegistryLeavesTheListWhenDestroyed) {
  auto* r = Registry("r", "bg", {Tex("a")});
  EXPECT_EQ(TlnSceneAssets::AssetsList().size(), 1u);
  r->node()->Destroy();
  frames().Step();
  EXPECT_TRUE(TlnSceneAssets::AssetsList().empty());
  EXPECT_EQ(TlnSceneAssets::Load("bg/a"), nullptr);
}

TEST_F(SceneAssets, APersistentRegistrySurvivesASingleLoadAndOneBelowItIsCarried) {
  host().world().RegisterScene(1, "one", [](plat::Scene&) {});
  host().world().RegisterScene(2, "two", [](plat::Scene&) {});
  // The registries must belong to a scene that the later single-mode load will unload; otherwise
  // surviving it would prove nothing.
  host().world().LoadScene(1, plat::LoadMode::Single);
  auto* outer = Registry("outer", "bg", {Tex("a")});
  outer->IsDontDestroyOnLoad = true;
  auto* inner = Registry("inner", "ch", {Tex("b")}, outer->node());
  inner->IsDontDestroyOnLoad = true;
  auto* plain = Registry("plain", "x", {Tex("c")});
  // The flags were set after the components were added, and this frame lets the registries act on
  // them.
  frames().Step();
  EXPECT_TRUE(outer->isExecDontDestroy());
  // The inner registry makes no request of its own, since it sits below a persistent node and is
  // carried along with it.
  EXPECT_FALSE(inner->isExecDontDestroy());
  host().world().LoadScene(2, plat::LoadMode::Single);
  frames().Step();
  EXPECT_NE(TlnSceneAssets::Load("bg/a"), nullptr);
  EXPECT_NE(TlnSceneAssets::Load("ch/b"), nullptr);
  EXPECT_EQ(TlnSceneAssets::Load("x/c"), nullptr);
  (void)plain;
}

TEST_F(SceneAssets, ClearWithDestroyRemovesTheRegistriesAndThePersistentObjects) {
  auto* r = Registry("p", "bg", {Tex("a")});
  r->SetDontDestroy();
  // The list is empty at once, while the node is looked for only after a frame.
  TlnSceneAssets::Clear(true);
  EXPECT_TRUE(TlnSceneAssets::AssetsList().empty());
  frames().Step();
  EXPECT_EQ(host().world().FindRoot("p"), nullptr);
}

}  // namespace
