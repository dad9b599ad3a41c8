/*
 * Indexes the widgets below a view's node by object name and switches them in bulk. Each map is
 * filled once, on request, and the by-name operations do nothing until then. The bulk switches
 * walk the live tree instead, so they work without the maps and also reach widgets that share a
 * name.
 */
#include "app/framework/tln_view.h"

#include "platform/ui/panel.h"

namespace {

// Depth first over the node and its descendants, inactive ones included; the first widget
// found under a name keeps it.
template <class T>
void Collect(plat::Node& n, std::map<std::string, T*>& out) {
  // A destroyed node is skipped with everything below it.
  if (n.IsDestroyed()) return;
  for (auto& c : n.components())
    if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->IsDestroyed()) {
      // emplace leaves an existing entry alone, which is what makes the first widget win; the
      // break takes at most one widget of the type per node.
      out.emplace(n.name(), t);
      break;
    }
  for (auto& ch : n.children()) Collect(*ch, out);
}

template <class T, class F>
void ForAll(plat::Node& n, F&& f) {
  if (n.IsDestroyed()) return;
  for (auto& c : n.components())
    if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->IsDestroyed()) f(*t);
  for (auto& ch : n.children()) ForAll<T>(*ch, f);
}

template <class M>
void Remove(std::optional<M>& map, const std::string& key) {
  if (!map) return;
  auto it = map->find(key);
  if (it == map->end()) return;
  // The whole object goes, not just the widget, and the entry is erased with it so that no stale
  // pointer stays in the map.
  it->second->node()->Destroy();
  map->erase(it);
}

}  // namespace

void TlnView::InitInternalLabel() {
  // A filled map is not refreshed, so widgets added later are not found by name.
  if (labels_) return;
  labels_.emplace();
  Collect(*node(), *labels_);
}

void TlnView::InitInternalButton() {
  if (buttons_) return;
  buttons_.emplace();
  Collect(*node(), *buttons_);
}

void TlnView::InitInternalSprite() {
  if (sprites_) return;
  sprites_.emplace();
  Collect(*node(), *sprites_);
}

void TlnView::RemoveLabel(const std::string& key) { Remove(labels_, key); }
void TlnView::RemoveButton(const std::string& key) { Remove(buttons_, key); }
void TlnView::RemoveSprite(const std::string& key) { Remove(sprites_, key); }

void TlnView::SetSpriteName(const std::string& key, const std::string& spriteName) {
  if (!sprites_) return;
  auto it = sprites_->find(key);
  if (it == sprites_->end()) return;
  plat::ui::Sprite* s = it->second;
  // An empty name hides the sprite and keeps its previous image name; a later nonempty name
  // enables it again.
  if (spriteName.empty()) {
    s->SetEnabled(false);
    return;
  }
  s->SetEnabled(true);
  s->SetSpriteName(spriteName);
}

void TlnView::SetIsEnableButton(bool on) {
  ForAll<plat::ui::Button>(*node(), [&](plat::ui::Button& b) { b.SetEnabledState(on); });
}

void TlnView::SetIsVisible(bool on) {
  ForAll<plat::ui::Panel>(*node(), [&](plat::ui::Panel& p) { p.SetEnabled(on); });
  SetIsEnableButton(on);
}

void TlnView::ReleaseView() {
  // Cleared but still present, so a later Init call does not search a released view again.
  if (buttons_) buttons_->clear();
  if (labels_) labels_->clear();
  if (sprites_) sprites_->clear();
  isDestroyed_ = true;
}
