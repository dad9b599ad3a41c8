/*
 * Plays the movements of the folder picture, one request at a time, over two rotatable background
 * layers. Start accepts the opening request, then verir_info_main runs the handler that info.req
 * selects, once per call, with info.rno0 as its step. Handlers change the ROTBG_PARAM entries, and
 * folderRotBG turns those into the register values. Entry 0 drives BG2, the current folder; entry
 * 1 drives BG3, which is used for the incoming folder during a change.
 */
#include "minigame/verir_system/verir_folder.h"

#include <algorithm>
#include <array>
#include <string>

#include "display/nitro/fx_math.h"
#include "platform/log.h"
#include "tables/generated/bgd_keys_data.h"
#include "tables/generated/engine_forensic_data.h"

namespace kx::minigame {

namespace {

namespace t = kx::tables;
using kx::nitro::NitroFx;

constexpr std::int32_t ONE = 4096, ONE_AND_HALF = 6144, THREE = 12288;
constexpr std::int32_t ZOOM_STEP = 16;
constexpr int FOLDER_OUT_STEP = 9, FOLDER_OUT_END = 400, FOLDER_SOUND_AT = 152, FOLDER_SHRINK_FROM = -247;
constexpr std::uint8_t CLEAR_HOLD = 60;
constexpr int PRESENT = 1;
constexpr int VTD_FOLDER_SCREEN = 13;

// The incoming folder: it slides right by 19 and, once near, shrinks to its size.
bool SlideIn(ROTBG_PARAM& r) {
  // Position and scale are both clamped at their targets, so the equality test below is certain to
  // be met exactly and neither overshoots.
  r.dx = static_cast<std::int16_t>(std::min(0, r.dx + SW_VERIR_FOLDER_CHG_SPEED));
  if (r.dx >= FOLDER_SHRINK_FROM) r.scale = std::max(ONE, r.scale - FOLDER_SCALE_STEP);
  return r.scale == ONE && r.dx == 0;
}
void ShowCurOnly(Korvex& k) { k.Reg.DISPCNT = (k.Reg.DISPCNT & ~0x800u) | 0x400u; }

// The old folder moves out on BG2 while the new one slides in on BG3. At the end the new picture
// is loaded into BG2 as well, because the other requests move only entry 0.
void Change(Korvex& k, VERIR_SYSTEM_WK& w) {
  auto& rb = k.GuruGuruWork.rotbg;
  auto& info = w.info;
  switch (info.rno0) {
    case 0:
      k.Reg.DISPCNT |= 0xC00u;
      rb[0].dx = 0, rb[0].scale = ONE;
      rb[1].dx = -SW_VERIR_FOLDER_TEXTURE_WIDTH, rb[1].scale = THREE, rb[1].cx = 0;
      folderLoad(k, w, 1, getCurFolderBG(k, w));
      info.rno0 = 1;
      break;
    case 1: {
      const bool wasShort = rb[0].dx < FOLDER_SOUND_AT;
      rb[0].dx = static_cast<std::int16_t>(rb[0].dx + FOLDER_OUT_STEP);
      rb[0].scale = std::max(FOLDER_ROT_LIMIT, rb[0].scale - FOLDER_ROT_SPEED);
      bool inDone = false;
      // The incoming folder waits until the old one has shrunk to a quarter, a scale of 1024.
      if (rb[0].scale <= ONE / 4) inDone = SlideIn(rb[1]);
      // Sounds once, on the frame that crosses 152: at 9 a frame the 17th step goes from 144 to
      // 153.
      if (wasShort && rb[0].dx >= FOLDER_SOUND_AT) k.Se_play(SE_VERIR_FOLDER);
      if (rb[0].dx >= FOLDER_OUT_END) k.Reg.DISPCNT &= ~0x400u;
      if (inDone) info.rno0 = 2;
      break;
    }
    default:
      rb[0].scale = rb[1].scale = ONE;
      rb[0].dx = rb[1].dx = 0;
      ShowCurOnly(k);
      folderLoad(k, w, 0, getCurFolderBG(k, w));
      info.req = 0, info.rno0 = 0;
      break;
  }
}

void In(Korvex& k, VERIR_SYSTEM_WK& w) {
  ROTBG_PARAM& r = k.GuruGuruWork.rotbg[0];
  if (w.info.rno0 == 0) {
    ShowCurOnly(k);
    r.dx = -SW_VERIR_FOLDER_TEXTURE_WIDTH, r.scale = THREE;
    folderLoad(k, w, 0, getCurFolderBG(k, w));
    k.Se_play(SE_VERIR_FOLDER);
    w.info.rno0 = 1;
    return;
  }
  if (SlideIn(r)) w.info.req = 0, w.info.rno0 = 0;
}

void Out(Korvex& k, VERIR_SYSTEM_WK& w) {
  ROTBG_PARAM& r = k.GuruGuruWork.rotbg[0];
  if (w.info.rno0 == 0) {
    ShowCurOnly(k);
    r.dx = 0, r.scale = ONE;
    folderLoad(k, w, 0, getCurFolderBG(k, w));
    k.Se_play(SE_VERIR_FOLDER);
    w.info.rno0 = 1;
    return;
  }
  r.dx = static_cast<std::int16_t>(r.dx + FOLDER_OUT_STEP);
  r.scale = std::max(FOLDER_ROT_LIMIT, r.scale - FOLDER_ROT_SPEED);
  // Leaves the folder parked at 400 with its scale back at 1.0, so it stays out of view after the
  // request has ended.
  if (r.dx >= FOLDER_OUT_END) r.dx = FOLDER_OUT_END, r.scale = ONE, w.info.req = 0, w.info.rno0 = 0;
}

void Close(Korvex& k, VERIR_SYSTEM_WK& w) {
  if (w.info.rno0 != 0) return;
  k.Reg.DISPCNT &= ~0xC00u;
  w.info.req = 0, w.info.rno0 = 0, w.info.rno1 = 0;
  k.Vram_trans_set_clear(VTD_FOLDER_SCREEN);
}

void Centre(ROTBG_PARAM& r, std::int32_t scale) { r.cx = 128, r.cy = 96, r.dx = 0, r.dy = 0, r.scale = scale; }

void Zoom(Korvex& k, VERIR_SYSTEM_WK& w) {
  ROTBG_PARAM& r = k.GuruGuruWork.rotbg[0];
  switch (w.info.rno0) {
    case 0: Centre(r, ONE), w.info.rno0 = 1; break;
    case 1:
      r.scale += ZOOM_STEP;
      // From 4096 in steps of 16 the limit 6144 is reached after 128 frames and passed on the
      // 129th. The request is not cleared, so the last scale is held.
      if (r.scale > ONE_AND_HALF) w.info.rno0 = 2;
      break;
    default: break;  // held until the mode is left
  }
  // Every frame, so the zoom shows while it runs.
  folderRotBG2PA(k, r, 1);
}

void Clear(Korvex& k, VERIR_SYSTEM_WK& w) {
  ROTBG_PARAM& r = k.GuruGuruWork.rotbg[0];
  switch (w.info.rno0) {
    case 0:
      folderLoad(k, w, 0, getClearFolderBG(k, w));
      // folderInit switches both layers off and resets both entries, so ShowCurOnly and Centre
      // have to follow it.
      folderInit(k);
      ShowCurOnly(k);
      Centre(r, ONE_AND_HALF);
      w.info.rno0 = 1;
      break;
    case 1:
      r.scale -= ZOOM_STEP;
      if (r.scale < ONE) r.scale = ONE, w.info.rno1 = CLEAR_HOLD, w.info.rno0 = 2;
      break;
    default:
      // Holds for 60 calls: the 60th brings rno1 to 0 and falls through to the ending.
      if (w.info.rno1 != 0 && --w.info.rno1 != 0) break;
      folderInit(k);
      r.dx = r.dy = 0;
      k.Reg.DISPCNT |= 0x400u;
      w.info.req = 0, w.info.rno0 = 0;
      break;
  }
  folderRotBG2PA(k, r, 1);
}

void Pending(Korvex&, VERIR_SYSTEM_WK&) {}

using Handler = void (*)(Korvex&, VERIR_SYSTEM_WK&);
// Indexed by the request number, so the order must match the FOLDER_REQ values; Pending leaves its
// request standing.
constexpr std::array<Handler, 9> kRequests = {Pending, Pending, Change, In, Out, Pending, Close, Zoom, Clear};

void Start(Korvex& k, VERIR_SYSTEM_WK& w) {
  auto& info = w.info;
  // Until the folder has been started, other requests are dropped. The accepted one is replaced by
  // its follow-up, whose handler first runs on the next call.
  if (info.req != FOLDER_REQ_START && info.req != FOLDER_REQ_START_CLOSE) {
    info.req = 0;
    return;
  }
  k.Fade.Fade_set(1, 1, 0, 31);
  k.FadeControl();
  k.Reg.BRIGHT = -16;
  k.Fade.Fade_set(7, 4, 1, 31);
  folderInit(k);
  info.status = 1;
  info.req = info.req == FOLDER_REQ_START ? FOLDER_REQ_IN : FOLDER_REQ_CLOSE;
  info.rno0 = info.rno1 = 0;
}

}  // namespace

void verir_info_main(Korvex& k, VERIR_SYSTEM_WK& w) {
  auto& info = w.info;
  if (info.status == 0) {
    Start(k, w);
    return;
  }
  // Kept as a copy because a handler may clear info.req, and the test after the call must still
  // know what ran: Zoom and Clear have already written BG2 with type 1.
  const std::uint8_t req = info.req;
  if (req == 0 || req == FOLDER_REQ_START || req == FOLDER_REQ_START_CLOSE) return;
  if (req < kRequests.size()) {
    kRequests[req](k, w);
  } else {
    plat::LogError("folder request " + std::to_string(req) + " does not exist; it is dropped");
    info.req = 0;
  }
  if (req == FOLDER_REQ_ZOOM || req == FOLDER_REQ_CLEAR) return;
  folderRotBG2PA(k, k.GuruGuruWork.rotbg[0], 0);
  folderRotBG3PA(k, k.GuruGuruWork.rotbg[1], 0);
}

void folderInit(Korvex& k) {
  k.Bg.Bgcnt_set(22);
  k.Reg.DISPCNT = (k.Reg.DISPCNT & ~0xD07u) | 5u;
  k.Reg.BLDCNT = 0x304C, k.Reg.BLDALPHA = 0x1F0E;
  auto& rb = k.GuruGuruWork.rotbg;
  rb[0].Clear(), rb[1].Clear();
  rb[0].cx = rb[1].cx = FOLDER_CENTER_X;
  rb[0].cy = rb[1].cy = FOLDER_CENTER_Y;
  rb[0].scale = rb[1].scale = ONE;
  rb[1].dx = -256;
}

std::string_view getCurFolderBG(Korvex& k, const VERIR_SYSTEM_WK& w) {
  const std::size_t age = std::min<std::size_t>(w.age, 1);
  const auto& win = w.win[age];
  const std::size_t c = std::min<std::size_t>(win.cursor, 3);
  const std::uint8_t state = win.sel_stat[c];
  // State 0 shows the title page and states 3 and 4 the odd entry of the cursor's pair; other
  // states show the even one. Cursor 2 thus picks entry 5 or 4.
  if (state == 0) return t::CKEY2D_BGD_VERIR_UG_TITLE;
  if (state == 3 || state == 4) return t::folder_tbl[age][2 * c + 1];
  if (age == PRESENT && c == 0 && k.Flag_check(2, 21)) return t::CKEY2D_BGD_VERIR_UG00S;
  return t::folder_tbl[age][2 * c];
}

// Takes the odd entry whatever the selection state is, unless the flags ask for the special
// picture.
std::string_view getClearFolderBG(Korvex& k, const VERIR_SYSTEM_WK& w) {
  const std::size_t age = std::min<std::size_t>(w.age, 1);
  const std::size_t c = std::min<std::size_t>(w.win[age].cursor, 3);
  if (k.Flag_check(3, 117) && !k.Flag_check(2, 21)) return t::CKEY2D_BGD_VERIR_UG00S;
  return t::folder_tbl[age][2 * c + 1];
}

void folderLoad(Korvex& k, const VERIR_SYSTEM_WK& w, int sw, std::string_view key) {
  const int drawer = sw != 0 ? FOLDER_DRAWER_NEXT : FOLDER_DRAWER_CUR;
  k.Vram_trans_set(0, 4, key, drawer, 1, 1);
  auto* d = k.GetBGDrawer(drawer);
  if (!d) return;
  if (!d->IsHD()) d->SetScale(0.25f, 0.25f);
  d->SetPosLU(w.age == PRESENT ? 24.0f : 600.0f, 160.0f, false);
}

// The matrix maps screen to picture, so it holds the inverse of the scale: 6144, or 1.5, gives
// about 2730. Type 1 scales both rows; type 0 leaves the second row unscaled, so without rotation
// only the width changes.
std::array<std::uint32_t, 4> folderRotBG(const ROTBG_PARAM& p, int type) {
  const std::int32_t s = NitroFx::FX_SinIdx(p.rotation), c = NitroFx::FX_CosIdx(p.rotation);
  const std::int32_t i = NitroFx::FX_Inv(p.scale);
  auto mul = [](std::int32_t a, std::int32_t b) {
    // The product of two 20.12 values is formed in 64 bits, so it cannot overflow before the
    // shift.
    return static_cast<std::int32_t>((static_cast<std::int64_t>(a) * b) >> 12);
  };
  kx::nitro::MtxFx22 m;
  m._00() = mul(i, c);
  m._01() = mul(i, s);
  m._10() = type == 1 ? -mul(i, s) : -s;
  m._11() = type == 1 ? mul(i, c) : c;
  std::array<std::uint32_t, 4> out{};
  NitroFx::G2x_SetBGyAffine_(out, m, p.cx, p.cy, p.dx, p.dy);
  return out;
}

namespace {
std::uint16_t Lo(std::uint32_t v) { return static_cast<std::uint16_t>(v & 0xFFFF); }
std::uint16_t Hi(std::uint32_t v) { return static_cast<std::uint16_t>(v >> 16); }
}  // namespace

void folderRotBG2PA(Korvex& k, const ROTBG_PARAM& p, int type) {
  const auto o = folderRotBG(p, type);
  // Each of the first two words packs two 16-bit matrix entries, the low half first.
  k.Reg.BG2PA = Lo(o[0]), k.Reg.BG2PB = Hi(o[0]), k.Reg.BG2PC = Lo(o[1]), k.Reg.BG2PD = Hi(o[1]);
  k.Reg.BG2X = o[2], k.Reg.BG2Y = o[3];
}

void folderRotBG3PA(Korvex& k, const ROTBG_PARAM& p, int type) {
  const auto o = folderRotBG(p, type);
  k.Reg.BG3PA = Lo(o[0]), k.Reg.BG3PB = Hi(o[0]), k.Reg.BG3PC = Lo(o[1]), k.Reg.BG3PD = Hi(o[1]);
  k.Reg.BG3X = o[2], k.Reg.BG3Y = o[3];
}

}  // namespace kx::minigame
