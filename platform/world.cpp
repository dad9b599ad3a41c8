#include "platform/world.h"

#include <algorithm>

#include "platform/host.h"
#include "platform/log.h"

namespace plat {

World::World() : persistent_(std::make_unique<Scene>(-1, "DontDestroyOnLoad")) {}

World::~World() { Clear(); }

void World::RegisterScene(int index, std::string name, SceneBuilder builder) {
  sceneDefs_[index] = SceneDef{std::move(name), std::move(builder)};
}

const std::string* World::SceneNameOf(int index) const {
  auto it = sceneDefs_.find(index);
  return it == sceneDefs_.end() ? nullptr : &it->second.name;
}

bool World::LoadScene(int index, LoadMode mode) {
  if (!HasScene(index)) {
    LogError("LoadScene: no scene at index " + std::to_string(index));
    return false;
  }
  DoLoad(index, mode);
  return true;
}

std::shared_ptr<AsyncOp> World::LoadSceneAsync(int index, LoadMode mode) {
  if (!HasScene(index)) {
    LogError("LoadSceneAsync: no scene at index " + std::to_string(index));
    return nullptr;
  }
  auto op = std::make_shared<AsyncOp>();
  // A request made between frames belongs to the frame before, so it ends in the next one.
  pending_.push_back(PendingLoad{index, mode, op, inFrame_ ? frame_ : frame_ - 1});
  return op;
}

void World::DoLoad(int index, LoadMode mode) {
  if (mode == LoadMode::Single) {
    for (auto& s : scenes_) {
      for (auto& r : s->roots_) r->MarkDestroyed();
      unloading_.push_back(std::move(s));
    }
    scenes_.clear();
    active_ = nullptr;
  }
  const SceneDef& def = sceneDefs_.at(index);
  scenes_.push_back(std::make_unique<Scene>(index, def.name));
  Node::NoteTreeChange();
  Scene* scene = scenes_.back().get();
  if (active_ == nullptr) active_ = scene;
  if (def.builder) def.builder(*scene);
}

void World::CompletePendingLoads() {
  // Loads requested during an earlier frame complete now, in request order.
  std::vector<PendingLoad> due;
  std::erase_if(pending_, [&](PendingLoad& p) {
    if (p.requestedFrame < frame_) {
      due.push_back(std::move(p));
      return true;
    }
    return false;
  });
  for (auto& p : due) {
    DoLoad(p.index, p.mode);
    p.op->progress = 1.0f;
    p.op->isDone = true;
  }
}

void World::MarkPersistent(Node* node) {
  if (node == nullptr || node->IsDestroyed()) return;
  Node* root = node;
  while (root->parent() != nullptr) root = root->parent();
  Scene* s = root->scene();
  if (s == persistent_.get() || s == nullptr) return;
  auto owned = s->DetachRoot(root);
  if (owned) persistent_->AdoptRoot(std::move(owned));
}

Node* World::CreateNode(std::string name) {
  Scene* s = active_ != nullptr ? active_ : persistent_.get();
  return s->CreateRoot(std::move(name));
}

Node* World::FindRoot(const std::string& name) const {
  for (auto& s : scenes_)
    if (Node* n = s->Find(name)) return n;
  return persistent_->Find(name);
}

void World::RegisterTemplate(const std::string& name, TemplateBuilder builder) {
  templates_[name] = std::move(builder);
}

void World::RegisterTemplate(const std::string& name, std::unique_ptr<Node> prototype) {
  std::shared_ptr<Node> proto(std::move(prototype));
  templates_[name] = [proto] { return proto->CloneTree(); };
}

bool World::HasTemplate(const std::string& name) const { return templates_.count(name) > 0; }

void World::Place(std::unique_ptr<Node> node, Node* parent) {
  if (parent != nullptr) {
    parent->AdoptChild(std::move(node));
  } else {
    Scene* s = active_ != nullptr ? active_ : persistent_.get();
    s->AdoptRoot(std::move(node));
  }
}

Node* World::Instantiate(const std::string& name, Node* parent) {
  auto it = templates_.find(name);
  if (it == templates_.end()) return nullptr;
  auto tree = it->second();
  if (!tree) return nullptr;
  Node* raw = tree.get();
  Place(std::move(tree), parent);
  return raw;
}

Node* World::Instantiate(const Node& prototype, Node* parent) {
  auto tree = prototype.CloneTree();
  Node* raw = tree.get();
  Place(std::move(tree), parent);
  return raw;
}

std::shared_ptr<const std::vector<Component*>> World::LiveComponents() {
  if (live_ && liveVersion_ == TreeVersion()) return live_;
  // A list still walked by a pass is left to it.
  if (!live_ || live_.use_count() > 1) {
    auto fresh = std::make_shared<std::vector<Component*>>();
    if (live_) fresh->reserve(live_->size());
    live_ = std::move(fresh);
  }
  live_->clear();
  for (auto& r : persistent_->roots_) r->CollectComponents(*live_);
  for (auto& s : scenes_)
    for (auto& r : s->roots_) r->CollectComponents(*live_);
  liveVersion_ = TreeVersion();
  return live_;
}

namespace {

// Every component of a list is active while the tree is as it was when the list was made;
// only after a hook changed it is each one asked again (a walk up its parents).
bool StillActive(const Component& c, std::uint64_t listVersion) {
  return TreeVersion() == listVersion || c.IsActive();
}

}  // namespace

void World::StartPass() {
  const auto live = LiveComponents();
  const std::uint64_t made = liveVersion_;
  for (Component* c : *live) {
    if (c->started_ || !StillActive(*c, made)) continue;
    c->started_ = true;
    c->OnStart();
  }
}

void World::FramePass() {
  const auto live = LiveComponents();
  const std::uint64_t made = liveVersion_;
  for (Component* c : *live)
    if (c->started_ && StillActive(*c, made)) c->OnFrame();
}

void World::LateFramePass() {
  const auto live = LiveComponents();
  const std::uint64_t made = liveVersion_;
  for (Component* c : *live)
    if (c->started_ && StillActive(*c, made)) c->OnLateFrame();
}

void World::BroadcastPause(bool paused) {
  const auto live = LiveComponents();
  for (Component* c : *live)
    if (c->IsActive()) c->OnAppPause(paused);
}

void World::BroadcastQuit() {
  const auto live = LiveComponents();
  for (Component* c : *live)
    if (c->IsActive()) c->OnAppQuit();
}

namespace {

void RunDestroyHooks(Component& c) {
  if (Host::HasInstance()) Host::Instance().routines().StopOwner(&c);
}

// Where p is in list, looked for first where it was (at), as it mostly still is: a search
// from the front for every node made the sweep quadratic in a node's children.
template <class T>
auto FindOwned(std::vector<std::unique_ptr<T>>& list, const T* p, size_t at) {
  if (at < list.size() && list[at].get() == p) return list.begin() + static_cast<std::ptrdiff_t>(at);
  return std::find_if(list.begin(), list.end(), [&](auto& q) { return q.get() == p; });
}

}  // namespace

// Hooks run during the sweep may add, move and destroy nodes and components. So every list
// is walked by index and re-read after each hook, nothing is held by reference across a
// hook, and what a hook adds to a live list waits for the next round (which also bounds a
// round when hooks keep adding).
struct World::Sweep {
  static void Retire(Component& c) {
    if (c.live_) {
      c.live_ = false;
      Node::NoteTreeChange();
      c.OnDisable();
    }
    if (c.created_) { c.created_ = false; c.OnDestroy(); }
    RunDestroyHooks(c);
  }

