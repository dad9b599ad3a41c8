#pragma once
// Background (BGD), character-layer (CHR) and screen (SCN) picture keys: the CKEY2D_ fields,
// the ordered lists of the background viewer, and the resource path a key names.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "tables/generated/bgd_keys_data.h"
#include "tables/generated/chr_keys_data.h"
#include "tables/generated/scn_keys_data.h"

namespace kx::tables {

inline constexpr std::string_view CKEY2D_BGD_SOURCE_DIR = "bgd";
inline constexpr std::string_view CKEY2D_CHR_SOURCE_DIR = "chr";
inline constexpr std::string_view CKEY2D_SCN_SOURCE_DIR = "scn";

// Kinds of data a transfer request passes; each picture family travels with its own.
inline constexpr int PACKAGE_VPAC_2D_CHR = 1;
inline constexpr int PACKAGE_VPAC_2D_SCN = 2;
inline constexpr int PACKAGE_VPAC_2D_OBJ = 3;
inline constexpr int PACKAGE_VPAC_2D_BGD = 4;
inline constexpr int PACKAGE_VPAC_2D_SPR = 5;

// Every key of a family in declaration order (lists hold fewer for CHR and SCN), and the
// field name of each.
std::span<const std::string_view> BgdKeys();
std::span<const std::string_view> BgdKeyFields();
std::span<const std::string_view> ChrKeys();
std::span<const std::string_view> ChrKeyFields();
std::span<const std::string_view> ScnKeys();
std::span<const std::string_view> ScnKeyFields();

// Entry i of CKEY2D_BGD_LIST or CKEY2D_SCN_LIST, the lists the background viewer steps
// through; none (logged) past the end.
std::optional<std::string_view> BgdListEntry(std::size_t index);
std::optional<std::string_view> ScnListEntry(std::size_t index);

// The folder a kind of data loads pictures from: "chr", "scn" or "bgd"; none for the kinds
// that load no picture from a folder (objects, sprites, anything else).
std::optional<std::string_view> PictureSourceDir(int kind);
// "{folder}/{key}" for a picture kind; none where PictureSourceDir has none. The same key
// under two kinds names two pictures ("daisan00" is both a BGD and an SCN key).
std::optional<std::string> PicturePath(int kind, std::string_view key);

}  // namespace kx::tables
