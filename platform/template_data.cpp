/*
 * Turns JSON bytes into a tree of nodes: the parsed document goes through a recursive build that
 * makes a node, sets its fields, adds components through the registered factories, then adopts its
 * children. The first failure at any depth returns nullptr up through every level, and the partly
 * built nodes are freed with their unique_ptrs. The error text is gathered in a local string
 * first, so callers may pass a null error pointer.
 */
#include "platform/template_data.h"

#include <nlohmann/json.hpp>

#include "platform/host.h"

namespace plat {
namespace {

// A missing key is no error and leaves out as it was. The three numbers are checked before out is
// written, so a bad entry never changes it; error must not be null here.
bool ReadVec3(const nlohmann::json& j, const char* key, Vec3& out, std::string* error) {
  if (!j.contains(key)) return true;
  const auto& v = j[key];
  if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) {
    *error = std::string("'") + key + "' must be three numbers";
    return false;
  }
  out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
  return true;
}

// Depth is bounded so a hostile file cannot exhaust the stack.
std::unique_ptr<Node> Build(const nlohmann::json& j, const ComponentTypes& types, int depth, std::string* error) {
  // The root has depth 0, so 65 levels pass; a child of a node at depth 64 fails the whole
  // template.
  if (depth > 64) {
    *error = "template nests too deep";
    return nullptr;
  }
  if (!j.is_object()) {
    *error = "a node must be an object";
    return nullptr;
  }
  auto node = std::make_unique<Node>(j.value("name", std::string("Node")));
  if (j.contains("active") && j["active"].is_boolean()) node->SetActive(j["active"].get<bool>());
  if (!ReadVec3(j, "position", node->transform().position, error)) return nullptr;
  if (!ReadVec3(j, "scale", node->transform().scale, error)) return nullptr;
  if (j.contains("components")) {
    if (!j["components"].is_array()) {
      *error = "'components' must be a list";
      return nullptr;
    }
    for (auto& c : j["components"]) {
      std::string type = c.is_object() ? c.value("type", std::string()) : std::string();
      const ComponentFactory* factory = types.Find(type);
      if (factory == nullptr) {
        *error = "unknown component type '" + type + "'";
        return nullptr;
      }
      // The factory gets the whole entry, type included, and refuses it by returning null.
      auto comp = (*factory)(c);
      if (!comp) {
        *error = "component '" + type + "' rejected its parameters";
        return nullptr;
      }
      node->AddComponent(std::move(comp));
    }
  }
  if (j.contains("children")) {
    if (!j["children"].is_array()) {
      *error = "'children' must be a list";
      return nullptr;
    }
    for (auto& c : j["children"]) {
      auto child = Build(c, types, depth + 1, error);
      if (!child) return nullptr;
      node->AdoptChild(std::move(child));
    }
  }
  return node;
}

}  // namespace

void RegisterComponentType(const std::string& type, ComponentFactory factory) {
  Host::Instance().componentTypes().Register(type, std::move(factory));
}

std::unique_ptr<Node> ParseTemplate(std::span<const uint8_t> bytes, std::string* error) {
  if (Host::HasInstance()) return ParseTemplate(bytes, Host::Instance().componentTypes(), error);
  return ParseTemplate(bytes, ComponentTypes{}, error);
}

std::unique_ptr<Node> ParseTemplate(std::span<const uint8_t> bytes, const ComponentTypes& types, std::string* error) {
  std::string err;
  // With exceptions turned off, damaged input gives a discarded value instead of a throw.
  auto j = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (j.is_discarded()) {
    if (error) *error = "not valid JSON";
    return nullptr;
  }
  auto node = Build(j, types, 0, &err);
  if (!node && error) *error = err;
  return node;
}

}  // namespace plat
