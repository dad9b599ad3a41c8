// The nodes' remembered world matrices, component casts and the world's list of live
// components answer as computing them afresh.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/math.h"
#include "platform/node.h"
#include "platform/world.h"
#include "tests/support/frame_host.h"

namespace {

using plat::Mat4;
using plat::Node;
using plat::Quat;
using plat::Transform;
using plat::Vec3;

// The product as written out, term by term from zero, with no shortcut.
Mat4 Multiply(const Mat4& a, const Mat4& b) {
  // The loops assign all sixteen elements, so the initial content of `r` does not matter.
  Mat4 r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      // Starting from positive zero matters to the bits: 0 + -0 is +0, so a sum of negative zeros
      // comes out positive. The terms are added in the order of `k`, since float addition rounds
      // differently in another order.
      float s = 0;
      for (int k = 0; k < 4; ++k) s += a.at(row, k) * b.at(k, col);
      r.at(row, col) = s;
    }
  return r;
}

// Translation times rotation times scale, grouped from the left; another grouping could round
// differently and fail the comparison of bits.
Mat4 Local(const Transform& t) {
  return Multiply(Multiply(Mat4::Translate(t.position), Mat4::Rotate(t.rotation)), Mat4::Scale(t.scale));
}

// Climbs to the root and multiplies on the way back down, reading transforms and never a
// remembered matrix. That makes it the reference for `LocalToWorld`.
Mat4 FreshWorld(const Node& n) {
  return n.parent() != nullptr ? Multiply(FreshWorld(*n.parent()), Local(n.transform())) : Local(n.transform());
}

// Compares bytes, not values, so -0 and +0 differ although == calls them equal.
bool SameBits(const Mat4& a, const Mat4& b) { return std::memcmp(a.m.data(), b.m.data(), sizeof a.m) == 0; }

// Six decimals are printed, so matrices that differ only in low bits can look the same in a
// failure message.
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
    // The right-hand factor turns, moves and mirrors, so the product is checked with more than an
    // identity.
    const Mat4 other = Local(cases[2]);
    EXPECT_TRUE(SameBits(t.Local() * other, Multiply(Local(t), other)));
  }
}

// Root, a child and a grandchild; each case changes the tree after its matrices were read.
struct Tree {
  // Declared before `root` and `other`, which are made from it: members are initialised in the
  // order of declaration.
  plat::Scene scene{0, "s"};  // a node made a root stays in it
  Node* root = scene.CreateRoot("root");
  Node* other = scene.CreateRoot("other");
  Node* mid;
  Node* leaf;
  Tree() {
    // The offsets, scale and turn all differ from the identity, so a matrix that leaves out an
    // ancestor shows.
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
         // The read between the two writes makes the leaf remember a matrix for y = 9. Going back
         // to 50 must replace that one, although 50 was already seen before.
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
    // A new tree for each change, read once beforehand so that there are remembered matrices which
    // could go stale.
    Tree t;
    (void)t.leaf->LocalToWorld();
    (void)t.mid->LocalToWorld();
    change(t);
    for (Node* n : {t.root, t.mid, t.leaf})
      EXPECT_TRUE(SameBits(n->LocalToWorld(), FreshWorld(*n))) << n->name() << ": " << Show(n->LocalToWorld());
    // The loop has just read this matrix, so this read may be answered from memory and must still
    // agree.
    EXPECT_TRUE(SameBits(t.leaf->LocalToWorld(), FreshWorld(*t.leaf)));  // asked twice
  }
}

TEST(NodeCache, ACopiedTreeHasItsOwnMatrices) {
  Tree t;
  (void)t.leaf->LocalToWorld();
  // Copied after the leaf was read, so anything remembered and carried into the copy would be
  // found out.
  auto copy = t.root->CloneTree();
  // Moves the copy's root from (100, 50, 0) to the origin. The copied leaf has to follow, and the
  // original leaf has to stay.
  copy->transform().position = {0, 0, 0};
  Node* leaf = copy->Find("mid/leaf");
  ASSERT_NE(leaf, nullptr);
  EXPECT_TRUE(SameBits(leaf->LocalToWorld(), FreshWorld(*leaf)));
  EXPECT_TRUE(SameBits(t.leaf->LocalToWorld(), FreshWorld(*t.leaf)));
}

class Base : public plat::ComponentOf<Base> {};
class Derived : public Base {
 public:
  // `ComponentOf` was given Base, so Derived makes its own clone to keep its full type.
  std::unique_ptr<Component> Clone() const override { return std::make_unique<Derived>(*this); }
};
class Listener {
 public:
  // The virtual destructor makes this type polymorphic, with no tie to the component classes.
  virtual ~Listener() = default;
  int heard = 0;
};
// A second base with its own table: the listener lies at a distance from the component.
class Both : public plat::ComponentOf<Both>, public Listener {};
// Related to none of the others except through the component base, so casts between it and them
// must give null.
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
  // Confirms that the listener case really involves a shifted address, which a remembered yes or
  // no alone could not reproduce.
  EXPECT_NE(static_cast<void*>(plat::ComponentCast<Listener>(cs[2])), static_cast<void*>(cs[2]));
  EXPECT_EQ(plat::ComponentCast<Base>(nullptr), nullptr);
  // The lookup must pass over the plain Base added before it.
  EXPECT_EQ(n.GetComponent<Derived>(), cs[1]);
  EXPECT_EQ(n.GetComponent<Listener>(), dynamic_cast<Listener*>(cs[2]));
}

