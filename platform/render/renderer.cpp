#include "platform/render/renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "platform/log.h"

namespace plat::render {
namespace {

const Mat4 kIdentity = Mat4::Identity();

struct Clip {
  float x, y, z, w;
};

// Inlined: the culling asks it eight times an item and a call cost as much as the sums.
[[gnu::always_inline]] inline Clip ToClip(const Mat4& m, Vec3 p) {
  return {m.at(0, 0) * p.x + m.at(0, 1) * p.y + m.at(0, 2) * p.z + m.at(0, 3),
          m.at(1, 0) * p.x + m.at(1, 1) * p.y + m.at(1, 2) * p.z + m.at(1, 3),
          m.at(2, 0) * p.x + m.at(2, 1) * p.y + m.at(2, 2) * p.z + m.at(2, 3),
          m.at(3, 0) * p.x + m.at(3, 1) * p.y + m.at(3, 2) * p.z + m.at(3, 3)};
}

// True when the mesh's bounding box lies wholly outside one plane of the view volume.
bool OutsideView(const Mesh& mesh, const Mat4& mvp) {
  if (mesh.positions.empty() || mesh.indices.empty()) return true;
  Vec3 lo = mesh.positions[0], hi = lo;
  for (const auto& p : mesh.positions) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  std::array<Clip, 8> c;
  for (int i = 0; i < 8; ++i)
    c[i] = ToClip(mvp, {(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z});
  auto all = [&](auto pred) { return std::all_of(c.begin(), c.end(), pred); };
  return all([](const Clip& k) { return k.x < -k.w; }) || all([](const Clip& k) { return k.x > k.w; }) ||
         all([](const Clip& k) { return k.y < -k.w; }) || all([](const Clip& k) { return k.y > k.w; }) ||
         all([](const Clip& k) { return k.z < -k.w; }) || all([](const Clip& k) { return k.z > k.w; });
}

// A two-triangle quad whose projection is an axis-aligned rectangle over the whole view.
bool CoversView(const Mesh& mesh, const Mat4& mvp) {
  if (mesh.positions.size() != 4 || mesh.indices.size() != 6) return false;
  std::array<Vec2, 4> p;
  for (int i = 0; i < 4; ++i) {
    Clip k = ToClip(mvp, mesh.positions[i]);
    if (k.w <= 0 || k.z < -k.w || k.z > k.w) return false;
    p[i] = {k.x / k.w, k.y / k.w};
  }
  float x0 = std::min({p[0].x, p[1].x, p[2].x, p[3].x}), x1 = std::max({p[0].x, p[1].x, p[2].x, p[3].x});
  float y0 = std::min({p[0].y, p[1].y, p[2].y, p[3].y}), y1 = std::max({p[0].y, p[1].y, p[2].y, p[3].y});
  if (x0 > -1 || x1 < 1 || y0 > -1 || y1 < 1) return false;
  const float eps = 1e-4f * (x1 - x0 + y1 - y0);
  auto near = [&](float a, float b) { return std::fabs(a - b) <= eps; };
  int corner[4];
  bool seen[4] = {};
  for (int i = 0; i < 4; ++i) {
    bool right = near(p[i].x, x1), top = near(p[i].y, y1);
    if (!right && !near(p[i].x, x0)) return false;
    if (!top && !near(p[i].y, y0)) return false;
    corner[i] = (right ? 1 : 0) | (top ? 2 : 0);
    if (seen[corner[i]]) return false;
    seen[corner[i]] = true;
  }
  // The two triangles must share a diagonal (corners differing in both bits).
  const auto& ix = mesh.indices;
  int shared[3], n = 0;
  for (int a = 0; a < 3; ++a)
    for (int b = 3; b < 6; ++b)
      if (ix[a] == ix[b] && n < 3) shared[n++] = static_cast<int>(ix[a]);
  if (n != 2) return false;
  if (ix[0] == ix[1] || ix[1] == ix[2] || ix[0] == ix[2] || ix[3] == ix[4] || ix[4] == ix[5] || ix[3] == ix[5])
    return false;
  return (corner[shared[0]] ^ corner[shared[1]]) == 3;
}

// Stable, as std::stable_sort, without the buffer that one allocates at every call: a frame
// sorts a few cameras and a few dozen items each.
template <class T, class Less>
void StableSortSmall(std::vector<T>& v, Less less) {
  if (v.size() > 64) {
    std::stable_sort(v.begin(), v.end(), less);
    return;
  }
  for (size_t i = 1; i < v.size(); ++i) {
    T x = std::move(v[i]);
    size_t j = i;
    for (; j > 0 && less(x, v[j - 1]); --j) v[j] = std::move(v[j - 1]);
    v[j] = std::move(x);
  }
}

bool SamplesTarget(const Material& m, const Texture* target) {
  if (target == nullptr) return false;
  for (const auto& [name, t] : m.textures())
    if (t.get() == target) return true;
  return false;
}

// The item's scissor clipped to the camera's viewport; an empty rectangle when they do not meet.
std::optional<Rect> ClippedScissor(const DrawItem& it, const Camera& cam) {
  if (!it.scissor) return std::nullopt;
  Rect vp = cam.PixelViewport();
  const Rect& s = *it.scissor;
  float x0 = std::max(s.x, vp.x), y0 = std::max(s.y, vp.y);
  float x1 = std::min(s.x + s.width, vp.x + vp.width), y1 = std::min(s.y + s.height, vp.y + vp.height);
  return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool IsOver(const RenderState& s) {
  return !s.blend || (s.src == BlendFactor::SrcAlpha && s.dst == BlendFactor::OneMinusSrcAlpha) ||
         (s.src == BlendFactor::One && s.dst == BlendFactor::Zero);
}

}  // namespace

bool OutputAlphaIsOne(const DrawItem& item) {
  const Material& m = *item.material;
  const Shader* sh = m.shader();
  if (sh == nullptr) return false;
  if (m.WrapLeavesGaps()) return false;
  if (sh->tint && (m.GetFloat("_AlphaVal") < 1.0f || m.GetColor("_Color").a < 1.0f)) return false;
  for (const auto& c : item.mesh->colors)
    if (c.a < 1.0f) return false;
  const auto& tex = sh->palette ? m.GetTexture("_PaletteTex") : m.mainTexture();
  return tex == nullptr || tex->IsOpaque();  // no texture samples white
}

std::shared_ptr<Camera> Renderer::CreateCamera(Screen screen) {
  auto cam = std::make_shared<Camera>();
  cam->screen = screen;
  std::erase_if(cameras_, [](const std::weak_ptr<Camera>& w) { return w.expired(); });
  cameras_.push_back(cam);
  return cam;
}

bool Renderer::Submit(DrawItem item) {
  auto reject = [&item](const std::string& why) {
    LogError("draw item " + (item.label.empty() ? "" : "\"" + item.label + "\" ") + "rejected: " + why);
    return false;
  };
  if (executing_) return reject("submitted while the frame is being drawn");
  if (!item.mesh) return reject("no mesh");
  if (!item.material) return reject("no material");
  if (!item.camera) return reject("no camera");
  if (item.material->shader() == nullptr) return reject("material without shader (mesh " + item.mesh->name + ")");
  if (auto err = item.mesh->Validate(); !err.empty()) return reject("mesh " + item.mesh->name + ": " + err);
  items_.push_back(std::move(item));
  return true;
}

namespace {

enum class Targets { All, Textures, Screens };

std::vector<CameraPass> PlanCameras(const std::vector<std::weak_ptr<Camera>>& cameras,
                                    const std::vector<DrawItem>& items, Targets which) {
  // Cameras: those created here, and any other an item names. Those this plan leaves out go
  // first, so that an item's camera is looked for only among the ones kept.
  auto wanted = [which](const Camera& c) {
    const bool texture = c.targetTexture != nullptr;
    return c.enabled && !(which == Targets::Textures && !texture) && !(which == Targets::Screens && texture);
  };
  // Kept from call to call, so a frame's plans allocate only what they hand back.
  thread_local std::vector<std::shared_ptr<Camera>> cams;
  thread_local std::vector<const DrawItem*> list;
  struct Entry {
    const DrawItem* item;
    RenderState state;
    std::optional<Rect> scissor;
  };
  thread_local std::vector<Entry> kept;
  cams.clear();
  for (const auto& w : cameras)
    if (auto c = w.lock(); c && wanted(*c)) cams.push_back(std::move(c));
  for (const auto& it : items)
    if (wanted(*it.camera) && std::find(cams.begin(), cams.end(), it.camera) == cams.end()) cams.push_back(it.camera);
  StableSortSmall(cams, [](const auto& a, const auto& b) {
    bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
    if (ta != tb) return ta;
    return a->depth < b->depth;
  });

  std::vector<CameraPass> passes;
  if (cams.empty()) return passes;  // the render-texture plan of most frames
  passes.reserve(cams.size());
  for (const auto& cam : cams) {
    CameraPass pass;
    pass.camera = cam;
    // A frame has a few cameras and a few dozen items: a scan beats a map of lists.
    list.clear();
    bool unordered = false;  // a key that is not a number: the order is std::stable_sort's
    for (const auto& it : items)
      if (it.camera == cam) {
        list.push_back(&it);
        unordered |= std::isnan(it.sortKey);
      }
    auto drawnBefore = [](const DrawItem* a, const DrawItem* b) {
      int qa = a->material->shader()->queue, qb = b->material->shader()->queue;
      if (qa != qb) return qa < qb;
      // Transparent items back to front; opaque ones front to back.
      return qa >= kQueueTransparent ? a->sortKey > b->sortKey : a->sortKey < b->sortKey;
    };
    if (unordered) std::stable_sort(list.begin(), list.end(), drawnBefore);
    else StableSortSmall(list, drawnBefore);
    Mat4 vp = cam->ViewProjection();
    // Most items (the UI's) are in world space already. vp * identity differs from vp only in
    // the sign of a zero, which no test below tells apart, unless vp holds an infinity.
    const bool vpFinite = std::all_of(vp.m.begin(), vp.m.end(), [](float v) { return std::isfinite(v); });
    kept.clear();
    for (const DrawItem* it : list) {
      if (auto err = it->mesh->Validate(); !err.empty()) {
        LogError("draw item \"" + it->label + "\" skipped: its mesh " + it->mesh->name + " changed after submission: " + err);
        ++pass.rejected;
        continue;
      }
      if (SamplesTarget(*it->material, cam->targetTexture.get())) {
        LogError("draw item skipped: its material samples the render texture its camera draws into");
        ++pass.culled;
        continue;
      }
      const bool identity = vpFinite && std::memcmp(it->transform.m.data(), kIdentity.m.data(), sizeof kIdentity.m) == 0;
      const Mat4 mvp = identity ? vp : vp * it->transform;
      std::optional<Rect> scissor = ClippedScissor(*it, *cam);
      if (OutsideView(*it->mesh, mvp) || (scissor && (scissor->width <= 0 || scissor->height <= 0))) {
        ++pass.culled;
        continue;
      }
      RenderState st = it->material->ResolveState();
      bool opaque = IsOver(st) && st.stencil != StencilUse::Write && OutputAlphaIsOne(*it);
      if (opaque) st.blend = false;
      // A view-covering opaque item hides everything drawn before it that leaves no
      // depth or stencil behind.
      if (opaque && !scissor && st.stencil == StencilUse::None && !st.depthTest && CoversView(*it->mesh, mvp)) {
        auto hidden = std::remove_if(kept.begin(), kept.end(), [](const Entry& e) {
          return !e.state.depthWrite && e.state.stencil != StencilUse::Write;
        });
        pass.culled += static_cast<int>(kept.end() - hidden);
        kept.erase(hidden, kept.end());
        pass.covered = true;
      }
      kept.push_back({it, st, scissor});
    }
    pass.batches.reserve(kept.size());
    for (const auto& e : kept) {
      if (!pass.batches.empty() && pass.batches.back().material == e.item->material.get() &&
          pass.batches.back().state == e.state && pass.batches.back().scissor == e.scissor) {
        pass.batches.back().items.push_back(e.item);
      } else {
        pass.batches.push_back({e.item->material.get(), e.state, {e.item}, e.scissor});
      }
    }
    passes.push_back(std::move(pass));
  }
  cams.clear();  // the cameras are not held beyond the plan
  return passes;
}

}  // namespace

std::vector<CameraPass> Renderer::Plan() const { return PlanCameras(cameras_, items_, Targets::All); }

void Renderer::Execute(RenderBackend* backend) {
  auto textures = PlanCameras(cameras_, items_, Targets::Textures);
  executing_ = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }  // also when a hook throws
  } reset{executing_};
  if (backend) backend->BeginFrame();
  for (const auto& pass : textures) {
    if (backend) backend->RenderPass(pass);
    if (pass.camera->onPostRender) pass.camera->onPostRender(pass.camera->targetTexture);
  }
  // The screens are planned after the hooks: what a hook hands a submitted item (a render
  // texture and the quad that shows it) is drawn in this frame.
  for (const auto& pass : PlanCameras(cameras_, items_, Targets::Screens))
    if (backend) backend->RenderPass(pass);
  std::erase_if(cameras_, [](const std::weak_ptr<Camera>& w) { return w.expired(); });
}

}  // namespace plat::render
