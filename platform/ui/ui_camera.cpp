/*
 * Turns the node tree below a UI camera into world-space meshes and sends the host's touch to the
 * front-most collider under it. Both jobs use CollectBelow, whose walk gives widgets and colliders
 * a Key of panel depth, widget depth and tree order, so what is drawn last is also hit first.
 * OnLateFrame syncs the two render cameras before Submit hands them the meshes. OnFrame leads to
 * ProcessInput, which acts once per frame on behalf of all live cameras. The camera list and the
 * touch are held per host in CameraState.
 */
#include "platform/ui/ui_camera.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cmath>
#include <tuple>

#include "platform/host.h"
#include "platform/render/mesh.h"
#include "platform/screen_layout.h"
#include "platform/ui/collider.h"
#include "platform/ui/panel.h"
#include "platform/ui/touch_receiver.h"
#include "platform/ui/widget.h"

namespace plat::ui {
namespace {

// The run's cameras and the touch they follow.
struct CameraState {
  // Not owned, in the order of enabling: OnEnable adds a camera and OnDisable takes it out.
  std::vector<UICamera*> live;
  UITouch touch;
  // The camera that took the press. Later touch input is converted through it until the next
  // press.
  Weak<UICamera> current;
  // The frame whose input was handled last. It starts at the largest value so that frame 0 does
  // not count as done.
  unsigned long long inputFrame = ~0ull;
};
CameraState& Run() { return Host::Instance().Local<CameraState>(); }
std::vector<UICamera*>& Live() { return Run().live; }

// Compared field by field, a larger key being further in front: {1, 0, 5} lies over {0, 99, 7}
// because panel depth decides first. The index settles equal depths in favour of the node walked
// later.
struct Key {
  int panelDepth, depth, index;
  friend bool operator<(const Key& a, const Key& b) {
    return std::tie(a.panelDepth, a.depth, a.index) < std::tie(b.panelDepth, b.depth, b.index);
  }
};

// A widget in drawing order, with its panels as Widget::FinalAlpha meets them: its node's
// first, in component order, then each parent's up to the root.
struct Entry {
  Key key;
  Widget* widget;
  // A half-open range of indices, not pointers, because the vector may reallocate while the walk
  // still appends to it.
  uint32_t panelsBegin, panelsEnd;  // in Collected::panels
};

struct Collected {
  std::vector<Entry> widgets;
  std::vector<std::pair<Key, BoxCollider*>> colliders;
  std::vector<Panel*> panels;
};

// The live panels of the nodes from the root down to the one walked, a group a node; the
// walk hands them down so that no widget looks up its panels again.
struct PanelPath {
  std::vector<Panel*> panels;
  // For a root with panels A and B, a child with none and a grandchild with C, panels is {A, B, C}
  // and starts is {0, 2, 2}. AppendUpwards then yields C, A, B.
  std::vector<size_t> starts;  // where each node's group begins
  void Push(const Node& n) {
    starts.push_back(panels.size());
    // Disabled panels are kept in the path, since Walk needs to see them to hide the widgets
    // below.
    for (auto& c : n.components())
      if (!c->IsDestroyed())
        if (auto* p = ComponentCast<Panel>(c.get())) panels.push_back(p);
  }
  void Pop() {
    panels.resize(starts.back());
    starts.pop_back();
  }
  // The node's group first, then its parent's, and so on.
  void AppendUpwards(std::vector<Panel*>& out) const {
    size_t end = panels.size();
    for (size_t g = starts.size(); g-- > 0;) {
      out.insert(out.end(), panels.begin() + static_cast<std::ptrdiff_t>(starts[g]),
                 panels.begin() + static_cast<std::ptrdiff_t>(end));
      end = starts[g];
    }
  }
};

// The path of the nodes above n (n left out).
void PathAbove(const Node& n, PanelPath& path) {
  path.panels.clear();
  path.starts.clear();
  std::vector<const Node*> up;
  for (const Node* a = n.parent(); a != nullptr; a = a->parent()) up.push_back(a);
  // The list runs from the parent up, so it is pushed backwards to make the root group 0.
  for (size_t i = up.size(); i-- > 0;) path.Push(*up[i]);
}

// Colliders are left out when only the widgets are wanted. A widget under a disabled panel
// is hidden (Widget::VisibleByPanels).
void Walk(const Node& n, Collected& out, int& index, PanelPath& path, bool colliders) {
  // Leaves before Push, so that Push and Pop stay paired. An inactive node takes its whole subtree
  // out.
  if (!n.activeSelf() || n.IsDestroyed()) return;
  path.Push(n);
  // The nearest panel, as Panel::Find gives it.
  Panel* panel = nullptr;
  // Goes up from the node's own group and takes the first panel of the first group that isn't
  // empty. A group ends where the next one starts, the last one at the end of panels.
  for (size_t g = path.starts.size(); g-- > 0 && panel == nullptr;)
    if (path.starts[g] < (g + 1 < path.starts.size() ? path.starts[g + 1] : path.panels.size()))
      panel = path.panels[path.starts[g]];
  int pd = panel ? panel->depth : 0;
  Widget* first = nullptr;
  for (auto& c : n.components()) {
    if (!c->IsActive()) continue;
    if (auto* w = ComponentCast<Widget>(c.get())) {
      // Set before the hidden test, so a widget that isn't drawn still gives its depth to the
      // node's colliders.
      if (!first) first = w;
      // One disabled panel anywhere on the path is enough to hide the widget, not just the nearest
      // one.
      if (std::any_of(path.panels.begin(), path.panels.end(), [](const Panel* p) { return !p->enabled(); })) continue;
      const auto begin = static_cast<uint32_t>(out.panels.size());
      path.AppendUpwards(out.panels);
      // The counter is shared by the whole walk and a node comes before its children, so at equal
      // depths children draw over their parent.
      out.widgets.push_back({{pd, w->depth, index++}, w, begin, static_cast<uint32_t>(out.panels.size())});
    }
  }
  // A second pass, because a collider takes the depth of the node's first active widget, which may
  // come after it among the components.
  for (auto& c : n.components()) {
    if (!colliders || !c->IsActive()) continue;
    if (auto* b = ComponentCast<BoxCollider>(c.get()))
      out.colliders.push_back({{pd, first ? first->depth : b->depth, index++}, b});
  }
  for (auto& ch : n.children()) Walk(*ch, out, index, path, colliders);
  path.Pop();
}

// What a camera on node draws or hits, widgets in drawing order, into all and path as
// they were left (their room kept).
void CollectBelow(const Node& node, bool colliders, Collected& all, PanelPath& path) {
  all.widgets.clear();
  all.colliders.clear();
  all.panels.clear();
  int index = 0;
  // Panels above the camera's node also count for depth, alpha and clipping, though the walk
  // itself starts at the node.
  PathAbove(node, path);
  Walk(node, all, index, path, colliders);
  // Raycast only looks for the largest key, so the collider case needs no sorting.
  if (!colliders)
    std::stable_sort(all.widgets.begin(), all.widgets.end(), [](auto& a, auto& b) { return a.key < b.key; });
}

Collected CollectBelow(const Node& node, bool colliders) {
  Collected all;
  PanelPath path;
  CollectBelow(node, colliders, all, path);
  return all;
}

Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  // Rectangles that don't overlap give a width or height of 0, never a negative one.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The clipping panels among a widget's, as world rectangles.
void ClipRects(const Panel* const* begin, const Panel* const* end, std::vector<Rect>& out) {
  out.clear();
  for (const Panel* const* p = begin; p != end; ++p)
    if ((*p)->clipping) out.push_back((*p)->WorldClipRect());
}

// Appends a world-space quad cut to the clip rectangles (texture coordinates cut with it).
void AddQuad(render::Mesh& mesh, Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, Color c, float z,
             const std::vector<Rect>& clips) {
  float x0 = std::min(p0.x, p1.x), x1 = std::max(p0.x, p1.x), y0 = std::min(p0.y, p1.y), y1 = std::max(p0.y, p1.y);
  // A negative scale turns the corners round. Swapping the texture coordinates along with them
  // keeps the picture mirrored instead of turning it back.
  if (p1.x < p0.x) std::swap(uv0.x, uv1.x);
  if (p1.y < p0.y) std::swap(uv0.y, uv1.y);
  float cx0 = x0, cx1 = x1, cy0 = y0, cy1 = y1;
  for (const Rect& r : clips) {
    cx0 = std::max(cx0, r.x);
    cy0 = std::max(cy0, r.y);
    cx1 = std::min(cx1, r.x + r.width);
    cy1 = std::min(cy1, r.y + r.height);
  }
  // Nothing is added for a quad cut away completely, which lets Submit recognise an invisible
  // widget by its empty index list.
  if (cx1 <= cx0 || cy1 <= cy0) return;
  // Interpolates along the uncut edge: for x from 0 to 100 and u from 0 to 1, a cut at x = 25 gets
  // u = 0.25, so the texture isn't squeezed.
  auto u = [&](float x) { return x1 == x0 ? uv0.x : uv0.x + (uv1.x - uv0.x) * (x - x0) / (x1 - x0); };
  auto v = [&](float y) { return y1 == y0 ? uv0.y : uv0.y + (uv1.y - uv0.y) * (y - y0) / (y1 - y0); };
  auto base = static_cast<uint32_t>(mesh.positions.size());
  mesh.positions.insert(mesh.positions.end(), {{cx0, cy0, z}, {cx0, cy1, z}, {cx1, cy0, z}, {cx1, cy1, z}});
  mesh.uvs.insert(mesh.uvs.end(), {{u(cx0), v(cy0)}, {u(cx0), v(cy1)}, {u(cx1), v(cy0)}, {u(cx1), v(cy1)}});
  mesh.colors.insert(mesh.colors.end(), {c, c, c, c});
  mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base + 2, base + 1, base + 3});
}

