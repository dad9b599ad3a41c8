/*
 * Supplies compile-time numbers only, with no state and no functions, in two forms that have to be
 * used together. The GX_ values are mostly plain field values that must be moved left by the
 * matching REG_ shift before they are ORed into a register, while a few are already in bit
 * position and must go in unshifted. The REG_ names describe where each field sits as a shift, a
 * width in bits and an in-place mask. NitroLayer inherits them all, so its own code and its users
 * can write them without a prefix, and its background-control builder packs values to the same
 * layout with literal shifts.
 */
#pragma once
// The handheld SDK's register-layout constants, under their SDK names: the values game code
// composes display-control and background-control registers from.
#include <cstdint>

namespace kx::nitro {

// An empty base: every member is static constexpr, so inheriting it adds no data to NitroLayer.
// All values are 32-bit unsigned, which keeps shifts up to bit 31 well defined; a
// background-control value has to be narrowed to 16 bits afterwards, as NitroLayer::BgCntField
// does with its cast.
struct NitroRegConsts {
  // Goes into the three BGMODE bits, whose shift is 0, so the value can be ORed in as it is. The
  // field could also hold 7, which has no name here.
  static constexpr std::uint32_t GX_BGMODE_0 = 0, GX_BGMODE_1 = 1, GX_BGMODE_2 = 2, GX_BGMODE_3 = 3, GX_BGMODE_4 = 4,
                                 GX_BGMODE_5 = 5, GX_BGMODE_6 = 6;
  // Must be shifted by REG_GX_DISPCNT_BG02D3D_SHIFT: 1 << 3 = 0x8. Left unshifted, the 1 would
  // fall into the BGMODE field and change the background mode instead. Only the main engine's
  // layout has this field.
  static constexpr std::uint32_t GX_BG0_AS_2D = 0, GX_BG0_AS_3D = 1;
  // The argument of NitroLayer::SetDispSelect, not shifted into a register there. SUB_MAIN gives
  // the main camera depth 1 and the sub camera depth 0, MAIN_SUB swaps them, and InitNitro starts
  // with SUB_MAIN. That function rejects anything but 0 and 1, so a new value here would be
  // ignored until it is handled there.
  static constexpr std::uint32_t GX_DISP_SELECT_SUB_MAIN = 0, GX_DISP_SELECT_MAIN_SUB = 1;
  // One bit at COLORMODE_SHIFT: 256 colours gives 1 << 7 = 0x80.
  static constexpr std::uint32_t GX_BG_COLORMODE_16 = 0, GX_BG_COLORMODE_256 = 1;
  // For BG2 and BG3 only, at bit 13: REPEAT gives 1 << 13 = 0x2000. NitroLayer's field builders
  // have no parameter of this name; the value is passed as their slot argument, which lands on the
  // same bit.
  static constexpr std::uint32_t GX_BG_AREAOVER_XLU = 0, GX_BG_AREAOVER_REPEAT = 1;
  // The two bits act separately: bit 0 doubles the width and bit 1 doubles the height. So 1 is
  // 512x256, 2 is 256x512 and 3 is both; shifted into SCREENSIZE, 3 << 14 = 0xc000.
  static constexpr std::uint32_t GX_BG_SCRSIZE_TEXT_256x256 = 0, GX_BG_SCRSIZE_TEXT_512x256 = 1,
                                 GX_BG_SCRSIZE_TEXT_256x512 = 2, GX_BG_SCRSIZE_TEXT_512x512 = 3;
  // Always square, with a side of 128 << value: 0 gives 128 and 3 gives 1024. The same two bits
  // mean something else for a text background, where 0 is already 256x256, so the name must come
  // from the family that fits the background's kind.
  static constexpr std::uint32_t GX_BG_SCRSIZE_AFFINE_128x128 = 0, GX_BG_SCRSIZE_AFFINE_256x256 = 1,
                                 GX_BG_SCRSIZE_AFFINE_512x512 = 2, GX_BG_SCRSIZE_AFFINE_1024x1024 = 3;
  // Follows the affine rule, side = 128 << value, so 2 is 512x512.
  static constexpr std::uint32_t GX_BG_SCRSIZE_256x16PLTT_128x128 = 0, GX_BG_SCRSIZE_256x16PLTT_256x256 = 1,
                                 GX_BG_SCRSIZE_256x16PLTT_512x512 = 2, GX_BG_SCRSIZE_256x16PLTT_1024x1024 = 3;
  // Breaks from the doubling rule above: 2 is 512x256 and 3 is 512x512, with no 1024 size. Using
  // the affine name for a 512x512 bitmap would store 2 and select the half-height size.
  static constexpr std::uint32_t GX_BG_SCRSIZE_256BMP_128x128 = 0, GX_BG_SCRSIZE_256BMP_256x256 = 1,
                                 GX_BG_SCRSIZE_256BMP_512x256 = 2, GX_BG_SCRSIZE_256BMP_512x512 = 3;
  // The same four sizes and numbers as the 256-colour bitmaps; only the names differ.
  static constexpr std::uint32_t GX_BG_SCRSIZE_DCBMP_128x128 = 0, GX_BG_SCRSIZE_DCBMP_256x256 = 1,
                                 GX_BG_SCRSIZE_DCBMP_512x256 = 2, GX_BG_SCRSIZE_DCBMP_512x512 = 3;
  // Already in bit position, so these are ORed in unshifted. 0x80 is the COLORMODE bit and 0x84
  // adds bit 2, the lowest CHARBASE bit. Through NitroLayer's field builders the direct-colour
  // mode is therefore colorMode 1 and charBase 1: 1 << 7 | 1 << 2 = 0x84. Passing 0x84 itself as
  // colorMode would give 0x84 << 7 = 0x4200, which spills into the screen size and screen base.
  static constexpr std::uint32_t GX_BG_EXTMODE_256x16PLTT = 0x00, GX_BG_EXTMODE_256BITMAP = 0x80,
                                 GX_BG_EXTMODE_DCBITMAP = 0x84;
  // Packs two neighbouring fields into one value: the low two bits are MODE and the next two are
  // the VRAM bank. Shifted by MODE_SHIFT, VRAM_B is 0x6 << 16 = 0x60000, which is MODE 2 (0x20000)
  // plus VRAM 1 (0x40000). Changing it in a register means clearing both masks first, or an old
  // bank number stays behind.
  static constexpr std::uint32_t GX_DISPMODE_OFF = 0, GX_DISPMODE_GRAPHICS = 1, GX_DISPMODE_VRAM_A = 0x2,
                                 GX_DISPMODE_VRAM_B = 0x6, GX_DISPMODE_VRAM_C = 0xA, GX_DISPMODE_VRAM_D = 0xE,
                                 GX_DISPMODE_MMEM = 3;
  // Already in bit position across two fields: bit 4 in OBJMAP selects 1D mapping and bits 20 and
  // up in EXOBJ give the size step, 32K << EXOBJ. For 256K, EXOBJ is 3: 3 << 20 | 0x10 = 0x300010.
  // Both fields must be cleared before a new mode is ORed in; otherwise going from 256K to 32K
  // would leave 0x300010 unchanged.
  static constexpr std::uint32_t GX_OBJVRAMMODE_CHAR_2D = 0, GX_OBJVRAMMODE_CHAR_1D_32K = 0x10,
                                 GX_OBJVRAMMODE_CHAR_1D_64K = 0x100010, GX_OBJVRAMMODE_CHAR_1D_128K = 0x200010,
                                 GX_OBJVRAMMODE_CHAR_1D_256K = 0x300010;