// --- The live components a pass walks --------------------------------------------------------

// Knows whether it is live as the hooks tell it, so the fresh walk below does not ask the world.
class Live : public plat::ComponentOf<Live> {
 public:
  bool live = false;
  int frames = 0;
  // Set by a test to act from inside a hook; when empty, the hook just keeps its records.
  std::function<void(Live&)> onFrame, onEnable;

 protected:
  void OnEnable() override {
    // Set before the callback, so a callback that looks at the component finds it live.
    live = true;
    if (onEnable) onEnable(*this);
  }
  void OnDisable() override { live = false; }
  void OnFrame() override {
    ++frames;
    if (onFrame) onFrame(*this);
  }
};

// Collects in the order of the pass: a node's own components, then its children, depth first. A
// destroyed or inactive node cuts off everything below it.
void FreshWalk(const Node& n, std::vector<plat::Component*>& out) {
  if (n.IsDestroyed() || !n.activeSelf()) return;
  for (auto& c : n.components()) {
    // Components of other types are left out, so the comparison with the world's list needs worlds
    // where Live is the sole type in the pass.
    auto* l = plat::ComponentCast<Live>(c.get());
    if (!c->IsDestroyed() && c->enabled() && l != nullptr && l->live) out.push_back(c.get());
  }
  for (auto& ch : n.children()) FreshWalk(*ch, out);
}

// Persistent roots come first, then the loaded scenes in their order. The lists are compared as
// vectors, so order counts as much as content.
std::vector<plat::Component*> FreshWalk(plat::World& w) {
  std::vector<plat::Component*> out;
  for (auto& r : w.PersistentScene().roots()) FreshWalk(*r, out);
  for (auto& s : w.LoadedScenes())
    for (auto& r : s->roots()) FreshWalk(*r, out);
  return out;
}

// Destroyed nodes or components still held after a sweep.
int Leftovers(const Node& n) {
  // Goes below destroyed and inactive nodes too, unlike the walk above, so nothing held there is
  // missed.
  int k = n.IsDestroyed() ? 1 : 0;
  for (auto& c : n.components()) k += c->IsDestroyed() ? 1 : 0;
  for (auto& ch : n.children()) k += Leftovers(*ch);
  return k;
}
int Leftovers(plat::World& w) {
  int k = 0;
  for (auto& r : w.PersistentScene().roots()) k += Leftovers(*r);
  for (auto& s : w.LoadedScenes())
    for (auto& r : s->roots()) k += Leftovers(*r);
  return k;
}

// Two scenes and the persistent one: a (a1, a2) > b (b) > c (c) and a root "off", inactive,
// with a component, in the first; d (d) in the second; p (p) kept across loads.
struct Stage {
  kxtest::FrameHost fh{NoGame()};
  // Borrowed from the world: after a change destroys one of these and the sweep has run, its
  // pointer must not be used.
  Node *a, *b, *c, *d, *p, *off;
  Live *a1, *a2, *bc, *cc, *dc;
  static kxtest::FrameHost::Options NoGame() {
    kxtest::FrameHost::Options o;
    o.installGame = false;
    return o;
  }
  plat::World& world() { return fh.host().world(); }
  Stage() {
    // The scene builders are empty; the constructor places the nodes itself to keep pointers to
    // them.
    world().RegisterScene(0, "first", [](plat::Scene&) {});
    world().RegisterScene(1, "second", [](plat::Scene&) {});
    p = world().CreateNode("p");
    p->AddComponent<Live>();
    // Marked before the first load, which is a Single one, so that `p` is kept through it.
    world().MarkPersistent(p);
    world().LoadScene(0, plat::LoadMode::Single);
    a = world().CreateNode("a");
    a1 = a->AddComponent<Live>();
    a2 = a->AddComponent<Live>();
    b = a->CreateChild("b");
    bc = b->AddComponent<Live>();
    c = b->CreateChild("c");
    cc = c->AddComponent<Live>();
    off = world().CreateNode("off");
    off->SetActive(false);
    off->AddComponent<Live>();
    world().LoadScene(1, plat::LoadMode::Additive);
    // The scene just loaded is the last in the list, and the root is made in it directly.
    d = world().LoadedScenes().back()->CreateRoot("d");
    dc = d->AddComponent<Live>();
    // Two levels with a component on each, so an instance has to add two entries in the right
    // order. The world takes ownership of the prototype.
    auto proto = std::make_unique<Node>("t");
    proto->AddComponent<Live>();
    proto->CreateChild("tc")->AddComponent<Live>();
    world().RegisterTemplate("t", std::move(proto));
  }
};

