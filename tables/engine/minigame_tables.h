#pragma once
// Perceive, mixer, reconstruction, strongbox, chaptered-movie and scanner tables, with the mixer
// block values the static set-up derives. Every lookup past its table answers none and logs.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "tables/generated/engine_minigame_data.h"

namespace kx::tables {

// Recording D takes B's last three block lengths and all of its widths.
inline constexpr std::uint16_t BGM_D_TICK_BLK_B = BGM_B_TICK_BLK_B;
inline constexpr std::uint16_t BGM_D_TICK_BLK_C = BGM_B_TICK_BLK_C;
inline constexpr std::uint16_t BGM_D_TICK_BLK_D = BGM_B_TICK_BLK_D;
inline constexpr std::uint16_t BGM_D_MOVE_BLK_A = BGM_B_MOVE_BLK_A;
inline constexpr std::uint16_t BGM_D_MOVE_BLK_B = BGM_B_MOVE_BLK_B;
inline constexpr std::uint16_t BGM_D_MOVE_BLK_C = BGM_B_MOVE_BLK_C;
inline constexpr std::uint16_t BGM_D_MOVE_BLK_D = BGM_B_MOVE_BLK_D;

// Per recording: the sum of the lengths, each block's start (the previous start plus the previous
// length) and each block's marker offset (the previous offset plus the previous width plus 1).
#define KX_MIXER_DERIVED(R)                                                                       \
  inline constexpr std::uint16_t BGM_##R##_TICK_BLK_ALL = static_cast<std::uint16_t>(             \
      BGM_##R##_TICK_BLK_A + BGM_##R##_TICK_BLK_B + BGM_##R##_TICK_BLK_C + BGM_##R##_TICK_BLK_D); \
  inline constexpr std::uint16_t BGM_##R##_TICK_TOP_BLK_A = 0;                                    \
  inline constexpr std::uint16_t BGM_##R##_TICK_TOP_BLK_B =                                       \
      static_cast<std::uint16_t>(BGM_##R##_TICK_TOP_BLK_A + BGM_##R##_TICK_BLK_A);                \
  inline constexpr std::uint16_t BGM_##R##_TICK_TOP_BLK_C =                                       \
      static_cast<std::uint16_t>(BGM_##R##_TICK_TOP_BLK_B + BGM_##R##_TICK_BLK_B);                \
  inline constexpr std::uint16_t BGM_##R##_TICK_TOP_BLK_D =                                       \
      static_cast<std::uint16_t>(BGM_##R##_TICK_TOP_BLK_C + BGM_##R##_TICK_BLK_C);                \
  inline constexpr std::uint16_t BGM_##R##_MOVE_TOP_BLK_A = 0;                                    \
  inline constexpr std::uint16_t BGM_##R##_MOVE_TOP_BLK_B =                                       \
      static_cast<std::uint16_t>(BGM_##R##_MOVE_TOP_BLK_A + BGM_##R##_MOVE_BLK_A + 1);            \
  inline constexpr std::uint16_t BGM_##R##_MOVE_TOP_BLK_C =                                       \
      static_cast<std::uint16_t>(BGM_##R##_MOVE_TOP_BLK_B + BGM_##R##_MOVE_BLK_B + 1);            \
  inline constexpr std::uint16_t BGM_##R##_MOVE_TOP_BLK_D =                                       \
      static_cast<std::uint16_t>(BGM_##R##_MOVE_TOP_BLK_C + BGM_##R##_MOVE_BLK_C + 1);

KX_MIXER_DERIVED(A)
KX_MIXER_DERIVED(B)
KX_MIXER_DERIVED(C)
KX_MIXER_DERIVED(D)
#undef KX_MIXER_DERIVED

#define KX_MIXER_ROW4(R, WHAT) \
  { BGM_##R##_##WHAT##_A, BGM_##R##_##WHAT##_B, BGM_##R##_##WHAT##_C, BGM_##R##_##WHAT##_D }

// By recording type: block starts and the recording's end; block lengths; block widths; marker offsets.
inline constexpr std::array<std::array<std::uint16_t, 5>, 4> mixerTickNumTbl = {{
    {BGM_A_TICK_TOP_BLK_A, BGM_A_TICK_TOP_BLK_B, BGM_A_TICK_TOP_BLK_C, BGM_A_TICK_TOP_BLK_D, BGM_A_TICK_BLK_ALL},
    {BGM_B_TICK_TOP_BLK_A, BGM_B_TICK_TOP_BLK_B, BGM_B_TICK_TOP_BLK_C, BGM_B_TICK_TOP_BLK_D, BGM_B_TICK_BLK_ALL},
    {BGM_C_TICK_TOP_BLK_A, BGM_C_TICK_TOP_BLK_B, BGM_C_TICK_TOP_BLK_C, BGM_C_TICK_TOP_BLK_D, BGM_C_TICK_BLK_ALL},
    {BGM_D_TICK_TOP_BLK_A, BGM_D_TICK_TOP_BLK_B, BGM_D_TICK_TOP_BLK_C, BGM_D_TICK_TOP_BLK_D, BGM_D_TICK_BLK_ALL},
}};
inline constexpr std::array<std::array<std::uint16_t, 4>, 4> mixerTickBlkTbl = {
    {KX_MIXER_ROW4(A, TICK_BLK), KX_MIXER_ROW4(B, TICK_BLK), KX_MIXER_ROW4(C, TICK_BLK), KX_MIXER_ROW4(D, TICK_BLK)}};
inline constexpr std::array<std::array<std::uint16_t, 4>, 4> mixerMoveBlkTbl = {
    {KX_MIXER_ROW4(A, MOVE_BLK), KX_MIXER_ROW4(B, MOVE_BLK), KX_MIXER_ROW4(C, MOVE_BLK), KX_MIXER_ROW4(D, MOVE_BLK)}};
inline constexpr std::array<std::array<std::uint16_t, 4>, 4> mixerMovePosTbl = {
    {KX_MIXER_ROW4(A, MOVE_TOP_BLK), KX_MIXER_ROW4(B, MOVE_TOP_BLK), KX_MIXER_ROW4(C, MOVE_TOP_BLK),
     KX_MIXER_ROW4(D, MOVE_TOP_BLK)}};
#undef KX_MIXER_ROW4

static_assert(BGM_A_TICK_BLK_ALL == 1728 && BGM_B_TICK_BLK_ALL == 6336 && BGM_C_TICK_BLK_ALL == 4008 &&
              BGM_D_TICK_BLK_ALL == 6216);
static_assert(BGM_D_TICK_TOP_BLK_D == 5448 && BGM_C_TICK_TOP_BLK_D == 2688 && BGM_B_MOVE_TOP_BLK_D == 183 &&
              BGM_A_MOVE_TOP_BLK_D == 155);

// Perceive, by character id.
const MINUKU_CHAR_TBL* MinukuChar(std::size_t charId);
const M_PLSEQ_TBL* PlSeq(std::size_t charId);
const MARKER_TBL* ScrMax(std::size_t charId);
// Perceive, by answer id.
const KUSE_HIT_TBL* MinukuPoint(std::size_t ansId);
std::optional<std::uint16_t> KuseSeq(std::size_t ansId);
std::optional<std::uint16_t> EyeSeq(std::size_t ansId);
const MINUKU_MES_TBL* MinukuMes(std::size_t ansId);
// The perceive row of a request: row 0 for the demonstration, else the first row matching the
// message's low byte, the trial page and the scenario; none (logged) when no row does.
std::optional<std::size_t> FindMinukuInfo(bool demonstration, std::uint8_t messNo, std::uint8_t page,
                                          std::uint8_t scenario);

// Mixer, by recording type and play type.
std::optional<std::span<const std::uint32_t>> MixerBgm(std::size_t recording);
std::optional<std::uint16_t> MixerGuideObj(std::size_t playType);

// Reconstruction, by number.
const SAIGEN_INFO* SaigenInfo(std::size_t n);
const SAIGEN_MODEL* SaigenTouch(std::size_t n);
const SAIGEN_MES_TBL* SaigenMes(std::size_t n);

// Strongbox, by place 0..3.
std::optional<std::int16_t> InputInfoPos(std::size_t place);
std::optional<std::int16_t> InputAnsPos(std::size_t place);

// Chaptered movie, by chapter.
struct MovieChapter {
  std::uint32_t frameTop, keyFrame, bgm, message;
};
std::optional<MovieChapter> MovieChapterAt(std::size_t chapter);

// Scanner, by game id.
const SCAN_INFO* ScanInfo(std::size_t gameId);
const X1000_INFO* ScanBands(std::size_t gameId);
std::optional<std::uint32_t> ScanDispCell(std::size_t gameId);
std::optional<std::uint32_t> ScanCloseMessage(std::size_t element);

bool IsMinigameStandIn(std::string_view table, std::size_t row);

}  // namespace kx::tables
