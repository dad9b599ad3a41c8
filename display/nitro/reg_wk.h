/*
 * Keeps the register values of two 2D engines side by side as plain fields that start at 0. The
 * transfer in register_trans.cpp compares one REG_WK with a second one holding the values of the
 * last complete transfer, hands the differences to the layers and then copies the whole set
 * across. A write here therefore changes nothing on screen until that transfer runs.
 * RegReferenceArray is a thin view that points into a REG_WK and owns no values itself.
 */
#pragma once
// The emulated display registers of both 2D engines, as game code writes them. Fields without
// a suffix drive the sub engine (upper story screen), fields ending in 2 the main engine
// (lower touch screen). The window registers are kept but never reach the renderers.
#include <cstdint>
#include <string_view>

namespace kx::nitro {

// A register added here must also be added by hand to Visit and to CopyToSub or CopyToMain. Clear,
// CopyTo and the comparison work on the whole struct and pick it up by themselves.
struct REG_WK {
  // Sub engine (type B).
  std::uint16_t BG0CNT = 0;
  std::uint16_t BG1CNT = 0;
  std::uint16_t BG2CNT = 0;
  std::uint16_t BG3CNT = 0;
  std::uint16_t BG0HOFS = 0;
  std::uint16_t BG0VOFS = 0;
  std::uint16_t BG1HOFS = 0;
  std::uint16_t BG1VOFS = 0;
  std::uint16_t BG2HOFS = 0;
  std::uint16_t BG2VOFS = 0;
  std::uint16_t BG3HOFS = 0;
  std::uint16_t BG3VOFS = 0;
  // The affine values are held as raw unsigned bits and passed on unchanged, so any sign or
  // fraction is left to the code that receives them.
  std::uint16_t BG2PA = 0;
  std::uint16_t BG2PB = 0;
  std::uint16_t BG2PC = 0;
  std::uint16_t BG2PD = 0;
  std::uint32_t BG2X = 0;
  std::uint32_t BG2Y = 0;
  std::uint16_t BG3PA = 0;
  std::uint16_t BG3PB = 0;
  std::uint16_t BG3PC = 0;
  std::uint16_t BG3PD = 0;
  std::uint32_t BG3X = 0;
  std::uint32_t BG3Y = 0;
  std::uint16_t WIN0H = 0;
  std::uint16_t WIN1H = 0;
  std::uint16_t WIN0V = 0;
  std::uint16_t WIN1V = 0;
  std::uint16_t WININ = 0;
  std::uint16_t WINOUT = 0;
  // The transfer reads only the low byte: bits 0-3 plus 1 give the block width and bits 4-7 plus 1
  // the height. 0x31 thus gives blocks 2 wide and 4 high, and 0 gives 1 by 1.
  std::uint16_t MOSAIC = 0;
  // BLDCNT, BLDALPHA and BLDY travel together: a change in one of them sends all three.
  std::uint16_t BLDCNT = 0;
  std::uint16_t BLDALPHA = 0;
  std::uint16_t BLDY = 0;
  // Signed, unlike the other registers, so it can lie on either side of 0.
  std::int16_t BRIGHT = 0;
  // A change here also sends the four BGxCNT values again, even unchanged ones, because the layer
  // updates take DISPCNT as an input too.
  std::uint32_t DISPCNT = 0;
  // Main engine (type A).
  std::uint16_t BG0CNT2 = 0;
  // Beyond setting up its own layer, this value decides whether the main engine's BG1 and BG3 show
  // the sub engine's BG3 picture: the colour mode bit must be set and the character base bits all
  // 0.
  std::uint16_t BG1CNT2 = 0;
  std::uint16_t BG2CNT2 = 0;
  std::uint16_t BG3CNT2 = 0;
  std::uint16_t BG0HOFS2 = 0;
  std::uint16_t BG0VOFS2 = 0;
  std::uint16_t BG1HOFS2 = 0;
  std::uint16_t BG1VOFS2 = 0;
  std::uint16_t BG2HOFS2 = 0;
  std::uint16_t BG2VOFS2 = 0;
  std::uint16_t BG3HOFS2 = 0;
  std::uint16_t BG3VOFS2 = 0;
  std::uint16_t BG2PA2 = 0;
  std::uint16_t BG2PB2 = 0;
  std::uint16_t BG2PC2 = 0;
  std::uint16_t BG2PD2 = 0;
  std::uint32_t BG2X2 = 0;
  std::uint32_t BG2Y2 = 0;
  std::uint16_t BG3PA2 = 0;
  std::uint16_t BG3PB2 = 0;
  std::uint16_t BG3PC2 = 0;
  std::uint16_t BG3PD2 = 0;
  std::uint32_t BG3X2 = 0;
  std::uint32_t BG3Y2 = 0;
  std::uint16_t WIN0H2 = 0;
  std::uint16_t WIN1H2 = 0;
  std::uint16_t WIN0V2 = 0;
  std::uint16_t WIN1V2 = 0;
  std::uint16_t WININ2 = 0;
  std::uint16_t WINOUT2 = 0;
  std::uint16_t MOSAIC2 = 0;
  // The transfer clears bit 5 on the way to the engine, so 0x0020 arrives as 0. The field itself
  // keeps the bit, and changes are detected on the unmasked value.
  std::uint16_t BLDCNT2 = 0;
  std::uint16_t BLDALPHA2 = 0;
  std::uint16_t BLDY2 = 0;
  std::int16_t BRIGHT2 = 0;
  std::uint32_t DISPCNT2 = 0;