// Converting a float outside the range of int is undefined, hence the clamp before the cast.
int RenderDepth(float d) { return static_cast<int>(std::clamp(d, -1.0e9f, 1.0e9f)); }

}  // namespace

Vec2 UICamera::ScreenSize() {
  if (!Host::HasInstance()) return {kScreenUnitsW, 2.0f * kScreenUnitsH};
  return {float(Host::Instance().screenWidth()), float(Host::Instance().screenHeight())};
}

Vec2 UICamera::HalfExtents() const {
  // The aspect of what is drawn: the two screens stacked, whatever window shows them.
  Vec2 s{float(kScreenUnitsW), 2.0f * kScreenUnitsH};
  float h = orthographicSize;
  float aspect = rect.height > 0 && s.y > 0 ? (rect.width * s.x) / (rect.height * s.y) : 1.0f;
  // orthographicSize is half the view's height: 100 with an aspect of 0.5 gives half extents of 50
  // by 100.
  return {h * aspect, h};
}

Vec2 UICamera::WorldToScreenPoint(Vec3 world) const {
  Vec3 pos = node()->WorldPosition();
  Vec2 he = HalfExtents(), s = ScreenSize();
  // Finds the point's share of the view, places it inside rect and scales to pixels. The camera's
  // own position lands in the middle of rect; the node's rotation and scale play no part.
  float nx = rect.x + (world.x - pos.x + he.x) / (2 * he.x) * rect.width;
  float ny = rect.y + (world.y - pos.y + he.y) / (2 * he.y) * rect.height;
  return {nx * s.x, ny * s.y};
}

