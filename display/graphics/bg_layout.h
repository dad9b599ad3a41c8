#pragma once
// The touch screen's layer layouts by sub-window, the button bar over the main message
// window, the background pattern animation on the story screen's BG2 and the court-record
// detail page's extra-background hook. The engine object takes this in as a base; the object
// operations, flags and sub-window fields it needs come through LayoutLinks.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

#include "display/graphics/korvex_bg.h"
#include "tables/engine/engine_records.h"

namespace kx::nitro {

class LayoutLinks {
 public:
  virtual ~LayoutLinks() = default;
  virtual OBJ_WORK* KX_ObjSet(std::uint32_t /*id*/) { return nullptr; }
  virtual void KX_ObjKill(std::uint32_t /*id*/) {}
  virtual void KX_ObjMotionSetEx(OBJ_WORK& /*w*/, std::uint32_t /*seqNo*/) {}
  // The explanation view's posX and posY of a work.
  virtual void SetExplPos(OBJ_WORK& /*w*/, std::int16_t /*x*/, std::int16_t /*y*/) {}
  virtual bool Flag_check(int /*set*/, int /*flag*/) { return false; }
  // The sub-window work's Scan.flag, bar_req and SetObjDispFlag.
  virtual void SetScanFlag(std::uint8_t /*v*/) {}
  virtual void SetBarReq(int /*v*/) {}
  virtual void SetObjDispFlag(int /*v*/) {}
  virtual void KX_Obj3dInit() {}
  // The scan-line texture of the fourth opening demo's work held by the main or event message
  // work (in that order), none when neither holds one.
  virtual std::shared_ptr<plat::render::Texture> OpeningScanLineTexture() { return nullptr; }
  // The main message work's bg2_keep_h and bg2_keep_v.
  virtual void SetMainBg2Keep(std::uint16_t /*h*/, std::uint16_t /*v*/) {}
};

using BGPTN = kx::tables::BGPTN;
using BgPtnTable = std::span<const BGPTN* const>;

class KorvexBgLayout {
 public:
  using EXTBG_FUNC = std::function<void(int)>;

  KorvexBgLayout(KorvexSystemLayer& layer, KorvexBg& bg, LayoutLinks& links) : layer_(layer), bg_(bg), links_(links) {}

  // Layout type 0..20; other values do nothing.
  void Sub_window_BG(int type);
  // The sub-window's picture loads: both record the number in the touch work; the first loads
  // it into touch BG3, the second clears touch BG3.
  void subBG_commonLoad(std::uint16_t no);
  void subBG_commonLoad256(std::uint16_t no);
  void SetBarMainWin();
  void PutBarMainWin();

  static constexpr BGPTN BGPTN_LOOP(std::uint16_t n) { return {std::nullopt, n}; }
  void KX_BgPtnInit(OBJ_WORK& w, BgPtnTable table);
  void KX_BgPtnInit_forVerir(OBJ_WORK& w, BgPtnTable table);
  // 1 while the pattern runs, 0 at its end row (and for a table that ends or loops badly, logged).
  int KX_BgPtnMove(OBJ_WORK& w);
  void KX_BgPtnFinish(OBJ_WORK& w);
  void bgptn_load_mem(OBJ_WORK& w, std::string_view key);
  void bgptn_load_buffer(OBJ_WORK& w, std::string_view key) {
    if (BgPtn_TransFunc) BgPtn_TransFunc(w, key);
  }

  static void EXTBG_INITFUNC(const EXTBG_FUNC& hook) {
    if (hook) hook(1);
  }
  static void EXTBG_QUITFUNC(const EXTBG_FUNC& hook) {
    if (hook) hook(0);
  }
  void bgext_init09(int sw);
  void set_map_parts(std::uint32_t part);

  std::function<void(OBJ_WORK&, std::string_view)> BgPtn_TransFunc;
  std::uint32_t BgPtn_Index = 0;
  BgPtnTable BgPtn_Table;  // the running pattern (one at a time)

 private:
  KorvexSystemLayer& layer_;
  KorvexBg& bg_;
  LayoutLinks& links_;
};

}  // namespace kx::nitro