  static constexpr std::string_view kSerialName = "REG_WK";
  // Passes the fields as lvalues in declaration order, so a visitor taking references can fill
  // them as well as read them. It has to accept three types: uint16_t, uint32_t and int16_t.
  template <class V>
  void Visit(V& v) {
    v("BG0CNT", BG0CNT);
    v("BG1CNT", BG1CNT);
    v("BG2CNT", BG2CNT);
    v("BG3CNT", BG3CNT);
    v("BG0HOFS", BG0HOFS);
    v("BG0VOFS", BG0VOFS);
    v("BG1HOFS", BG1HOFS);
    v("BG1VOFS", BG1VOFS);
    v("BG2HOFS", BG2HOFS);
    v("BG2VOFS", BG2VOFS);
    v("BG3HOFS", BG3HOFS);
    v("BG3VOFS", BG3VOFS);
    v("BG2PA", BG2PA);
    v("BG2PB", BG2PB);
    v("BG2PC", BG2PC);
    v("BG2PD", BG2PD);
    v("BG2X", BG2X);
    v("BG2Y", BG2Y);
    v("BG3PA", BG3PA);
    v("BG3PB", BG3PB);
    v("BG3PC", BG3PC);
    v("BG3PD", BG3PD);
    v("BG3X", BG3X);
    v("BG3Y", BG3Y);
    v("WIN0H", WIN0H);
    v("WIN1H", WIN1H);
    v("WIN0V", WIN0V);
    v("WIN1V", WIN1V);
    v("WININ", WININ);
    v("WINOUT", WINOUT);
    v("MOSAIC", MOSAIC);
    v("BLDCNT", BLDCNT);
    v("BLDALPHA", BLDALPHA);
    v("BLDY", BLDY);
    v("BRIGHT", BRIGHT);
    v("DISPCNT", DISPCNT);
    v("BG0CNT2", BG0CNT2);
    v("BG1CNT2", BG1CNT2);
    v("BG2CNT2", BG2CNT2);
    v("BG3CNT2", BG3CNT2);
    v("BG0HOFS2", BG0HOFS2);
    v("BG0VOFS2", BG0VOFS2);
    v("BG1HOFS2", BG1HOFS2);
    v("BG1VOFS2", BG1VOFS2);
    v("BG2HOFS2", BG2HOFS2);
    v("BG2VOFS2", BG2VOFS2);
    v("BG3HOFS2", BG3HOFS2);
    v("BG3VOFS2", BG3VOFS2);
    v("BG2PA2", BG2PA2);
    v("BG2PB2", BG2PB2);
    v("BG2PC2", BG2PC2);
    v("BG2PD2", BG2PD2);
    v("BG2X2", BG2X2);
    v("BG2Y2", BG2Y2);
    v("BG3PA2", BG3PA2);
    v("BG3PB2", BG3PB2);
    v("BG3PC2", BG3PC2);
    v("BG3PD2", BG3PD2);
    v("BG3X2", BG3X2);
    v("BG3Y2", BG3Y2);
    v("WIN0H2", WIN0H2);
    v("WIN1H2", WIN1H2);
    v("WIN0V2", WIN0V2);
    v("WIN1V2", WIN1V2);
    v("WININ2", WININ2);
    v("WINOUT2", WINOUT2);
    v("MOSAIC2", MOSAIC2);
    v("BLDCNT2", BLDCNT2);
    v("BLDALPHA2", BLDALPHA2);
    v("BLDY2", BLDY2);
    v("BRIGHT2", BRIGHT2);
    v("DISPCNT2", DISPCNT2);
  }