Vec3 UICamera::ScreenToWorldPoint(Vec2 px) const {
  Vec3 pos = node()->WorldPosition();
  Vec2 he = HalfExtents(), s = ScreenSize();
  // The inverse of WorldToScreenPoint, with zero sizes answered by 0 instead of a division. The z
  // returned is the camera's.
  float nx = s.x > 0 ? px.x / s.x : 0, ny = s.y > 0 ? px.y / s.y : 0;
  float fx = rect.width > 0 ? (nx - rect.x) / rect.width : 0, fy = rect.height > 0 ? (ny - rect.y) / rect.height : 0;
  return {pos.x - he.x + fx * 2 * he.x, pos.y - he.y + fy * 2 * he.y, pos.z};
}

UICamera* UICamera::Main() {
  for (auto* c : Live())
    if (c->isMainCamera && c->IsActive()) return c;
  return nullptr;
}

// A copy of the list, so a caller can loop over it while cameras are enabled or disabled.
std::vector<UICamera*> UICamera::All() { return Live(); }

std::shared_ptr<render::Camera> UICamera::renderCamera(render::Screen screen) const {
  const auto& c = screen == render::Screen::Upper ? upper_ : lower_;
  return c && c->enabled ? c : nullptr;
}

void UICamera::OnCreate() {
  upper_ = host().renderer().CreateCamera(render::Screen::Upper);
  lower_ = host().renderer().CreateCamera(render::Screen::Lower);
  // Both stay off until SyncRenderCameras finds which screens rect reaches.
  upper_->enabled = lower_->enabled = false;
}

void UICamera::OnEnable() {
  Live().push_back(this);
  SyncRenderCameras();
}

void UICamera::OnDisable() {
  std::erase(Live(), this);
  if (upper_) upper_->enabled = false;
  if (lower_) lower_->enabled = false;
  // Drops a touch in progress: ProcessInput then finds no camera and delivers nothing until the
  // next press.
  if (Run().current.Get() == this) Run().current.Reset();
}