  // Runs the hooks of a subtree about to be freed, including what its hooks add to it.
  static void Finalise(Node& n) {
    n.destroyed_ = true;
    Node::NoteTreeChange();
    for (size_t i = 0; i < n.components_.size(); ++i) {
      Component* c = n.components_[i].get();
      c->destroyed_ = true;
      Node::NoteTreeChange();
      Retire(*c);
    }
    for (size_t i = 0; i < n.children_.size();) {
      Node* ch = n.children_[i].get();
      Finalise(*ch);
      // A hook may have moved children away; go on after this one wherever it is now.
      auto it = FindOwned(n.children_, ch, i);
      if (it != n.children_.end()) i = static_cast<size_t>(it - n.children_.begin()) + 1;
    }
  }

  // Frees the destroyed components of a live node. Returns true when something was freed.
  static bool Components(Node& n) {
    bool any = false;
    size_t end = n.components_.size();
    for (size_t i = 0; i < end && i < n.components_.size();) {
      Component* c = n.components_[i].get();
      if (!c->destroyed_) { ++i; continue; }
      Retire(*c);
      auto it = FindOwned(n.components_, c, i);
      if (it != n.components_.end()) n.components_.erase(it);
      Node::NoteTreeChange();
      --end;
      any = true;
    }
    return any;
  }

