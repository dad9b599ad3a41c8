#pragma once
// Templates stored as data (JSON):
//   {"name": "Panel", "active": true, "position": [0, 0, 0], "scale": [1, 1, 1],
//    "components": [{"type": "SpriteRef", ...}], "children": [ ... ]}
// Component types are made by factories registered under their type name.
#include <functional>
#include <memory>
#include <span>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/node.h"

namespace plat {

using ComponentFactory = std::function<std::unique_ptr<Component>(const nlohmann::json& params)>;

void RegisterComponentType(const std::string& type, ComponentFactory factory);

// The template's node tree, or nullptr with an error text (damaged JSON, unknown type).
std::unique_ptr<Node> ParseTemplate(std::span<const uint8_t> json, std::string* error);

}  // namespace plat
