// The nodes' remembered world matrices and component casts answer as computing them afresh.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/node.h"

namespace {

using plat::Mat4;
using plat::Node;
using plat::Quat;
using plat::Transform;
using plat::Vec3;

// The product as written out, term by term from zero, with no shortcut.
Mat4 Multiply(const Mat4& a, const Mat4& b) {
  Mat4 r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += a.at(row, k) * b.at(k, col);
      r.at(row, col) = s;
    }
  return r;
}

Mat4 Local(const Transform& t) {
  return Multiply(Multiply(Mat4::Translate(t.position), Mat4::Rotate(t.rotation)), Mat4::Scale(t.scale));
}

Mat4 FreshWorld(const Node& n) {
  return n.parent() != nullptr ? Multiply(FreshWorld(*n.parent()), Local(n.transform())) : Local(n.transform());
}

bool SameBits(const Mat4& a, const Mat4& b) { return std::memcmp(a.m.data(), b.m.data(), sizeof a.m) == 0; }

std::string Show(const Mat4& m) {
  std::string s;
  for (float v : m.m) s += std::to_string(v) + (std::signbit(v) ? "(-) " : " ");
  return s;
}

TEST(NodeCache, TrsAndProductsKeepTheBitsOfTheFullProducts) {
  const Quat turn = Quat::AxisAngle({0.3f, -1, 0.5f}, 0.7f);
  const std::vector<Transform> cases = {
      {},
      {{-0.0f, 0.0f, -0.0f}, {}, {1, 1, 1}},            // signed zeros come out positive
      {{12.5f, -3, 0.25f}, turn, {2, -0.5f, 1}},
      {{1, 2, 3}, {-0.0f, 0, -0.0f, 1}, {-0.0f, 0, 3}},  // a flattened axis
      {{1e7f, -1e-7f, 3}, Quat::AxisAngle({0, 0, 1}, 3.1f), {1e-3f, 1e3f, -1}},
  };
  for (const Transform& t : cases) {
    EXPECT_TRUE(SameBits(t.Local(), Local(t))) << Show(t.Local()) << "\n" << Show(Local(t));
    const Mat4 other = Local(cases[2]);
    EXPECT_TRUE(SameBits(t.Local() * other, Multiply(Local(t), other)));
  }
}

// Root, a child and a grandchild; each case changes the tree after its matrices were read.
struct Tree {
  plat::Scene scene{0, "s"};  // a node made a root stays in it
  Node* root = scene.CreateRoot("root");
  Node* other = scene.CreateRoot("other");
  Node* mid;
  Node* leaf;
  Tree() {
    root->transform().position = {100, 50, 0};
    root->transform().scale = {2, 2, 1};
    mid = root->CreateChild("mid");
    mid->transform().position = {10, 0, 0};
    mid->transform().rotation = Quat::AxisAngle({0, 0, 1}, 0.5f);
    leaf = mid->CreateChild("leaf");
    leaf->transform().position = {1, 2, 0};
    other->transform().position = {-7, 3, 1};
  }
};

TEST(NodeCache, AWorldMatrixFollowsEveryChangeAboveOrOnItsNode) {
  const std::vector<std::pair<const char*, std::function<void(Tree&)>>> changes = {
      {"nothing", [](Tree&) {}},
      {"its own position", [](Tree& t) { t.leaf->transform().position.x = 4; }},
      {"its own sign of zero", [](Tree& t) { t.leaf->transform().position.z = -0.0f; }},
      {"its parent's rotation", [](Tree& t) { t.mid->transform().rotation = Quat::AxisAngle({0, 0, 1}, -1); }},
      {"the root's scale", [](Tree& t) { t.root->transform().scale = {0.5f, 3, 1}; }},
      {"the root moved, then back", [](Tree& t) {
         t.root->transform().position.y = 9;
         (void)t.leaf->LocalToWorld();
         t.root->transform().position.y = 50;
       }},
      {"its parent under another root", [](Tree& t) { t.mid->SetParent(t.other); }},
      {"its parent made a root", [](Tree& t) { t.mid->SetParent(nullptr); }},
      {"moved under the root itself", [](Tree& t) { t.leaf->SetParent(t.root); }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    Tree t;
    (void)t.leaf->LocalToWorld();
    (void)t.mid->LocalToWorld();
    change(t);
    for (Node* n : {t.root, t.mid, t.leaf})
      EXPECT_TRUE(SameBits(n->LocalToWorld(), FreshWorld(*n))) << n->name() << ": " << Show(n->LocalToWorld());
    EXPECT_TRUE(SameBits(t.leaf->LocalToWorld(), FreshWorld(*t.leaf)));  // asked twice
  }
}

TEST(NodeCache, ACopiedTreeHasItsOwnMatrices) {
  Tree t;
  (void)t.leaf->LocalToWorld();
  auto copy = t.root->CloneTree();
  copy->transform().position = {0, 0, 0};
  Node* leaf = copy->Find("mid/leaf");
  ASSERT_NE(leaf, nullptr);
  EXPECT_TRUE(SameBits(leaf->LocalToWorld(), FreshWorld(*leaf)));
  EXPECT_TRUE(SameBits(t.leaf->LocalToWorld(), FreshWorld(*t.leaf)));
}

class Base : public plat::ComponentOf<Base> {};
class Derived : public Base {
 public:
  std::unique_ptr<Component> Clone() const override { return std::make_unique<Derived>(*this); }
};
class Listener {
 public:
  virtual ~Listener() = default;
  int heard = 0;
};
// A second base with its own table: the listener lies at a distance from the component.
class Both : public plat::ComponentOf<Both>, public Listener {};
class Alone : public plat::ComponentOf<Alone> {};

TEST(NodeCache, AComponentCastAnswersAsDynamicCastAndKeepsAnswering) {
  Node n("n");
  std::vector<plat::Component*> cs = {n.AddComponent<Base>(), n.AddComponent<Derived>(), n.AddComponent<Both>(),
                                      n.AddComponent<Alone>()};
  for (int round = 0; round < 2; ++round) {  // the second round takes the remembered answers
    for (plat::Component* c : cs) {
      SCOPED_TRACE(typeid(*c).name());
      EXPECT_EQ(plat::ComponentCast<Base>(c), dynamic_cast<Base*>(c));
      EXPECT_EQ(plat::ComponentCast<Derived>(c), dynamic_cast<Derived*>(c));
      EXPECT_EQ(plat::ComponentCast<Listener>(c), dynamic_cast<Listener*>(c));
      EXPECT_EQ(plat::ComponentCast<Alone>(c), dynamic_cast<Alone*>(c));
    }
  }
  EXPECT_NE(static_cast<void*>(plat::ComponentCast<Listener>(cs[2])), static_cast<void*>(cs[2]));
  EXPECT_EQ(plat::ComponentCast<Base>(nullptr), nullptr);
  EXPECT_EQ(n.GetComponent<Derived>(), cs[1]);
  EXPECT_EQ(n.GetComponent<Listener>(), dynamic_cast<Listener*>(cs[2]));
}

}  // namespace
