#pragma once
// Registries of the assets a scene carries, looked up by a path-like key across every live
// registry: "bg/" plus a background name, "Title/Screen_Title", sound clip names. The
// directory part of a key must equal a registry's DirectoryName exactly; the name part
// matches an asset's name ignoring case; the first registry in creation order that has the
// asset wins.
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/fs.h"
#include "platform/node.h"
#include "platform/render/texture.h"

// An asset a registry holds, known by its name.
class SceneAsset {
 public:
  explicit SceneAsset(std::string name) : name_(std::move(name)) {}
  virtual ~SceneAsset() = default;
  const std::string& name() const { return name_; }

 private:
  std::string name_;
};

class TextureAsset : public SceneAsset {
 public:
  TextureAsset(std::string name, std::shared_ptr<plat::render::Texture> t) : SceneAsset(std::move(name)), texture(std::move(t)) {}
  std::shared_ptr<plat::render::Texture> texture;
};

// A stored object template (screens, dialogs).
class TemplateAsset : public SceneAsset {
 public:
  TemplateAsset(std::string name, std::shared_ptr<const plat::Node> t) : SceneAsset(std::move(name)), prototype(std::move(t)) {}
  std::shared_ptr<const plat::Node> prototype;
};

// A decoded sound clip.
class AudioClipAsset : public SceneAsset {
 public:
  AudioClipAsset(std::string name, std::shared_ptr<plat::audio::AudioClip> c) : SceneAsset(std::move(name)), clip(std::move(c)) {}
  std::shared_ptr<plat::audio::AudioClip> clip;
};

// Raw data (texts).
class BytesAsset : public SceneAsset {
 public:
  BytesAsset(std::string name, plat::Bytes b) : SceneAsset(std::move(name)), bytes(std::move(b)) {}
  plat::Bytes bytes;
};

class TlnSceneAssets : public plat::ComponentOf<TlnSceneAssets> {
 public:
  std::string DirectoryName;
  std::vector<std::shared_ptr<SceneAsset>> Assets;  // an empty entry is skipped
  bool IsDontDestroyOnLoad = false;

  bool isExecDontDestroy() const { return isExecDontDestroy_; }
  // Every live registry of the run, in creation order.
  static const std::vector<TlnSceneAssets*>& AssetsList() { return List(); }

  void Init();
  void SetDontDestroy();
  static bool IsDontDestroyInParents(const plat::Node* node);

  static std::shared_ptr<SceneAsset> Load(const std::string& path) { return Load<SceneAsset>(path); }
  template <class T>
  static std::shared_ptr<T> Load(const std::string& path) {
    return std::dynamic_pointer_cast<T>(Find(path, [](const SceneAsset& a) {
      if constexpr (std::is_same_v<T, SceneAsset>) return true;
      else return dynamic_cast<const T*>(&a) != nullptr;
    }));
  }
  // Only an asset of exactly this type matches (no derived types).
  static std::shared_ptr<SceneAsset> Load(const std::string& path, const std::type_info& type);
  static void Clear(bool bDestroy);
  static std::string Dump(int /*tabNum*/) { return {}; }
  static std::string DumpAll() { return {}; }
  static void AppendTab(std::string& builder, int num) { builder.append(static_cast<size_t>(std::max(num, 0)), '\t'); }

  // The directory and file-name parts of a key (split at the last "/"; "\" in the
  // directory part becomes "/").
  static void SplitKey(const std::string& path, std::string& directory, std::string& file);

 protected:
  void OnCreate() override;
  void OnStart() override { Init(); }
  void OnDestroy() override;

 private:
  template <class P>
  static std::shared_ptr<SceneAsset> Find(const std::string& path, P&& accept);
  static void DestroyAssets();

  static std::vector<TlnSceneAssets*>& List();
  bool isExecDontDestroy_ = false;
};

bool EqualsIgnoreCase(const std::string& a, const std::string& b);

template <class P>
std::shared_ptr<SceneAsset> TlnSceneAssets::Find(const std::string& path, P&& accept) {
  std::string dir, file;
  SplitKey(path, dir, file);
  for (TlnSceneAssets* r : List()) {
    if (r->DirectoryName != dir) continue;
    for (auto& a : r->Assets)
      if (a && EqualsIgnoreCase(a->name(), file) && accept(*a)) return a;
  }
  return nullptr;
}
