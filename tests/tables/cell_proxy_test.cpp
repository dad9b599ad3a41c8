/*
 * Pins the proxy identifiers and their parallel names in declaration order, then the macros that
 * split an identifier into engine and number or join the two again.
 */
#include <gtest/gtest.h>

#include <set>

#include "tables/display/cell_proxy.h"

namespace kx::tables {
namespace {

TEST(CellProxy, IdentifiersInDeclarationOrder) {
  const std::uint16_t want[] = {0x0000, 0x0001, 0x0002, 0x0003, 0x0004, 0x0005, 0x0006, 0x0007, 0x0008,
                                0x000F, 0x8000, 0x8001, 0x8002, 0x8003, 0x8004, 0x8005, 0x8006, 0x8007,
                                0x8008, 0x8009, 0x800A, 0x800B, 0x800F, 0x800C, 0x800D, 0x800E};
  ASSERT_EQ(CellProxyIds().size(), std::size(want));
  for (std::size_t i = 0; i < std::size(want); ++i) EXPECT_EQ(CellProxyIds()[i], want[i]) << CellProxyNames()[i];
  EXPECT_EQ(CellProxyNames()[22], "VRKCELL_PROXY_GXS_MC");  // declared between GXS_TBL and GXS_LG
  // The order isn't by value, so a set is what shows that no two of the 26 identifiers are equal.
  EXPECT_EQ(std::set<std::uint16_t>(CellProxyIds().begin(), CellProxyIds().end()).size(), 26u);
}

// Bit 0x8000 carries the engine and the low part the number: engine 1 with number 15 makes 0x800F,
// VRKCELL_PROXY_GXS_MC.
TEST(CellProxy, EngineBitFollowsTheName) {
  for (std::size_t i = 0; i < CellProxyIds().size(); ++i) {
    bool sub = CellProxyNames()[i].starts_with("VRKCELL_PROXY_GXS_");
    EXPECT_EQ(VRKCELLPROXY_GET_ENGINEID(CellProxyIds()[i]), sub ? 1u : 0u) << CellProxyNames()[i];
    EXPECT_LT(VRKCELLPROXY_GETID(CellProxyIds()[i]), VRKCELL_PROXY_MAX);
  }
  EXPECT_EQ(VRKCELLPROXY_GETID(VRKCELL_PROXY_GXS_JCUR), 14u);
  EXPECT_EQ(VRKCELLPROXYMAKE(1, 15), VRKCELL_PROXY_GXS_MC);
}

}  // namespace
}  // namespace kx::tables
