/*
 * Watches the pointer for a long drag and then shows the decoded text until a later touch.
 * CallWaiter starts the Waiter routine, which calls InputCheck once a frame and reads the sample
 * back through the accessors. When the drag is long enough, BuildOverlay creates a node whose
 * RomExCodeText draws itself through the debug GUI. The sample, the start flag and a weak
 * reference to the overlay all live in one state object kept by the host.
 */
#include "tools/debug/rom_exd_waiter.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/framework/tln_coroutine.h"
#include "platform/host.h"
#include "platform/log.h"
#include "platform/weak.h"
#include "tools/debug/rom_ex_decoder.h"

namespace kx::tools {
namespace {

struct WaiterState {
  bool started = false;
  bool touchCnd = false;
  bool touchWasDrag = false;
  bool wasDown = false;
  plat::Vec2 touchPos;
  plat::Vec2 touchPosOld;
  plat::Weak<plat::Node> overlay;
};

WaiterState& State() { return plat::Host::Instance().Local<WaiterState>(); }

const plat::Color kTextColour{0.941177f, 0.941177f, 0.941177f, 1};

std::optional<std::string> ReadText(const char* path) {
  auto bytes = plat::Host::Instance().assets().Read(path, plat::AssetKind::Text);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

}  // namespace

void RomExdWaiter::CallWaiter() {
  WaiterState& s = State();
  if (s.started) return;
  // The flag is never cleared, so once the watch has ended it cannot be started again on this
  // host.
  s.started = true;
  StaticRoutine::StartRoutine(Waiter());
}

bool RomExdWaiter::TouchCnd() { return State().touchCnd; }
bool RomExdWaiter::TouchWasDrag() { return State().touchWasDrag; }
plat::Vec2 RomExdWaiter::TouchPos() { return State().touchPos; }
plat::Vec2 RomExdWaiter::TouchPosOld() { return State().touchPosOld; }
plat::Node* RomExdWaiter::Overlay() { return State().overlay.Get(); }

void RomExdWaiter::InputCheck() {
  WaiterState& s = State();
  const plat::InputState& in = plat::Host::Instance().input();
  const bool down = in.pointerDown, was = s.wasDown;
  s.wasDown = down;
  if (!down && !was) {  // no touch
    s.touchCnd = s.touchWasDrag = false;
    s.touchPosOld = s.touchPos;
    return;
  }
  // The old position must be saved before the new one is read, because Waiter compares the two to
  // tell whether the finger moved this frame.
  s.touchPosOld = s.touchPos;
  s.touchPos = in.pointerPos;
  if (!down) {  // ended
    s.touchCnd = s.touchWasDrag = false;
    s.touchPosOld = s.touchPos;
    return;
  }
  s.touchCnd = true;
  // The first frame of a touch is never a move: the old position still belongs to the previous
  // touch, and the jump between them would count as a drag.
  const bool moved = was && (s.touchPos.x != s.touchPosOld.x || s.touchPos.y != s.touchPosOld.y);
  if (moved && std::hypot(s.touchPos.x - s.touchPosOld.x, s.touchPos.y - s.touchPosOld.y) > kDragDistance)
    s.touchWasDrag = true;
}

plat::Node* RomExdWaiter::BuildOverlay() {
  const auto pkey = ReadText(pkeyPath), serial = ReadText(serialPath);
  if (!pkey || !serial) {
    plat::LogError(std::string("hidden code: no text resource ") + (!pkey ? pkeyPath : serialPath) + "; the watch ends");
    return nullptr;
  }
  auto& world = plat::Host::Instance().world();
  plat::Node* root = world.PersistentScene().CreateRoot("RomEx");
  auto* code = root->CreateChild("Code")->AddComponent<RomExCodeText>();
  // A text that fails to decode is empty; the overlay is still created and waits for its closing
  // touch.
  code->text = RomExDecoder::Decode(*pkey, *serial);
  return root;
}

plat::Routine RomExdWaiter::Waiter() {
  float timer = inputWaitSec;
  float totalFingerMove = 0;
  co_await plat::NextFrame();
  for (;;) {
    InputCheck();
    timer -= static_cast<float>(plat::Host::Instance().time().deltaTime);
    if (TouchWasDrag()) {
      // Frames with movement are counted, not distance. Holding still during a drag keeps the
      // count, while lifting the finger resets it. The watch succeeds on the 151st counted frame,
      // since 150 must be exceeded.
      if (TouchPos().x != TouchPosOld().x || TouchPos().y != TouchPosOld().y) totalFingerMove += 1;
      if (totalFingerMove > waitFrameNum) break;
    } else {
      totalFingerMove = 0;
    }
    // The time limit also ends a drag still in progress, but is tested after the count, so a drag
    // completed on the last frame opens the overlay.
    if (timer <= 0) co_return;
    co_await plat::NextFrame();
  }
  plat::Node* overlay = BuildOverlay();
  if (overlay == nullptr) co_return;
  State().overlay = overlay;
  co_await plat::NextFrame();
  // The opening drag must be released first, or the same touch would close the overlay at once.
  for (InputCheck(); TouchCnd(); InputCheck()) co_await plat::NextFrame();
  co_await plat::NextFrame();
  for (InputCheck(); !TouchCnd(); InputCheck()) co_await plat::NextFrame();
  // The weak reference is read again because the node may have been destroyed during the wait.
  if (plat::Node* n = State().overlay.Get()) n->Destroy();
}

float RomExCodeText::CanvasScale() {
  // The smaller ratio keeps the whole reference rectangle on the screens. On a 1440 x 1620 surface
  // the ratios are 2 and 4, so the scale is 2 and Rect is 1440 x 810, starting at y 405.
  return std::min(GuiLayer::kScreenWidth / kReferenceWidth, GuiLayer::kScreenHeight / kReferenceHeight);
}

plat::Rect RomExCodeText::Rect() {
  const float s = CanvasScale(), w = kReferenceWidth * s, h = kReferenceHeight * s;
  return {(GuiLayer::kScreenWidth - w) / 2, (GuiLayer::kScreenHeight - h) / 2, w, h};
}

void RomExCodeText::OnGUI(GuiLayer& gui) { gui.OverlayText(text, Rect(), kTextColour, CanvasScale(), kOutlines); }

void RomExCodeText::OnEnable() {
  GuiLayer& gui = GuiLayer::Get();
  gui.SetOverlayFontSize(kFontSize * CanvasScale());
  gui.Add(this);
}

void RomExCodeText::OnDisable() {
  if (GuiLayer* gui = GuiLayer::Find()) gui->Remove(this);
}

}  // namespace kx::tools
