#pragma once
// CKEY3D_TEX_TO_PATH_LIST and CKEY3D_MODEL_TO_PATH_LIST: texture key and model key ->
// resource path, used unchanged (no root, suffix or extension is added). Keys reach the
// save files, so a row's position is part of the save format.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "tables/generated/model3d_paths_data.h"
#include "tables/generated/texture3d_paths_data.h"

namespace kx::tables {

// The root every stored path already begins with; nothing joins it to a path.
inline constexpr std::string_view CKEY3D_RESOURCE_DIR = "3D/";
// The engine's "no texture" constant: no row bears this name, it is the "dummy" row.
inline constexpr std::uint16_t CKEY3D_TEX_SELXXXX = 0;

// The path of a texture key; none (logged) from 1330 on. Key 0 answers "dummy", which
// names no texture: registering key 0 is a no-op for the texture manager.
std::optional<std::string_view> Texture3dPath(std::uint32_t key);
// The path of a model key; none (logged) from 67 on. Key 0 is a real model.
std::optional<std::string_view> Model3dPath(std::uint32_t key);
// The path a model load list names: only its first word counts (the engine's lists end in
// 0xFFFFFFFF); none (logged) for an empty list or a key past the table.
std::optional<std::string_view> Model3dPathOfLoadList(std::span<const std::uint32_t> loadList);

// The key constant of each row, for the dump tool.
std::span<const std::string_view> Texture3dConstantNames();
std::span<const std::string_view> Model3dConstantNames();

}  // namespace kx::tables
