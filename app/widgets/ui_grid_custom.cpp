/*
 * Disables itself after start and, on a removal, lays out from a child list taken beforehand with
 * the removed node erased.
 */
#include "app/widgets/ui_grid_custom.h"

#include <algorithm>

void UIGridCustom::OnStart() {
  if (!initDone()) Init();
  SetEnabled(false);
}

bool UIGridCustom::RemoveChildCustom(plat::Node* obj) {
  auto list = GetChildList();
  auto it = std::find(list.begin(), list.end(), obj);
  if (obj == nullptr || it == list.end()) return false;
  list.erase(it);
  obj->Destroy();
  ResetPositionFromList(list);
  return true;
}
