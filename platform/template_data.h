#pragma once
// Templates stored as data (JSON):
//   {"name": "Panel", "active": true, "position": [0, 0, 0], "scale": [1, 1, 1],
//    "components": [{"type": "SpriteRef", ...}], "children": [ ... ]}
// Component types are made by factories registered under their type name.
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/node.h"

namespace plat {

using ComponentFactory = std::function<std::unique_ptr<Component>(const nlohmann::json& params)>;

// The component types one host's templates may name.
class ComponentTypes {
 public:
  void Register(const std::string& type, ComponentFactory factory) { factories_[type] = std::move(factory); }
  // nullptr for a type never registered.
  const ComponentFactory* Find(const std::string& type) const {
    auto it = factories_.find(type);
    return it != factories_.end() ? &it->second : nullptr;
  }

 private:
  std::map<std::string, ComponentFactory> factories_;
};

// With the running host's types (throws std::logic_error when no host runs).
void RegisterComponentType(const std::string& type, ComponentFactory factory);

// The template's node tree, or nullptr with an error text (damaged JSON, unknown type).
std::unique_ptr<Node> ParseTemplate(std::span<const uint8_t> json, const ComponentTypes& types, std::string* error);
// With the running host's types; with no host running, every component type is unknown.
std::unique_ptr<Node> ParseTemplate(std::span<const uint8_t> json, std::string* error);

}  // namespace plat
