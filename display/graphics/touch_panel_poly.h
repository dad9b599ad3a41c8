#pragma once
// The touch screen's textured panels in immediate mode: a request names a row of the polygon
// table (texture name, region, pivot) and places a quad at a position, depth, turn and
// scale; the texture comes from the texture list. Unturned, unscaled panels go under the 3D
// engine's orthographic root, the others under its perspective root; a panel may also stand
// among a 2D engine's cell objects. The engine object takes this in as a base.
#include <cstdint>
#include <memory>

#include "display/graphics/texture_manager.h"
#include "display/graphics/touch_panel_poly_renderer.h"
#include "display/nitro/nitro_layer.h"

namespace kx::graphics {

class KorvexPoly {
 public:
  // -1 for an argument takes the row's value.
  static constexpr int ROW = -1;

  KorvexPoly(nitro::NitroLayer& layer, KorvexTexture& textures) : layer_(layer), textures_(textures) {}

  // x, y handheld units (y down); z and scale 20.12 fixed point; angles 65536 to a turn;
  // alpha 0..31. None (logged) for a row past the table or a texture name not loaded.
  PolyRenderer* DispPolyCommon(int tp_no, float x, float y, std::int32_t z, int w, int h, int xang, int yang, int zang,
                               std::int32_t scale, int u, int v, int tex_w, int tex_h, int alpha, int ofx, int ofy,
                               int ofz, bool bAsSprite, int rootEngine, bool bForceOrtho);
  PolyRenderer* DispPolyCommon_HD(int tp_no, float x, float y, std::int32_t z, int w, int h, int xang, int yang,
                                  int zang, std::int32_t scale, int u, int v, int tex_w, int tex_h, int alpha, int ofx,
                                  int ofy, int ofz, bool bAsSprite, int rootEngine, bool bForceOrtho) {
    return DispPolyCommon(tp_no, x / 4, y / 4, z, w, h, xang, yang, zang, scale, u, v, tex_w, tex_h, alpha, ofx, ofy,
                          ofz, bAsSprite, rootEngine, bForceOrtho);
  }
  void disp_touch_panel_poly(float x, float y, std::int32_t z, int tp_no, int xang, int yang, int zang,
                             std::int32_t scale, int palet);
  void disp_touch_panel_poly_HD(float x, float y, std::int32_t z, int tp_no, int xang, int yang, int zang,
                                std::int32_t scale, int palet) {
    disp_touch_panel_poly(x / 4, y / 4, z, tp_no, xang, yang, zang, scale, palet);
  }
  void disp_touch_panel_poly3(float x, float y, int w, int h, std::int32_t z, int tp_no, int u, int v, int tex_w,
                              int tex_h, int xang, std::int32_t scale, int palet);
  void disp_touch_panel_poly4(float x, float y, int w, int h, std::int32_t z, int tp_no, int u, int v, int tex_w,
                              int tex_h, int yang, std::int32_t scale, int palet);
  void disp_touch_panel_poly5(float x, float y, int w, int h, std::int32_t z, int tp_no, int u, int v, int tex_w,
                              int tex_h, int zang, std::int32_t scale, int palet, int alpha, int id);
  void disp_touch_panel_poly3_HD(float x, float y, int w, int h, std::int32_t z, int tp_no, int u, int v, int tex_w,
                                 int tex_h, int xang, std::int32_t scale, int palet) {
    disp_touch_panel_poly3(x / 4, y / 4, w, h, z, tp_no, u, v, tex_w, tex_h, xang, scale, palet);
  }
  void disp_touch_panel_poly4_HD(float x, float y, int w, int h, std::int32_t z, int tp_no, int u, int v, int tex_w,
                                 int tex_h, int yang, std::int32_t scale, int palet) {
    disp_touch_panel_poly4(x / 4, y / 4, w, h, z, tp_no, u, v, tex_w, tex_h, yang, scale, palet);
  }
  void disp_touch_panel_poly5_HD(float x, float y, int w, int h, std::int32_t z, int tp_no, int u, int v, int tex_w,
                                 int tex_h, int zang, std::int32_t scale, int palet, int alpha, int id) {
    disp_touch_panel_poly5(x / 4, y / 4, w, h, z, tp_no, u, v, tex_w, tex_h, zang, scale, palet, alpha, id);
  }
  void disp_panel_poly(float x, float y, std::int32_t z, int x0, int y0, int z0, int tp_no, int w, int h, int xang,
                       int yang, int zang, std::int32_t scale);
  void draw_flat_panel(float x, float y, int w, int h, std::int32_t z, int tp_no, int u, int v, int tex_w, int tex_h,
                       int zang, std::int32_t scale, int palet, int alpha, int id);
  void disp_panel_poly_as_obj(float x, float y, int tp_no, int w, int h, int xang, int yang, int zang,
                              std::int32_t scale, int prio, int prio2, int type);
  void disp_item_list(int ofs_x, int ofs_y, std::int32_t z, int xang, int yang, int zang, std::int32_t scale,
                      int item_cnt) {
    DispStatusList(ofs_x, ofs_y, z, xang, yang, zang, scale, item_cnt, true);
  }
  void disp_man_list(int ofs_x, int ofs_y, std::int32_t z, int xang, int yang, int zang, std::int32_t scale,
                     int item_cnt) {
    DispStatusList(ofs_x, ofs_y, z, xang, yang, zang, scale, item_cnt, false);
  }
  void DispStatusList(int ofs_x, int ofs_y, std::int32_t z, int xang, int yang, int zang, std::int32_t scale,
                      int item_cnt, bool bItem);
  void disp_poly_plane_rect(float x, float y, float w, float h, plat::Color col);
  void UpdatePoly() { m_polyCtrl.UpdateFrame(); }
  static std::uint16_t DEGtoANG(float a) { return static_cast<std::uint16_t>(static_cast<int>(a * 65536 / 360)); }
  // Handheld angle to the node's degrees: negated, exactly a whole turn is 0.
  static float PolyAngle(int ang);

  // This frame's panels: the 3D roots on the 3D engine's cameras, the others among the cells.
  void SubmitPolys(plat::render::Renderer& renderer) const;

  PolyCtrl m_polyCtrl;

 private:
  nitro::NitroLayer& layer_;
  KorvexTexture& textures_;
};

}  // namespace kx::graphics
