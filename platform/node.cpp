/*
 * Keeps the node tree and drives the lifecycle of the components in it. Activation, adoption and
 * attachment first edit flags or ownership, then raise the tree count, then call RefreshActive,
 * which compares what a component should be with what it is and runs the hook for the difference.
 * Destroying only sets marks here. A tree outside a scene counts as inactive, so its hooks wait
 * until a scene, or a node in one, adopts it.
 */
#include "platform/node.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/host.h"
#include "platform/log.h"

namespace plat {

namespace {
// Relaxed order is enough: the value is only compared for equality and publishes no other data.
std::atomic<std::uint64_t> g_treeVersion{0};
}  // namespace

std::uint64_t TreeVersion() { return g_treeVersion.load(std::memory_order_relaxed); }
void Node::NoteTreeChange() { g_treeVersion.fetch_add(1, std::memory_order_relaxed); }

// --- Component ---------------------------------------------------------------------------

Host& Component::host() const { return Host::Instance(); }

bool Component::IsActive() const {
  return !destroyed_ && enabled_ && node_ != nullptr && !node_->destroyed_ && node_->ActiveInHierarchy();
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  Node::NoteTreeChange();
  if (node_ != nullptr) node_->RefreshActive();
}

// Runs no hook and leaves live_ as it was. RefreshActive passes over destroyed components, so
// OnDisable does not come from there.
void Component::Destroy() {
  destroyed_ = true;
  Node::NoteTreeChange();
}

// The routine is tied to this component twice: by the owner pointer, which the stop calls pass
// again, and by a watch on its lifetime.
RoutineHandle Component::StartRoutine(Routine r, std::string name) {
  return host().routines().Start(std::move(r), this, std::move(name), lifetime_.Watch());
}
void Component::StopRoutine(const RoutineHandle& h) { host().routines().Stop(h); }
void Component::StopRoutine(const std::string& name) { host().routines().StopNamed(this, name); }
void Component::StopAllRoutines() { host().routines().StopOwner(this); }

// --- Node ----------------------------------------------------------------------------------

Node::Node(std::string name) : name_(std::move(name)) {}
Node::~Node() = default;

const Mat4& Node::WorldMatrix() const {
  static_assert(sizeof(Transform) == 10 * sizeof(float), "compared as bytes: no padding");
  static std::atomic<unsigned long long> stamps{0};
  // The parent comes first: this call may remake its matrix and give it a new stamp, which the
  // next line must read. A root uses parent stamp 0, which no made matrix has, so moving from a
  // parent to the root level also forces a new matrix.
  const Mat4* parentWorld = parent_ != nullptr ? &parent_->WorldMatrix() : nullptr;
  const unsigned long long parentStamp = parent_ != nullptr ? parent_->worldStamp_ : 0;
  if (worldStamp_ == 0 || parentStamp != worldParentStamp_ ||
      std::memcmp(&transform_, &worldOf_, sizeof(Transform)) != 0) {
    const Mat4 m = transform_.Local();
    world_ = parentWorld != nullptr ? *parentWorld * m : m;
    worldOf_ = transform_;
    worldParentStamp_ = parentStamp;
    worldStamp_ = stamps.fetch_add(1, std::memory_order_relaxed) + 1;
  }
  return world_;
}

Vec3 Node::WorldPosition() const { return LocalToWorld().TransformPoint({0, 0, 0}); }

// Walks up to the root, so one inactive or destroyed ancestor is enough to make the node inactive.
bool Node::ActiveInHierarchy() const {
  for (const Node* n = this; n != nullptr; n = n->parent_)
    if (!n->active_ || n->destroyed_) return false;
  return scene_ != nullptr;
}

void Node::SetActive(bool on) {
  if (active_ == on) return;
  active_ = on;
  NoteTreeChange();
  RefreshActive();
}

void Node::Destroy() { MarkDestroyed(); }

// Marks the whole subtree at once, without running hooks, so lookups that skip destroyed nodes
// stop finding its members immediately.
void Node::MarkDestroyed() {
  destroyed_ = true;
  for (auto& c : components_) c->destroyed_ = true;
  NoteTreeChange();
  for (auto& ch : children_) ch->MarkDestroyed();
}

// Runs the lifecycle hooks that the current activity of this subtree calls for. Hooks may
// add components or children, so the loops go by index.
void Node::RefreshActive() {
  bool active = ActiveInHierarchy();
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (active && !c->created_ && !c->destroyed_) {
      // Set before the hook, as live_ is below: a hook that calls SetEnabled or AddComponent
      // enters RefreshActive again on this node and must not start the same hook twice.
      c->created_ = true;
      c->OnCreate();
    }
    // Reads the flags after OnCreate, so a component that disables itself there never gets
    // OnEnable in this pass.
    bool want = active && c->enabled_ && !c->destroyed_ && c->created_;
    if (want && !c->live_) {
      c->live_ = true;
      NoteTreeChange();
      c->OnEnable();
    } else if (!want && c->live_ && !c->destroyed_) {
      c->live_ = false;
      NoteTreeChange();
      c->OnDisable();
    }
  }
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActive();
}

Node* Node::CreateChild(std::string name) { return AdoptChild(std::make_unique<Node>(std::move(name))); }

// The child must not be null. Its scene is set before RefreshActive, because a node without a
// scene is never active and its hooks would not run.
Node* Node::AdoptChild(std::unique_ptr<Node> child) {
  Node* raw = child.get();
  child->parent_ = this;
  if (destroyed_) child->MarkDestroyed();  // it goes with its dying parent
  children_.push_back(std::move(child));
  NoteTreeChange();
  raw->SetScene(scene_);
  raw->RefreshActive();
  return raw;
}