const UITouch& UICamera::currentTouch() { return Run().touch; }
UICamera* UICamera::current() { return Run().current.Get(); }

void UICamera::OnDestroy() {
  upper_.reset();
  lower_.reset();
  meshes_.clear();
}

void UICamera::SyncRenderCameras() {
  if (!upper_ || !lower_) return;
  Vec3 pos = node()->WorldPosition();
  Vec2 he = HalfExtents();
  // Each screen is one half of the device screen: upper y 0.5..1, lower 0..0.5.
  for (int s = 0; s < 2; ++s) {
    auto& cam = s == 0 ? upper_ : lower_;
    float b0 = s == 0 ? 0.5f : 0.0f, b1 = b0 + 0.5f;
    Rect band{0, b0, 1, 0.5f};
    Rect part = Intersect(rect, band);
    // Switches off a screen that rect doesn't reach. The test also keeps the divisions by rect's
    // width and height below from meeting zero.
    if (part.width <= 0 || part.height <= 0 || rect.width <= 0 || rect.height <= 0) {
      cam->enabled = false;
      continue;
    }
    cam->enabled = true;
    cam->projection = orthographic ? render::Projection::Orthographic : render::Projection::Perspective;
    cam->position = pos;
    // These map device-screen shares to offsets from the camera. With a full rect and he.y = 100,
    // the upper screen shows 0 to 100 and the lower one -100 to 0, so the halves join without a
    // gap.
    auto wx = [&](float nx) { return -he.x + (nx - rect.x) / rect.width * 2 * he.x; };
    auto wy = [&](float ny) { return -he.y + (ny - rect.y) / rect.height * 2 * he.y; };
    cam->orthoLeft = wx(part.x);
    cam->orthoRight = wx(part.x + part.width);
    cam->orthoBottom = wy(part.y);
    cam->orthoTop = wy(part.y + part.height);
    // The viewport's y counts down from the top of its own screen. A rect with y 0.25 and height
    // 0.5 covers 0.5 to 0.75 of the upper band, giving y = (1 - 0.75) / 0.5 = 0.5 and height 0.5.
    cam->viewport = {part.x, (b1 - (part.y + part.height)) / 0.5f, part.width, part.height / 0.5f};
    cam->viewportInPixels = false;
    cam->depth = RenderDepth(depth);
    cam->clear = clearFlags;
    cam->clearColor = backgroundColor;
  }
}

std::vector<Widget*> UICamera::CollectWidgets() const {
  Collected all = CollectBelow(*node(), false);
  std::vector<Widget*> out;
  for (auto& e : all.widgets) out.push_back(e.widget);
  return out;
}

