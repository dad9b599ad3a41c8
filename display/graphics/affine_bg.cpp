/*
 * Turns a magnification, angle, centre and offset into an affine block and copies that block into
 * one background layer's registers. The SetAffineBGPrm forms only gather parameters from their
 * different sources; they all go through Build, which makes the matrix and has G2x_SetBGyAffine_
 * fill the block. The register writers then pick a layer of the story or touch screen and unpack
 * the block into it through LayerRegs.
 */
#include "display/graphics/affine_bg.h"

#include "display/nitro/fx_math.h"

namespace kx::graphics {

using nitro::NitroFx;

namespace {

// The handheld's 32-bit product: taken in 64 bits and wrapped, so a small scale whose
// reciprocal overflows gives what the registers would, not undefined behaviour.
std::int32_t Mul32Shift12(std::int32_t a, std::int32_t b) {
  // The product keeps only its low 32 bits before the shift: 4096 * 4096 gives 4096, but 4096 *
  // 524288 is 2^31, which wraps negative and gives -524288.
  const auto wrapped = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(a) * b));
  return wrapped >> 12;
}

void Build(std::int32_t angle, std::int32_t scale, std::int32_t cx, std::int32_t cy, std::int32_t x1, std::int32_t y1,
           AffineBlock& out) {
  const std::int32_t s = NitroFx::FX_SinIdx(angle), c = NitroFx::FX_CosIdx(angle);
  // The matrix steps through the picture per screen pixel, so it needs the reciprocal: scale 8192
  // (2.0) gives 2048, half a picture pixel per step, which shows the picture twice as large.
  const std::int32_t inv = NitroFx::FX_Inv(scale);
  nitro::MtxFx22 m;
  m._00() = Mul32Shift12(inv, c);
  m._01() = Mul32Shift12(inv, s);
  // Negated after the shift, which rounds down, so this entry is the exact opposite of _01.
  m._10() = -Mul32Shift12(inv, s);
  m._11() = m._00();
  NitroFx::G2x_SetBGyAffine_(out, m, cx, cy, x1, y1);
}

std::uint16_t Lo(std::uint32_t v) { return static_cast<std::uint16_t>(v & 0xFFFF); }
std::uint16_t Hi(std::uint32_t v) { return static_cast<std::uint16_t>(v >> 16); }

// Holds references into a REG_WK, so passing it by value still writes the real registers; it must
// not outlive that REG_WK.
struct LayerRegs {
  std::uint16_t &pa, &pb, &pc, &pd;
  std::uint32_t &x, &y;
  void Write(const AffineBlock& b) {
    pa = Lo(b[0]), pb = Hi(b[0]), pc = Lo(b[1]), pd = Hi(b[1]);
    x = b[2], y = b[3];
  }
};

LayerRegs StoryBG3(nitro::REG_WK& r) { return {r.BG3PA, r.BG3PB, r.BG3PC, r.BG3PD, r.BG3X, r.BG3Y}; }
LayerRegs StoryBG2(nitro::REG_WK& r) { return {r.BG2PA, r.BG2PB, r.BG2PC, r.BG2PD, r.BG2X, r.BG2Y}; }
LayerRegs TouchBG3(nitro::REG_WK& r) { return {r.BG3PA2, r.BG3PB2, r.BG3PC2, r.BG3PD2, r.BG3X2, r.BG3Y2}; }
LayerRegs TouchBG2(nitro::REG_WK& r) { return {r.BG2PA2, r.BG2PB2, r.BG2PC2, r.BG2PD2, r.BG2X2, r.BG2Y2}; }

}  // namespace

void SetAffineBGPrm(std::int32_t Scale, AffineBlock& BgPa, std::uint32_t PosX) {
  // The cast lets an unsigned offset carry a negative slide: 0xFFFFFFF8 becomes -8.
  Build(0, Scale, 128, 96, static_cast<std::int32_t>(PosX), 0, BgPa);
}

void SetAffineBGPrm(nitro::OBJ_WORK& pObj, AffineBlock& BgPa) {
  auto f = pObj.free32();
  Build(static_cast<std::int32_t>(f.Get(0)), static_cast<std::int32_t>(f.Get(1)), 128, 96,
        static_cast<std::int32_t>(f.Get(2)), static_cast<std::int32_t>(f.Get(3)), BgPa);
}

void SetAffineBGPrm(const AFFINE_BG_PRM& prm, AffineBlock& BgPa) {
  Build(prm.Angle, prm.Scale, prm.RotPosX, prm.RotPosY, prm.PosX, prm.PosY, BgPa);
}

namespace {

void WriteScale(LayerRegs layer, std::int32_t Scale, std::uint32_t PosX) {
  AffineBlock b{};
  SetAffineBGPrm(Scale, b, PosX);
  layer.Write(b);
}

void WritePrm(LayerRegs layer, const AFFINE_BG_PRM& prm) {
  AffineBlock b{};
  SetAffineBGPrm(prm, b);
  layer.Write(b);
}

}  // namespace

void SetAffineBGPrmBG2(nitro::REG_WK& reg, std::int32_t Scale, std::uint32_t PosX) { WriteScale(TouchBG2(reg), Scale, PosX); }
void SetAffineBGPrmBG3(nitro::REG_WK& reg, std::int32_t Scale, std::uint32_t PosX) { WriteScale(TouchBG3(reg), Scale, PosX); }
void SetAffineBGPrmSet0e(nitro::REG_WK& reg, std::int32_t Scale, std::uint32_t PosX) { WriteScale(StoryBG3(reg), Scale, PosX); }

// The overload picks the screen: this form writes the story screen's BG3, the scale form of the
// same name the touch screen's.
void SetAffineBGPrmBG3(nitro::REG_WK& reg, nitro::OBJ_WORK& pObj) {
  AffineBlock b{};
  SetAffineBGPrm(pObj, b);
  StoryBG3(reg).Write(b);
}

void SetAffineBGPrmBG3PA(nitro::REG_WK& reg, const AFFINE_BG_PRM& prm) { WritePrm(StoryBG3(reg), prm); }
void SetAffineBGPrmBG3PA2(nitro::REG_WK& reg, const AFFINE_BG_PRM& prm) { WritePrm(TouchBG3(reg), prm); }
void SetAffineBGPrmBG2PA2(nitro::REG_WK& reg, const AFFINE_BG_PRM& prm) { WritePrm(TouchBG2(reg), prm); }

void SetCut1416AffineBG(nitro::REG_WK& reg, std::int32_t BGScale, std::int32_t HUMScale, std::uint32_t BGPosY,
                        std::uint32_t HUMPosY) {
  AffineBlock b{};
  // The shift by 4 takes 16.16 to 20.12, so 65536 becomes 4096. The block is reused below, so it
  // has to be written out before the second Build.
  Build(0, HUMScale >> 4, 256, 256, 128, static_cast<std::int32_t>(HUMPosY), b);
  StoryBG3(reg).Write(b);
  Build(0, BGScale >> 4, 128, 96, 0, static_cast<std::int32_t>(BGPosY), b);
  StoryBG2(reg).Write(b);
}

}  // namespace kx::graphics
