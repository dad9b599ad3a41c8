/*
 * Checks that a mesh's arrays agree in size and its indices stay in range, and builds a ready-made
 * rectangle from two triangles.
 */
#include "platform/render/mesh.h"

namespace plat::render {

std::string Mesh::Validate() const {
  if (!uvs.empty() && uvs.size() != positions.size()) return "uv count differs from vertex count";
  if (!colors.empty() && colors.size() != positions.size()) return "colour count differs from vertex count";
  if (indices.size() % 3 != 0) return "index count is not a multiple of 3";
  for (uint32_t i : indices)
    if (i >= positions.size()) return "index " + std::to_string(i) + " past the last vertex";
  return {};
}

Mesh Mesh::Quad(float w, float h, Color color) {
  Mesh m;
  m.name = "quad";
  m.positions = {{0, -h, 0}, {0, 0, 0}, {w, -h, 0}, {w, 0, 0}};
  m.uvs = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
  m.colors.assign(4, color);
  // Both triangles share the diagonal 1-2, which the renderer's full-view test requires; for
  // positive sizes both wind clockwise.
  m.indices = {0, 1, 2, 1, 3, 2};
  return m;
}

}  // namespace plat::render
