/*
 * Turns the packaged JSON node tree into a LifegaugeTemplate, or into nothing plus a reason.
 * LoadLifegaugeTemplate reads the bytes from the host's pack and passes them to
 * ParseLifegaugeTemplate, which takes the scale from the root and has ReadBar fill each of the
 * three bars. The helpers report layout errors through a shared reason string, while wrong value
 * types surface as JSON exceptions caught in the parser.
 */
#include "display/graphics/life_gauge_template.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/asset_pack.h"
#include "platform/host.h"

namespace kx::nitro {
namespace {

using nlohmann::json;

// The result points into the parsed tree and is valid only while that tree lives. Null means no
// component of that type, or no component array.
const json* ComponentOf(const json& node, const char* type) {
  auto it = node.find("components");
  if (it == node.end() || !it->is_array()) return nullptr;
  for (const json& c : *it)
    if (c.is_object() && c.value("type", std::string()) == type) return &c;
  return nullptr;
}

bool ReadColors(const json& c, const char* key, std::vector<plat::Color>& out, std::string& why) {
  auto it = c.find(key);
  // A missing list is allowed and leaves the output empty; GaugeSprite::SetColor then keeps the
  // mesh colour it has.
  if (it == c.end()) return true;
  if (!it->is_array() || it->size() > LifegaugeTemplate::kMaxColors) {
    why = std::string(key) + " is not a list of at most 64 colours";
    return false;
  }
  for (const json& col : *it) {
    if (!col.is_array() || col.size() != 4) {
      why = std::string(key) + ": a colour is not four numbers";
      return false;
    }
    out.push_back({col[0].get<float>(), col[1].get<float>(), col[2].get<float>(), col[3].get<float>()});
  }
  return true;
}

bool ReadBar(const json& root, const char* name, GaugeSpriteDef& out, std::string& why) {
  auto kids = root.find("children");
  if (kids == root.end() || !kids->is_array()) {
    why = "no bars";
    return false;
  }
  for (const json& n : *kids) {
    if (!n.is_object() || n.value("name", std::string()) != name) continue;
    const json* c = ComponentOf(n, "GaugeSprite");
    // Only the first child with the name is considered: if it lacks a GaugeSprite, the search ends
    // and the bar is reported as missing.
    if (!c) break;
    out.Tex = c->value("Tex", std::string());
    out.Priority = c->value("Priority", 0);
    if (auto p = n.find("position"); p != n.end()) {
      if (!p->is_array() || p->size() != 3) {
        why = std::string(name) + ": position is not three numbers";
        return false;
      }
      out.position = {(*p)[0].get<float>(), (*p)[1].get<float>(), (*p)[2].get<float>()};
    }
    return ReadColors(*c, "DamegeColors", out.DamegeColors, why) && ReadColors(*c, "HealColors", out.HealColors, why);
  }
  why = std::string("no bar ") + name;
  return false;
}

}  // namespace

std::optional<LifegaugeTemplate> ParseLifegaugeTemplate(std::span<const std::uint8_t> bytes, std::string* error) {
  std::string why;
  // Declared outside the try block so that the catch handler can use it too. A null error pointer
  // simply drops the reason.
  auto fail = [&](std::string w) {
    if (error) *error = std::move(w);
    return std::nullopt;
  };
  try {
    const json root = json::parse(bytes.begin(), bytes.end());
    if (!root.is_object()) return fail("not a template");
    const json* g = ComponentOf(root, "Lifegauge");
    if (!g) return fail("no Lifegauge component");
    LifegaugeTemplate t;
    t.SpriteScale = g->value("SpriteScale", 100.0f);
    // The view later divides by this scale, so zero must not get through.
    if (!std::isfinite(t.SpriteScale) || t.SpriteScale <= 0) return fail("SpriteScale is not positive");
    // Evaluation stops at the first bar that fails, so the reason belongs to that bar.
    if (!ReadBar(root, "HpBar", t.HpBar, why) || !ReadBar(root, "BlinkBar", t.BlinkBar, why) ||
        !ReadBar(root, "Frame", t.Frame, why))
      return fail(why);
    return t;
  } catch (const json::exception& e) {
    return fail(e.what());
  }
}

std::optional<LifegaugeTemplate> LoadLifegaugeTemplate() {
  // Checked before Instance() is used; without a host the gauge falls back to a view that keeps
  // numbers only.
  if (!plat::Host::HasInstance()) return std::nullopt;
  auto& host = plat::Host::Instance();
  auto bytes = host.assets().Read(LifegaugeTemplate::kPath, plat::AssetKind::Template);
  if (!bytes) {
    host.LogErrorOnce(std::string("life gauge template missing: ") + LifegaugeTemplate::kPath);
    return std::nullopt;
  }
  std::string why;
  auto t = ParseLifegaugeTemplate(*bytes, &why);
  if (!t) host.LogErrorOnce(std::string("life gauge template ") + LifegaugeTemplate::kPath + ": " + why);
  return t;
}

}  // namespace kx::nitro
