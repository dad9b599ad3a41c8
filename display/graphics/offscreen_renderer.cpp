/*
 * Routes the texture a camera has rendered to one of the dummy nodes registered for it. AddDrawer
 * files a dummy and its drawer node under the same key, the camera's post-render callback reaches
 * OnPostRender, and that picks the dummy to show the picture and remembers it in current. The
 * owner creates the pair of renderers on demand and drops them together once neither has a dummy
 * left.
 */
#include "display/graphics/offscreen_renderer.h"

#include "platform/log.h"

namespace kx::graphics {
namespace {

// Numbers start at 1 and are not handed out twice, so two nodes named "cell" get different keys,
// such as "cell_1" and "cell_2".
int g_nextInstance = 1;
OffScreenRendererManager* g_shared = nullptr;

}  // namespace

OffScreenNode::OffScreenNode() : instanceId(g_nextInstance++) {}

OffScreenRenderer::OffScreenRenderer(plat::render::Renderer& renderer) {
  Camera.Camera = renderer.CreateCamera(plat::render::Screen::Lower);
  Camera.Camera->targetTexture = plat::render::Texture::CreateRenderTarget(1024, 768, true, "OffScreenTexture");
  // Clear to nothing: the bridge lays the whole texture over what is behind the cells.
  Camera.Camera->clearColor = {0, 0, 0, 0};
  Camera.OnPostRenderDelegate = [this](const std::shared_ptr<plat::render::Texture>& t) { OnPostRender(t); };
  Camera.Camera->onPostRender = [this](const std::shared_ptr<plat::render::Texture>& t) {
    if (Camera.OnPostRenderDelegate) Camera.OnPostRenderDelegate(t);
  };
}

OffScreenRenderer::~OffScreenRenderer() {
  // The renderer may outlive this object and keep the camera a while.
  if (Camera.Camera) Camera.Camera->onPostRender = nullptr;
}

std::shared_ptr<OffScreenNode> OffScreenRenderer::AddDrawer(const std::shared_ptr<OffScreenNode>& dummy,
                                                            std::shared_ptr<OffScreenNode> drawer) {
  if (!dummy) return nullptr;
  const std::string key = ToKey(*dummy);
  if (auto it = drawers.find(key); it != drawers.end()) {
    plat::LogError("off-screen renderer: \"" + key + "\" is already added");
    return it->second;
  }
  dummies[key] = dummy;
  if (!drawer) drawer = std::make_shared<OffScreenNode>();
  drawer->parent = &node;
  drawer->name = dummy->name;
  drawers[key] = drawer;
  return drawer;
}

void OffScreenRenderer::DeleteFromNode(const OffScreenNode& dummy) {
  // The key is built first because the erasures may release the node that dummy refers to; after
  // them only its address is used.
  const std::string key = ToKey(dummy);
  dummies.erase(key);
  drawers.erase(key);
  if (current.get() == &dummy) current.reset();
}

std::shared_ptr<nitro::NitroCellDrawer> OffScreenRenderer::GetDrawerFromNode(const OffScreenNode& dummy) const {
  auto it = drawers.find(ToKey(dummy));
  if (it == drawers.end()) {
    plat::LogError("off-screen renderer: no drawer for \"" + ToKey(dummy) + "\"");
    return nullptr;
  }
  // The node holds its drawer weakly, so this is also null, without a log entry, when the drawer
  // has gone.
  return it->second->drawer.lock();
}

void OffScreenRenderer::OnPostRender(const std::shared_ptr<plat::render::Texture>& texture) {
  // The current dummy keeps the texture; one cleared meanwhile (its cell given a new picture)
  // takes it again rather than staying empty while no other dummy may show it.
  if (current && current->active)
    if (auto bridge = current->bridge.lock(); bridge && (!texture || bridge->SetTexture(texture))) return;
  if (!texture || dummies.empty()) return;
  current.reset();
  for (auto& [key, d] : dummies) {
    auto bridge = d->bridge.lock();
    if (!bridge) continue;
    // The first taker ends the search and the others are cleared, so the picture is not shown
    // twice. Keys sort as text: "cell_10" is asked before "cell_2".
    if (!current && d->active && bridge->SetTexture(texture))
      current = d;
    else
      bridge->Clear();
  }
}

OffScreenRendererManager::OffScreenRendererManager(plat::render::Renderer& renderer) {
  for (auto& r : Renderer) r = std::make_shared<OffScreenRenderer>(renderer);
  g_shared = this;
}

OffScreenRendererManager::~OffScreenRendererManager() {
  // A newer manager may have taken the shared place already; it must stay there when an older one
  // goes.
  if (g_shared == this) g_shared = nullptr;
}

OffScreenRendererManager* OffScreenRendererManager::SharedInstance() { return g_shared; }

OffScreenRenderer* OffScreenRendererManager::GetRendererFromEngine(int type) const {
  if (type < 0 || type > 1) return nullptr;
  return Renderer[static_cast<std::size_t>(type)].get();
}

// The pointer lasts only until ReleaseUnused finds no dummies, so a caller that wants to keep the
// renderer must add one before then.
OffScreenRenderer* OffScreenRendererOwner::Acquire(int type) {
  if (type < 0 || type > 1 || renderer_ == nullptr) {
    plat::LogError("off-screen renderer of engine " + std::to_string(type) + " asked for where there is none");
    return nullptr;
  }
  if (!manager_) manager_ = std::make_unique<OffScreenRendererManager>(*renderer_);
  return manager_->GetRendererFromEngine(type);
}

void OffScreenRendererOwner::ReleaseUnused() {
  if (!manager_) return;
  for (const auto& r : manager_->Renderer)
    if (r && !r->dummies.empty()) return;
  manager_.reset();
}

}  // namespace kx::graphics