  static bool Nodes(std::vector<std::unique_ptr<Node>>& list) {
    bool any = false;
    size_t end = list.size();
    for (size_t i = 0; i < end && i < list.size();) {
      Node* n = list[i].get();
      if (n->destroyed_) {
        Finalise(*n);
        auto it = FindOwned(list, n, i);
        // Moved away by one of its hooks: it is freed where it went.
        if (it != list.end()) {
          std::unique_ptr<Node> dead = std::move(*it);
          list.erase(it);
          Node::NoteTreeChange();
          dead.reset();
        }
        --end;
        any = true;
        continue;
      }
      if (Components(*n)) any = true;
      if (Nodes(n->children_)) any = true;
      auto it = FindOwned(list, n, i);
      if (it == list.end()) { --end; continue; }  // moved away by a hook below it
      i = static_cast<size_t>(it - list.begin()) + 1;
    }
    return any;
  }

  static bool Pending(const std::vector<std::unique_ptr<Node>>& list) {
    for (auto& n : list) {
      if (n->destroyed_) return true;
      for (auto& c : n->components_)
        if (c->destroyed_) return true;
      if (Pending(n->children_)) return true;
    }
    return false;
  }
};

// Frees what was destroyed during the frame, with OnDisable and OnDestroy first.
// Hooks may destroy more, so this goes round until nothing is left, up to a limit.
void World::EndOfFrame() {
  // Nothing was destroyed since a sweep that left nothing: no walk of every node.
  if (swept_ && sweptVersion_ == TreeVersion() && unloading_.empty()) {
    ++frame_;
    inFrame_ = false;
    return;
  }
  constexpr int kRounds = 16;
  auto sceneList = [this] {
    std::vector<Scene*> all{persistent_.get()};
    for (auto& s : scenes_) all.push_back(s.get());
    for (auto& s : unloading_) all.push_back(s.get());
    return all;
  };
  bool any = true;
  for (int round = 0; round < kRounds && any; ++round) {
    any = false;
    // Scenes a hook unloads move to unloading_ and live until the end of this call.
    for (Scene* s : sceneList())
      if (Sweep::Nodes(s->roots_)) any = true;
  }
  if (any) {
    bool pending = false;
    for (Scene* s : sceneList()) pending = pending || Sweep::Pending(s->roots_);
    if (pending)
      LogError("end of frame: destroy hooks still destroying after " + std::to_string(kRounds) +
               " rounds; the rest is freed in the next frame");
  }
  // An unloaded scene still holding nodes (the sweep gave up) is kept for the next frame.
  std::erase_if(unloading_, [](const std::unique_ptr<Scene>& s) { return s->roots_.empty(); });
  swept_ = !any;
  sweptVersion_ = TreeVersion();
  ++frame_;
  inFrame_ = false;
}

void World::Clear() {
  pending_.clear();
  for (auto& r : persistent_->roots_) r->MarkDestroyed();
  for (auto& s : scenes_)
    for (auto& r : s->roots_) r->MarkDestroyed();
  if (Host::HasInstance()) EndOfFrame();
  scenes_.clear();
  unloading_.clear();
  persistent_ = std::make_unique<Scene>(-1, "DontDestroyOnLoad");
  active_ = nullptr;
  Node::NoteTreeChange();
}

size_t World::NodeCount() const {
  struct C {
    static size_t Count(const std::vector<std::unique_ptr<Node>>& l) {
      size_t n = 0;
      for (auto& x : l) n += 1 + Count(x->children());
      return n;
    }
  };
  size_t n = C::Count(persistent_->roots());
  for (auto& s : scenes_) n += C::Count(s->roots());
  return n;
}

}  // namespace plat
