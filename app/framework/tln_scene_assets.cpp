/*
 * Tracks the live asset registries in a list held by the running host and controls which of them
 * outlive a scene. OnCreate and OnDestroy keep the list current, lookups walk it in order, and
 * Init marks a node persistent unless a registry above it already does so.
 */
#include "app/framework/tln_scene_assets.h"

#include <algorithm>
#include <cctype>

#include "platform/host.h"

bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
  // The size test must come first, since std::equal reads as many characters of b as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

void TlnSceneAssets::SplitKey(const std::string& path, std::string& directory, std::string& file) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) {
    directory.clear();
    file = path;
  } else {
    directory = path.substr(0, slash);
    file = path.substr(slash + 1);
  }
  // Only "/" splits, so "a\b/c" gives "a/b" and "c", while "a\b" stays whole as the file name.
  std::replace(directory.begin(), directory.end(), '\\', '/');
}

namespace {
struct Registries {
  std::vector<TlnSceneAssets*> list;
};
}  // namespace

std::vector<TlnSceneAssets*>& TlnSceneAssets::List() { return plat::Host::Instance().Local<Registries>().list; }

void TlnSceneAssets::OnCreate() { List().push_back(this); }

void TlnSceneAssets::OnDestroy() { std::erase(List(), this); }

void TlnSceneAssets::Init() {
  // The search starts at the parent because this registry's own flag would otherwise count as an
  // ancestor's.
  if (IsDontDestroyOnLoad && !IsDontDestroyInParents(node()->parent())) {
    isExecDontDestroy_ = true;
    host().world().MarkPersistent(node());
  }
}

void TlnSceneAssets::SetDontDestroy() {
  if (IsDontDestroyOnLoad) return;
  IsDontDestroyOnLoad = true;
  Init();
}

bool TlnSceneAssets::IsDontDestroyInParents(const plat::Node* n) {
  for (; n != nullptr; n = n->parent())
    for (auto& c : n->components())
      if (auto* r = dynamic_cast<TlnSceneAssets*>(c.get()); r != nullptr && !r->IsDestroyed() && r->IsDontDestroyOnLoad)
        return true;
  return false;
}

std::shared_ptr<SceneAsset> TlnSceneAssets::Load(const std::string& path, const std::type_info& type) {
  return Find(path, [&](const SceneAsset& a) { return typeid(a) == type; });
}

void TlnSceneAssets::DestroyAssets() {
  std::vector<plat::Node*> noted;
  // Walks a copy, as OnDestroy erases from the list.
  for (TlnSceneAssets* r : std::vector(List())) {
    // Two registries may share a node; it is noted once and destroyed after its components.
    if (r->isExecDontDestroy_ && std::find(noted.begin(), noted.end(), r->node()) == noted.end())
      noted.push_back(r->node());
    r->Destroy();
  }
  for (plat::Node* n : noted) n->Destroy();
}

void TlnSceneAssets::Clear(bool bDestroy) {
  if (bDestroy) DestroyAssets();
  List().clear();
}
