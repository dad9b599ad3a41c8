#pragma once
// The engine backgrounds on a system layer over a small pack of pictures, with links that
// record what the set sequence asks of the message works and the colour effects.
#include <memory>
#include <string>
#include <vector>

#include "display/graphics/korvex_bg.h"
#include "display/nitro/nitro_bg_drawer.h"
#include "tables/engine/engine_state.h"
#include "tests/display/fixture_pack.h"
#include "tests/display/graphics/graphics_fixture.h"

namespace kxtest {

struct RecordingBgLinks : kx::nitro::BgLinks {
  std::uint32_t status2 = 0;
  std::uint16_t opWork7 = 0;
  std::vector<std::string> calls;
  std::uint32_t MainStatus2() override { return status2; }
  void ClearMainStatus2Bit0() override { status2 &= ~1u; }
  void KeepBg3Offsets(std::uint16_t h, std::uint16_t v) override {
    calls.push_back("keep " + std::to_string(h) + " " + std::to_string(v));
  }
  std::uint16_t ActiveOpWork7() override { return opWork7; }
  void SetActiveOpWork7(std::uint16_t v) override { opWork7 = v; }
  void RunDemoProc18() override { calls.push_back("demo 18"); }
  void BG3_EscapePalet(std::uint16_t no) override { calls.push_back("escape " + std::to_string(no)); }
  void SaveStoryBgNo(std::uint16_t no) override { calls.push_back("save " + std::to_string(no)); }
  void SlockStartPause() override { calls.push_back("slock pause"); }
};

struct BgRecord {
  std::uint16_t SpEf_status = 0;
  std::uint8_t SpEf_speed = 0;
  std::uint32_t Status_flag0 = 0, Debug_flag = 0;
  kx::nitro::OBJ_WORK* pPlayerWk = nullptr;
  kx::nitro::BgFields Bind() { return {&SpEf_status, &SpEf_speed, &Status_flag0, &Debug_flag, &pPlayerWk}; }
};

// Pictures by background number: 4 bg_sys00 256x192, 37 bg2000 256x192, 40 d_bg0b 512x192,
// 41 d_bg03 384x192, 93 bg_jo09 512x192 (right start), 211 bg_evt62 384x192 (right start),
// 199 bg_evt65 256x384 (bottom start), 220 bg_evt78 256x384 (bottom start), 240 bg0017
// 256x384 (no scroll bits in its row).
struct BgWorld {
  FixturePack pack;
  std::unique_ptr<plat::Host> host;
  plat::render::Renderer renderer;
  kx::nitro::NitroGraphic2D main{renderer, kx::nitro::NitroGraphic2D::EngineType::A};
  kx::nitro::NitroGraphic2D sub{renderer, kx::nitro::NitroGraphic2D::EngineType::B};
  kx::nitro::KorvexSystemLayer layer;
  RecordingBgLinks links;
  RecordingFadeLinks color;  // records the composite colour effects
  BgRecord g;
  std::unique_ptr<kx::nitro::KorvexBg> bg;

  BgWorld() {
    host = pack.Picture("bgd/bg_sys00", 256, 192, 0x102030FF)
               .Picture("bgd/bg2000", 256, 192, 0x808080FF)
               .Picture("bgd/d_bg0b", 512, 192, 0x204060FF)
               .Picture("bgd/d_bg03", 384, 192, 0x206040FF)
               .Picture("bgd/bg_jo09", 512, 192, 0x602040FF)
               .Picture("bgd/bg_evt62", 384, 192, 0x406020FF)
               .Picture("bgd/bg_evt65", 256, 384, 0x402060FF)
               .Picture("bgd/bg_evt78", 256, 384, 0x404040FF)
               .Picture("bgd/bg0017", 256, 384, 0x604020FF)
               .Start();
    layer.InitNitro(main, sub, nullptr, nullptr);
    layer.KX_InitObjWork();
    kx::tables::ResetEngineTableState();
    bg = std::make_unique<kx::nitro::KorvexBg>(layer, links, color, g.Bind());
    bg->Bgwk[1].win_type = 1;
    bg->BG_all_init();
  }
  kx::nitro::BG_WK& story() { return bg->Bgwk[0]; }
  kx::nitro::BG_WK& touch() { return bg->Bgwk[1]; }
};

}  // namespace kxtest
