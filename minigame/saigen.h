#pragma once
// The reconstruction (sub-window 27): a small 3D scene on the touch screen with one model
// standing wrongly; one gesture (a sideways drag across its circle, or a drag of it to the
// left) plays its fixed animation, then the puzzle's message starts and the level is popped.
#include <cstdint>

#include "display/graphics/model3d_work.h"
#include "engine/korvex.h"
#include "engine/sub_window_req.h"
#include "minigame/saigen_work.h"

namespace kx::minigame {

using kx::engine::SUB_WINDOW_WK;

using kx::engine::SW_SAIGEN;
inline constexpr std::uint8_t TP_TURN = 0, TP_TOUCH = 1, TP_SLIDE = 2;
inline constexpr std::uint8_t DIR_RIGHT = 0, DIR_LEFT = 1;
inline constexpr std::uint8_t SUCCESS_WAIT = 30;
inline constexpr int CHAIRRANGE = 16, CHAIRMOVE = 8;
inline constexpr std::uint8_t RNO1_SAIGEN_INIT = 0, RNO1_SAIGEN_MAIN = 1, RNO1_SAIGEN_SUCCESS = 2,
                              RNO1_SAIGEN_EXIT = 3;
inline constexpr std::uint8_t SAIGEN_TURN_FRAMES = 51, SAIGEN_SLIDE_FRAMES = 39;
inline constexpr float SAIGEN_TURN_STEP = 3.515625f, SAIGEN_SLIDE_STEP = 0.031282f;
inline constexpr float SAIGEN_LIGHT_INTENSITY = 0.75f;
inline constexpr const char* SAIGEN_LIGHT_NAME = "saigen_light";

void Sw_Saigen(Korvex& k, SUB_WINDOW_WK& sw);

// The owner-draw that hides a model: its mesh is switched off and the drawer passes it over.
std::uint32_t noDraw(kx::graphics::OBJ3D_WORK& work);
// DIR_LEFT when exactly one of "dragged right" and "began on the lower half" holds.
std::uint8_t SaigenTurnDir(int dx, int click_y, int oy);

}  // namespace kx::minigame
