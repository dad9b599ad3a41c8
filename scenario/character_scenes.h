#pragma once
// The character scenes: the programs that stage particular characters' reactions and wear
// parts over them, the character hooks that make them while a motion is set on the speaking
// character, and the two demo procedures of the script that make a picture overlay and a wrap.
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "display/cell/obj_work.h"
#include "platform/render/texture.h"

class Korvex;

namespace kx::scenario {

using kx::nitro::OBJ_WORK;

// Program numbers of this family.
inline constexpr std::uint8_t SET_REZUZU_DMG = 6, SET_REZUZU_SP = 7, SET_MINAMI_SP = 10, SET_TOKIHIKO_SP = 19,
                              SET_KASUGA_SP = 24, SET_KASUGA_DMG = 25, SET_KASUGA_BRK = 26, SET_KASUGA_ASR = 27,
                              SET_DEVEDI_SP = 32, SET_DEVEDI_PCT = 33, SET_SORANE_SP = 35, SET_O_TESSAI_DMG = 41,
                              SET_Y_TESSAI_DMG = 42, SET_PIGEON = 43, SET_RUMISAYA = 48, SET_SEIJI_SP = 51,
                              SET_PUPPET = 54, SET_MIHARU_SP = 55;

void Set06(Korvex& k, OBJ_WORK& w);
void Set07(Korvex& k, OBJ_WORK& w);
void Set0a(Korvex& k, OBJ_WORK& w);
void Set13(Korvex& k, OBJ_WORK& w);
void Set18(Korvex& k, OBJ_WORK& w);
void Set19(Korvex& k, OBJ_WORK& w);
void Set1a(Korvex& k, OBJ_WORK& w);
void Set1b(Korvex& k, OBJ_WORK& w);
void Set20(Korvex& k, OBJ_WORK& w);
void Set21(Korvex& k, OBJ_WORK& w);
void Set23(Korvex& k, OBJ_WORK& w);
void Set29(Korvex& k, OBJ_WORK& w);
void Set2a(Korvex& k, OBJ_WORK& w);
void Set2b(Korvex& k, OBJ_WORK& w);
void Set30(Korvex& k, OBJ_WORK& w);
void Set33(Korvex& k, OBJ_WORK& w);
void Set36(Korvex& k, OBJ_WORK& w);
void Set37(Korvex& k, OBJ_WORK& w);

// The character hooks, in the chain's order.
std::uint16_t KasugaTaikiSP(Korvex& k, OBJ_WORK& player, std::uint16_t seqId);
std::uint16_t DevediPictureSP(Korvex& k, std::uint16_t seqId);
void SoraneBreakSP(Korvex& k, std::uint16_t seqId);
void RezuzuBodySP(Korvex& k, std::uint16_t seqId);
void SeijiSP(Korvex& k, std::uint16_t seqId);
void MiharuSP(Korvex& k, std::uint16_t seqId);

// The body pair (player sequence, body sequence) of a player sequence; none outside 276..309
// or not in the table.
std::optional<std::pair<std::uint16_t, std::uint16_t>> searchRezuzuBody(std::uint16_t seqId);

// True when the story background is not `bgNo` and is not loading.
bool isBgChangeAndReady(const Korvex& k, std::uint16_t bgNo);

// The double-width picture of the two-page shake: the first picture's rows followed by the
// second's, each half as wide as its own picture and as high as the first. Pictures of other
// heights or formats show the first in both halves, the second half clipped to its width.
std::shared_ptr<plat::render::Texture> MakeDoublePicture(const plat::render::Texture& first,
                                                         const plat::render::Texture& second);

// Demo procedures of the script: the picture overlay (picture 255 only removes it) and the wrap
// (a pending motion when `pending` is not 0).
void demo_proc08(Korvex& k, std::uint16_t picture);
void demo_proc0a(Korvex& k, std::uint16_t motion, std::uint16_t pending);

}  // namespace kx::scenario
