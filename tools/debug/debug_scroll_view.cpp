/*
 * Fills a menu with tappable rows: AddNode copies the node template under the content root, sets
 * the copy's label and tap action, and has the grid place the rows again. Init goes before the
 * caller's own AddNode calls if the back row is to come first.
 */
#include "tools/debug/debug_scroll_view.h"

#include "platform/host.h"
#include "platform/log.h"
#include "platform/ui/grid.h"
#include "tools/debug/debug_node.h"

namespace kx::tools {

plat::Node* Debug_ScrollView::contentRoot() const {
  if (node() == nullptr) return nullptr;
  return ContentRoot.empty() ? node() : node()->Find(ContentRoot);
}

void Debug_ScrollView::Init(std::function<void()> didBack) {
  m_didBack = std::move(didBack);
  if (!m_didBack) return;
  // The tap goes through MenuBack, which reads m_didBack only when tapped.
  if (Debug_Node* back = AddNode("Back", [this] { MenuBack(); })) back->SetImageColor(BackColor);
}

Debug_Node* Debug_ScrollView::AddNode(const std::string& text, std::function<void()> didTap) {
  plat::Node* root = contentRoot();
  if (!DebugNodePrefab || root == nullptr) {
    plat::LogError("debug menu: the scroll view has no node template or content root");
    return nullptr;
  }
  // Attached keeping its local placement; the content's grid gives it its row.
  plat::Node* copy = host().world().Instantiate(*DebugNodePrefab, root);
  auto* n = copy != nullptr ? copy->GetComponent<Debug_Node>() : nullptr;
  if (n == nullptr) {
    plat::LogError("debug menu: the node template carries no Debug_Node on its top object");
    // The copy already hangs under the content root, so it is destroyed rather than left as a dead
    // row.
    if (copy != nullptr) copy->Destroy();
    return nullptr;
  }
  copy->SetActive(true);
  n->Init(text, std::move(didTap));
  if (auto* grid = root->GetComponent<plat::ui::Grid>()) grid->Reposition();
  return n;
}

void Debug_ScrollView::MenuBack() {
  if (m_didBack) m_didBack();
}

}  // namespace kx::tools