TEST(NodeCache, TheLiveComponentsFollowEveryChangeOfTheTree) {
  const std::vector<std::pair<const char*, std::function<void(Stage&)>>> changes = {
      {"nothing", [](Stage&) {}},
      {"a root added", [](Stage& s) { s.world().CreateNode("new")->AddComponent<Live>(); }},
      {"a child added", [](Stage& s) { s.b->CreateChild("new")->AddComponent<Live>(); }},
      {"a component added", [](Stage& s) { s.c->AddComponent<Live>(); }},
      {"a component added to an inactive node", [](Stage& s) { s.off->AddComponent<Live>(); }},
      {"a template made under a node", [](Stage& s) { s.world().Instantiate("t", s.b); }},
      {"a component disabled", [](Stage& s) { s.bc->SetEnabled(false); }},
      {"a component enabled again", [](Stage& s) {
         // Reading the list while `a2` is off has it remembered without the component. Enabling
         // must then put it back in its place between `a1` and `bc`, not at the end.
         s.a2->SetEnabled(false);
         (void)s.world().PassComponents();
         s.a2->SetEnabled(true);
       }},
      {"a node deactivated", [](Stage& s) { s.b->SetActive(false); }},
      {"an inactive node activated", [](Stage& s) { s.off->SetActive(true); }},
      {"a component destroyed", [](Stage& s) { s.cc->Destroy(); }},
      {"a node destroyed", [](Stage& s) { s.b->Destroy(); }},
      {"a node moved to another scene's root", [](Stage& s) { s.c->SetParent(s.d); }},
      {"a node made a root", [](Stage& s) { s.b->SetParent(nullptr); }},
      {"a node moved under an inactive one", [](Stage& s) { s.b->SetParent(s.off); }},
      {"a node kept across loads", [](Stage& s) { s.world().MarkPersistent(s.d); }},
      {"a scene loaded alone", [](Stage& s) { s.world().LoadScene(1, plat::LoadMode::Single); }},
      {"a scene loaded beside", [](Stage& s) {
         s.world().LoadScene(0, plat::LoadMode::Additive);
         s.world().CreateNode("there")->AddComponent<Live>();
       }},
      {"a hook adds a node as it goes live", [](Stage& s) {
         // The callback is set before the component is added, so it is there for the first enable.
         // The spawned component has no callback, which ends the chain.
         auto l = std::make_unique<Live>();
         l->onEnable = [](Live& me) { me.node()->CreateChild("spawned")->AddComponent<Live>(); };
         s.c->AddComponent(std::move(l));
       }},
      {"a frame hook destroys a node and disables a component", [](Stage& s) {
         // `a1` comes before `cc` and `dc` in the walk, so both are removed or disabled while
         // still ahead of the running pass.
         s.a1->onFrame = [&s](Live& me) {
           s.c->Destroy();
           s.dc->SetEnabled(false);
           // Clears itself so that the change happens in one frame.
           me.onFrame = nullptr;
         };
       }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    Stage s;
    s.fh.Step(2);  // quiet frames: the list and the sweep's state are remembered
    // Checks the starting point and has the list remembered just before the change.
    ASSERT_EQ(s.world().PassComponents(), FreshWalk(s.world()));
    change(s);
    // Asked before any step: the change must show at once, without waiting for a frame or a sweep.
    EXPECT_EQ(s.world().PassComponents(), FreshWalk(s.world()));
    s.fh.Step();  // its hooks and the sweep
    EXPECT_EQ(s.world().PassComponents(), FreshWalk(s.world()));
    // After the step nothing destroyed may still be held, so the sweep must have noticed the
    // change after its quiet frames.
    EXPECT_EQ(Leftovers(s.world()), 0);
    s.fh.Step();
    EXPECT_EQ(s.world().PassComponents(), FreshWalk(s.world()));
  }
}

// A pass walks the list as it began: a component added by a frame hook waits for the next
// frame, one disabled by it is skipped at once.
TEST(NodeCache, AFramePassWalksTheListItBeganWith) {
  Stage s;
  s.fh.Step();
  Live* added = nullptr;
  s.a1->onFrame = [&](Live& me) {
    // Joins the node that is being walked, after `a1`; a pass that read the tree as it went would
    // reach it in this same frame.
    added = s.a->AddComponent<Live>();
    s.dc->SetEnabled(false);
    me.onFrame = nullptr;
  };
  // Taken before the step, as `dc` has already run in the first one. An equal count afterwards
  // means that the disabled component was skipped, though it was in the list the pass began with.
  const int dFrames = s.dc->frames;
  s.fh.Step();
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->frames, 0);
  EXPECT_EQ(s.dc->frames, dFrames);
  s.fh.Step();
  // Exactly one call, from the second step: the new component joins the next pass.
  EXPECT_EQ(added->frames, 1);
}

}  // namespace
