#pragma once
// The stand-in scene of the scene-object programs (scenario 1's second trial page in the pack's
// message file) started on a booted game's engine, with the court window's "next" button as
// its touch area, as the story scene starts. Used by its picture tests and its benchmark.
#include <cstdint>

#include "engine/korvex.h"
#include "tests/support/story_scene.h"

namespace kxtest {

struct SceneObjectsScene {
  static constexpr int kPages = 12;
  // The page that shows the shout, the markers and the overlays (counted from 0).
  static constexpr int kShoutPage = 8, kMarkerPage = 9, kOverlayPage = 10, kLastPage = 11;
  static constexpr std::uint16_t kMarkerExpl = 3;

  static void Start(Korvex& k) {
    StoryScene::Start(k);
    // The first page's block is read; the next read takes the page after it.
    k.Message_read(Korvex::MESS_TYPE_HOUTEI);
    k.Message_set(kx::script::MESSAGE_OFFSET);
  }
};

}  // namespace kxtest
