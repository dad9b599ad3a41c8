// What the touch screen's layouts reach in the engine: objects, scenario flags, the sub-window
// work's scan and bar fields and the main window's kept BG2 offsets.
#include "engine/korvex.h"

kx::nitro::OBJ_WORK* KorvexLayoutLinks::KX_ObjSet(std::uint32_t id) { return k_.Obj.KX_ObjSet(id); }

void KorvexLayoutLinks::KX_ObjKill(std::uint32_t id) { k_.Obj.KX_ObjKill(id); }

bool KorvexLayoutLinks::Flag_check(int set, int flag) { return k_.Flag_check(set, flag); }

void KorvexLayoutLinks::SetScanFlag(std::uint8_t v) { k_.SwWk.Scan.flag = v; }

void KorvexLayoutLinks::SetBarReq(int v) { k_.SwWk.bar_req = static_cast<std::uint8_t>(v); }

void KorvexLayoutLinks::SetMainBg2Keep(std::uint16_t h, std::uint16_t v) {
  k_.Mess.bg2_keep_h = h;
  k_.Mess.bg2_keep_v = v;
}

std::shared_ptr<plat::render::Texture> KorvexLayoutLinks::OpeningScanLineTexture() {
  if (auto t = k_.Films().OpeningScanLineTexture(k_.Mess)) return t;
  return k_.Films().OpeningScanLineTexture(k_.Mess2);
}