  // Character bases every 16 KiB, screen bases every 2 KiB, bitmap screen bases every 16 KiB.
  static constexpr std::uint32_t GX_BG_CHARBASE_0x00000 = 0;
  // The suffix is the byte offset and the value is that offset divided by 0x4000, so 0x04000
  // becomes 1. The register takes the value, never the offset.
  static constexpr std::uint32_t GX_BG_CHARBASE_0x04000 = 1;
  static constexpr std::uint32_t GX_BG_CHARBASE_0x08000 = 2;
  static constexpr std::uint32_t GX_BG_CHARBASE_0x0c000 = 3;
  static constexpr std::uint32_t GX_BG_CHARBASE_0x10000 = 4;
  static constexpr std::uint32_t GX_BG_CHARBASE_0x14000 = 5;
  static constexpr std::uint32_t GX_BG_CHARBASE_0x18000 = 6;
  static constexpr std::uint32_t GX_BG_CHARBASE_0x1c000 = 7;
  static constexpr std::uint32_t GX_BG_CHARBASE_0x20000 = 8;
  static constexpr std::uint32_t GX_BG_CHARBASE_0x24000 = 9;
  static constexpr std::uint32_t GX_BG_CHARBASE_0x28000 = 10;
  static constexpr std::uint32_t GX_BG_CHARBASE_0x2c000 = 11;
  static constexpr std::uint32_t GX_BG_CHARBASE_0x30000 = 12;
  static constexpr std::uint32_t GX_BG_CHARBASE_0x34000 = 13;
  static constexpr std::uint32_t GX_BG_CHARBASE_0x38000 = 14;
  // The highest base the four-bit field can hold: 15 << 2 = 0x3c, the whole CHARBASE mask. A 16
  // would become 0x40 and switch on the mosaic bit, since the field builders don't mask their
  // arguments.
  static constexpr std::uint32_t GX_BG_CHARBASE_0x3c000 = 15;
  // Here the divisor is 0x800: 0x2000 / 0x800 = 4, stored as 4 << 8 = 0x400.
  static constexpr std::uint32_t GX_BG_SCRBASE_0x0000 = 0;
  static constexpr std::uint32_t GX_BG_SCRBASE_0x0800 = 1;
  static constexpr std::uint32_t GX_BG_SCRBASE_0x1000 = 2;
  static constexpr std::uint32_t GX_BG_SCRBASE_0x1800 = 3;
  static constexpr std::uint32_t GX_BG_SCRBASE_0x2000 = 4;
  static constexpr std::uint32_t GX_BG_SCRBASE_0x2800 = 5;
  static constexpr std::uint32_t GX_BG_SCRBASE_0x3000 = 6;
  static constexpr std::uint32_t GX_BG_SCRBASE_0x3800 = 7;
  static constexpr std::uint32_t GX_BG_SCRBASE_0x4000 = 8;
  static constexpr std::uint32_t GX_BG_SCRBASE_0x4800 = 9;
  static constexpr std::uint32_t GX_BG_SCRBASE_0x5000 = 10;
  static constexpr std::uint32_t GX_BG_SCRBASE_0x5800 = 11;
  static constexpr std::uint32_t GX_BG_SCRBASE_0x6000 = 12;
  static constexpr std::uint32_t GX_BG_SCRBASE_0x6800 = 13;
  static constexpr std::uint32_t GX_BG_SCRBASE_0x7000 = 14;
  static constexpr std::uint32_t GX_BG_SCRBASE_0x7800 = 15;
  static constexpr std::uint32_t GX_BG_SCRBASE_0x8000 = 16;
  static constexpr std::uint32_t GX_BG_SCRBASE_0x8800 = 17;
  static constexpr std::uint32_t GX_BG_SCRBASE_0x9000 = 18;
  static constexpr std::uint32_t GX_BG_SCRBASE_0x9800 = 19;
  static constexpr std::uint32_t GX_BG_SCRBASE_0xa000 = 20;
  static constexpr std::uint32_t GX_BG_SCRBASE_0xa800 = 21;
  static constexpr std::uint32_t GX_BG_SCRBASE_0xb000 = 22;
  static constexpr std::uint32_t GX_BG_SCRBASE_0xb800 = 23;
  static constexpr std::uint32_t GX_BG_SCRBASE_0xc000 = 24;
  static constexpr std::uint32_t GX_BG_SCRBASE_0xc800 = 25;
  static constexpr std::uint32_t GX_BG_SCRBASE_0xd000 = 26;
  static constexpr std::uint32_t GX_BG_SCRBASE_0xd800 = 27;
  static constexpr std::uint32_t GX_BG_SCRBASE_0xe000 = 28;
  static constexpr std::uint32_t GX_BG_SCRBASE_0xe800 = 29;
  static constexpr std::uint32_t GX_BG_SCRBASE_0xf000 = 30;
  // The highest value for five bits: 31 << 8 = 0x1f00, the full SCREENBASE mask. One more would
  // carry into bit 13, the palette slot or area-over bit.
  static constexpr std::uint32_t GX_BG_SCRBASE_0xf800 = 31;
  // Shares the five-bit SCREENBASE field with the names above but counts in steps of 0x4000, eight
  // times larger. The stored number alone doesn't tell which is meant: 4 is offset 0x2000 for a
  // character screen and 0x10000 for a bitmap.
  static constexpr std::uint32_t GX_BG_BMPSCRBASE_0x00000 = 0;
  static constexpr std::uint32_t GX_BG_BMPSCRBASE_0x04000 = 1;
  static constexpr std::uint32_t GX_BG_BMPSCRBASE_0x08000 = 2;
  static constexpr std::uint32_t GX_BG_BMPSCRBASE_0x0c000 = 3;
  static constexpr std::uint32_t GX_BG_BMPSCRBASE_0x10000 = 4;
  static constexpr std::uint32_t GX_BG_BMPSCRBASE_0x14000 = 5;
  static constexpr std::uint32_t GX_BG_BMPSCRBASE_0x18000 = 6;
  static constexpr std::uint32_t GX_BG_BMPSCRBASE_0x1c000 = 7;
  static constexpr std::uint32_t GX_BG_BMPSCRBASE_0x20000 = 8;
  static constexpr std::uint32_t GX_BG_BMPSCRBASE_0x24000 = 9;
  static constexpr std::uint32_t GX_BG_BMPSCRBASE_0x28000 = 10;
  static constexpr std::uint32_t GX_BG_BMPSCRBASE_0x2c000 = 11;
  static constexpr std::uint32_t GX_BG_BMPSCRBASE_0x30000 = 12;
  static constexpr std::uint32_t GX_BG_BMPSCRBASE_0x34000 = 13;
  static constexpr std::uint32_t GX_BG_BMPSCRBASE_0x38000 = 14;
  static constexpr std::uint32_t GX_BG_BMPSCRBASE_0x3c000 = 15;
  static constexpr std::uint32_t GX_BG_BMPSCRBASE_0x40000 = 16;
  static constexpr std::uint32_t GX_BG_BMPSCRBASE_0x44000 = 17;
  static constexpr std::uint32_t GX_BG_BMPSCRBASE_0x48000 = 18;
  static constexpr std::uint32_t GX_BG_BMPSCRBASE_0x4c000 = 19;
  static constexpr std::uint32_t GX_BG_BMPSCRBASE_0x50000 = 20;
  static constexpr std::uint32_t GX_BG_BMPSCRBASE_0x54000 = 21;
  static constexpr std::uint32_t GX_BG_BMPSCRBASE_0x58000 = 22;
  static constexpr std::uint32_t GX_BG_BMPSCRBASE_0x5c000 = 23;
  static constexpr std::uint32_t GX_BG_BMPSCRBASE_0x60000 = 24;
  static constexpr std::uint32_t GX_BG_BMPSCRBASE_0x64000 = 25;
  static constexpr std::uint32_t GX_BG_BMPSCRBASE_0x68000 = 26;
  static constexpr std::uint32_t GX_BG_BMPSCRBASE_0x6c000 = 27;
  static constexpr std::uint32_t GX_BG_BMPSCRBASE_0x70000 = 28;
  static constexpr std::uint32_t GX_BG_BMPSCRBASE_0x74000 = 29;
  static constexpr std::uint32_t GX_BG_BMPSCRBASE_0x78000 = 30;
  // 0x7c000 / 0x4000 = 31, again the top of the five-bit field.
  static constexpr std::uint32_t GX_BG_BMPSCRBASE_0x7c000 = 31;

