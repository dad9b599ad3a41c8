#pragma once
// One textured panel quad of the touch screen: a node turned, scaled and placed about its
// pivot, and a child quad of the panel's size cut from a texture region. PolyCtrl keeps one
// per request of a frame, under the 3D engine's orthographic or perspective polygon root or
// among a 2D engine's cell objects, and drops those not asked for again.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"

namespace kx::graphics {

// Where a polygon lives: the 3D engine's two roots, or engine A's or B's object root.
enum class PolyRoot { Ortho, Pers, ObjA, ObjB };

class PolyRenderer {
 public:
  PolyRenderer();

  bool IsRenderEnabled = false;
  int m_id = -1;
  int ID() const { return m_id; }
  std::string name;
  PolyRoot root = PolyRoot::Ortho;

  void Disp(int id, plat::Vec3 pos, float w, float h, plat::Vec3 pivot, plat::Vec3 angle, float scale,
            std::optional<plat::Vec2> texOffset, std::optional<plat::Vec2> texSize,
            std::shared_ptr<plat::render::Texture> tex, std::optional<plat::Color> color);
  void UpdateTexture(std::optional<plat::Vec2> texOffset, std::optional<plat::Vec2> texSize,
                     std::shared_ptr<plat::render::Texture> tex, std::optional<plat::Color> color);
  void SetShader(const plat::render::Shader* shader);
  void SetAlpha(float a);
  void SetBlend(float b);
  void SetBrightness(float b);
  void SetColor(plat::Color c);
  void ResetShaderParameter();
  void SetRenderDisable() { IsRenderEnabled = false; }

  // Node: Euler degrees, position and scale; quad child: scale (w, h, 1) and position.
  const plat::Vec3& LocalAngles() const { return angles_; }
  const plat::Vec3& LocalPosition() const { return position_; }
  const plat::Vec3& LocalScale() const { return scale_; }
  const plat::Vec3& QuadScale() const { return quadScale_; }
  const plat::Vec3& QuadPosition() const { return quadPosition_; }
  const plat::render::Mesh& Quad() const { return *mesh_; }
  const plat::render::Material& Material() const { return *material_; }
  float Alpha() const { return alpha_; }
  float Brightness() const { return brightness_; }

  // root places the polygon root on its camera's view.
  void Submit(plat::render::Renderer& renderer, const std::shared_ptr<plat::render::Camera>& camera,
              const plat::Mat4& rootMatrix, const std::string& owner) const;

 private:
  void PutFloat(std::string_view n, float v);
  std::shared_ptr<plat::render::Mesh> mesh_;
  std::shared_ptr<plat::render::Material> material_;
  plat::Vec3 angles_{}, position_{}, scale_{1, 1, 1}, quadScale_{1, 1, 1}, quadPosition_{};
  float alpha_ = 1, blend_ = 0, brightness_ = 0;
};

class PolyCtrl {
 public:
  PolyRenderer* DispPoly(int polyId, plat::Vec3 pos, float w, float h, plat::Vec3 pivot, plat::Vec3 angle, float scale,
                         std::optional<plat::Vec2> texOffset, std::optional<plat::Vec2> texSize,
                         std::shared_ptr<plat::render::Texture> tex, std::optional<plat::Color> color,
                         bool bForceOrtho);
  // engineB false: engine A's object root.
  PolyRenderer* DispPolyAsObj(bool engineB, int polyId, plat::Vec3 pos, float w, float h, plat::Vec3 pivot,
                              plat::Vec3 angle, float scale, std::optional<plat::Vec2> texOffset,
                              std::optional<plat::Vec2> texSize, std::shared_ptr<plat::render::Texture> tex,
                              std::optional<plat::Color> color);
  PolyRenderer* CreatePolyRenderer(PolyRoot root);
  void UpdateFrame();
  int PolyNum() const { return static_cast<int>(m_rendererList.size()); }

  std::vector<std::shared_ptr<PolyRenderer>> m_rendererList;

 private:
  PolyRenderer* Place(PolyRoot root, int polyId, plat::Vec3 pos, float w, float h, plat::Vec3 pivot, plat::Vec3 angle,
                      float scale, std::optional<plat::Vec2> texOffset, std::optional<plat::Vec2> texSize,
                      std::shared_ptr<plat::render::Texture> tex, std::optional<plat::Color> color);
};

}  // namespace kx::graphics
