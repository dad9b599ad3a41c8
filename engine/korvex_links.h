#pragma once
// The links the engine gives its display services: each reaches the engine's own records and
// services for what a service needs beyond the registers.
#include <array>
#include <atomic>
#include <cstdint>
#include <ctime>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>
#include "app/framework/app_error.h"
#include "app/framework/tln_counting_lock.h"
#include "display/cell/korvex_obj.h"
#include "display/graphics/fade_control.h"
#include "display/graphics/obj_engine_links.h"
#include "display/movie/engine_events.h"
#include "display/nitro/korvex_system_layer.h"
#include "display/sound/sound_requests.h"
#include "display/graphics/bg_records.h"
#include "display/graphics/bg_layout.h"
#include "display/graphics/bg_scroll.h"
#include "display/graphics/color_effect.h"
#include "display/graphics/guruguru_effect.h"
#include "display/graphics/bg_wk.h"
#include "display/graphics/court_camera.h"
#include "display/graphics/court_movie_wk.h"
#include "display/graphics/guruguru_work.h"
#include "display/graphics/korvex_bg.h"
#include "display/graphics/life_gauge.h"
#include "display/graphics/model3d_service.h"
#include "display/graphics/offscreen_renderer.h"
#include "display/graphics/sprite_service.h"
#include "display/graphics/texture_manager.h"
#include "display/graphics/touch_panel_poly.h"
#include "display/nitro/oam_wk.h"
#include "engine/cinema_wk.h"
#include "engine/eff_wk.h"
#include "engine/film_links.h"
#include "engine/global_wk.h"
#include "engine/message_wk.h"
#include "platform/math.h"
#include "engine/saiban_wk.h"
#include "engine/status_wk.h"
#include "engine/sub_window_wk.h"
#include "engine/tantei_wk.h"
#include "engine/verir_work.h"
#include "engine/joy.h"
#include "engine/korvex_slock_links.h"
#include "engine/restore_hooks.h"
#include "engine/save/auto_save_links.h"
#include "engine/save/manual_reset_event.h"
#include "engine/save/save_option.h"
#include "engine/save/save_sys.h"
#include "engine/save/save_wk.h"
#include "engine/save/serial_writer.h"
#include "engine/system_work.h"
#include "engine/tp_wk.h"
#include "engine/title_links.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/log.h"
#include "platform/random.h"
#include "script/message_blocks.h"
#include "script/message_file.h"
#include "script/name_plate.h"
#include "tables/generated/engine_object_data.h"

class Korvex;

// What the fade ramps read of the message works, the sub-window work and the swirl. The colour
// targets are the engine's colour effects (the engine's Color is made after these links, so
// each call reaches it then).
class KorvexFadeLinks final : public kx::nitro::FadeLinks {
 public:
  explicit KorvexFadeLinks(Korvex& k) : k_(k) {}
  void Bg256_monochrome(std::uint16_t no, std::uint16_t level, std::uint16_t mode, int screen) override;
  void Bg256_sepia(std::uint16_t no, std::uint16_t level, std::uint16_t mode, int screen) override;
  void Bg256_NegaPosi(std::uint16_t level, std::uint16_t no) override;
  void Char_monochrome(std::uint16_t level, std::uint16_t mode) override;
  void Char_sepia(std::uint16_t level, std::uint16_t mode) override;
  void Char_NegaPosi(std::uint16_t level) override;
  void Table_monochrome(std::uint16_t no, std::uint16_t level, std::uint16_t mode) override;
  void Table_sepia(std::uint16_t no, std::uint16_t level, std::uint16_t mode) override;
  void Table_NegaPosi(std::uint16_t level) override;
  std::uint32_t ActiveMessStatus2() override;
  std::uint8_t ItemWinStatus() override;
  bool SwirlRunning() override;
  std::uint8_t ScanFlag() override;
  std::uint8_t MosaicBase() override;
  kx::nitro::QuakeKeep ActiveQuakeKeep() override;
  int Random255() override;

 private:
  Korvex& k_;
  plat::Random ownRandom_;  // when no host runs
};

// The gauge's object, cell and sound requests go to the engine's object pool and sound service.
class KorvexLifeGaugeLinks final : public kx::nitro::LifeGaugeLinks {
 public:
  KorvexLifeGaugeLinks(kx::nitro::KorvexSystemLayer& layer, kx::nitro::KorvexObj& obj, KorvexSound& sound)
      : layer_(layer), obj_(obj), sound_(sound) {}
  kx::nitro::OBJ_WORK* KX_FindObjWork(std::uint32_t id) override { return layer_.KX_FindObjWork(id); }
  kx::nitro::OBJ_WORK* KX_ObjSet(std::uint32_t id) override { return obj_.KX_ObjSet(id); }
  void KX_PutObjWork(kx::nitro::OBJ_WORK& work) override { layer_.KX_PutObjWork(&work); }
  void CellRendererOff(kx::nitro::OBJ_WORK& work) override {
    if (work.pCellAnim.animCtrl) work.pCellAnim.animCtrl->SetEnableRenderer(false);
  }
  void Se_play(std::uint32_t no) override { sound_.Se_play(no); }
  void Se_stop(std::uint32_t no) override { sound_.Se_stop(no, 0); }
  int Random255() override;