  // Background control, main engine (REG_G2_) and sub engine (REG_G2S_DB_).
  static constexpr std::uint32_t REG_G2_BG0CNT_SCREENSIZE_SHIFT = 14, REG_G2_BG0CNT_SCREENSIZE_SIZE = 2, REG_G2_BG0CNT_SCREENSIZE_MASK = 0xc000;
  // BG0 and BG1 use bit 13 as the palette slot; BG2 and BG3 have AREAOVER there.
  static constexpr std::uint32_t REG_G2_BG0CNT_BGPLTTSLOT_SHIFT = 13, REG_G2_BG0CNT_BGPLTTSLOT_SIZE = 1, REG_G2_BG0CNT_BGPLTTSLOT_MASK = 0x2000;
  // Each triple obeys mask = ((1 << size) - 1) << shift, here 0x1f << 8 = 0x1f00, so the three
  // numbers must change together. To read a field, AND with the mask and then shift right; to
  // replace it, clear the mask before ORing in the shifted value.
  static constexpr std::uint32_t REG_G2_BG0CNT_SCREENBASE_SHIFT = 8, REG_G2_BG0CNT_SCREENBASE_SIZE = 5, REG_G2_BG0CNT_SCREENBASE_MASK = 0x1f00;
  static constexpr std::uint32_t REG_G2_BG0CNT_COLORMODE_SHIFT = 7, REG_G2_BG0CNT_COLORMODE_SIZE = 1, REG_G2_BG0CNT_COLORMODE_MASK = 0x80;
  static constexpr std::uint32_t REG_G2_BG0CNT_MOSAIC_SHIFT = 6, REG_G2_BG0CNT_MOSAIC_SIZE = 1, REG_G2_BG0CNT_MOSAIC_MASK = 0x40;
  static constexpr std::uint32_t REG_G2_BG0CNT_CHARBASE_SHIFT = 2, REG_G2_BG0CNT_CHARBASE_SIZE = 4, REG_G2_BG0CNT_CHARBASE_MASK = 0x3c;
  // The seven fields fill all 16 bits with no gap, so a value too large for its field corrupts the
  // next one up. A worked register: size 1, slot 0, screen base 31, 256 colours, no mosaic,
  // character base 4 and priority 2 give 0x4000 | 0x1f00 | 0x80 | 0x10 | 2 = 0x5f92.
  static constexpr std::uint32_t REG_G2_BG0CNT_PRIORITY_SHIFT = 0, REG_G2_BG0CNT_PRIORITY_SIZE = 2, REG_G2_BG0CNT_PRIORITY_MASK = 0x3;
  // BG1 has exactly BG0's layout.
  static constexpr std::uint32_t REG_G2_BG1CNT_SCREENSIZE_SHIFT = 14, REG_G2_BG1CNT_SCREENSIZE_SIZE = 2, REG_G2_BG1CNT_SCREENSIZE_MASK = 0xc000;
  static constexpr std::uint32_t REG_G2_BG1CNT_BGPLTTSLOT_SHIFT = 13, REG_G2_BG1CNT_BGPLTTSLOT_SIZE = 1, REG_G2_BG1CNT_BGPLTTSLOT_MASK = 0x2000;
  static constexpr std::uint32_t REG_G2_BG1CNT_SCREENBASE_SHIFT = 8, REG_G2_BG1CNT_SCREENBASE_SIZE = 5, REG_G2_BG1CNT_SCREENBASE_MASK = 0x1f00;
  static constexpr std::uint32_t REG_G2_BG1CNT_COLORMODE_SHIFT = 7, REG_G2_BG1CNT_COLORMODE_SIZE = 1, REG_G2_BG1CNT_COLORMODE_MASK = 0x80;
  static constexpr std::uint32_t REG_G2_BG1CNT_MOSAIC_SHIFT = 6, REG_G2_BG1CNT_MOSAIC_SIZE = 1, REG_G2_BG1CNT_MOSAIC_MASK = 0x40;
  static constexpr std::uint32_t REG_G2_BG1CNT_CHARBASE_SHIFT = 2, REG_G2_BG1CNT_CHARBASE_SIZE = 4, REG_G2_BG1CNT_CHARBASE_MASK = 0x3c;
  static constexpr std::uint32_t REG_G2_BG1CNT_PRIORITY_SHIFT = 0, REG_G2_BG1CNT_PRIORITY_SIZE = 2, REG_G2_BG1CNT_PRIORITY_MASK = 0x3;
  static constexpr std::uint32_t REG_G2_BG2CNT_SCREENSIZE_SHIFT = 14, REG_G2_BG2CNT_SCREENSIZE_SIZE = 2, REG_G2_BG2CNT_SCREENSIZE_MASK = 0xc000;
  // The one difference from BG0 and BG1: bit 13 is the area-over choice instead of the palette
  // slot. NitroGraphic2D splits its control updates along the same line, with UpdateBG01CNT and
  // UpdateBG23CNT.
  static constexpr std::uint32_t REG_G2_BG2CNT_AREAOVER_SHIFT = 13, REG_G2_BG2CNT_AREAOVER_SIZE = 1, REG_G2_BG2CNT_AREAOVER_MASK = 0x2000;
  static constexpr std::uint32_t REG_G2_BG2CNT_SCREENBASE_SHIFT = 8, REG_G2_BG2CNT_SCREENBASE_SIZE = 5, REG_G2_BG2CNT_SCREENBASE_MASK = 0x1f00;
  static constexpr std::uint32_t REG_G2_BG2CNT_COLORMODE_SHIFT = 7, REG_G2_BG2CNT_COLORMODE_SIZE = 1, REG_G2_BG2CNT_COLORMODE_MASK = 0x80;
  static constexpr std::uint32_t REG_G2_BG2CNT_MOSAIC_SHIFT = 6, REG_G2_BG2CNT_MOSAIC_SIZE = 1, REG_G2_BG2CNT_MOSAIC_MASK = 0x40;
  static constexpr std::uint32_t REG_G2_BG2CNT_CHARBASE_SHIFT = 2, REG_G2_BG2CNT_CHARBASE_SIZE = 4, REG_G2_BG2CNT_CHARBASE_MASK = 0x3c;
  static constexpr std::uint32_t REG_G2_BG2CNT_PRIORITY_SHIFT = 0, REG_G2_BG2CNT_PRIORITY_SIZE = 2, REG_G2_BG2CNT_PRIORITY_MASK = 0x3;
  // BG3 has exactly BG2's layout.
  static constexpr std::uint32_t REG_G2_BG3CNT_SCREENSIZE_SHIFT = 14, REG_G2_BG3CNT_SCREENSIZE_SIZE = 2, REG_G2_BG3CNT_SCREENSIZE_MASK = 0xc000;
  static constexpr std::uint32_t REG_G2_BG3CNT_AREAOVER_SHIFT = 13, REG_G2_BG3CNT_AREAOVER_SIZE = 1, REG_G2_BG3CNT_AREAOVER_MASK = 0x2000;
  static constexpr std::uint32_t REG_G2_BG3CNT_SCREENBASE_SHIFT = 8, REG_G2_BG3CNT_SCREENBASE_SIZE = 5, REG_G2_BG3CNT_SCREENBASE_MASK = 0x1f00;
  static constexpr std::uint32_t REG_G2_BG3CNT_COLORMODE_SHIFT = 7, REG_G2_BG3CNT_COLORMODE_SIZE = 1, REG_G2_BG3CNT_COLORMODE_MASK = 0x80;
  static constexpr std::uint32_t REG_G2_BG3CNT_MOSAIC_SHIFT = 6, REG_G2_BG3CNT_MOSAIC_SIZE = 1, REG_G2_BG3CNT_MOSAIC_MASK = 0x40;
  static constexpr std::uint32_t REG_G2_BG3CNT_CHARBASE_SHIFT = 2, REG_G2_BG3CNT_CHARBASE_SIZE = 4, REG_G2_BG3CNT_CHARBASE_MASK = 0x3c;
  static constexpr std::uint32_t REG_G2_BG3CNT_PRIORITY_SHIFT = 0, REG_G2_BG3CNT_PRIORITY_SIZE = 2, REG_G2_BG3CNT_PRIORITY_MASK = 0x3;
  // The sub engine's four background controls repeat the main engine's bit for bit, which is why
  // one BgCntField can serve all eight builders in NitroLayer. Moving a field here alone would
  // leave those builders packing to the old place.
  static constexpr std::uint32_t REG_G2S_DB_BG0CNT_SCREENSIZE_SHIFT = 14, REG_G2S_DB_BG0CNT_SCREENSIZE_SIZE = 2, REG_G2S_DB_BG0CNT_SCREENSIZE_MASK = 0xc000;
  static constexpr std::uint32_t REG_G2S_DB_BG0CNT_BGPLTTSLOT_SHIFT = 13, REG_G2S_DB_BG0CNT_BGPLTTSLOT_SIZE = 1, REG_G2S_DB_BG0CNT_BGPLTTSLOT_MASK = 0x2000;
  static constexpr std::uint32_t REG_G2S_DB_BG0CNT_SCREENBASE_SHIFT = 8, REG_G2S_DB_BG0CNT_SCREENBASE_SIZE = 5, REG_G2S_DB_BG0CNT_SCREENBASE_MASK = 0x1f00;
  static constexpr std::uint32_t REG_G2S_DB_BG0CNT_COLORMODE_SHIFT = 7, REG_G2S_DB_BG0CNT_COLORMODE_SIZE = 1, REG_G2S_DB_BG0CNT_COLORMODE_MASK = 0x80;
  static constexpr std::uint32_t REG_G2S_DB_BG0CNT_MOSAIC_SHIFT = 6, REG_G2S_DB_BG0CNT_MOSAIC_SIZE = 1, REG_G2S_DB_BG0CNT_MOSAIC_MASK = 0x40;
  static constexpr std::uint32_t REG_G2S_DB_BG0CNT_CHARBASE_SHIFT = 2, REG_G2S_DB_BG0CNT_CHARBASE_SIZE = 4, REG_G2S_DB_BG0CNT_CHARBASE_MASK = 0x3c;
  static constexpr std::uint32_t REG_G2S_DB_BG0CNT_PRIORITY_SHIFT = 0, REG_G2S_DB_BG0CNT_PRIORITY_SIZE = 2, REG_G2S_DB_BG0CNT_PRIORITY_MASK = 0x3;
  static constexpr std::uint32_t REG_G2S_DB_BG1CNT_SCREENSIZE_SHIFT = 14, REG_G2S_DB_BG1CNT_SCREENSIZE_SIZE = 2, REG_G2S_DB_BG1CNT_SCREENSIZE_MASK = 0xc000;
  static constexpr std::uint32_t REG_G2S_DB_BG1CNT_BGPLTTSLOT_SHIFT = 13, REG_G2S_DB_BG1CNT_BGPLTTSLOT_SIZE = 1, REG_G2S_DB_BG1CNT_BGPLTTSLOT_MASK = 0x2000;
  static constexpr std::uint32_t REG_G2S_DB_BG1CNT_SCREENBASE_SHIFT = 8, REG_G2S_DB_BG1CNT_SCREENBASE_SIZE = 5, REG_G2S_DB_BG1CNT_SCREENBASE_MASK = 0x1f00;
  static constexpr std::uint32_t REG_G2S_DB_BG1CNT_COLORMODE_SHIFT = 7, REG_G2S_DB_BG1CNT_COLORMODE_SIZE = 1, REG_G2S_DB_BG1CNT_COLORMODE_MASK = 0x80;
  static constexpr std::uint32_t REG_G2S_DB_BG1CNT_MOSAIC_SHIFT = 6, REG_G2S_DB_BG1CNT_MOSAIC_SIZE = 1, REG_G2S_DB_BG1CNT_MOSAIC_MASK = 0x40;
  static constexpr std::uint32_t REG_G2S_DB_BG1CNT_CHARBASE_SHIFT = 2, REG_G2S_DB_BG1CNT_CHARBASE_SIZE = 4, REG_G2S_DB_BG1CNT_CHARBASE_MASK = 0x3c;
  static constexpr std::uint32_t REG_G2S_DB_BG1CNT_PRIORITY_SHIFT = 0, REG_G2S_DB_BG1CNT_PRIORITY_SIZE = 2, REG_G2S_DB_BG1CNT_PRIORITY_MASK = 0x3;
  static constexpr std::uint32_t REG_G2S_DB_BG2CNT_SCREENSIZE_SHIFT = 14, REG_G2S_DB_BG2CNT_SCREENSIZE_SIZE = 2, REG_G2S_DB_BG2CNT_SCREENSIZE_MASK = 0xc000;
  // As on the main engine, bit 13 changes meaning from BG2 on.
  static constexpr std::uint32_t REG_G2S_DB_BG2CNT_AREAOVER_SHIFT = 13, REG_G2S_DB_BG2CNT_AREAOVER_SIZE = 1, REG_G2S_DB_BG2CNT_AREAOVER_MASK = 0x2000;
  static constexpr std::uint32_t REG_G2S_DB_BG2CNT_SCREENBASE_SHIFT = 8, REG_G2S_DB_BG2CNT_SCREENBASE_SIZE = 5, REG_G2S_DB_BG2CNT_SCREENBASE_MASK = 0x1f00;
  static constexpr std::uint32_t REG_G2S_DB_BG2CNT_COLORMODE_SHIFT = 7, REG_G2S_DB_BG2CNT_COLORMODE_SIZE = 1, REG_G2S_DB_BG2CNT_COLORMODE_MASK = 0x80;
  static constexpr std::uint32_t REG_G2S_DB_BG2CNT_MOSAIC_SHIFT = 6, REG_G2S_DB_BG2CNT_MOSAIC_SIZE = 1, REG_G2S_DB_BG2CNT_MOSAIC_MASK = 0x40;
  static constexpr std::uint32_t REG_G2S_DB_BG2CNT_CHARBASE_SHIFT = 2, REG_G2S_DB_BG2CNT_CHARBASE_SIZE = 4, REG_G2S_DB_BG2CNT_CHARBASE_MASK = 0x3c;
  static constexpr std::uint32_t REG_G2S_DB_BG2CNT_PRIORITY_SHIFT = 0, REG_G2S_DB_BG2CNT_PRIORITY_SIZE = 2, REG_G2S_DB_BG2CNT_PRIORITY_MASK = 0x3;
  static constexpr std::uint32_t REG_G2S_DB_BG3CNT_SCREENSIZE_SHIFT = 14, REG_G2S_DB_BG3CNT_SCREENSIZE_SIZE = 2, REG_G2S_DB_BG3CNT_SCREENSIZE_MASK = 0xc000;
  static constexpr std::uint32_t REG_G2S_DB_BG3CNT_AREAOVER_SHIFT = 13, REG_G2S_DB_BG3CNT_AREAOVER_SIZE = 1, REG_G2S_DB_BG3CNT_AREAOVER_MASK = 0x2000;
  static constexpr std::uint32_t REG_G2S_DB_BG3CNT_SCREENBASE_SHIFT = 8, REG_G2S_DB_BG3CNT_SCREENBASE_SIZE = 5, REG_G2S_DB_BG3CNT_SCREENBASE_MASK = 0x1f00;
  static constexpr std::uint32_t REG_G2S_DB_BG3CNT_COLORMODE_SHIFT = 7, REG_G2S_DB_BG3CNT_COLORMODE_SIZE = 1, REG_G2S_DB_BG3CNT_COLORMODE_MASK = 0x80;
  static constexpr std::uint32_t REG_G2S_DB_BG3CNT_MOSAIC_SHIFT = 6, REG_G2S_DB_BG3CNT_MOSAIC_SIZE = 1, REG_G2S_DB_BG3CNT_MOSAIC_MASK = 0x40;
  static constexpr std::uint32_t REG_G2S_DB_BG3CNT_CHARBASE_SHIFT = 2, REG_G2S_DB_BG3CNT_CHARBASE_SIZE = 4, REG_G2S_DB_BG3CNT_CHARBASE_MASK = 0x3c;
  static constexpr std::uint32_t REG_G2S_DB_BG3CNT_PRIORITY_SHIFT = 0, REG_G2S_DB_BG3CNT_PRIORITY_SIZE = 2, REG_G2S_DB_BG3CNT_PRIORITY_MASK = 0x3;

