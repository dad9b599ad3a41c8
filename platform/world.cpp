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

std::vector<Component*> World::LiveComponents() {
  std::vector<Component*> out;
  for (auto& r : persistent_->roots_) r->CollectComponents(out);
  for (auto& s : scenes_)
    for (auto& r : s->roots_) r->CollectComponents(out);
  return out;
}

void World::StartPass() {
  for (Component* c : LiveComponents()) {
    if (c->started_ || !c->IsActive()) continue;
    c->started_ = true;
    c->OnStart();
  }
}

void World::FramePass() {
  for (Component* c : LiveComponents())
    if (c->started_ && c->IsActive()) c->OnFrame();
}

void World::LateFramePass() {
  for (Component* c : LiveComponents())
    if (c->started_ && c->IsActive()) c->OnLateFrame();
}

void World::BroadcastPause(bool paused) {
  for (Component* c : LiveComponents())
    if (c->IsActive()) c->OnAppPause(paused);
}

void World::BroadcastQuit() {
  for (Component* c : LiveComponents())
    if (c->IsActive()) c->OnAppQuit();
}

namespace {

void RunDestroyHooks(Component& c) {
  if (Host::HasInstance()) Host::Instance().routines().StopOwner(&c);
}

}  // namespace

// Frees what was destroyed during the frame, with OnDisable and OnDestroy first.
// Hooks may destroy more, so this loops until nothing is left.
void World::EndOfFrame() {
  struct Sweep {
    static void Finalise(Node& n) {
      for (auto& c : n.components_) {
        if (c->live_) { c->live_ = false; c->OnDisable(); }
        if (c->created_) { c->created_ = false; c->OnDestroy(); }
        RunDestroyHooks(*c);
      }
      for (auto& ch : n.children_) Finalise(*ch);
    }
    // Returns true when something was freed.
    static bool Components(Node& n) {
      bool any = false;
      for (size_t i = 0; i < n.components_.size();) {
        Component* c = n.components_[i].get();
        if (c->destroyed_) {
          if (c->live_) { c->live_ = false; c->OnDisable(); }
          if (c->created_) { c->created_ = false; c->OnDestroy(); }
          RunDestroyHooks(*c);
          n.components_.erase(n.components_.begin() + static_cast<long>(i));
          any = true;
        } else {
          ++i;
        }
      }
      return any;
    }
    static bool Nodes(std::vector<std::unique_ptr<Node>>& list) {
      bool any = false;
      for (size_t i = 0; i < list.size();) {
        if (list[i]->destroyed_) {
          Finalise(*list[i]);
          // Hooks of the finalised tree may have added to this list; find the node again.
          Node* target = list[i].get();
          auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == target; });
          std::unique_ptr<Node> dead = std::move(*it);
          list.erase(it);
          dead.reset();
          any = true;
          continue;
        }
        if (Components(*list[i])) any = true;
        if (Nodes(list[i]->children_)) any = true;
        ++i;
      }
      return any;
    }
  };
  for (int guard = 0; guard < 16; ++guard) {
    bool any = Sweep::Nodes(persistent_->roots_);
    for (auto& s : scenes_) any = Sweep::Nodes(s->roots_) || any;
    for (auto& s : unloading_) any = Sweep::Nodes(s->roots_) || any;
    if (!any) break;
  }
  unloading_.clear();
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
