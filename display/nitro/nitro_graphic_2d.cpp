/*
 * Turns the register values of one emulated 2D engine into state on four background drawers, the
 * object root and a master fade, then submits them to the engine's camera. The register calls
 * store state and draw nothing; Submit reads it when the frame is drawn. BGBlendType is shared
 * between calls: it decides whether UpdateBlend also sets the backgrounds' alpha. Cells join a
 * list at creation and stay in it until they are removed or the list is cleared.
 */
#include "display/nitro/nitro_graphic_2d.h"

#include <algorithm>
#include <string>

#include "display/cell/nitro_cell_drawer.h"
#include "display/cell/nitro_cell_drawer_bridge.h"
#include "display/graphics/offscreen_renderer.h"
#include "display/nitro/app_core_engines.h"
#include "platform/host.h"

namespace kx::nitro {
namespace {

// BG mode (DISPCNT bits 0-2) by background: which backgrounds are affine.
constexpr bool kAffine[4][8] = {
    {false, false, false, false, false, false, false, false},
    {false, false, false, false, false, false, false, false},
    {false, false, true, false, true, true, false, false},
    {false, false, true, true, true, true, false, false},
};

}  // namespace

NitroGraphic2D::NitroGraphic2D(plat::render::Renderer& renderer, EngineType type)
    : Type(type), renderer_(&renderer) {
  Camera = renderer.CreateCamera(type == EngineType::A ? plat::render::Screen::Lower : plat::render::Screen::Upper);
  for (int n = 0; n < 4; ++n) BG[n] = std::make_unique<NitroBgDrawer>("bg" + std::to_string(n));
  BGExtra = std::make_unique<NitroBgDrawer>("bg extra");
  // Needs the drawers made above, since the reset calls straight into them.
  ResetToNeutral();
}

NitroGraphic2D::~NitroGraphic2D() {
  // Cells are shared and can outlive the engine, so their pointer back to it is dropped first.
  for (auto& c : cells_) c->SetEngine(nullptr);
  if (!plat::Host::HasInstance()) return;
  AppCoreEngines& e = AppCoreEngines::Current();
  // Cleared only where it still names this engine, so another engine registered in its place
  // stays.
  if (e.NitroGraphic2D_A == this) e.NitroGraphic2D_A = nullptr;
  if (e.NitroGraphic2D_B == this) e.NitroGraphic2D_B = nullptr;
}

std::shared_ptr<NitroCellDrawer> NitroGraphic2D::CreateCellObj(std::shared_ptr<const CellAsset> asset) {
  auto d = NitroCellDrawer::CreateFrom(std::move(asset), Type);
  if (!d) return nullptr;
  d->SetEngine(this);
  d->Node()->parent = &ObjRoot.node;
  cells_.push_back(d);
  if (d->Data()->data.IsOffScreenRendering) d->CreateBridge();
  return d;
}

graphics::OffScreenRenderer* NitroGraphic2D::OffScreenTarget() const {
  return offScreen_ ? offScreen_->Acquire(static_cast<int>(Type)) : nullptr;
}

void NitroGraphic2D::RemoveCellObj(const NitroCellDrawer* drawer) {
  auto it = std::find_if(cells_.begin(), cells_.end(), [&](const auto& c) { return c.get() == drawer; });
  if (it != cells_.end()) cells_.erase(it);
}

void NitroGraphic2D::ClearCellObj() {
  // The loop walks a copy, so a Dispose that takes its cell out of cells_ cannot upset it; the
  // copy also keeps each cell alive until the loop ends.
  auto all = cells_;
  for (auto& c : all) c->Dispose();
  cells_.clear();
}

void NitroGraphic2D::ResetToNeutral() {
  BGBlendType = BlendType::DISABLE;
  // Zero hides the four backgrounds and the objects, and the zero control values below put each
  // background at priority 0.
  UpdateDISPCNT(0);
  UpdateBG01CNT(0, 0, 0);
  UpdateBG01CNT(1, 0, 0);
  UpdateBG23CNT(2, 0, 0);
  UpdateBG23CNT(3, 0, 0);
  BGExtra->Reset();
  MasterFade.SetWhiteTexture();
  MasterFade.SetColor({1, 1, 1, 0});
}

void NitroGraphic2D::UpdateDISPCNT(std::uint32_t dispcnt) {
  // Bits 8 to 11 show BG0 to BG3 and bit 12 the objects. On engine A bit 3 gives BG0 to the 3D
  // layer, so 0x1108 shows BG0 as 3D with the objects over a backdrop.
  for (int n = 0; n < 4; ++n) BG[n]->SetActive((dispcnt & (0x100u << n)) != 0);
  ObjRoot.active = (dispcnt & 0x1000u) != 0;
  if (Type == EngineType::A) {
    if (dispcnt & 0x8u)
      BG[0]->Setup3D();
    else
      BG[0]->Setup2D();
  }
}

void NitroGraphic2D::SetBGPriority(int bg, std::uint16_t cnt) {
  int priority = cnt & 3;
  // A smaller depth is nearer. Priorities lie 100 apart and backgrounds 2 apart, so at equal
  // priority the lower number wins; engine A takes the even depths. BG2 at priority 1 gets 100 + 4
  // + 92 = 196 on engine A and 197 on the other.
  float z = priority * 100.0f + static_cast<float>(bg * 2 + (Type != EngineType::A ? 1 : 0)) + 92.0f;
  BG[bg]->SetLocalDepth(z);
}

// BG0 and BG1 are text layers in every mode: they repeat round their layer, 256 or 512
// pixels each way by the screen size bits (14: wide, 15: tall).
void NitroGraphic2D::UpdateBG01CNT(int bg, std::uint16_t cnt, std::uint32_t /*dispcnt*/) {
  SetBGPriority(bg, cnt);
  BG[bg]->SetScrollWrap((cnt & 0x4000u) ? 512 : 256, (cnt & 0x8000u) ? 512 : 256);
}

void NitroGraphic2D::UpdateBG23CNT(int bg, std::uint16_t cnt, std::uint32_t dispcnt) {
  // A background that is not affine repeats whatever bit 13 says; an affine one repeats only with
  // the bit set. With cnt 0, BG2 repeats in mode 0 and is clamped in mode 2.
  SetBGAreaOver(bg, !IsAffineBG(bg, dispcnt) || (cnt & 0x2000u) != 0);
  SetBGPriority(bg, cnt);
}

void NitroGraphic2D::SetBGAreaOver(int bg, bool on) {
  BG[bg]->SetWrapMode(on ? plat::render::WrapMode::Repeat : plat::render::WrapMode::Clamp);
}

bool NitroGraphic2D::IsAffineBG(int bg, std::uint32_t dispcnt) {
  if (bg < 0 || bg > 3) return false;
  return kAffine[bg][dispcnt & 7u];
}

void NitroGraphic2D::UpdateAffine(int bg, std::uint32_t dispcnt, std::uint16_t pa, std::uint16_t pb,
                                  std::uint16_t pc, std::uint16_t pd, std::uint32_t x, std::uint32_t y) {
  // For a background that is not affine the corners and the offset stay as they were.
  if (!IsAffineBG(bg, dispcnt)) return;
  // Signed fixed point with 8 fraction bits: 0x0100 is 1.0 and 0xFF80 is -0.5.
  auto f88 = [](std::uint16_t v) { return static_cast<float>(static_cast<std::int16_t>(v)) / 256.0f; };
  // With a = d = 1 and b = c = 0 the corners below come out as (0,0), (0,1), (1,0), (1,1), the
  // plain quad. With a = d = 2 they span two textures each way, so the picture shows at half size.
  float a = f88(pa), b = f88(pb), c = f88(pc), d = f88(pd);
  // Corners: 0 bottom-left, 1 top-left, 2 bottom-right, 3 top-right; v counts upwards.
  BG[bg]->SetUV({{{b, 1 - d}, {0, 1}, {a + b, (1 - c) + (1 - d) - 1}, {a, 1 - c}}});
  BG[bg]->SetOffset(static_cast<float>(static_cast<std::int32_t>(x)) / 256.0f,
                    static_cast<float>(static_cast<std::int32_t>(y)) / 256.0f);
}

void NitroGraphic2D::UpdateBlend(std::uint16_t cnt, std::uint16_t alpha, std::uint16_t brightness) {
  float a = static_cast<float>(std::min<int>(brightness, 16));
  float v = 0;
  unsigned targets = 31;
  // 0xC0 darkens and 0x80 brightens; other modes leave v at 0, which wipes an earlier brightness
  // everywhere. With cnt 0x81 and brightness 8, BG0 gets 0.5 and the other backgrounds, the
  // objects and the backdrop get 0.
  switch (cnt & 0xC0u) {
    case 0xC0: v = -a / 16; targets = cnt; break;
    case 0x80: v = a / 16; targets = cnt; break;
    default: break;
  }
  for (int n = 0; n < 4; ++n) BG[n]->SetBrightnessVal((targets & (1u << n)) ? v : 0.0f);
  plat::Color backdrop = (targets & 0x20u) ? plat::Color{v, v, v, 1} : plat::Color{0, 0, 0, 1};
  if (BackDrop) BackDrop->clearColor = backdrop;
  if (Camera) Camera->clearColor = backdrop;
  ObjBrightnessValue = (targets & 0x10u) ? v : 0.0f;
  // ONLY_1ST masks off the second-target bits, so just the first targets get an alpha. RESET acts
  // for one call and then becomes DISABLE, which leaves alpha and blend type alone.
  switch (BGBlendType) {
    case BlendType::ONLY_1ST: UpdateBGBlend2(cnt & 0xFFu, alpha); break;
    case BlendType::ENABLE: UpdateBGBlend2(cnt, alpha); break;
    case BlendType::RESET:
      ResetBGBlend();
      BGBlendType = BlendType::DISABLE;
      break;
    case BlendType::DISABLE: break;
  }
}

void NitroGraphic2D::UpdateBGBlend(std::uint16_t cnt, std::uint16_t alpha, std::uint16_t /*brightness*/) {
  UpdateBGBlend2(cnt & 0xFFu, alpha);
}

void NitroGraphic2D::UpdateBGBlend2(std::uint16_t cnt, std::uint16_t alpha) {
  // Both weights are five bits wide and capped at 16: alpha 0x0810 gives eva 1 and evb 0.5.
  float eva = static_cast<float>(std::min(alpha & 0x1F, 16)) / 16;
  float evb = static_cast<float>(std::min((alpha >> 8) & 0x1F, 16)) / 16;
  // Comes before the mode test, so a call with another mode still removes the old blend.
  ResetBGBlend();
  if ((cnt & 0xC0u) != 0x40u) return;
  // First targets add only when some background is a second target. With cnt 0x0241 BG0 takes eva
  // and adds, while BG1 takes evb with the default blend; a background that is both counts as
  // first.
  const bool additive = (cnt & 0xF00u) != 0;
  for (int n = 0; n < 4; ++n) {
    if (cnt & (1u << n)) {
      BG[n]->SetAlphaVal(eva);
      if (additive) BG[n]->SetBlendTypeAdd();
    } else if (cnt & (0x100u << n)) {
      BG[n]->SetAlphaVal(evb);
    }
  }
}

void NitroGraphic2D::UpdateBGBlendAdd(std::uint16_t cnt, std::uint16_t alpha, std::uint16_t /*brightness*/) {
  // Must run before the loop, because its reset would undo the blend types set there.
  UpdateBGBlend2(cnt, alpha);
  for (int n = 0; n < 4; ++n) {
    if (cnt & (1u << n))
      BG[n]->SetBlendTypeAdd();
    else
      BG[n]->SetBlendTypeDefault();
  }
}

void NitroGraphic2D::ResetBGBlend() {
  for (auto& bg : BG) bg->SetBlendTypeDefault();
  for (auto& bg : BG) bg->SetAlphaVal(1);
}

void NitroGraphic2D::UpdateBRIGHT(std::int16_t bright) {
  // Above 0 the fade is white, otherwise black: 8 gives white at alpha 0.5, -16 solid black, and 0
  // black at alpha 0.
  int b = std::clamp<int>(bright, -16, 16);
  if (b > 0)
    MasterFade.SetColor({1, 1, 1, b / 16.0f});
  else
    MasterFade.SetColor({0, 0, 0, -b / 16.0f});
}

void NitroGraphic2D::ClearMasterFade() { MasterFade.SetColor({0, 0, 0, 0}); }

// Until this runs the drawers have no scene object, so MovieSurface returns none for them.
void NitroGraphic2D::CreateDrawerObjects(plat::Node& parent) {
  for (int n = 0; n < 4; ++n) BG[n]->SetSceneObject(parent.CreateChild("BG" + std::to_string(n)));
  BGExtra->SetSceneObject(parent.CreateChild("BGExtra"));
}

void NitroGraphic2D::Submit(plat::render::Renderer& renderer) const {
  if (!Camera) return;
  for (int n = 0; n < 4; ++n) {
    const ShownPicture& s = BGShows[n];
    if (s.engine != nullptr)
      BG[n]->SubmitPictureOf(*s.engine->BG[s.bg], s.engine->name(), renderer, Camera, name());
    else
      BG[n]->Submit(renderer, Camera, name());
  }
  BGExtra->Submit(renderer, Camera, name());
  if (ObjRoot.active) {
    // The object root sits at the screen's top-left corner: cells place themselves in
    // handheld pixels from there, y downwards.
    static const plat::Mat4 root = plat::Mat4::Translate({-512, 384, 0});
    for (const auto& c : cells_) {
      // A routed cell draws into its off-screen renderer's texture; its bridge shows it here.
      const auto& bridge = c->Bridge();
      // Without a bridge renderer the cell and its views go straight to this engine's camera, and
      // the bridge submits nothing.
      const auto off = bridge ? bridge->Renderer() : nullptr;
      const auto& camera = off ? off->Camera.Camera : Camera;
      c->Submit(renderer, camera, root, name());
      c->SubmitViews(renderer, camera, root, name());
      if (off) bridge->Submit(renderer, Camera, root, name());
    }
  }
  MasterFade.Submit(renderer, Camera, name());
}

}  // namespace kx::nitro
