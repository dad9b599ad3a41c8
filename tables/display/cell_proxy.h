/*
 * Packs an engine number and a proxy number into one 16-bit identifier and takes them apart again.
 * The constants supply the proxy numbers, and the compile-time checks tie the generated
 * identifiers to this packing, so a change to either side stops the build.
 */
#pragma once
// Cell proxy identifiers: bit 15 selects the engine (0 main engine, lower touch screen;
// 1 sub engine, upper story screen), the low 8 bits a proxy number.
#include <cstdint>
#include <span>
#include <string_view>

#include "tables/generated/cell_proxies_data.h"

namespace kx::tables {

inline constexpr std::uint16_t VRKCELL_PROXY_PLAYER = 8;
inline constexpr std::uint16_t VRKCELL_PROXY_OPTION = 9;
inline constexpr std::uint16_t VRKCELL_PROXY_OPTION_2 = 10;
inline constexpr std::uint16_t VRKCELL_PROXY_TABLE = 11;
inline constexpr std::uint16_t VRKCELL_PROXY_LG = 12;
inline constexpr std::uint16_t VRKCELL_PROXY_LGEFT = 13;
inline constexpr std::uint16_t VRKCELL_PROXY_JINMONCUR = 14;
inline constexpr std::uint16_t VRKCELL_PROXY_MSGCUR = 15;
// One past the highest proxy number above, 15.
inline constexpr std::uint16_t VRKCELL_PROXY_MAX = 16;
// Shares the value 15 with VRKCELL_PROXY_MSGCUR, so the number alone cannot tell the two apart.
inline constexpr std::uint16_t VRKCELL_STATIC_START = 15;

// Values of the other fields of a cell registration.
inline constexpr std::uint8_t VRKCELL_FLIP_NONE = 0;
inline constexpr std::uint8_t VRKCELL_FLIP_H = 1;
inline constexpr std::uint8_t VRKCELL_FLIP_V = 2;
// Both flips combined: H (1) | V (2).
inline constexpr std::uint8_t VRKCELL_FLIP_HV = 3;
inline constexpr std::uint8_t VRKCELL_AFFINE_NONE = 0;
inline constexpr std::uint8_t VRKCELL_AFFINE = 1;
// The affine values are not consecutive: 2 has no name here.
inline constexpr std::uint8_t VRKCELL_AFFINE_DOUBLE = 3;
inline constexpr std::uint8_t VRKCELL_MOSAIC_OFF = 0;
inline constexpr std::uint8_t VRKCELL_MOSAIC_ON = 1;
inline constexpr std::uint8_t VRKCELL_OBJMODE_NONE = 0;
inline constexpr std::uint8_t VRKCELL_OBJMODE_ALPHA = 1;
inline constexpr std::uint8_t VRKCELL_OBJMODE_OBJWIN = 2;
inline constexpr std::uint8_t VRKCELL_OBJMODE_BMPOBJ = 3;

// Engine 1 with proxy 8 gives 8 | 0x8000 = 0x8008. Nothing is masked: lcd must be 0 or 1, since 2
// << 15 is 0x10000 and the cast drops it, leaving engine 0. A proxyID above 255 would set bits
// that VRKCELLPROXY_GETID does not return.
constexpr std::uint16_t VRKCELLPROXYMAKE(std::uint32_t lcd, std::uint32_t proxyID) {
  return static_cast<std::uint16_t>(proxyID | (lcd << 15));
}
// 0x8008 gives 8; the engine bit is masked off.
constexpr std::uint32_t VRKCELLPROXY_GETID(std::uint16_t proxy) { return proxy & 0xFFu; }
// 0x8008 gives 1 and 0x0008 gives 0.
constexpr std::uint32_t VRKCELLPROXY_GET_ENGINEID(std::uint16_t proxy) { return (proxy >> 15) & 1u; }

static_assert(VRKCELL_PROXY_GX_PL == VRKCELLPROXYMAKE(0, VRKCELL_PROXY_PLAYER));
static_assert(VRKCELL_PROXY_GX_MC == VRKCELLPROXYMAKE(0, VRKCELL_PROXY_MSGCUR));
static_assert(VRKCELL_PROXY_GXS_PL == VRKCELLPROXYMAKE(1, VRKCELL_PROXY_PLAYER));
static_assert(VRKCELL_PROXY_GXS_OPT == VRKCELLPROXYMAKE(1, VRKCELL_PROXY_OPTION));
static_assert(VRKCELL_PROXY_GXS_OPT2 == VRKCELLPROXYMAKE(1, VRKCELL_PROXY_OPTION_2));
static_assert(VRKCELL_PROXY_GXS_TBL == VRKCELLPROXYMAKE(1, VRKCELL_PROXY_TABLE));
static_assert(VRKCELL_PROXY_GXS_MC == VRKCELLPROXYMAKE(1, VRKCELL_PROXY_MSGCUR));
static_assert(VRKCELL_PROXY_GXS_LG == VRKCELLPROXYMAKE(1, VRKCELL_PROXY_LG));
static_assert(VRKCELL_PROXY_GXS_LGEFT == VRKCELLPROXYMAKE(1, VRKCELL_PROXY_LGEFT));
static_assert(VRKCELL_PROXY_GXS_JCUR == VRKCELLPROXYMAKE(1, VRKCELL_PROXY_JINMONCUR));

// The 26 identifiers in declaration order, and their names.
std::span<const std::uint16_t> CellProxyIds();
// Index i here names the identifier at index i of CellProxyIds().
std::span<const std::string_view> CellProxyNames();

}  // namespace kx::tables