void UICamera::Submit() {
  // Kept from frame to frame: once grown, a frame's walk and quads allocate nothing.
  thread_local Collected all;
  thread_local PanelPath path;
  thread_local std::vector<UIQuad> quads;
  thread_local std::vector<Rect> clips;
  CollectBelow(*node(), false, all, path);
  auto& renderer = host().renderer();
  // Widget i gets the key n - i, so three widgets get 3, 2 and 1. Skipped widgets leave gaps,
  // which don't disturb the order.
  const float n = static_cast<float>(all.widgets.size());
  // Counts the mesh slots really submitted. A widget skipped further down doesn't advance it, so
  // the next widget fills the same slot.
  size_t used = 0;
  for (size_t i = 0; i < all.widgets.size(); ++i) {
    const Entry& e = all.widgets[i];
    Widget* w = e.widget;
    const Panel* const* panels = all.panels.data();
    auto mat = w->material();
    if (!mat) continue;
    if (used == meshes_.size()) meshes_.push_back(nullptr);
    auto& slot = meshes_[used];
    // Someone still holds last frame's (a copy of the items): it keeps what it showed.
    if (!slot || slot.use_count() != 1) slot = std::make_shared<render::Mesh>();
    const std::shared_ptr<render::Mesh>& mesh = slot;
    mesh->Clear();
    mesh->name = w->node()->name();
    Mat4 m = w->node()->LocalToWorld();
    // Widget::FinalAlpha, from the panels the walk found.
    float finalAlpha = w->color.a;
    for (uint32_t p = e.panelsBegin; p < e.panelsEnd; ++p) finalAlpha *= panels[p]->alpha;
    // Quad colours are multiplied by the panels' part alone: a widget alpha of 0.5 under a panel
    // of 0.8 gives 0.4 / 0.5 = 0.8. The lower bound avoids dividing by zero for a fully
    // transparent widget.
    float alpha = finalAlpha / std::max(1e-6f, w->color.a);  // the panels' share
    ClipRects(panels + e.panelsBegin, panels + e.panelsEnd, clips);
    if (auto* mw = ComponentCast<MeshWidget>(w)) {
      if (!mw->mesh) continue;
      *mesh = *mw->mesh;
      // Copying the source mesh replaced the name as well, so it is set again. The changes below
      // touch the copy only.
      mesh->name = w->node()->name();
      for (auto& p : mesh->positions) p = m.TransformPoint(p);
      // Without vertex colours the mesh starts out white, so that the tint has something to
      // multiply.
      if (mesh->colors.empty()) mesh->colors.assign(mesh->positions.size(), Color{1, 1, 1, 1});
      for (auto& c : mesh->colors) c = {c.r * w->color.r, c.g * w->color.g, c.b * w->color.b, c.a * finalAlpha};
    } else {
      quads.clear();
      w->Fill(quads);
      mesh->positions.reserve(4 * quads.size());
      mesh->uvs.reserve(4 * quads.size());
      mesh->colors.reserve(4 * quads.size());
      mesh->indices.reserve(6 * quads.size());
      for (auto& q : quads) {
        // Only two opposite corners are transformed, so quads stay aligned with the axes, as the
        // cutting in AddQuad expects.
        Vec3 a = m.TransformPoint({q.p0.x, q.p0.y, 0}), b = m.TransformPoint({q.p1.x, q.p1.y, 0});
        Color c = q.color;
        c.a *= alpha;
        AddQuad(*mesh, {a.x, a.y}, {b.x, b.y}, q.uv0, q.uv1, c, a.z, clips);
      }
    }
    if (mesh->indices.empty()) continue;
    ++used;
    // Larger keys draw first: the first widget in order is the one furthest behind.
    float key = n - static_cast<float>(i);
    for (auto* cam : {upper_.get(), lower_.get()}) {
      if (!cam->enabled) continue;
      // The item takes the shared pointer, while the loop runs over raw ones. The matrix is the
      // identity because the vertices are already in world space.
      const auto& shared = cam == upper_.get() ? upper_ : lower_;
      renderer.Submit({mesh, mat, shared, Mat4::Identity(), key});
    }
  }
  meshes_.resize(used);  // a frame with fewer widgets lets the rest go
}

void UICamera::OnFrame() {
  if (handlesInput) ProcessInput();
}

void UICamera::OnLateFrame() {
  // Must come before Submit, which skips render cameras that are off, and picks up moves of the
  // node made during the frame.
  SyncRenderCameras();
  if (cullingMask != 0) Submit();
}

Node* UICamera::Raycast(Vec2 world) const {
  Collected all = CollectBelow(*node(), true);
  const std::pair<Key, BoxCollider*>* best = nullptr;
  for (auto& e : all.colliders) {
    if (!e.second->WorldRect().Contains(world)) continue;
    // Keys from one walk differ at least in their index, so there is always a single front-most
    // collider.
    if (!best || best->first < e.first) best = &e;
  }
  return best ? best->second->node() : nullptr;
}

bool UICamera::TouchToWorld(UICamera& cam, Vec2 lower, Vec2& world) {
  // The lower screen is the bottom half of the device screen.
  Vec2 s = ScreenSize();
  // Touch y runs downwards and is halved into the bottom band: the top edge of the lower screen
  // becomes 0.5, its bottom edge 0.
  float nx = lower.x / kScreenUnitsW, ny = 0.5f * (1.0f - lower.y / kScreenUnitsH);
  const Rect& r = cam.rect;
  // Leaves world untouched, which ProcessInput relies on when a drag goes outside the camera's
  // rect.
  if (nx < r.x || ny < r.y || nx > r.x + r.width || ny > r.y + r.height) return false;
  Vec3 w = cam.ScreenToWorldPoint({nx * s.x, ny * s.y});
  world = {w.x, w.y};
  return true;
}

namespace {

template <class F>
void ForReceivers(Node* node, F&& f) {
  if (node == nullptr || node->IsDestroyed()) return;
  // Gathered before the first call, since a handler may change the node's components. A receiver
  // switched off by an earlier handler is therefore still called.
  std::vector<TouchReceiver*> rs;
  for (auto& c : node->components())
    if (c->IsActive())
      if (auto* r = ComponentCast<TouchReceiver>(c.get())) rs.push_back(r);
  for (auto* r : rs) f(*r);
}

}  // namespace

