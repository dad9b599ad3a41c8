#pragma once
// The viewers' list row: "<<< << <  index/last  > >> >>>", shared by every viewer that walks a list.
#include <cstdio>

#include "tools/debug/gui_layer.h"

namespace kx::tools {

// Draws the row and returns the step its pressed button asks for (0 when none was pressed).
inline int ListStepRow(GuiLayer& gui, int index, int count) {
  int step = 0;
  if (gui.Button("<<<")) step = -100;
  gui.SameLine();
  if (gui.Button("<<")) step = -10;
  gui.SameLine();
  if (gui.Button("<")) step = -1;
  gui.Gap();
  char text[64];
  std::snprintf(text, sizeof text, "  %3d/%d  ", index, count - 1);
  gui.Label(text);
  gui.Gap();
  if (gui.Button(">")) step = 1;
  gui.SameLine();
  if (gui.Button(">>")) step = 10;
  gui.SameLine();
  if (gui.Button(">>>")) step = 100;
  return step;
}

// index moved by delta, wrapping within count (> 0) entries either way.
inline int WrapStep(int index, int delta, int count) { return ((index + delta) % count + count) % count; }

}  // namespace kx::tools