void Node::SetScene(Scene* s) {
  scene_ = s;
  for (auto& ch : children_) ch->SetScene(s);
}

// Hands ownership to the caller, or returns null when child is not a direct child. The detached
// tree keeps its old scene_ until its new owner sets it.
std::unique_ptr<Node> Node::DetachChild(Node* child) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](auto& p) { return p.get() == child; });
  if (it == children_.end()) return nullptr;
  auto out = std::move(*it);
  children_.erase(it);
  NoteTreeChange();
  out->parent_ = nullptr;
  return out;
}

void Node::SetParent(Node* newParent) {
  if (newParent == parent_ && (newParent != nullptr || scene_ != nullptr)) return;
  // Walks up from the new parent. Meeting this node there would mean a cycle of nodes owning each
  // other, cut off from the scene.
  for (Node* n = newParent; n != nullptr; n = n->parent_) {
    if (n == this) {
      LogError("SetParent: '" + name_ + "' cannot go under its own descendant");
      return;
    }
  }
  // Holds the node alive between its old owner and its new one. No hook runs in between, so a move
  // from one active parent to another causes no OnDisable and OnEnable pair.
  std::unique_ptr<Node> self;
  if (parent_ != nullptr) {
    self = parent_->DetachChild(this);
  } else if (scene_ != nullptr) {
    self = scene_->DetachRoot(this);
  }
  if (!self) {
    LogError("SetParent: '" + name_ + "' is not owned by a parent or a scene");
    return;
  }
  if (newParent != nullptr) {
    parent_ = newParent;
    newParent->children_.push_back(std::move(self));
    NoteTreeChange();
    SetScene(newParent->scene_);
  } else {
    Scene* s = scene_;
    if (s == nullptr) return;  // unreachable: a node without scene has no owner here
    s->AdoptRoot(std::move(self));
  }
  RefreshActive();
}

// Takes one path part per turn: for "a/b" the first turn looks for "a" and sets start to 2, the
// second finds no slash, looks for "b" and ends. An empty part, as in "a//b" or an empty path,
// matches only a child with an empty name. Inactive children are found, destroyed ones are not.
Node* Node::Find(const std::string& path) const {
  const Node* cur = this;
  size_t start = 0;
  while (cur != nullptr && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Node* next = nullptr;
    for (auto& ch : cur->children_)
      if (!ch->destroyed_ && ch->name_ == part) { next = ch.get(); break; }
    cur = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Node*>(cur);
}

Node* Node::FindDeep(const std::string& name) {
  if (!destroyed_ && name_ == name) return this;
  for (auto& ch : children_)
    if (Node* n = ch->FindDeep(name)) return n;
  return nullptr;
}

void Node::Attach(std::unique_ptr<Component> c) {
  c->node_ = this;
  if (destroyed_) c->destroyed_ = true;  // it goes with its dying node
  components_.push_back(std::move(c));
  NoteTreeChange();
  RefreshActive();
}

// Appends in tree order, a node's components before its children's, and cuts off the subtree at an
// inactive or destroyed node.
void Node::CollectComponents(std::vector<Component*>& out) {
  if (destroyed_ || !active_) return;
  for (auto& c : components_)
    if (c->live_ && !c->destroyed_ && c->enabled_) out.push_back(c.get());
  for (auto& ch : children_) ch->CollectComponents(out);
}

std::unique_ptr<Node> Node::CloneTree() const {
  auto n = std::make_unique<Node>(name_);
  n->transform_ = transform_;
  n->active_ = active_;
  for (auto& c : components_) {
    if (c->destroyed_) continue;
    auto copy = c->Clone();
    copy->node_ = n.get();
    // A copy-constructed component brings the source's flags along. Without this reset
    // RefreshActive would take it for already created and live, and skip OnCreate and OnEnable.
    copy->created_ = copy->started_ = copy->live_ = copy->destroyed_ = false;
    n->components_.push_back(std::move(copy));
  }
  for (auto& ch : children_) {
    if (ch->destroyed_) continue;
    auto cc = ch->CloneTree();
    cc->parent_ = n.get();
    n->children_.push_back(std::move(cc));
  }
  return n;
}

// --- Scene ---------------------------------------------------------------------------------

Node* Scene::CreateRoot(std::string name) { return AdoptRoot(std::make_unique<Node>(std::move(name))); }

// Gives the tree its scene before refreshing it. For a cloned tree this is the moment its OnCreate
// and OnEnable hooks can first run.
Node* Scene::AdoptRoot(std::unique_ptr<Node> node) {
  Node* raw = node.get();
  node->parent_ = nullptr;
  roots_.push_back(std::move(node));
  Node::NoteTreeChange();
  raw->SetScene(this);
  raw->RefreshActive();
  return raw;
}

std::unique_ptr<Node> Scene::DetachRoot(Node* n) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& p) { return p.get() == n; });
  if (it == roots_.end()) return nullptr;
  auto out = std::move(*it);
  roots_.erase(it);
  Node::NoteTreeChange();
  return out;
}

// Looks at roots only, not below them, and returns the first match in the order they were adopted.
Node* Scene::Find(const std::string& name) const {
  for (auto& r : roots_)
    if (!r->IsDestroyed() && r->name() == name) return r.get();
  return nullptr;
}

}  // namespace plat
