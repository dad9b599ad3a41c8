#pragma once
// Hit tests of a point and of a touch box against a four-corner area: the inspect spots of a
// room and the point window's answers share them.
#include "display/nitro/geometry_records.h"
#include "tables/engine/engine_object_records.h"

namespace kx::engine {

// True when p lies inside cp or on its border. The corners must run clockwise on the screen
// (y down) from the top left; any other order tests outside.
bool Hit_ck_point4(kx::nitro::POINT p, const kx::tables::POINT4& cp);

// True when the box r meets the area q: its top-left corner inside q, an edge crossing, or a
// corner of q inside the box (a small spot wholly under the box).
bool ObjHitCheck2(const kx::nitro::RECT& r, const kx::tables::POINT4& q);

}  // namespace kx::engine
