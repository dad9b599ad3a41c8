#pragma once
// Row records of the engine's static tables, and the constexpr builders the tables are
// written with (fixed point, quartered rectangles, high-definition panel rows, step bytes).
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace kx::tables {

// --- builders -------------------------------------------------------------------------------

// 20.12 fixed point of a real: x * 4096 in single precision, rounded half away from zero.
constexpr std::int32_t FX32_CONST(float x) {
  return static_cast<std::int32_t>(x * 4096.0f + (x > 0 ? 0.5f : -0.5f));
}

// FX_F32_TO_FX32 is the same rounding, used where the set-up converts reals at run time.
constexpr std::int32_t FX_F32_TO_FX32(float x) { return FX32_CONST(x); }

// 20.12 fixed point to single precision.
constexpr float FX_FX32_TO_F32(std::int32_t v) { return static_cast<float>(v) / 4096.0f; }

// Turn units (65536 a turn) to degrees, in single precision.
constexpr float TURN_TO_DEGREES(std::int32_t v) { return static_cast<float>(v) * 360.0f / 65536.0f; }

struct Vec3f {
  float x, y, z;
  constexpr bool operator==(const Vec3f&) const = default;
};

// A row that holds stand-in values where the game's own come with its data set.
struct StandInRow {
  std::string_view table;
  std::size_t row;
};

struct RECT {
  std::int16_t x, y, w, h;
  constexpr bool operator==(const RECT&) const = default;
};

// A rectangle given in 1024x768 layout units, stored in 256x192 screen units: each value
// times 0.25 as a float, truncated toward zero (-171 gives -42).
constexpr RECT RECT_HD2SD(int x, int y, int w, int h) {
  auto q = [](int v) { return static_cast<std::int16_t>(static_cast<float>(v) * 0.25f); };
  return {q(x), q(y), q(w), q(h)};
}

struct TOUCH_PANEL_POLY_INFO {
  std::string_view name;            // texture name the texture manager finds it by
  std::uint16_t u, v, w, h;         // texel rectangle
  std::int16_t ofx, ofy, ofz;       // pivot in screen units
  std::uint8_t alpha, polygonId, tiling;
  bool IsHD;                        // texels are four per screen unit
  constexpr bool operator==(const TOUCH_PANEL_POLY_INFO&) const = default;
};

// A high-definition row given in 256x192 units: the rectangle is stored four times as large.
constexpr TOUCH_PANEL_POLY_INFO TOUCH_PANEL_POLY_INFO_HD_(std::string_view name, int u, int v, int w, int h, int ofx,
                                                          int ofy, int ofz, int alpha, int polygonId, int tiling) {
  auto t = [](int x) { return static_cast<std::uint16_t>(x * 4); };
  return {name, t(u), t(v), t(w), t(h), static_cast<std::int16_t>(ofx), static_cast<std::int16_t>(ofy),
          static_cast<std::int16_t>(ofz), static_cast<std::uint8_t>(alpha), static_cast<std::uint8_t>(polygonId),
          static_cast<std::uint8_t>(tiling), true};
}

// Step bytes of the background step sequence: wait in bits 0-3, EFF and FLIP as given,
// _P1 also shows the right half of the picture (PTN).
inline constexpr std::uint8_t PTN = 0x10;
inline constexpr std::uint8_t EFF = 0x20;
inline constexpr std::uint8_t FLIP = 0x40;
constexpr std::uint8_t _P0(int time, int eff, int flip) { return static_cast<std::uint8_t>(eff | flip | (time & 0xF)); }
constexpr std::uint8_t _P1(int time, int eff, int flip) { return static_cast<std::uint8_t>(_P0(time, eff, flip) + PTN); }

// --- model lists and panels ---------------------------------------------------------------------

// {model id (a row of the model path list), 0xFFFFFFFF}; the loader reads element 0 only.
using ModelLoadList = std::array<std::uint32_t, 2>;

struct NamedModelLoadList {
  std::string_view field;
  const ModelLoadList* list;
};

struct FloatRect {
  float x, y, width, height;
};

// Stand-in size of a panel texture, and the texture key it is loaded from where one is known.
struct PanelTexture {
  std::string_view name;
  std::uint16_t width, height;
  std::optional<std::uint32_t> textureKey;
};

// Where a panel row's numbers come from: the game's own values, or stand-ins sized by a
// layout rectangle of the sub-window tables ("table[index]", empty when none).
struct TpPolyOrigin {
  bool standIn;
  std::string_view sizedBy;
};

// --- display and scene-object tables ----------------------------------------------------------

struct BGPTN {
  std::optional<std::string_view> bgId;  // none in a control row
  std::uint16_t time;
};

// The constant columns of a sprite row; effect, effect2, timer, step0 and scale change at
// run time and live with the engine's table state.
struct SPRITE_INFO {
  std::uint8_t id;
  std::uint8_t shape_pat;
  std::uint8_t dmy0, dmy1;
  std::string_view obj_addr;
  std::uint32_t obj_size;
  std::optional<std::string_view> PlltID;
  std::uint32_t PlltSize;
  std::uint16_t char_num;
  std::uint8_t dmy2;
  bool IsHD;
};

struct SPRITE_STATE {
  std::uint8_t effect, effect2, timer, step0, scale;
  constexpr bool operator==(const SPRITE_STATE&) const = default;
};

struct VRK2dCtrl {
  std::uint16_t bg0, bg1, bg2, bg3;
};

struct MG_FNG_CHECK_TBL {
  std::uint32_t min_cnt;
  std::string_view file_id;  // mask picture key
};

struct MG_FINGER_CHECK_INFO {
  std::uint32_t chk_num;
  std::span<const MG_FNG_CHECK_TBL> ptbl;
};

struct POINT {
  std::uint16_t x, y;
};

struct PIGEON_SET_TBL {
  std::uint32_t Time;
  std::int16_t PosX, PosY;
  std::int32_t SpeedX, SpeedY, AddX, AddY;
};

struct OPDEMO_SNDFADETBL {
  std::uint32_t Type, Cnt, Time, SndNo;
  constexpr bool operator==(const OPDEMO_SNDFADETBL&) const = default;
};

// The row at which the sound-cue runner waits until it is resumed.
constexpr OPDEMO_SNDFADETBL OPDEMO_SNDFADETBL_PAUSE() { return {4, 0, 0, 0}; }

struct RGBA32 {
  std::uint8_t r, g, b, a;
  constexpr bool operator==(const RGBA32&) const = default;
};

// --- sub-window tables ----------------------------------------------------------------------------

struct SW_3D_POLY {
  std::int32_t sp_id;
  RECT rect;
};

struct SW_EFF_INFO {
  std::int16_t frame, scale, alpha, x, y;
  std::uint16_t ang;
};

struct EXPL_DATA {
  std::uint16_t obj_id;
  std::int16_t pos_x, pos_y;
};

struct HUMAN_INFO {
  std::uint8_t id, correct_no;
  std::array<std::uint8_t, 2> dmy;
  std::uint32_t mes_no_true, mes_no_false;
};

// A sub-window bar information row; its parts list is empty in both rows.
struct BAR_INFO {
  std::uint8_t flag;
  std::int16_t base_h;
  std::uint8_t dmy0;
  constexpr bool operator==(const BAR_INFO&) const = default;
};

// --- cinema tables ---------------------------------------------------------------------------------

enum class CinemaCallBackId : std::uint8_t;

struct FILM_TBL {
  std::uint32_t top_addr;
  std::uint16_t x, y;
  std::int16_t film_num;
  std::uint16_t comp_type;
  std::uint32_t film_size;
  std::string_view FileName;
  std::uint32_t Speed, CallBackTblSize;
  std::optional<CinemaCallBackId> pTbl;
  std::uint32_t ColorType;
};

struct Cinema_SplitFilm {
  std::uint16_t film_no;
  std::int16_t frame_top;
  std::uint16_t film_no_new;
};

struct CinemaCallBackTableInfo {
  std::string_view name;
  std::size_t length;
  std::string_view filledBy;  // the routine that writes its rows, empty when nothing does
};

// A row the cinema code writes into a callback table on first use.
struct CinemaCallBackFill {
  CinemaCallBackId table;
  std::size_t index;
  std::uint32_t FreamNo;
  std::string_view func;
};

}  // namespace kx::tables
