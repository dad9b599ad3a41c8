/*
 * Builds a black quad in code and fades it by tweening its widget colour, holding one input lock
 * of the UI manager meanwhile. Both fades go through Start, which takes the lock, shows the quad
 * and launches FadeProc; that routine waits out the tween, calls back and returns the lock.
 * lockHeld_ ties these steps to OnDestroy, so the count is given back once however the fade ends.
 */
#include "app/framework/tln_black_panel.h"

#include "app/framework/tln_ui_manager.h"
#include "platform/host.h"
#include "platform/log.h"
#include "platform/render/shader.h"
#include "platform/ui/tween.h"

namespace {
constexpr plat::Color kBlack{0, 0, 0, 1};
constexpr plat::Color kClear{0, 0, 0, 0};
}

TlnBlackPanel* TlnBlackPanel::Create() {
  plat::Node* n = plat::Host::Instance().world().CreateNode("TlnBlackPanel");
  return n->AddComponent<TlnBlackPanel>();
}

void TlnBlackPanel::OnCreate() {
  quad_ = node()->AddComponent<plat::ui::MeshWidget>();
  // A missing shader only costs the material: the quad still gets its mesh and colour, and later
  // code must test meshMaterial before using it.
  if (plat::render::FindShader("Sprite/TintColor") == nullptr) {
    plat::LogWarning("[TlnBlackPanel] ERROR : Not Find Shader");
  } else {
    quad_->meshMaterial = plat::render::Material::Create("Sprite/TintColor");
    quad_->meshMaterial->SetColor("_Color", kBlack);
  }
  auto mesh = std::make_shared<plat::render::Mesh>();
  mesh->name = "TlnBlackPanel";
  // A unit square around the origin, cut into two triangles along one diagonal; the scale set
  // below stretches it to 640 x 960, so the left edge lies at -0.5 * 640 = -320.
  mesh->positions = {{-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, -0.5f, 0}};
  mesh->indices = {0, 1, 2, 2, 3, 0};
  mesh->uvs = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  quad_->mesh = mesh;
  quad_->color = kBlack;
  node()->transform().position = {0, 0, -500};
  node()->transform().scale = {640, 960, 1};
  SetIsVisible(false);
}

void TlnBlackPanel::OnDestroy() {
  // A fade cut short by the panel's end still gives back the input count it took.
  if (lockHeld_ && TlnUIManager::SharedInstance()) TlnUIManager::SharedInstance()->SetLockInput(false);
  lockHeld_ = false;
}

bool TlnBlackPanel::IsVisible() const { return quad_ != nullptr && quad_->enabled(); }

void TlnBlackPanel::SetIsVisible(bool v) {
  if (quad_ == nullptr) return;
  quad_->SetEnabled(v);
  if (v) {
    // Showing the panel also resets it to opaque black, undoing the transparent colour a finished
    // PlayFadeOut leaves behind.
    quad_->SetColor(kBlack);
    if (quad_->meshMaterial) quad_->meshMaterial->SetColor("_Color", kBlack);
  }
}

void TlnBlackPanel::Start(plat::Color from, plat::Color to, std::function<void()> didEnd) {
  if (auto* ui = TlnUIManager::SharedInstance()) {
    // A fade started during another one inherits the lock already held. The interrupted routine is
    // stopped before its own release, so taking a second count here would leave input locked.
    if (!lockHeld_) ui->SetLockInput(true);
    lockHeld_ = true;
  }
  SetIsVisible(true);
  // Must follow SetIsVisible(true), which has just painted the quad black.
  if (quad_) quad_->SetColor(from);
  StopAllRoutines();
  StartRoutine(FadeProc(to, std::move(didEnd)));
}

void TlnBlackPanel::PlayFadeOut(std::function<void()> didEnd) { Start(kBlack, kClear, std::move(didEnd)); }

void TlnBlackPanel::PlayFadeIn(std::function<void()> didEnd) { Start(kClear, kBlack, std::move(didEnd)); }

plat::Routine TlnBlackPanel::FadeProc(plat::Color to, std::function<void()> didEnd) {
  co_await plat::NextFrame();
  if (auto* t = plat::ui::TweenColor::Begin(node(), FadeAnimTime, to)) t->method = plat::ui::Ease::ExpoOut;
  co_await plat::WaitSeconds(FadeAnimTime);
  // The callback runs while input is still locked. The quad stays enabled after either fade, so
  // IsVisible keeps answering true until SetIsVisible(false).
  if (didEnd) didEnd();
  if (lockHeld_ && TlnUIManager::SharedInstance()) TlnUIManager::SharedInstance()->SetLockInput(false);
  lockHeld_ = false;
}