 private:
  kx::nitro::KorvexSystemLayer& layer_;
  kx::nitro::KorvexObj& obj_;
  KorvexSound& sound_;
  plat::Random ownRandom_;  // when no host runs
};

// The court pan's story layers, their drawers, the speaker, its parts and the desk
// (engine/korvex_court_camera_links.cpp).
class KorvexCourtCameraLinks final : public kx::nitro::CourtCameraLinks {
 public:
  explicit KorvexCourtCameraLinks(Korvex& k) : k_(k) {}
  void Bgcnt_set(int preset) override;
  void SetBgTransFlag(std::uint32_t bits, bool on) override;
  void LoadBgByName(const std::string& name, int transType) override;
  void LoadBgByNumber(std::uint16_t bg_no, int transType) override;
  void LoadScenePicture(const std::string& key, int transType) override;
  void ClearStoryDrawer(int transType) override;
  void SetDrawerPos(int bg, int x, int y) override;
  void CgArrange(int transType) override;
  kx::nitro::OBJ_WORK* Player() override;
  kx::nitro::OBJ_WORK* Desk() override;
  void CharSetPos(std::uint16_t chaNum, std::uint16_t seqId, std::int16_t x, std::int16_t y) override;
  void CharSetDefAnim(std::uint16_t anim) override;
  void SetDeskMotion(std::uint16_t seq, bool flip) override;
  void SetObjCellPosX(kx::nitro::OBJ_WORK& w, std::int16_t x) override;
  void syncPlayerParts() override;
  void ClearMovieWindowFlags() override;
  void SetStoryBackground(std::uint16_t bg_no) override;
  void ExpandStoryBackground() override;

 private:
  Korvex& k_;
};

// The backgrounds' character placement goes to the engine's person; the deferred set reads
// and writes the active message work and the save work.
class KorvexBgLinks final : public kx::nitro::BgLinks {
 public:
  explicit KorvexBgLinks(Korvex& k) : k_(k) {}
  kx::nitro::OBJ_WORK* CharSetPos(std::uint32_t charNo, std::uint32_t seq, std::int16_t x, std::int16_t y,
                                  std::uint32_t be) override;
  std::uint16_t ActiveOpWork7() override;
  void SetActiveOpWork7(std::uint16_t v) override;
  void BG3_EscapePalet(std::uint16_t no) override;
  void SaveStoryBgNo(std::uint16_t no) override;
  // Every story picture set pauses the secret lock's chains.
  void SlockStartPause() override;
  void ClearMovieControl() override;

 private:
  Korvex& k_;
};

// The touch screen's layouts set objects, read flags and mark the sub-window work.
class KorvexLayoutLinks final : public kx::nitro::LayoutLinks {
 public:
  explicit KorvexLayoutLinks(Korvex& k) : k_(k) {}
  kx::nitro::OBJ_WORK* KX_ObjSet(std::uint32_t id) override;
  void KX_ObjKill(std::uint32_t id) override;
  bool Flag_check(int set, int flag) override;
  void SetScanFlag(std::uint8_t v) override;
  void SetBarReq(int v) override;
  void SetMainBg2Keep(std::uint16_t h, std::uint16_t v) override;
  std::shared_ptr<plat::render::Texture> OpeningScanLineTexture() override;

 private:
  Korvex& k_;
};

// The swirl's fades, layer presets and sound go to the engine's own services.
class KorvexGuruguruLinks final : public kx::nitro::GuruguruLinks {
 public:
  KorvexGuruguruLinks(kx::nitro::KorvexFade& fade, kx::nitro::KorvexBg& bg, KorvexSound& sound)
      : fade_(fade), bg_(bg), sound_(sound) {}
  void Fade_set(std::uint32_t kind, std::uint32_t time, std::uint32_t speed, std::uint32_t object) override {
    fade_.Fade_set(kind, time, speed, object);
  }
  void Bgcnt_set(int preset) override { bg_.Bgcnt_set(preset); }
  void Se_play(std::uint32_t se_no) override { sound_.Se_play(se_no); }

 private:
  kx::nitro::KorvexFade& fade_;
  kx::nitro::KorvexBg& bg_;
  KorvexSound& sound_;
};

// The story picture's scroll defers to the frame-timed movie control, the secret lock's chains,
// the swirl and the court pan.
class KorvexScrollLinks final : public kx::nitro::ScrollLinks {
 public:
  KorvexScrollLinks(const Korvex& k, kx::nitro::KorvexSlock& slock, kx::nitro::KorvexGuruguru& swirl,
                    kx::nitro::KorvexCourtCamera& court)
      : k_(k), slock_(slock), swirl_(swirl), court_(court) {}
  std::uint32_t VxCtrlStat() override;
  int SlockMain() override { return slock_.SlockMain(); }
  int GuruguruEffectBG_main() override { return swirl_.GuruguruEffectBG_main(); }
  int houteiCameraMove(kx::nitro::BG_WK&) override { return court_.houteiCameraMove(); }

 private:
  const Korvex& k_;
  kx::nitro::KorvexSlock& slock_;
  kx::nitro::KorvexGuruguru& swirl_;
  kx::nitro::KorvexCourtCamera& court_;
};
