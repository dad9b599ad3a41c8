/*
 * Lets a test see what a layer's register transfer does to both engines without replacing the
 * behaviour. The overrides append a text to one shared log and then call the base class, so the
 * real state still changes and calls the base makes back into virtual methods are recorded too, in
 * order. Engines and drawers only refer to the log, so it must outlive them. The layer fixture at
 * the end wires this up, and its transfer helper runs one transfer and returns the texts.
 */
#pragma once
// Engine and drawer doubles that record every call the register transfer makes, in order,
// as short texts ("A.UpdateDISPCNT 0x800", "B.bg2.UpdateOFS 8 0").
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "display/nitro/nitro_graphic_2d.h"
#include "display/nitro/nitro_layer.h"
#include "platform/render/renderer.h"

namespace kxtest {

using CallLog = std::vector<std::string>;

// Expected texts must match this form: capital digits and no padding, so 0xab gives "0xAB" and 0
// gives "0x0". 16-bit arguments widen without a sign, so 0xFF00 stays "0xFF00".
inline std::string Hex(std::uint32_t v) {
  std::ostringstream s;
  s << "0x" << std::hex << std::uppercase << v;
  return s.str();
}

class RecordingDrawer : public kx::nitro::NitroBgDrawer {
 public:
  // prefix: "A.bg2"; the drawer's own label is the part after the engine.
  RecordingDrawer(std::string prefix, CallLog& log)
      : NitroBgDrawer(prefix.substr(prefix.find('.') + 1)), prefix_(std::move(prefix)), log_(log) {}
  void UpdateOFS(std::uint16_t h, std::uint16_t v) override {
    // Offsets are logged as signed 16-bit values, so 0xFFF8 reads as -8; the base still gets the
    // raw bits.
    log_.push_back(prefix_ + ".UpdateOFS " + std::to_string(static_cast<std::int16_t>(h)) + " " +
                   std::to_string(static_cast<std::int16_t>(v)));
    NitroBgDrawer::UpdateOFS(h, v);
  }
  void SetMosaicBlockSize(float w, float h) override {
    // The casts cut off fractions, so 1.5 is logged as 1.
    log_.push_back(prefix_ + ".SetMosaicBlockSize " + std::to_string(int(w)) + " " + std::to_string(int(h)));
    NitroBgDrawer::SetMosaicBlockSize(w, h);
  }
  void UnlockShader() override {
    log_.push_back(prefix_ + ".UnlockShader");
    NitroBgDrawer::UnlockShader();
  }

 private:
  std::string prefix_;
  CallLog& log_;
};

class RecordingEngine : public kx::nitro::NitroGraphic2D {
 public:
  RecordingEngine(plat::render::Renderer& r, EngineType type, CallLog& log)
      : NitroGraphic2D(r, type), log_(log), p_(type == EngineType::A ? "A" : "B") {
    // Replaces the base's drawers before the reset below, so the neutral state is set on the
    // recording ones. Calls logged during construction stay in the log until its owner clears it.
    for (int n = 0; n < 4; ++n) BG[n] = std::make_unique<RecordingDrawer>(p_ + ".bg" + std::to_string(n), log);
    ResetToNeutral();
  }
  void UpdateDISPCNT(std::uint32_t v) override {
    log_.push_back(p_ + ".UpdateDISPCNT " + Hex(v));
    NitroGraphic2D::UpdateDISPCNT(v);
  }
  void SetBGPriority(int n, std::uint16_t cnt) override {
    // The one made inside UpdateBG23CNT is that call's own.
    if (!inBg23_) log_.push_back(p_ + ".SetBGPriority " + std::to_string(n) + " " + Hex(cnt));
    NitroGraphic2D::SetBGPriority(n, cnt);
  }
  void UpdateBG23CNT(int n, std::uint16_t cnt, std::uint32_t disp) override {
    log_.push_back(p_ + ".UpdateBG23CNT " + std::to_string(n) + " " + Hex(cnt) + " " + Hex(disp));
    // Set only around the base call, so a SetBGPriority made from inside is still carried out but
    // adds no second entry.
    inBg23_ = true;
    NitroGraphic2D::UpdateBG23CNT(n, cnt, disp);
    inBg23_ = false;
  }
  void UpdateAffine(int n, std::uint32_t disp, std::uint16_t pa, std::uint16_t pb, std::uint16_t pc, std::uint16_t pd,
                    std::uint32_t x, std::uint32_t y) override {
    // The text leaves out `disp`, so a test cannot see from the log which value was passed.
    log_.push_back(p_ + ".UpdateAffine " + std::to_string(n) + " " + Hex(pa) + " " + Hex(pb) + " " + Hex(pc) + " " +
                   Hex(pd) + " " + Hex(x) + " " + Hex(y));
    NitroGraphic2D::UpdateAffine(n, disp, pa, pb, pc, pd, x, y);
  }
  void UpdateBlend(std::uint16_t c, std::uint16_t a, std::uint16_t y) override {
    log_.push_back(p_ + ".UpdateBlend " + Hex(c) + " " + Hex(a) + " " + Hex(y));
    NitroGraphic2D::UpdateBlend(c, a, y);
  }
  void UpdateBRIGHT(std::int16_t b) override {
    log_.push_back(p_ + ".UpdateBRIGHT " + std::to_string(b));
    NitroGraphic2D::UpdateBRIGHT(b);
  }

 private:
  CallLog& log_;
  std::string p_;
  bool inBg23_ = false;
};

// A layer on two recording engines, with the log emptied after construction.
struct RecordedLayer {
  // Declaration order matters: the engines take references to the renderer and the log, so both
  // must be built before them and destroyed after them.
  plat::render::Renderer renderer;
  CallLog log;
  RecordingEngine main{renderer, kx::nitro::NitroGraphic2D::EngineType::A, log};
  RecordingEngine sub{renderer, kx::nitro::NitroGraphic2D::EngineType::B, log};
  kx::nitro::NitroLayer layer;
  RecordedLayer() {
    layer.InitNitro(main, sub, nullptr, nullptr);
    log.clear();
  }
  // The calls of one transfer, without the every-frame scroll, affine and unlock calls.
  CallLog Transfer(bool keepEveryFrame = false) {
    // Emptied first, so each result covers one transfer and nothing from earlier calls.
    log.clear();
    layer.register_trans();
    CallLog out;
    for (auto& s : log) {
      // Only bg2 and bg3 offsets are dropped, on either engine; offset calls on bg0 and bg1 stay
      // in the result.
      bool everyFrame = s.find(".UnlockShader") != std::string::npos || s.find("UpdateAffine") != std::string::npos ||
                        s.find("bg2.UpdateOFS") != std::string::npos || s.find("bg3.UpdateOFS") != std::string::npos;
      if (keepEveryFrame || !everyFrame) out.push_back(s);
    }
    return out;
  }
};

}  // namespace kxtest
