// The register transfer: what changed in Reg since the last complete transfer reaches the
// engines; BG2/BG3 scroll and affine values go every frame.
#include "display/nitro/nitro_layer.h"

namespace kx::nitro {
namespace {

struct Affine {
  std::uint16_t pa, pb, pc, pd;
  std::uint32_t x, y;
};

// One engine's registers as the transfer reads them.
struct EngineRegs {
  std::uint32_t dispcnt;
  std::uint16_t cnt[4];
  std::uint16_t hofs[4], vofs[4];
  Affine affine[2];  // BG2, BG3
  std::uint16_t mosaic, bldcnt, bldalpha, bldy;
  std::int16_t bright;
};

#define KX_ENGINE_REGS(r, S)                                                                           \
  EngineRegs {                                                                                         \
    r.DISPCNT##S, {r.BG0CNT##S, r.BG1CNT##S, r.BG2CNT##S, r.BG3CNT##S},                                \
        {r.BG0HOFS##S, r.BG1HOFS##S, r.BG2HOFS##S, r.BG3HOFS##S},                                      \
        {r.BG0VOFS##S, r.BG1VOFS##S, r.BG2VOFS##S, r.BG3VOFS##S},                                      \
        {{r.BG2PA##S, r.BG2PB##S, r.BG2PC##S, r.BG2PD##S, r.BG2X##S, r.BG2Y##S},                       \
         {r.BG3PA##S, r.BG3PB##S, r.BG3PC##S, r.BG3PD##S, r.BG3X##S, r.BG3Y##S}},                      \
        r.MOSAIC##S, r.BLDCNT##S, r.BLDALPHA##S, r.BLDY##S, r.BRIGHT##S                                \
  }

EngineRegs SubRegs(const REG_WK& r) { return KX_ENGINE_REGS(r, ); }
EngineRegs MainRegs(const REG_WK& r) { return KX_ENGINE_REGS(r, 2); }
#undef KX_ENGINE_REGS

// Steps 1-9 for one engine. bldMask: the main engine never lets the backdrop be a first target.
void TransferEngine(NitroGraphic2D& g, const EngineRegs& cur, const EngineRegs& old, std::uint16_t bldMask) {
  const bool dispChanged = cur.dispcnt != old.dispcnt;
  if (dispChanged) g.UpdateDISPCNT(cur.dispcnt);
  for (int n = 0; n < 2; ++n)
    if (dispChanged || cur.cnt[n] != old.cnt[n]) g.UpdateBG01CNT(n, cur.cnt[n], cur.dispcnt);
  for (int n = 2; n < 4; ++n)
    if (dispChanged || cur.cnt[n] != old.cnt[n]) g.UpdateBG23CNT(n, cur.cnt[n], cur.dispcnt);
  for (int n = 0; n < 2; ++n)
    if (cur.hofs[n] != old.hofs[n] || cur.vofs[n] != old.vofs[n]) g.BG[n]->UpdateOFS(cur.hofs[n], cur.vofs[n]);
  for (int n = 2; n < 4; ++n) g.BG[n]->UpdateOFS(cur.hofs[n], cur.vofs[n]);
  for (int n = 2; n < 4; ++n) {
    const Affine& a = cur.affine[n - 2];
    g.UpdateAffine(n, cur.dispcnt, a.pa, a.pb, a.pc, a.pd, a.x, a.y);
  }
  if ((cur.mosaic & 0xFF) != (old.mosaic & 0xFF)) {
    float w = static_cast<float>((cur.mosaic & 0xF) + 1), h = static_cast<float>(((cur.mosaic >> 4) & 0xF) + 1);
    for (auto& bg : g.BG) bg->SetMosaicBlockSize(w, h);
  }
  if (cur.bldcnt != old.bldcnt || cur.bldalpha != old.bldalpha || cur.bldy != old.bldy)
    g.UpdateBlend(static_cast<std::uint16_t>(cur.bldcnt & bldMask), cur.bldalpha, cur.bldy);
  if (cur.bright != old.bright) g.UpdateBRIGHT(cur.bright);
}

// The touch screen's BG1 in 256 colours from character base 0 is the layout the windows that
// bring the story picture down give it (presets 10 and 12 with the colour bit). On the handheld
// the picture's characters then lie where that engine's BG1 and BG3 read theirs; here both show
// the story screen's BG3 picture, unless the layer was given a picture of its own (a mini-game's
// lower pictures share the layout). Any other BG1, a movie's 256-colour one from base 12 among
// them, leaves them their own.
void RouteStoryPicture(NitroGraphic2D& main, const NitroGraphic2D& sub, std::uint16_t bg1cnt) {
  constexpr std::uint32_t kLayout = NitroRegConsts::REG_G2_BG1CNT_COLORMODE_MASK |
                                    NitroRegConsts::REG_G2_BG1CNT_CHARBASE_MASK;
  const bool down = (bg1cnt & kLayout) == NitroRegConsts::REG_G2_BG1CNT_COLORMODE_MASK;
  for (int n : {1, 3}) {
    const bool own = main.BG[n] != nullptr && main.BG[n]->Texture() != nullptr;
    main.BGShows[n] = down && !own ? NitroGraphic2D::ShownPicture{&sub, 3} : NitroGraphic2D::ShownPicture{};
  }
}

}  // namespace

void NitroLayer::register_trans() {
  if (m_G2 == nullptr || m_G2S == nullptr) return;
  TransferEngine(*m_G2, MainRegs(Reg), MainRegs(OldReg), 0xFFDF);
  RouteStoryPicture(*m_G2, *m_G2S, Reg.BG1CNT2);
  if (IsBusyBG) return;
  TransferEngine(*m_G2S, SubRegs(Reg), SubRegs(OldReg), 0xFFFF);
  Reg.CopyTo(OldReg);
  for (auto& bg : m_G2->BG) bg->UnlockShader();
  for (auto& bg : m_G2S->BG) bg->UnlockShader();
}

}  // namespace kx::nitro