  // Every field 0.
  void Clear() { *this = REG_WK{}; }
  // Copies both engines at once. The transfer calls it only after both have been served; when it
  // stops early because the sub engine is busy, the old values stay and the main engine's changes
  // are sent again next time.
  void CopyTo(REG_WK& dest) const { dest = *this; }
  // Only the sub engine's 36 registers (the upper screen); the main engine's stay.
  void CopyToSub(REG_WK& d) const {
    // Copied field by field because both engines share one struct, and a plain assignment would
    // overwrite the main engine's half of d.
    d.BG0CNT = BG0CNT;
    d.BG1CNT = BG1CNT;
    d.BG2CNT = BG2CNT;
    d.BG3CNT = BG3CNT;
    d.BG0HOFS = BG0HOFS;
    d.BG0VOFS = BG0VOFS;
    d.BG1HOFS = BG1HOFS;
    d.BG1VOFS = BG1VOFS;
    d.BG2HOFS = BG2HOFS;
    d.BG2VOFS = BG2VOFS;
    d.BG3HOFS = BG3HOFS;
    d.BG3VOFS = BG3VOFS;
    d.BG2PA = BG2PA;
    d.BG2PB = BG2PB;
    d.BG2PC = BG2PC;
    d.BG2PD = BG2PD;
    d.BG2X = BG2X;
    d.BG2Y = BG2Y;
    d.BG3PA = BG3PA;
    d.BG3PB = BG3PB;
    d.BG3PC = BG3PC;
    d.BG3PD = BG3PD;
    d.BG3X = BG3X;
    d.BG3Y = BG3Y;
    d.WIN0H = WIN0H;
    d.WIN1H = WIN1H;
    d.WIN0V = WIN0V;
    d.WIN1V = WIN1V;
    d.WININ = WININ;
    d.WINOUT = WINOUT;
    d.MOSAIC = MOSAIC;
    d.BLDCNT = BLDCNT;
    d.BLDALPHA = BLDALPHA;
    d.BLDY = BLDY;
    d.BRIGHT = BRIGHT;
    d.DISPCNT = DISPCNT;
  }
  // Only the main engine's 36 registers (the lower screen); the sub engine's stay.
  void CopyToMain(REG_WK& d) const {
    d.BG0CNT2 = BG0CNT2;
    d.BG1CNT2 = BG1CNT2;
    d.BG2CNT2 = BG2CNT2;
    d.BG3CNT2 = BG3CNT2;
    d.BG0HOFS2 = BG0HOFS2;
    d.BG0VOFS2 = BG0VOFS2;
    d.BG1HOFS2 = BG1HOFS2;
    d.BG1VOFS2 = BG1VOFS2;
    d.BG2HOFS2 = BG2HOFS2;
    d.BG2VOFS2 = BG2VOFS2;
    d.BG3HOFS2 = BG3HOFS2;
    d.BG3VOFS2 = BG3VOFS2;
    d.BG2PA2 = BG2PA2;
    d.BG2PB2 = BG2PB2;
    d.BG2PC2 = BG2PC2;
    d.BG2PD2 = BG2PD2;
    d.BG2X2 = BG2X2;
    d.BG2Y2 = BG2Y2;
    d.BG3PA2 = BG3PA2;
    d.BG3PB2 = BG3PB2;
    d.BG3PC2 = BG3PC2;
    d.BG3PD2 = BG3PD2;
    d.BG3X2 = BG3X2;
    d.BG3Y2 = BG3Y2;
    d.WIN0H2 = WIN0H2;
    d.WIN1H2 = WIN1H2;
    d.WIN0V2 = WIN0V2;
    d.WIN1V2 = WIN1V2;
    d.WININ2 = WININ2;
    d.WINOUT2 = WINOUT2;
    d.MOSAIC2 = MOSAIC2;
    d.BLDCNT2 = BLDCNT2;
    d.BLDALPHA2 = BLDALPHA2;
    d.BLDY2 = BLDY2;
    d.BRIGHT2 = BRIGHT2;
    d.DISPCNT2 = DISPCNT2;
  }
  // Compares both engines, window registers included, so two unequal sets can still look the same
  // on screen.
  friend bool operator==(const REG_WK&, const REG_WK&) = default;
};

// Indexed access to the upper screen's four vertical offsets: 0..3 are BG0VOFS..BG3VOFS;
// other indexes read 0 and ignore writes.
class RegReferenceArray {
 public:
  // Stores the address and makes no copy, so the REG_WK must outlive this object.
  explicit RegReferenceArray(REG_WK& reg) : reg_(&reg) {}
  std::uint16_t Get(int i) const {
    const std::uint16_t* p = Slot(i);
    return p != nullptr ? *p : 0;
  }
  // Writes straight into the register set, with no clipping of v.
  void Set(int i, std::uint16_t v) {
    if (std::uint16_t* p = Slot(i)) *p = v;
  }

 private:
  // Being const protects only the pointer, not the registers behind it, which lets Get and Set
  // share this lookup. Index 2 gives BG2VOFS; -1 or 4 gives null, which both callers test for.
  std::uint16_t* Slot(int i) const {
    switch (i) {
      case 0: return &reg_->BG0VOFS;
      case 1: return &reg_->BG1VOFS;
      case 2: return &reg_->BG2VOFS;
      case 3: return &reg_->BG3VOFS;
      default: return nullptr;
    }
  }
  REG_WK* reg_;
};

}  // namespace kx::nitro
