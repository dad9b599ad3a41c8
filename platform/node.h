#pragma once
// The host's scene graph: named nodes with a transform and components, in scenes.
// Destruction is deferred to the end of the frame, so pointers taken during a frame stay
// valid until then; what is kept across frames is held by a Weak handle.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/math.h"
#include "platform/routine.h"
#include "platform/weak.h"

namespace plat {

class Host;
class Node;
class Scene;

// Counts the changes of what the world's frame passes walk: nodes added, moved, activated or
// destroyed, components added, enabled, started living or destroyed. A list of the live
// components made at one count stays exact while the count does.
std::uint64_t TreeVersion();

class Component {
 public:
  virtual ~Component() = default;

  Node* node() const { return node_; }
  Host& host() const;
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled, alive, and its node active in the hierarchy.
  bool IsActive() const;
  bool IsDestroyed() const { return destroyed_; }
  // Removed at the end of the frame (OnDisable, OnDestroy, routines stopped).
  void Destroy();
  // Watched by Weak handles and by the routines it owns.
  const Lifetime& lifetime() const { return lifetime_; }

  RoutineHandle StartRoutine(Routine r, std::string name = {});
  void StopRoutine(const RoutineHandle& h);
  void StopRoutine(const std::string& name);
  void StopAllRoutines();

  // A copy of this component for a new node (templates). Components made with
  // ComponentOf<T> get a copy-constructed one.
  virtual std::unique_ptr<Component> Clone() const = 0;

 protected:
  // Lifecycle, in order: OnCreate when first active, OnEnable, OnStart before the first
  // frame hook, OnFrame and OnLateFrame each frame, OnDisable, OnDestroy.
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  virtual void OnFrame() {}
  virtual void OnLateFrame() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnAppPause(bool /*paused*/) {}
  virtual void OnAppQuit() {}

 private:
  friend class Node;
  friend class World;
  Node* node_ = nullptr;
  Lifetime lifetime_;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool live_ = false;  // OnEnable ran and OnDisable has not
  bool destroyed_ = false;
};

// dynamic_cast<T*>(c), its answer remembered per dynamic type: the frame's walks ask the
// same few types about the same few classes every frame, and a failed dynamic_cast compares
// type names. A slot holds the distance from the component to its T, or kNotA.
template <class T>
T* ComponentCast(Component* c) {
  if (c == nullptr) return nullptr;
  constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;
  struct Slot {
    const std::type_info* type;
    std::ptrdiff_t offset;
  };
  thread_local std::array<Slot, 64> slots{};
  const std::type_info* type = &typeid(*c);
  Slot& slot = slots[(reinterpret_cast<std::uintptr_t>(type) >> 4) % slots.size()];
  if (slot.type != type) {
    T* t = dynamic_cast<T*>(c);
    slot = {type, t == nullptr ? kNotA : reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c)};
  }
  return slot.offset == kNotA ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + slot.offset);
}

template <class T>
class ComponentOf : public Component {
 public:
  std::unique_ptr<Component> Clone() const override { return std::make_unique<T>(static_cast<const T&>(*this)); }
};

struct Transform {
  Vec3 position;
  Quat rotation;
  Vec3 scale{1, 1, 1};
  Mat4 Local() const { return Mat4::TRS(position, rotation, scale); }
};

class Node {
 public:
  explicit Node(std::string name = "Node");
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  Node* parent() const { return parent_; }
  Scene* scene() const { return scene_; }
  const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Mat4 LocalToWorld() const { return WorldMatrix(); }
  Vec3 WorldPosition() const;

  bool activeSelf() const { return active_; }
  bool ActiveInHierarchy() const;
  void SetActive(bool on);
  bool IsDestroyed() const { return destroyed_; }
  void Destroy();
  const Lifetime& lifetime() const { return lifetime_; }

  Node* CreateChild(std::string name);
  // Takes a detached tree as the last child.
  Node* AdoptChild(std::unique_ptr<Node> child);
  // Moves this node under newParent (nullptr: a root of its scene). The local transform is
  // kept as it was, now relative to the new parent.
  void SetParent(Node* newParent);
  // Direct child by name, or a path "a/b/c" of children.
  Node* Find(const std::string& path) const;
  // This node or any descendant with this name, depth first.
  Node* FindDeep(const std::string& name);

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  Component* AddComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = ComponentCast<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren() const {
    if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
      if (auto* t = ch->GetComponentInChildren<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // A deep copy (components cloned), not attached and not yet created.
  std::unique_ptr<Node> CloneTree() const;

 private:
  friend class World;
  friend class Scene;
  friend class Component;
  const Mat4& WorldMatrix() const;
  static void NoteTreeChange();  // right after each change, before any hook runs
  void Attach(std::unique_ptr<Component> c);
  void SetScene(Scene* s);
  void RefreshActive();
  void CollectComponents(std::vector<Component*>& out);
  void MarkDestroyed();
  std::unique_ptr<Node> DetachChild(Node* child);

  std::string name_;
  Node* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Transform transform_;
  Lifetime lifetime_;
  bool active_ = true;
  bool destroyed_ = false;
  // The world matrix of the last call, kept while this node's transform and its parent's
  // matrix stay as they were (transform() is written directly, so it is compared, not
  // flagged). Every matrix made gets a new stamp, so a child sees a parent's change, or a
  // different parent, by its stamp alone.
  mutable Transform worldOf_;
  mutable Mat4 world_;
  mutable unsigned long long worldStamp_ = 0;  // 0: not made yet
  mutable unsigned long long worldParentStamp_ = 0;
};

// One loaded scene: its root nodes. The persistent scene holds nodes kept across loads.
class Scene {
 public:
  Scene(int index, std::string name) : index_(index), name_(std::move(name)) {}
  int index() const { return index_; }
  const std::string& name() const { return name_; }
  const std::vector<std::unique_ptr<Node>>& roots() const { return roots_; }
  Node* CreateRoot(std::string name);
  Node* AdoptRoot(std::unique_ptr<Node> node);
  Node* Find(const std::string& name) const;

 private:
  friend class Node;
  friend class World;
  std::unique_ptr<Node> DetachRoot(Node* n);
  int index_;
  std::string name_;
  std::vector<std::unique_ptr<Node>> roots_;
};

}  // namespace plat