void UICamera::ProcessInput() {
  Host& h = Host::Instance();
  CameraState& run = Run();
  UITouch& touch = run.touch;
  // Every camera with handlesInput calls this, but the first call of a frame does the work, so
  // movement isn't counted twice.
  if (run.inputFrame == h.time().frameCount) return;
  run.inputFrame = h.time().frameCount;
  const InputState& in = h.input();
  if (in.phase == TouchPhase::None) return;

  std::vector<UICamera*> cams;
  for (auto* c : Live())
    if (c->handlesInput && c->inputEnabled_ && c->IsActive()) cams.push_back(c);
  // Cameras with a larger depth get the touch first; equal ones keep their order of enabling.
  std::stable_sort(cams.begin(), cams.end(), [](auto* a, auto* b) { return a->depth > b->depth; });

  if (in.phase == TouchPhase::Began) {
    touch = {};
    run.current.Reset();
    for (auto* c : cams) {
      Vec2 w;
      if (!TouchToWorld(*c, in.touchPos, w)) continue;
      Node* hit = c->Raycast(w);
      // A camera with nothing under the touch lets it through to the next one.
      if (hit == nullptr) continue;
      run.current = c;
      touch.pos = w;
      touch.pressed = hit;
      break;
    }
    // Runs after the touch and camera are stored, so handlers can already read currentTouch and
    // current.
    if (Node* p = touch.pressed.Get()) ForReceivers(p, [](TouchReceiver& r) { r.OnPress(true); });
    return;
  }
  UICamera* cam = run.current.Get();
  Node* pressed = touch.pressed.Get();  // null once destroyed: the touch then goes nowhere
  if (cam == nullptr || std::find(cams.begin(), cams.end(), cam) == cams.end() || pressed == nullptr) {
    // The touch ended after its camera stopped taking input or its node was destroyed; it is
    // forgotten without a release or a click.
    if (in.phase == TouchPhase::Ended) touch.pressed.Reset();
    return;
  }
  // Starts from the last position, so a conversion that fails gives a delta of zero.
  Vec2 w = touch.pos;
  TouchToWorld(*cam, in.touchPos, w);
  touch.delta = {w.x - touch.pos.x, w.y - touch.pos.y};
  touch.totalDelta = {touch.totalDelta.x + touch.delta.x, touch.totalDelta.y + touch.delta.y};
  touch.pos = w;
  // The total is signed, so moving back shortens it, but a drag once started stays one. With a
  // threshold of 10 and two moves of 6 one way, the second starts the drag and OnDrag gets 6, not
  // 12.
  if (!touch.dragStarted && std::hypot(touch.totalDelta.x, touch.totalDelta.y) > dragThreshold) {
    touch.dragStarted = true;
    ForReceivers(pressed, [](TouchReceiver& r) { r.OnDragStart(); });
  }
  if (touch.dragStarted && (touch.delta.x != 0 || touch.delta.y != 0)) {
    Vec2 d = touch.delta;
    ForReceivers(pressed, [&](TouchReceiver& r) { r.OnDrag(d); });
  }
  // The release comes first, then either the end of the drag or a click. A click needs the pressed
  // node to be front-most under the touch still, tested after the release handlers have run.
  if (in.phase == TouchPhase::Ended) {
    ForReceivers(pressed, [](TouchReceiver& r) { r.OnPress(false); });
    if (touch.dragStarted) {
      ForReceivers(pressed, [](TouchReceiver& r) { r.OnDragEnd(); });
    } else if (cam->Raycast(w) == pressed) {
      ForReceivers(pressed, [](TouchReceiver& r) { r.OnClick(); });
    }
    touch.pressed.Reset();
  }
}

// Calls OnPress alone; the stored touch and current camera stay as they are, and no click follows.
void SendPress(Node* node, bool pressed) {
  ForReceivers(node, [&](TouchReceiver& r) { r.OnPress(pressed); });
}

Rect BoxCollider::WorldRect() const {
  Mat4 m = node()->LocalToWorld();
  Vec3 a = m.TransformPoint({center.x - size.x / 2, center.y - size.y / 2, 0});
  Vec3 b = m.TransformPoint({center.x + size.x / 2, center.y + size.y / 2, 0});
  // The minimum and absolute values keep the size positive under a negative scale: a width of 100
  // centred on 0 at scale -2 gives x = -100 and width 200.
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

}  // namespace plat::ui