  // Display control, main engine.
  static constexpr std::uint32_t REG_GX_DISPCNT_O_SHIFT = 31, REG_GX_DISPCNT_O_SIZE = 1, REG_GX_DISPCNT_O_MASK = 0x80000000;
  static constexpr std::uint32_t REG_GX_DISPCNT_BG_SHIFT = 30, REG_GX_DISPCNT_BG_SIZE = 1, REG_GX_DISPCNT_BG_MASK = 0x40000000;
  // Three bits, 7 << 27 = 0x38000000. This and BGCHAROFFSET exist in the main engine's layout
  // only; the sub engine's list has nothing at bits 24 to 29.
  static constexpr std::uint32_t REG_GX_DISPCNT_BGSCREENOFFSET_SHIFT = 27, REG_GX_DISPCNT_BGSCREENOFFSET_SIZE = 3, REG_GX_DISPCNT_BGSCREENOFFSET_MASK = 0x38000000;
  static constexpr std::uint32_t REG_GX_DISPCNT_BGCHAROFFSET_SHIFT = 24, REG_GX_DISPCNT_BGCHAROFFSET_SIZE = 3, REG_GX_DISPCNT_BGCHAROFFSET_MASK = 0x7000000;
  static constexpr std::uint32_t REG_GX_DISPCNT_OH_SHIFT = 23, REG_GX_DISPCNT_OH_SIZE = 1, REG_GX_DISPCNT_OH_MASK = 0x800000;
  // Three bits wide here but two on the sub engine. The GX_OBJVRAMMODE_ values go no higher than 3
  // in this field, so they fit both.
  static constexpr std::uint32_t REG_GX_DISPCNT_EXOBJ_SHIFT = 20, REG_GX_DISPCNT_EXOBJ_SIZE = 3, REG_GX_DISPCNT_EXOBJ_MASK = 0x700000;
  // Sits directly above MODE, which lets a GX_DISPMODE_VRAM_ value fill both fields with one shift
  // by 16. For bank D, 0xE << 16 = 0xe0000: 0xc0000 here and 0x20000 in MODE.
  static constexpr std::uint32_t REG_GX_DISPCNT_VRAM_SHIFT = 18, REG_GX_DISPCNT_VRAM_SIZE = 2, REG_GX_DISPCNT_VRAM_MASK = 0xc0000;
  static constexpr std::uint32_t REG_GX_DISPCNT_MODE_SHIFT = 16, REG_GX_DISPCNT_MODE_SIZE = 2, REG_GX_DISPCNT_MODE_MASK = 0x30000;
  static constexpr std::uint32_t REG_GX_DISPCNT_OW_SHIFT = 15, REG_GX_DISPCNT_OW_SIZE = 1, REG_GX_DISPCNT_OW_MASK = 0x8000;
  static constexpr std::uint32_t REG_GX_DISPCNT_W1_SHIFT = 14, REG_GX_DISPCNT_W1_SIZE = 1, REG_GX_DISPCNT_W1_MASK = 0x4000;
  static constexpr std::uint32_t REG_GX_DISPCNT_W0_SHIFT = 13, REG_GX_DISPCNT_W0_SIZE = 1, REG_GX_DISPCNT_W0_MASK = 0x2000;
  // Five separate on/off bits rather than a number: on the hardware bits 8 to 11 are BG0 to BG3
  // and bit 12 is the object layer. Showing BG0 and the objects is 0x11 << 8 = 0x1100.
  static constexpr std::uint32_t REG_GX_DISPCNT_DISPLAY_SHIFT = 8, REG_GX_DISPCNT_DISPLAY_SIZE = 5, REG_GX_DISPCNT_DISPLAY_MASK = 0x1f00;
  // The same bit number as COLORMODE in the background controls, but in another register, so the
  // masks are interchangeable by value and not by meaning.
  static constexpr std::uint32_t REG_GX_DISPCNT_BLANK_SHIFT = 7, REG_GX_DISPCNT_BLANK_SIZE = 1, REG_GX_DISPCNT_BLANK_MASK = 0x80;
  // The GX_OBJVRAMMODE_ values touch only the lowest of these three bits, 0x10. Clearing the whole
  // mask before setting one also drops bits 5 and 6.
  static constexpr std::uint32_t REG_GX_DISPCNT_OBJMAP_SHIFT = 4, REG_GX_DISPCNT_OBJMAP_SIZE = 3, REG_GX_DISPCNT_OBJMAP_MASK = 0x70;
  static constexpr std::uint32_t REG_GX_DISPCNT_BG02D3D_SHIFT = 3, REG_GX_DISPCNT_BG02D3D_SIZE = 1, REG_GX_DISPCNT_BG02D3D_MASK = 0x8;
  // The lowest field; together the main engine's fields cover all 32 bits without overlap.
  static constexpr std::uint32_t REG_GX_DISPCNT_BGMODE_SHIFT = 0, REG_GX_DISPCNT_BGMODE_SIZE = 3, REG_GX_DISPCNT_BGMODE_MASK = 0x7;

