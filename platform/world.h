#pragma once
// The loaded scenes, the frame passes over their components, scene loading by index and
// the templates that nodes are instantiated from.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/node.h"

namespace plat {

class Host;

// An asynchronous operation (scene load, asset release) that ends on a later frame.
struct AsyncOp {
  bool isDone = false;
  float progress = 0.0f;
};

enum class LoadMode { Single, Additive };

// Fills a freshly made scene with its nodes.
using SceneBuilder = std::function<void(Scene&)>;
// Builds a template's node tree.
using TemplateBuilder = std::function<std::unique_ptr<Node>()>;

class World {
 public:
  World();
  ~World();

  // Scenes known by build index.
  void RegisterScene(int index, std::string name, SceneBuilder builder);
  bool HasScene(int index) const { return sceneDefs_.count(index) > 0; }
  const std::string* SceneNameOf(int index) const;

  // Direct load: the scene is there when the call returns. In single mode every other
  // scene is unloaded (its nodes destroyed at the end of the frame), except the persistent one.
  // Answers false for an unknown index.
  bool LoadScene(int index, LoadMode mode);
  // Asynchronous load: completes at the start of a later frame.
  std::shared_ptr<AsyncOp> LoadSceneAsync(int index, LoadMode mode);

  Scene* ActiveScene() const { return active_; }
  Scene& PersistentScene() { return *persistent_; }
  const std::vector<std::unique_ptr<Scene>>& LoadedScenes() const { return scenes_; }
  // Keeps the node (moved to the top level) across single-mode loads.
  void MarkPersistent(Node* node);
  // A new root node in the active scene (the persistent scene before any load).
  Node* CreateNode(std::string name);
  // First root node with this name in any loaded scene.
  Node* FindRoot(const std::string& name) const;

  // Templates by name or resource path.
  void RegisterTemplate(const std::string& name, TemplateBuilder builder);
  void RegisterTemplate(const std::string& name, std::unique_ptr<Node> prototype);
  bool HasTemplate(const std::string& name) const;
  // A new copy of the template under parent (nullptr: a root of the active scene), or
  // nullptr when there is no such template.
  Node* Instantiate(const std::string& name, Node* parent);
  // A copy of any node tree under parent.
  Node* Instantiate(const Node& prototype, Node* parent);

  // Frame passes, called by the host in this order.
  void BeginFrame() { inFrame_ = true; }
  void CompletePendingLoads();
  void StartPass();
  void FramePass();
  void LateFramePass();
  void EndOfFrame();  // frees what was destroyed
  void BroadcastPause(bool paused);
  void BroadcastQuit();
  // Destroys every node of every scene now (host shutdown).
  void Clear();

  size_t NodeCount() const;
  // The components a frame pass would walk now, in walking order: the live ones (enabled,
  // OnEnable run, not destroyed) of the active nodes, the persistent scene's first.
  std::vector<Component*> PassComponents() { return *LiveComponents(); }

 private:
  struct Sweep;
  struct SceneDef {
    std::string name;
    SceneBuilder builder;
  };
  struct PendingLoad {
    int index;
    LoadMode mode;
    std::shared_ptr<AsyncOp> op;
    long long requestedFrame;  // the frame the request belongs to
  };
  void DoLoad(int index, LoadMode mode);
  // Remade only when the tree changed (TreeVersion); a pass holds the list it walks, so one
  // remade under it by a hook is a new list.
  std::shared_ptr<const std::vector<Component*>> LiveComponents();
  void Place(std::unique_ptr<Node> node, Node* parent);

  std::map<int, SceneDef> sceneDefs_;
  std::vector<std::unique_ptr<Scene>> scenes_;  // loaded, in load order
  std::unique_ptr<Scene> persistent_;
  Scene* active_ = nullptr;
  std::vector<PendingLoad> pending_;
  std::map<std::string, TemplateBuilder> templates_;
  std::vector<std::unique_ptr<Scene>> unloading_;
  long long frame_ = 0;
  bool inFrame_ = false;
  std::shared_ptr<std::vector<Component*>> live_;
  std::uint64_t liveVersion_ = 0;
  std::uint64_t sweptVersion_ = 0;  // the tree as the last sweep left it with nothing to free
  bool swept_ = false;
};

}  // namespace plat
