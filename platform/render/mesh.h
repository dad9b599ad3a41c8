#pragma once
// Triangle meshes: positions, texture coordinates (v counts upwards), vertex colours.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math.h"

namespace plat::render {

struct Mesh {
  std::string name;
  std::vector<Vec3> positions;
  std::vector<Vec2> uvs;       // empty, or one per position
  std::vector<Color> colors;   // empty (white), or one per position
  std::vector<uint32_t> indices;  // three per triangle

  void Clear() {
    positions.clear();
    uvs.clear();
    colors.clear();
    indices.clear();
  }
  // Empty text when the mesh can be drawn, else what is wrong with it.
  std::string Validate() const;

  // A w x h quad with its top-left corner at the origin, y up (so it spans y -h..0):
  // vertices bottom-left, top-left, bottom-right, top-right, uvs (0,0) (0,1) (1,0) (1,1).
  static Mesh Quad(float w, float h, Color color = {1, 1, 1, 1});
};

}  // namespace plat::render
