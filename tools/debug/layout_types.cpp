/*
 * Registers, by name, the factories that build components from the JSON parameters in a layout
 * template. Each factory makes a component with its defaults and overwrites just the values that
 * the parameters give in the expected type. Registration has to come before parsing any template
 * that uses these names.
 */
#include "tools/debug/layout_types.h"

#include <nlohmann/json.hpp>

#include "platform/ui/button.h"
#include "platform/ui/collider.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/grid.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_camera.h"
#include "platform/ui/widget.h"
#include "tools/debug/debug_menu.h"
#include "tools/debug/debug_node.h"
#include "tools/debug/debug_scroll_view.h"
#include "tools/debug/screen_test_model_viewer.h"
#include "tools/debug/viewer_menu.h"

namespace kx::tools {
namespace {

using nlohmann::json;

// All or nothing: an array of three numbers, or one holding a string, gives the whole fallback.
// Values are not clamped.
plat::Color ColorOf(const json& j, const char* key, plat::Color fallback) {
  if (!j.contains(key)) return fallback;
  const json& c = j[key];
  if (!c.is_array() || c.size() != 4) return fallback;
  for (const auto& v : c)
    if (!v.is_number()) return fallback;
  return {c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), c[3].get<float>()};
}

// The key is checked first because reading a missing key of a const JSON object is undefined.
// Parameters that are no object contain no key and give the fallback.
float NumberOf(const json& j, const char* key, float fallback) {
  return j.contains(key) && j[key].is_number() ? j[key].get<float>() : fallback;
}

// The widget's current values are the fallbacks, so a partial parameter object changes only what
// it names.
template <class W>
void ReadWidget(const json& j, W& w) {
  w.width = NumberOf(j, "width", w.width);
  w.height = NumberOf(j, "height", w.height);
  // Read as a float and cut towards zero, so 2.7 becomes 2.
  w.depth = static_cast<int>(NumberOf(j, "depth", static_cast<float>(w.depth)));
  w.color = ColorOf(j, "color", w.color);
}

// The first registration of a name wins, so calling RegisterLayoutTypes again on the same registry
// changes nothing.
void Add(plat::ComponentTypes& types, const std::string& name, plat::ComponentFactory f) {
  if (types.Find(name) == nullptr) types.Register(name, std::move(f));
}

}  // namespace

void RegisterLayoutTypes(plat::ComponentTypes& types) {
  Add(types, "Debug_Menu", [](const json&) { return std::make_unique<Debug_Menu>(); });
  Add(types, "Debug_Menu_SubWindow", [](const json&) { return std::make_unique<Debug_Menu_SubWindow>(); });
  Add(types, "Debug_Node", [](const json&) { return std::make_unique<Debug_Node>(); });
  Add(types, "DebugViewerMenu", [](const json&) { return std::make_unique<DebugViewerMenu>(); });
  Add(types, "ScreenTestModelViewer", [](const json&) { return std::make_unique<ScreenTestModelViewer>(); });
  // Press, release and click send method names upwards ("OnPointerDownOpButton 4").
  Add(types, "EventTrigger", [](const json& j) {
    auto t = std::make_unique<plat::ui::EventTrigger>();
    // Adds at most one delegate per event; a missing or non-string key leaves that event's list as
    // it is.
    auto method = [&j](const char* key, std::vector<plat::ui::EventDelegate>& list) {
      if (j.contains(key) && j[key].is_string()) list.push_back(plat::ui::EventDelegate::Method(j[key].get<std::string>()));
    };
    method("onPress", t->onPress);
    method("onRelease", t->onRelease);
    method("onClick", t->onClick);
    return t;
  });
  // The node template is a node object of its own inside the parameters.
  Add(types, "Debug_ScrollView", [&types](const json& j) -> std::unique_ptr<plat::Component> {
    auto v = std::make_unique<Debug_ScrollView>();
    if (j.contains("ContentRoot") && j["ContentRoot"].is_string()) v->ContentRoot = j["ContentRoot"].get<std::string>();
    if (j.contains("DebugNodePrefab")) {
      // ParseTemplate takes bytes, so the nested object is written out as text again, which must
      // stay alive during the parse.
      const std::string text = j["DebugNodePrefab"].dump();
      std::string err;
      // Uses the registry this factory is stored in, captured by reference. Names are looked up
      // when the factory runs, so the node template may also use types registered further down,
      // such as Label.
      auto proto = plat::ParseTemplate({reinterpret_cast<const uint8_t*>(text.data()), text.size()}, types, &err);
      // A node template that doesn't parse yields no component at all, while an absent one yields
      // a view without a template.
      if (!proto) return nullptr;
      v->DebugNodePrefab = std::move(proto);
    }
    return v;
  });
  Add(types, "UICamera", [](const json& j) {
    auto c = std::make_unique<plat::ui::UICamera>();
    c->depth = NumberOf(j, "depth", c->depth);
    return c;
  });
  Add(types, "SolidRect", [](const json& j) {
    auto w = std::make_unique<plat::ui::SolidRect>();
    ReadWidget(j, *w);
    return w;
  });
  Add(types, "Label", [](const json& j) {
    auto l = std::make_unique<plat::ui::Label>();
    ReadWidget(j, *l);
    l->fontSize = static_cast<int>(NumberOf(j, "fontSize", static_cast<float>(l->fontSize)));
    if (j.contains("text") && j["text"].is_string()) l->SetText(j["text"].get<std::string>());
    return l;
  });
  Add(types, "Button", [](const json&) { return std::make_unique<plat::ui::Button>(); });
  Add(types, "BoxCollider", [](const json& j) {
    auto b = std::make_unique<plat::ui::BoxCollider>();
    b->size = {NumberOf(j, "width", b->size.x), NumberOf(j, "height", b->size.y), 0};
    return b;
  });
  Add(types, "Grid", [](const json& j) {
    auto g = std::make_unique<plat::ui::Grid>();
    // Fixed here: a layout can set the cell size but not the direction.
    g->arrangement = plat::ui::Grid::Arrangement::Vertical;
    g->cellWidth = NumberOf(j, "cellWidth", g->cellWidth);
    g->cellHeight = NumberOf(j, "cellHeight", g->cellHeight);
    return g;
  });
}

}  // namespace kx::tools
