#pragma once
// The life gauge: a pooled object (19) carrying the gauge view, driven once a logical frame
// by the gauge numbers of the global work record, bound here field by field. The engine
// object takes this in as a base; objects, sounds, the vibration and chance come through
// LifeGaugeLinks.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "display/cell/obj_work.h"
#include "display/graphics/life_gauge_template.h"
#include "display/graphics/life_gauge_view.h"

namespace kx::nitro {

struct LifeGaugeFields {
  std::uint8_t* gauge_rno_0 = nullptr;
  std::uint8_t* gauge_rno_1 = nullptr;
  std::int16_t* gauge_hp = nullptr;
  std::int16_t* gauge_hp_disp = nullptr;
  std::int16_t* gauge_dmg_num = nullptr;
  std::int16_t* gauge_pos_x = nullptr;
  std::uint16_t* death_flg = nullptr;
  std::uint16_t* active_flg = nullptr;
  std::uint32_t* System_timer = nullptr;
  std::uint8_t* Rno_0 = nullptr;
  bool* vibration_flag = nullptr;  // the option save's
};

class LifeGaugeLinks {
 public:
  virtual ~LifeGaugeLinks() = default;
  virtual OBJ_WORK* KX_FindObjWork(std::uint32_t id) = 0;
  virtual OBJ_WORK* KX_ObjSet(std::uint32_t id) = 0;  // none when the pool is full
  virtual void KX_PutObjWork(OBJ_WORK& work) = 0;
  virtual void CellRendererOff(OBJ_WORK&) {}
  // Uniform scale (20.12) with rotation 0 and the affine render mode.
  virtual void SetCellScale(OBJ_WORK&, std::int32_t) {}
  virtual void Se_play(std::uint32_t) {}
  virtual void Se_stop(std::uint32_t) {}
  virtual void Viblation() {}
  virtual int Random255() = 0;  // uniform 0..254
  // The object brightness (-1..1) of the 2D engine that owns the object's cell proxy.
  virtual float ObjBrightness(const OBJ_WORK&) { return 0; }
  // The packaged view template; none leaves the gauge with its numbers only.
  virtual std::optional<LifegaugeTemplate> GaugeTemplate() { return LoadLifegaugeTemplate(); }
};

struct LIFE_GAUGE_DATA {
  struct POINT {
    std::uint16_t x = 0, y = 0;
  };
  OBJ_WORK* pGauge = nullptr;
  std::array<OBJ_WORK*, 3> pExplode{};
  std::uint32_t EndGaugePosX = 0;
  std::int32_t GaugeIndex = -1;
  std::uint32_t ExplodePosX = 0, ExplodePosY = 0;
  std::uint32_t ExplodeDispFlg = 0;
  std::uint32_t SlockFlg = 0;
  POINT GaugePos, HydeBarPos;
};

class KorvexLifeGauge {
 public:
  static constexpr std::uint32_t OBJID_GAUGE = 19, OBJID_EXPLODE = 21, OBJID_SLOCK_END = 29;
  static constexpr std::int16_t REST_X = 156, REST_Y = 6, SLOCK_X = 96, SLOCK_Y = 124, HIDDEN_X = 371;
  static constexpr std::uint32_t SE_DAMAGE = 27, SE_HEAL = 83;
  // Frames the explosions may run past their minimum before they are released even though
  // their animation never reached its last cell (stand-in art).
  static constexpr int EXPLODE_WAIT_LIMIT = 240;
  static constexpr int ExplodeMinFrames = 40;

  // Every field must be bound; std::invalid_argument otherwise.
  KorvexLifeGauge(LifeGaugeLinks& links, LifeGaugeFields fields);

  void lifegauge_once_init();
  void lifegauge_init_hp();
  void lifegauge_init();
  // The view from the template, hung under the gauge object's cell drawer.
  void CreateLifegauge(OBJ_WORK& obj);
  void lifegauge_end();
  void lifegauge_set_move(std::uint8_t state, int prm);
  void lifegauge_set_dmg();
  void lifegauge_dmg_blink(int prm);
  void lifegauge_blink_off();
  void lifegauge_main();
  void lifegauge_draw();
  void lifegauge_draw_brightness();
  bool is_lifegauge_moving() const { return *f_.gauge_rno_0 > 1; }
  std::uint8_t GetLifeGaugeState() const { return *f_.gauge_rno_0; }

  int ExplodeAnimFrameSize = 8;
  Lifegauge* gauge() { return gauge_.get(); }
  LIFE_GAUGE_DATA* data() { return data_.get(); }

 private:
  OBJ_WORK* GaugeObj() { return links_.KX_FindObjWork(OBJID_GAUGE); }
  bool SlockEndShown() { return links_.KX_FindObjWork(OBJID_SLOCK_END) != nullptr; }
  void lifegauge_disappear(int speed);
  void lifegauge_appear(int speed);
  void lifegauge_appear_end(std::int16_t end);
  void lifegauge_dmg();
  void lifegauge_dmg_end();
  void lifegauge_heal();
  void set_explode_spr(std::uint32_t x, std::uint32_t y);
  bool is_explode_spr_on_screen() const;
  void ShakeGauge();
  bool EachNth(std::uint32_t mask) const { return (*f_.System_timer & mask) == 0; }

  LifeGaugeLinks& links_;
  LifeGaugeFields f_;
  std::shared_ptr<Lifegauge> gauge_;
  std::unique_ptr<LIFE_GAUGE_DATA> data_;
  int explode_wait_ = 0;
};

}  // namespace kx::nitro