  // Display control, sub engine.
  static constexpr std::uint32_t REG_GXS_DB_DISPCNT_O_SHIFT = 31, REG_GXS_DB_DISPCNT_O_SIZE = 1, REG_GXS_DB_DISPCNT_O_MASK = 0x80000000;
  static constexpr std::uint32_t REG_GXS_DB_DISPCNT_BG_SHIFT = 30, REG_GXS_DB_DISPCNT_BG_SIZE = 1, REG_GXS_DB_DISPCNT_BG_MASK = 0x40000000;
  static constexpr std::uint32_t REG_GXS_DB_DISPCNT_OH_SHIFT = 23, REG_GXS_DB_DISPCNT_OH_SIZE = 1, REG_GXS_DB_DISPCNT_OH_MASK = 0x800000;
  // Two bits, 3 << 20 = 0x300000, so the main engine's mask would also take in bit 22, which has
  // no field here.
  static constexpr std::uint32_t REG_GXS_DB_DISPCNT_EXOBJ_SHIFT = 20, REG_GXS_DB_DISPCNT_EXOBJ_SIZE = 2, REG_GXS_DB_DISPCNT_EXOBJ_MASK = 0x300000;
  // A single bit, so only GX_DISPMODE_OFF and GX_DISPMODE_GRAPHICS fit. A VRAM mode shifted to 16
  // and masked with this would lose its set bits: VRAM_A is 0x20000, and 0x20000 & 0x10000 = 0,
  // which reads as off.
  static constexpr std::uint32_t REG_GXS_DB_DISPCNT_MODE_SHIFT = 16, REG_GXS_DB_DISPCNT_MODE_SIZE = 1, REG_GXS_DB_DISPCNT_MODE_MASK = 0x10000;
  static constexpr std::uint32_t REG_GXS_DB_DISPCNT_OW_SHIFT = 15, REG_GXS_DB_DISPCNT_OW_SIZE = 1, REG_GXS_DB_DISPCNT_OW_MASK = 0x8000;
  static constexpr std::uint32_t REG_GXS_DB_DISPCNT_W1_SHIFT = 14, REG_GXS_DB_DISPCNT_W1_SIZE = 1, REG_GXS_DB_DISPCNT_W1_MASK = 0x4000;
  static constexpr std::uint32_t REG_GXS_DB_DISPCNT_W0_SHIFT = 13, REG_GXS_DB_DISPCNT_W0_SIZE = 1, REG_GXS_DB_DISPCNT_W0_MASK = 0x2000;
  // Same place and width as on the main engine, so one layer mask can be shifted into either
  // register.
  static constexpr std::uint32_t REG_GXS_DB_DISPCNT_DISPLAY_SHIFT = 8, REG_GXS_DB_DISPCNT_DISPLAY_SIZE = 5, REG_GXS_DB_DISPCNT_DISPLAY_MASK = 0x1f00;
  static constexpr std::uint32_t REG_GXS_DB_DISPCNT_BLANK_SHIFT = 7, REG_GXS_DB_DISPCNT_BLANK_SIZE = 1, REG_GXS_DB_DISPCNT_BLANK_MASK = 0x80;
  static constexpr std::uint32_t REG_GXS_DB_DISPCNT_OBJMAP_SHIFT = 4, REG_GXS_DB_DISPCNT_OBJMAP_SIZE = 3, REG_GXS_DB_DISPCNT_OBJMAP_MASK = 0x70;
  // Bit 3, just above this field, has no name on the sub engine: the choice between 2D and 3D for
  // BG0 belongs to the main engine alone.
  static constexpr std::uint32_t REG_GXS_DB_DISPCNT_BGMODE_SHIFT = 0, REG_GXS_DB_DISPCNT_BGMODE_SIZE = 3, REG_GXS_DB_DISPCNT_BGMODE_MASK = 0x7;
};

}  // namespace kx::nitro
