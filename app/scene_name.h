/*
 * Ties scene names to fixed ints, which SceneIndex hands to the navigator; changing a value loads
 * another scene.
 */
#pragma once
// The application's scenes by build index.
#include <cstdint>

enum class SceneName : int32_t {
  None = -1,
  Prepare = 0,
  Boot = 1,
  Reboot = 2,
  Empty = 3,
  Title = 4,
  Option = 5,
  Saiban = 6,
  Tantei = 7,
  CommonAssets = 8,
  _debug = 9,
};

inline constexpr int SceneIndex(SceneName s) { return static_cast<int>(s); }
