#pragma once
// The scene-object programs: the table of 57 programs that the object pass runs, by program
// number, for every work of kind 2, the routines several programs share, and the routines the
// sub-windows call to copy markers onto the touch screen.
#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>

#include "display/cell/obj_work.h"

class Korvex;

namespace kx::engine {
struct VERIR_SYSTEM_WK;
}

namespace kx::scenario {

using kx::nitro::OBJ_WORK;

// Program numbers (a work's id).
inline constexpr std::uint8_t SET_TABLE = 1;
inline constexpr std::uint8_t SET_IGIARI = 2;
inline constexpr std::uint8_t SET_EXPL = 3;
inline constexpr std::uint8_t SET_EXPL_D = 4;
inline constexpr std::uint8_t SET_PLEFFECT = 5;
inline constexpr std::uint8_t SET_EFFECT = 8;
inline constexpr std::uint8_t SET_OP2RAIN_ATO = 18;
inline constexpr std::uint8_t SET_EXPL_H = 20;
inline constexpr std::uint8_t SET_MAPOBJ = 28;
inline constexpr std::uint8_t SET_MOJI_ARROW2 = 30;
inline constexpr std::uint8_t SET_3MOVIE_SND = 56;
inline constexpr std::size_t SET_PROGRAM_NUM = 57;

using SetProgram = void (*)(Korvex&, OBJ_WORK&);
// Entry 0 puts the work away; an entry a later library has not built yet is empty.
using SetProgramTable = std::array<SetProgram, SET_PROGRAM_NUM>;
const SetProgramTable& SetMoveTbl();

// Runs the program of the work's number, one per engine. Number 0 and a number past the table
// (a damaged save or row; logged once per number) put the work away unseen; an empty entry
// leaves the work as it was made.
class SceneObjectStep {
 public:
  explicit SceneObjectStep(Korvex& k) : k_(k) {}
  void operator()(OBJ_WORK& w);

 private:
  Korvex& k_;
  std::bitset<256> reported_;
};

// Shared by the programs.
std::uint16_t GetPlayerSeqId(const Korvex& k);
// The work takes the speaking character's visibility, freeze state and position for this
// frame, with `bits` set, and its semi-transparency.
void syncPlayer(Korvex& k, OBJ_WORK& w, std::uint32_t bits);

void KX_PutObjWork(Korvex& k, OBJ_WORK& w);
// The object of a definition row at a place; none past the last row (318) or for a full pool.
inline constexpr std::uint32_t OBJID_LAST = 318;
OBJ_WORK* KX_ObjSetPos(Korvex& k, std::uint32_t id, std::int32_t pos_x, std::int32_t pos_y);
// The unlock banner's and the trial banners' soft brightness by the cell they show.
void Set2f_Brightness(OBJ_WORK* w);
void Set01(Korvex& k, OBJ_WORK& w);
void Set02(Korvex& k, OBJ_WORK& w);
void Set03(Korvex& k, OBJ_WORK& w);
void Set04(Korvex& k, OBJ_WORK& w);
void Set05(Korvex& k, OBJ_WORK& w);
void Set08(Korvex& k, OBJ_WORK& w);
void Set12(Korvex& k, OBJ_WORK& w);
void Set14(Korvex& k, OBJ_WORK& w);
void Set1c(Korvex& k, OBJ_WORK& w);
void Set1e(Korvex& k, OBJ_WORK& w);
// The secret lock's padlock, chain and unlock banner.
void Set2c(Korvex& k, OBJ_WORK& w);
void Set2d(Korvex& k, OBJ_WORK& w);
void Set2f(Korvex& k, OBJ_WORK& w);

// The opening demos' pieces and the other demos' (the park scene, sounds, flicker, specks,
// model drawers, the swirl's picture sequence).
void Set0b(Korvex& k, OBJ_WORK& w);
void Set0c(Korvex& k, OBJ_WORK& w);
void Set0d(Korvex& k, OBJ_WORK& w);
void Set0e(Korvex& k, OBJ_WORK& w);
void Set0f(Korvex& k, OBJ_WORK& w);
void Set10(Korvex& k, OBJ_WORK& w);
void Set11(Korvex& k, OBJ_WORK& w);
void Set1d(Korvex& k, OBJ_WORK& w);
void Set22(Korvex& k, OBJ_WORK& w);
void Set24(Korvex& k, OBJ_WORK& w);
void Set25(Korvex& k, OBJ_WORK& w);
void Set26(Korvex& k, OBJ_WORK& w);
void Set27(Korvex& k, OBJ_WORK& w);
void Set28(Korvex& k, OBJ_WORK& w);
// The 2D wheel's darkening, -1.0 to 1.0, on its cell drawer.
void Set0dWheelLuminosity(OBJ_WORK& w, float brightness);

// The chronicle mode's panels, model holder and message board, its opening scene, the room-in
// flash and the movie sounds.
void Set15(Korvex& k, OBJ_WORK& w);
void Set16(Korvex& k, OBJ_WORK& w);
void Set17(Korvex& k, OBJ_WORK& w);
void Set1f(Korvex& k, OBJ_WORK& w);
void Set32(Korvex& k, OBJ_WORK& w);
void Set34(Korvex& k, OBJ_WORK& w);
void Set35(Korvex& k, OBJ_WORK& w);
void Set38(Korvex& k, OBJ_WORK& w);
void drawSelectBG2(Korvex& k, int x, int y, std::uint8_t state);
void drawCheckBox(Korvex& k, int x, int y, std::uint8_t state, bool chosen);
// Result 1 when the holder existed; it is killed, its model and root handed over.
std::uint32_t set34_copy(Korvex& k, kx::engine::VERIR_SYSTEM_WK& sys);
void set34_finish(Korvex& k);

// Markers.
void explSetRotate(OBJ_WORK& w);
// Touch-screen copies of the story screen's visible markers, while the picture is scrolled
// down onto the touch screen; and their removal when it goes back up.
void ExplUnderSet(Korvex& k);
void ExplUnderKillAll(Korvex& k);

// Effect overlays on the speaking character.
void PlayerEffectSet(Korvex& k);
bool sealNeedCheck(const Korvex& k, OBJ_WORK& w);
OBJ_WORK* sealDupCheck(Korvex& k, const OBJ_WORK& w, std::uint32_t target, std::uint16_t seqId);

}  // namespace kx::scenario
