#pragma once
// What a frame's passes draw, as bytes: two frames with equal signatures draw the same pixels,
// so a window whose frame did not change need not draw it again (a still screen then costs the
// driver nothing). Cameras, batches, materials with their textures' change counts, meshes'
// contents and transforms all count; draw items point into the renderer's frame.
#include <string>
#include <vector>

#include "platform/render/renderer.h"

namespace plat::render {

// Empty when the frame cannot be compared: a target whose first pass does not clear all of it
// keeps what earlier frames drew, so drawing the same items again changes it.
std::string FrameSignature(const std::vector<CameraPass>& passes);

}  // namespace plat::render
