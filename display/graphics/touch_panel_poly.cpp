/*
 * Turns panel requests into textured quads and hands them to the cameras. The table-based draw
 * calls fill in defaults and end in DispPolyCommon, which reads the row, finds the texture,
 * converts units and gets a quad from m_polyCtrl; plain rectangles go to m_polyCtrl directly.
 * SubmitPolys draws all that m_polyCtrl holds, so panels not asked for again disappear only once
 * UpdatePoly has run after the requests.
 */
#include "display/graphics/touch_panel_poly.h"

#include <array>
#include <string>

#include "platform/host.h"
#include "platform/log.h"
#include "platform/render/shader.h"
#include "tables/engine/model_tables.h"

namespace kx::graphics {
namespace {

// Rows of the polygon table. Slot numbers 0 to 7 are added to the item and man rows, giving 51 to
// 58 and 59 to 66.
constexpr int TP_LIST_BASE = 31, TP_LIST_ITEM = 51, TP_LIST_MAN = 59, TP_LIST_EMPTY = 46;

struct SlotRect {
  int x, y, w, h;
};
// The eight slots of the court-record list, handheld units.
constexpr std::array<SlotRect, 8> item_vtx_list{{{48, 62, 34, 34},
                                                  {90, 62, 34, 34},
                                                  {132, 62, 34, 34},
                                                  {174, 62, 34, 34},
                                                  {48, 102, 34, 34},
                                                  {90, 102, 34, 34},
                                                  {132, 102, 34, 34},
                                                  {174, 102, 34, 34}}};

// Looked up on the first call and then kept, a null result included. PolyRenderer::SetShader
// ignores null, so a quad then keeps the shader it has.
const plat::render::Shader* Monoclome() {
  static const plat::render::Shader* s = plat::render::FindShader("Custom/Monoclome");
  return s;
}

void ReportOnce(const std::string& text) {
  if (plat::Host::HasInstance())
    plat::Host::Instance().LogErrorOnce(text);
  else
    plat::LogError(text);
}

// CLUT_To_Monochrome at level 0: the effect shader with nothing of the effect mixed in.
void MonochromeLevel0(PolyRenderer& r) {
  // The shader goes first: SetBlend reaches the material only if its current shader declares the
  // parameter.
  r.SetShader(Monoclome());
  r.SetBlend(0);
}

}  // namespace

float KorvexPoly::PolyAngle(int ang) {
  // A quarter turn, 16384, gives -90. A whole turn, 65536, gives -360 and is returned as 0,
  // because DispPoly compares angles with 0 exactly when it chooses the root.
  const float d = -(static_cast<float>(ang) * 360.0f / 65536.0f);
  return d == 360.0f || d == -360.0f ? 0.0f : d;
}

PolyRenderer* KorvexPoly::DispPolyCommon(int tp_no, float x, float y, std::int32_t z, int w, int h, int xang,
                                         int yang, int zang, std::int32_t scale, int u, int v, int tex_w, int tex_h,
                                         int alpha, int ofx, int ofy, int ofz, bool bAsSprite, int rootEngine,
                                         bool bForceOrtho) {
  if (tp_no < 0) return nullptr;
  const tables::TOUCH_PANEL_POLY_INFO* row = tables::TpPolyInfo(static_cast<std::size_t>(tp_no));
  if (!row) return nullptr;  // logged by the table
  const tables::PanelSize drawn = tables::DrawnSize(*row);
  // Drawn size and texture region have separate defaults: DrawnSize for w and h, the row's own
  // size for tex_w and tex_h. As ROW is -1, a real offset or pivot of -1 can't be passed.
  if (w == ROW) w = drawn.w;
  if (h == ROW) h = drawn.h;
  if (u == ROW) u = row->u;
  if (v == ROW) v = row->v;
  if (tex_w == ROW) tex_w = row->w;
  if (tex_h == ROW) tex_h = row->h;
  if (ofx == ROW) ofx = row->ofx;
  if (ofy == ROW) ofy = row->ofy;
  if (ofz == ROW) ofz = row->ofz;
  const float s = static_cast<float>(scale) / 4096.0f;
  const float d = static_cast<float>(z) / 4096.0f;
  const plat::Vec3 angle{PolyAngle(xang), PolyAngle(yang), PolyAngle(zang)};
  const LOAD_TEXTURE_INFO* entry = textures_.KX_FindTextureByName(row->name);
  if (!entry) {
    // The game requires the name loaded; drawing without it would show a white sheet.
    ReportOnce("panel " + std::to_string(tp_no) + ": texture \"" + std::string(row->name) + "\" is not loaded");
    return nullptr;
  }
  const float a = static_cast<float>(alpha & 0xFF) / 31.0f;
  const plat::Color colour{1, 1, 1, a};
  // Requests have y down and the scene has y up, so y is negated in position and pivot alike.
  // Depth is negated too: a larger z brings the panel nearer.
  const plat::Vec3 pos{x, -y, -d};
  const plat::Vec3 pivot{static_cast<float>(ofx), static_cast<float>(-ofy), static_cast<float>(-ofz)};
  const plat::Vec2 texOffset{static_cast<float>(u), static_cast<float>(v)};
  const plat::Vec2 texSize{static_cast<float>(tex_w), static_cast<float>(tex_h)};
  PolyRenderer* r = nullptr;
  if (bAsSprite) {
    r = m_polyCtrl.DispPolyAsObj(rootEngine == 1, tp_no, pos, static_cast<float>(w), static_cast<float>(h), pivot,
                                 angle, s, texOffset, texSize, entry->texture, colour);
  } else {
    if (nitro::NitroGraphic3D* g3 = layer_.G3()) {
      g3->PerspectiveCamera->viewportInPixels = true;
      const tables::FloatRect& vp = tables::DEFAULT_CAMERA_VP;
      g3->PerspectiveCamera->viewport = {vp.x, vp.y, vp.width, vp.height};
      g3->SetIsEnableOutline(false);
    }
    r = m_polyCtrl.DispPoly(tp_no, pos, static_cast<float>(w), static_cast<float>(h), pivot, angle, s, texOffset,
                            texSize, entry->texture, colour, bForceOrtho);
  }
  // A reused quad still has the shader and blend of its last use, so without a hook they are put
  // back to level 0.
  if (entry->pltt_func)
    entry->pltt_func(*r, entry->pltt_alpha, entry->pltt_sw);
  else
    MonochromeLevel0(*r);
  // Comes last because _AlphaVal is written only if the shader chosen above declares it, and so
  // that the request's alpha replaces one set by the hook.
  r->SetAlpha(a);
  return r;
}

void KorvexPoly::disp_touch_panel_poly(float x, float y, std::int32_t z, int tp_no, int xang, int yang, int zang,
                                       std::int32_t scale, int /*palet*/) {
  DispPolyCommon(tp_no, x, y, z, ROW, ROW, xang, yang, zang, scale, ROW, ROW, ROW, ROW, 31, ROW, ROW, ROW, false, -1,
                 false);
}

// This call and the next two differ in the axis they turn about: x here, y in poly4, z in poly5.
void KorvexPoly::disp_touch_panel_poly3(float x, float y, int w, int h, std::int32_t z, int tp_no, int u, int v,
                                        int tex_w, int tex_h, int xang, std::int32_t scale, int /*palet*/) {
  DispPolyCommon(tp_no, x, y, z, w, h, xang, 0, 0, scale, u, v, tex_w, tex_h, 31, ROW, ROW, ROW, false, -1, false);
}

void KorvexPoly::disp_touch_panel_poly4(float x, float y, int w, int h, std::int32_t z, int tp_no, int u, int v,
                                        int tex_w, int tex_h, int yang, std::int32_t scale, int /*palet*/) {
  DispPolyCommon(tp_no, x, y, z, w, h, 0, yang, 0, scale, u, v, tex_w, tex_h, 31, ROW, ROW, ROW, false, -1, false);
}

void KorvexPoly::disp_touch_panel_poly5(float x, float y, int w, int h, std::int32_t z, int tp_no, int u, int v,
                                        int tex_w, int tex_h, int zang, std::int32_t scale, int /*palet*/, int alpha,
                                        int /*id*/) {
  // An alpha with a low byte of 0 is drawn opaque, so this call can't hide a panel;
  // draw_flat_panel passes its alpha on unchanged.
  DispPolyCommon(tp_no, x, y, z, w, h, 0, 0, zang, scale, u, v, tex_w, tex_h, (alpha & 0xFF) == 0 ? 31 : alpha, ROW,
                 ROW, ROW, false, -1, false);
}

void KorvexPoly::disp_panel_poly(float x, float y, std::int32_t z, int x0, int y0, int z0, int tp_no, int w, int h,
                                 int xang, int yang, int zang, std::int32_t scale) {
  DispPolyCommon(tp_no, x, y, z, w, h, xang, yang, zang, scale, ROW, ROW, ROW, ROW, 31, x0, y0, z0, false, -1, false);
}

void KorvexPoly::draw_flat_panel(float x, float y, int w, int h, std::int32_t z, int tp_no, int u, int v, int tex_w,
                                 int tex_h, int zang, std::int32_t scale, int /*palet*/, int alpha, int /*id*/) {
  if (tp_no < 0) return;
  // The row is read here because its pivot is taken off the position, and PolyRenderer::Disp adds
  // it back. With y 150 and ofy 10, 192 - 150 - 10 = 32 is passed and the node lands at -32 - 10 =
  // -42, which is 150 - 192. The final true keeps the panel orthographic even when turned or
  // scaled.
  const tables::TOUCH_PANEL_POLY_INFO* row = tables::TpPolyInfo(static_cast<std::size_t>(tp_no));
  if (!row) return;
  // Handheld 3D coordinates have y upwards; 0x60000 (96.0 in 20.12) of depth is added.
  DispPolyCommon(tp_no, x - static_cast<float>(row->ofx), 192 - y - static_cast<float>(row->ofy),
                 z + row->ofz * 4096 + 0x60000, w, h, 0, 0, -zang, scale, u, v, tex_w, tex_h, alpha, row->ofx,
                 row->ofy, 0, false, -1, true);
}

void KorvexPoly::disp_panel_poly_as_obj(float x, float y, int tp_no, int w, int h, int xang, int yang, int zang,
                                        std::int32_t scale, int prio, int prio2, int type) {
  // Among the cell objects: depth prio * 100 + 60 + prio2, in game-screen units.
  const std::int32_t depth = -(prio * 100 + 60 + prio2) * 4096;
  // The cell objects' root matrix doesn't scale, so place and size are multiplied by 4 here; w and
  // h must be real sizes, as ROW times 4 is no longer ROW. With prio 1 and prio2 5 the depth is
  // -165 * 4096, which DispPolyCommon turns into z = 165.
  DispPolyCommon(tp_no, x * 4, y * 4, depth, w * 4, h * 4, xang, yang, zang, scale, ROW, ROW, ROW, ROW, 31, ROW, ROW,
                 ROW, true, type == 0 ? 0 : 1, false);
}

void KorvexPoly::DispStatusList(int ofs_x, int ofs_y, std::int32_t z, int xang, int yang, int zang,
                                std::int32_t scale, int item_cnt, bool bItem) {
  // The base's place is status_3d_base_tbl entry 0, (40, 160) game-screen units quartered.
  DispPolyCommon(TP_LIST_BASE, static_cast<float>(ofs_x + 10), static_cast<float>(ofs_y + 40), z, ROW, ROW, xang, 0,
                 0, scale, ROW, ROW, ROW, ROW, 31, ROW, ROW, ROW, false, -1, false);
  for (int i = 0; i < 8; ++i) {
    // With item_cnt 3 and bItem set, slots 0 to 2 take rows 51 to 53 and the other five the empty
    // row. A count of 0 or less leaves all slots empty; one above 8 acts as 8.
    const int row = i < item_cnt ? (bItem ? TP_LIST_ITEM : TP_LIST_MAN) + i : TP_LIST_EMPTY;
    // The pivot is the distance from the slot to the turning point: with ofs_x 0 the first slot
    // gets 128 - 48 = 80. The 8192 added to z is 2.0 of depth, which puts the slots in front of
    // the base.
    const SlotRect& r = item_vtx_list[static_cast<std::size_t>(i)];
    // Every slot turns about the same screen point (128, 93).
    DispPolyCommon(row, static_cast<float>(ofs_x + r.x), static_cast<float>(ofs_y + r.y), z + 8192, r.w, r.h, xang,
                   yang, zang, scale, ROW, ROW, ROW, ROW, 31, 128 - ofs_x - r.x, 93 - ofs_y - r.y, 0, false, -1, false);
  }
}

void KorvexPoly::disp_poly_plane_rect(float x, float y, float w, float h, plat::Color col) {
  PolyRenderer* r = m_polyCtrl.DispPoly(-1, {x, -y, 0}, w, h, {0, 0, 0}, {0, 0, 0}, 1.0f, std::nullopt, std::nullopt,
                                        nullptr, std::nullopt, false);
  r->SetShader(Monoclome());
  // The reset writes white and alpha 1, so it must come before the requested colour and after the
  // shader that declares the parameters.
  r->ResetShaderParameter();
  r->SetColor(col);
  r->SetAlpha(col.a);
}

void KorvexPoly::SubmitPolys(plat::render::Renderer& renderer) const {
  // Handheld units onto each root's view: the orthographic camera's 1024 x 768 screen, the
  // perspective camera's plane 192 units ahead, which its 53-degree view fills.
  static const plat::Mat4 ortho = plat::Mat4::Translate({-512, 384, 0}) * plat::Mat4::Scale({4, 4, 4});
  // The middle of the handheld screen, position (128, -96), lands on the view's axis under both
  // roots: 128 * 4 - 512 = 0 in the orthographic matrix, 128 - 128 = 0 here.
  static const plat::Mat4 pers = plat::Mat4::Translate({-128, 96, 192});
  static const plat::Mat4 obj = plat::Mat4::Translate({-512, 384, 0});
  nitro::NitroGraphic3D* g3 = layer_.G3();
  // IsRenderEnabled isn't tested, since UpdateFrame clears it on the very quads it keeps.
  for (const auto& r : m_polyCtrl.m_rendererList) {
    switch (r->root) {
      case PolyRoot::Ortho:
        if (!g3) break;
        g3->OrthographicCamera->enabled = true;  // something stands under its root now
        // The orthographic camera clears only depth: the perspective one, drawn first, clears the
        // shared 3D picture, or a panel that moved or went would stay behind in it.
        g3->PerspectiveCamera->enabled = true;
        r->Submit(renderer, g3->OrthographicCamera, ortho, "3D ortho");
        break;
      case PolyRoot::Pers:
        if (!g3) break;
        g3->PerspectiveCamera->enabled = true;
        r->Submit(renderer, g3->PerspectiveCamera, pers, "3D pers");
        break;
      case PolyRoot::ObjA:
      case PolyRoot::ObjB: {
        nitro::NitroGraphic2D* g2 = r->root == PolyRoot::ObjA ? layer_.G2() : layer_.G2S();
        if (g2 && g2->Camera && g2->ObjRoot.active) r->Submit(renderer, g2->Camera, obj, g2->name());
        break;
      }
    }
  }
}

}  // namespace kx::graphics
