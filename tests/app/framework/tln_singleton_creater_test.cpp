// The singleton creator makes its template's copy once per run, named exactly like the
// template, and keeps it across scene loads.
#include <gtest/gtest.h>

#include "app/framework/tln_singleton_creater.h"
#include "tests/app/shell_scene.h"

namespace {

class SingletonCreater : public kxtest::ShellScene {};

TEST_F(SingletonCreater, MakesOneCopyThatSurvivesSceneLoadsAndIsFoundAgainByName) {
  auto templ = std::make_shared<plat::Node>("Core");
  templ->CreateChild("part");
  host().world().RegisterScene(1, "scene", [templ](plat::Scene& s) {
    auto c = std::make_unique<TlnSingletonCreater>();  // its fields are set before it wakes
    c->m_template = templ;
    s.CreateRoot("creator")->AddComponent(std::move(c));
  });
  host().world().LoadScene(1, plat::LoadMode::Single);
  frames().Step();
  plat::Node* copy = host().world().FindRoot("Core");
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy->Find("part"), nullptr);
  host().world().LoadScene(1, plat::LoadMode::Single);
  frames().Step();
  int copies = 0;
  for (auto& r : host().world().PersistentScene().roots()) copies += r->name() == "Core";
  EXPECT_EQ(copies, 1);
  EXPECT_EQ(host().world().FindRoot("Core"), copy);
}

}  // namespace
