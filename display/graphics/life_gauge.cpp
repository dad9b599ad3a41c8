/*
 * Runs the life gauge as a state machine over shared work fields: gauge_rno_0 picks the action and
 * gauge_rno_1 the step within it. lifegauge_init takes the pooled object and builds the view,
 * lifegauge_set_move starts an action and changes gauge_hp, and repeated lifegauge_main calls play
 * it until gauge_rno_0 is back at 1. The fields count life in points from 0 to 10 while the view
 * counts 0 to 100, hence the factors of ten. gauge_hp takes its new value at once; gauge_hp_disp
 * follows point by point.
 */
#include "display/graphics/life_gauge.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "app/framework/tln_debug.h"

namespace kx::nitro {

// The check lets the other methods dereference the fields without testing them. The fields and
// links belong to the caller and must outlive this object.
KorvexLifeGauge::KorvexLifeGauge(LifeGaugeLinks& links, LifeGaugeFields fields) : links_(links), f_(fields) {
  if (!f_.gauge_rno_0 || !f_.gauge_rno_1 || !f_.gauge_hp || !f_.gauge_hp_disp || !f_.gauge_dmg_num ||
      !f_.gauge_pos_x || !f_.death_flg || !f_.active_flg || !f_.System_timer || !f_.Rno_0 || !f_.vibration_flag)
    throw std::invalid_argument("KorvexLifeGauge: unbound gauge field");
}

// Leaves the gauge idle, full and parked at HIDDEN_X. No object or view is made here;
// lifegauge_init later reads these fields to build them.
void KorvexLifeGauge::lifegauge_once_init() {
  *f_.gauge_rno_0 = 1;
  *f_.gauge_rno_1 = 0;
  *f_.gauge_pos_x = HIDDEN_X;
  *f_.gauge_hp = 10;
  *f_.gauge_hp_disp = 10;
}

void KorvexLifeGauge::lifegauge_init_hp() { *f_.gauge_hp = *f_.gauge_hp_disp = 10; }

void KorvexLifeGauge::lifegauge_init() {
  if (GaugeObj()) return;
  OBJ_WORK* obj = links_.KX_ObjSet(OBJID_GAUGE);
  if (!obj) return;
  links_.CellRendererOff(*obj);
  data_ = std::make_unique<LIFE_GAUGE_DATA>();
  data_->pGauge = obj;
  CreateLifegauge(*obj);
  const int hp = *f_.gauge_hp;
  gauge_->SetHp(hp * 10);
  obj->pos_x = *f_.gauge_pos_x;
  // Zero-based index of the last point: 7 points give 6, and 0 points give -1.
  data_->GaugeIndex = std::max(hp - 1, -1);
  data_->SlockFlg = *f_.Rno_0 == 4 ? 1 : 0;
  // With SlockFlg set and no life left, the bar keeps a sliver of 1 out of 100 instead of
  // vanishing.
  gauge_->InitHpBar(data_->SlockFlg && hp == 0 ? 1.0f : static_cast<float>(hp * 10));
  if (*f_.gauge_rno_0 == 0) *f_.gauge_rno_0 = 1;
  // Shows damage that was announced before the view existed. It must follow SetHp, which gives the
  // value to subtract from, and InitHpBar, which would lengthen the bar again.
  if (*f_.gauge_dmg_num > 0) lifegauge_set_dmg();
  *f_.active_flg = 1;
  data_->ExplodeDispFlg = 0;
}

void KorvexLifeGauge::CreateLifegauge(OBJ_WORK& obj) {
  if (gauge_) gauge_->Delete();
  auto tpl = links_.GaugeTemplate();
  gauge_ = tpl ? std::make_shared<Lifegauge>(*tpl) : std::make_shared<Lifegauge>();
  // The animation controller is preferred as the node, with the plain drawer as fallback. gauge_
  // is also passed as the shared pointer to itself that the drawer attaches.
  gauge_->Init(obj.pCellAnim.animCtrl ? obj.pCellAnim.animCtrl : obj.pCellAnim.info.drawer, gauge_);
}

void KorvexLifeGauge::lifegauge_end() {
  OBJ_WORK* obj = GaugeObj();
  if (!obj) return;
  // The slots live in data_, so the explosions go back to the pool before data_ is reset.
  if (data_)
    for (OBJ_WORK*& e : data_->pExplode)
      if (e) links_.KX_PutObjWork(*e), e = nullptr;
  links_.KX_PutObjWork(*obj);
  *f_.gauge_rno_0 = 0;
  *f_.active_flg = 0;
  if (gauge_) gauge_->Delete();
  gauge_.reset();
  data_.reset();
}

void KorvexLifeGauge::lifegauge_set_dmg() {
  if (gauge_) gauge_->SetDamegeVal(*f_.gauge_dmg_num * 10);
}

void KorvexLifeGauge::lifegauge_blink_off() {
  *f_.gauge_dmg_num = 0;
  if (gauge_) gauge_->BlinkOff();
}

// Previews a loss without taking life: prm is on the 0 to 100 scale and is cut to whole points, no
// more than are left. With 3 points, prm 50 gives 5 and is lowered to 3. Blinking is switched off
// first so both bars restart from the current value.
void KorvexLifeGauge::lifegauge_dmg_blink(int prm) {
  lifegauge_blink_off();
  *f_.gauge_dmg_num = static_cast<std::int16_t>(prm / 10);
  if (*f_.gauge_hp < *f_.gauge_dmg_num) {
    if (*f_.gauge_hp > 0) {
      *f_.gauge_dmg_num = *f_.gauge_hp;
    } else {
      *f_.gauge_dmg_num = 1;
      // At zero life there is nothing to blink, so the view is given 1 out of 100. The 10
      // requested by lifegauge_set_dmg is then cut to that 1, leaving a sliver of blink bar over
      // an empty HP bar.
      if (gauge_) {
        gauge_->SetHp(1);
        gauge_->BlinkOff();
      }
    }
  }
  lifegauge_set_dmg();
}

void KorvexLifeGauge::lifegauge_set_move(std::uint8_t state, int prm) {
  OBJ_WORK* obj = GaugeObj();
  if (!obj || !data_ || !gauge_) return;
  const std::int16_t hpBefore = *f_.gauge_hp;
  struct TellLife {  // a damage or a heal is an event of the run
    const std::int16_t &before, *now;
    // Reporting from the destructor covers every way out of the switch, including the early return
    // for a full gauge, where the values match and nothing is traced.
    ~TellLife() {
      using TellunTln::TlnDebug, TellunTln::TlnTraceChannel;
      if (*now != before && TlnDebug::IsTraceOn(TlnTraceChannel::Events))
        TlnDebug::Trace(TlnTraceChannel::Events, "life " + std::to_string(before) + " -> " + std::to_string(*now));
    }
  } tell{hpBefore, f_.gauge_hp};
  switch (state) {
    case 3:
    case 9:
      obj->be_flag |= OBJ_WORK::BE_TRANS;
      *f_.gauge_rno_0 = state;
      break;
    case 4: {
      *f_.gauge_rno_0 = 4;
      // A preview already made by state 6 is kept. Otherwise it is made now, before gauge_hp
      // drops, because it is limited by the life held before the hit.
      if (*f_.gauge_dmg_num == 0) lifegauge_dmg_blink(prm);
      *f_.gauge_hp = static_cast<std::int16_t>(std::max(*f_.gauge_hp - prm / 10, 0));
      data_->ExplodeDispFlg = 1;
      explode_wait_ = 0;
      // Explosions left from an earlier hit are released before new ones are taken. The new ones
      // stay hidden until step 0 of lifegauge_dmg; a full pool leaves a null slot, which the later
      // code skips.
      for (OBJ_WORK*& e : data_->pExplode) {
        if (e) links_.KX_PutObjWork(*e);
        e = links_.KX_ObjSet(OBJID_EXPLODE);
        if (e) e->be_flag &= ~OBJ_WORK::BE_TRANS;
      }
      links_.Se_play(SE_DAMAGE);
      break;
    }
    case 5:
      if (*f_.gauge_hp == 10) return;
      *f_.gauge_hp = static_cast<std::int16_t>(std::min(*f_.gauge_hp + 5, 10));
      // The order matters: SetHealVal measures the room above the old value, SetHp then raises it,
      // and SetOnceConversionVal divides the clipped amount. From 7 points the heal is clipped to
      // 30, so each of the 40 steps adds 0.75.
      gauge_->SetHealVal(50);
      gauge_->SetHp(*f_.gauge_hp * 10);
      gauge_->SetOnceConversionVal(40);
      *f_.gauge_rno_0 = 5;
      break;
    case 6:
      lifegauge_dmg_blink(prm);
      break;
    case 7:
      lifegauge_blink_off();
      break;
    default:
      *f_.gauge_rno_0 = state;
      break;
  }
  // Stored as the centre for ShakeGauge, which offsets from here rather than from the already
  // shaken position, so the shaking does not drift.
  data_->GaugePos = {static_cast<std::uint16_t>(obj->pos_x), static_cast<std::uint16_t>(obj->pos_y)};
}

void KorvexLifeGauge::lifegauge_main() {
  switch (*f_.gauge_rno_0) {
    case 0: return;
    case 2: lifegauge_disappear(4); break;
    case 3: lifegauge_appear(4); break;
    case 4: lifegauge_dmg(); break;
    case 5: lifegauge_heal(); break;
    // Passing the whole remaining distance as the speed makes the gauge leave in a single call.
    case 8: lifegauge_disappear(HIDDEN_X - *f_.gauge_pos_x); break;
    case 9: lifegauge_appear(*f_.gauge_pos_x - REST_X); break;
    default: break;
  }
  // Also reached in idle state 1, so a previewed loss keeps blinking while no action runs.
  lifegauge_draw();
}

void KorvexLifeGauge::lifegauge_disappear(int speed) {
  OBJ_WORK* obj = GaugeObj();
  if (!obj) return;
  *f_.gauge_pos_x = static_cast<std::int16_t>(*f_.gauge_pos_x + speed);
  obj->pos_x = *f_.gauge_pos_x;
  if (*f_.gauge_pos_x < HIDDEN_X) return;
  if (obj->pos_y == SLOCK_Y) obj->pos_y = REST_Y;
  lifegauge_blink_off();
  obj->be_flag &= ~OBJ_WORK::BE_TRANS;
  *f_.gauge_rno_1 = 0;
  *f_.gauge_rno_0 = 1;
}

// Slides left until the target is reached or passed, then pins the position to it. From 371 at
// speed 4, 54 calls reach 155, which is set to 156.
void KorvexLifeGauge::lifegauge_appear(int speed) {
  OBJ_WORK* obj = GaugeObj();
  if (!obj) return;
  const bool slock = SlockEndShown();
  if (slock) obj->pos_y = SLOCK_Y;
  *f_.gauge_pos_x = static_cast<std::int16_t>(*f_.gauge_pos_x - speed);
  obj->pos_x = *f_.gauge_pos_x;
  if (slock) {
    if (*f_.gauge_pos_x <= SLOCK_X) {
      lifegauge_appear_end(SLOCK_X);
      // The heal must start after lifegauge_appear_end, which would otherwise put its state 5 back
      // to 1, and after the final x is set, since lifegauge_set_move stores it as the shake
      // centre.
      lifegauge_set_move(5, 5);
    }
  } else if (*f_.gauge_pos_x <= REST_X) {
    lifegauge_appear_end(REST_X);
  }
}

void KorvexLifeGauge::lifegauge_appear_end(std::int16_t end) {
  *f_.gauge_pos_x = end;
  if (OBJ_WORK* obj = GaugeObj()) obj->pos_x = end;
  *f_.gauge_rno_1 = 0;
  *f_.gauge_rno_0 = 1;
}

// Plays a hit in steps: 0 sets up, 3 drains the first point of a full ten-point loss, 1 drains the
// rest, and 4 waits for the explosions. For 7 points losing 3, the blink bar falls from 70 by 30 /
// 24 = 1.25 on every fourth timer tick.
void KorvexLifeGauge::lifegauge_dmg() {
  OBJ_WORK* obj = GaugeObj();
  if (!obj || !data_ || !gauge_) return;
  LIFE_GAUGE_DATA& d = *data_;
  std::int16_t& disp = *f_.gauge_hp_disp;
  const std::int16_t hp = *f_.gauge_hp;
  const auto pos_x = static_cast<std::uint32_t>(*f_.gauge_pos_x);
  switch (*f_.gauge_rno_1) {
    case 0:
      d.ExplodePosX = pos_x + 8u * static_cast<std::uint32_t>(std::max(d.GaugeIndex, 0)) - 8u;
      d.ExplodePosY = static_cast<std::uint32_t>(obj->pos_y + 8);
      for (OBJ_WORK* e : d.pExplode)
        if (e) e->be_flag |= OBJ_WORK::BE_TRANS;
      // The moving end starts at the last shown point on both paths; the full-gauge path
      // would otherwise start from whatever the previous damage or heal left there.
      d.HydeBarPos.x = static_cast<std::uint16_t>(disp == 0 ? pos_x + 1 : pos_x + 8u * static_cast<std::uint32_t>(disp));
      if (*f_.gauge_dmg_num == 10 && disp == 10) {
        *f_.gauge_rno_1 = 3;
        d.EndGaugePosX = d.HydeBarPos.x - 8u;
      } else {
        *f_.gauge_rno_1 = 1;
        d.EndGaugePosX = disp == 0 ? pos_x : d.HydeBarPos.x - 8u;
      }
      gauge_->SetHp(hp * 10);
      gauge_->SetOnceConversionVal(*f_.gauge_dmg_num * 8);
      if (*f_.vibration_flag) links_.Viblation();
      break;
    case 1:
      if (!EachNth(3)) break;
      --d.ExplodePosX;
      --d.HydeBarPos.x;
      gauge_->UpdateBarByDamege();
      // Shown points start to drop only when the blink bar has come down to the new value. From
      // then on one point goes per step, so 7 to 4 takes three steps.
      if (gauge_->CurrentHp >= gauge_->BlinkBar.val) {
        d.EndGaugePosX -= 8;
        // Only points still shown above the new value fall: a damage below one point must not
        // drain the shown points past the real ones.
        if (disp > hp) disp = static_cast<std::int16_t>(std::max(disp - 1, 0));
        d.GaugeIndex = std::max(d.GaugeIndex - 1, -1);
        if (disp <= hp) {
          // With SlockFlg at 1 the closing work is not done here; step 4 does it at zero life,
          // once the explosions are gone.
          if (d.SlockFlg != 1) lifegauge_dmg_end();
          *f_.gauge_rno_1 = 4;
        }
      }
      break;
    case 2:
      *f_.gauge_rno_1 = 1;
      break;
    case 3:
      if (!EachNth(3)) break;
      --d.ExplodePosX;
      --d.HydeBarPos.x;
      gauge_->UpdateBarByDamege();
      if (d.HydeBarPos.x <= d.EndGaugePosX) {
        d.HydeBarPos.x = static_cast<std::uint16_t>(d.HydeBarPos.x + 8);
        disp = static_cast<std::int16_t>(std::max(disp - 1, 0));
        *f_.gauge_rno_1 = 1;
      }
      break;
    case 4:
      if (d.ExplodeDispFlg) break;
      *f_.gauge_rno_1 = 0;
      *f_.gauge_rno_0 = 1;
      obj->pos_y = REST_Y;
      obj->pos_x = static_cast<std::int16_t>(d.GaugePos.x);
      if (*f_.gauge_hp == 0) lifegauge_dmg_end();
      break;
    default:
      *f_.gauge_rno_1 = 0;
      break;
  }
  if (d.ExplodeDispFlg) {
    set_explode_spr(d.ExplodePosX, d.ExplodePosY);
    ShakeGauge();
  }
}

void KorvexLifeGauge::lifegauge_dmg_end() {
  OBJ_WORK* obj = GaugeObj();
  if (!obj || !data_ || !gauge_) return;
  obj->pos_y = REST_Y;
  obj->pos_x = static_cast<std::int16_t>(data_->GaugePos.x);
  *f_.gauge_dmg_num = 0;
  int hp = *f_.gauge_hp * 10;
  // The shown value, not gauge_hp, raises the death flag, so death waits until the drain has been
  // displayed.
  if (*f_.gauge_hp_disp == 0) {
    *f_.death_flg = 1;
    if (data_->SlockFlg) hp = 1;
  }
  data_->GaugePos = {static_cast<std::uint16_t>(obj->pos_x), static_cast<std::uint16_t>(obj->pos_y)};
  gauge_->SetHp(hp);
  gauge_->InitHpBar(static_cast<float>(hp));
  gauge_->SetDamegeVal(0);
  gauge_->SetOnceConversionVal(0);
}

// Moves and rescales the explosions on six ticks of a 60-tick cycle, each slot serving two of
// them: slot 0 at ticks 0 and 27. The minimum run is counted in the gauge object's cnt0.
void KorvexLifeGauge::set_explode_spr(std::uint32_t x, std::uint32_t y) {
  static constexpr std::array<std::uint32_t, 6> kTimes{0, 9, 18, 27, 42, 51};
  static constexpr std::array<std::array<int, 2>, 6> kOffsets{{{-4, 4}, {0, 8}, {8, 6}, {-11, -8}, {18, -2}, {8, -8}}};
  LIFE_GAUGE_DATA& d = *data_;
  const std::uint32_t t = *f_.System_timer % 60;
  for (std::size_t i = 0; i < kTimes.size(); ++i) {
    if (t != kTimes[i]) continue;
    OBJ_WORK* e = d.pExplode[i % 3];
    if (!e) continue;
    e->pos_x = static_cast<std::int16_t>(static_cast<int>(x) + kOffsets[i][0]);
    e->pos_y = static_cast<std::int16_t>(static_cast<int>(y) + kOffsets[i][1]);
    links_.SetCellScale(*e, links_.Random255() * 10 + 4096);
  }
  OBJ_WORK& g = *d.pGauge;
  if (g.cnt0 < ExplodeMinFrames) {
    ++g.cnt0;
    return;
  }
  ++explode_wait_;
  const bool animsOver = !is_explode_spr_on_screen() || explode_wait_ > EXPLODE_WAIT_LIMIT;
  // Explosions also stay until the shown life has caught up, since clearing ExplodeDispFlg is what
  // lets step 4 end the damage state.
  if (animsOver && *f_.gauge_hp_disp == *f_.gauge_hp) {
    g.cnt0 = 0;
    explode_wait_ = 0;
    d.ExplodeDispFlg = 0;
    for (OBJ_WORK*& e : d.pExplode)
      if (e) links_.KX_PutObjWork(*e), e = nullptr;
  }
}

// An empty slot counts as a finished animation. With the default size of 8, the sum must reach 24
// before the explosions count as over.
bool KorvexLifeGauge::is_explode_spr_on_screen() const {
  int sum = 0;
  for (const OBJ_WORK* e : data_->pExplode)
    sum += e ? e->pCellAnim.info.cellIdx : ExplodeAnimFrameSize;
  return sum < 3 * ExplodeAnimFrameSize;
}

void KorvexLifeGauge::ShakeGauge() {
  OBJ_WORK* obj = data_->pGauge;
  const auto& p = data_->GaugePos;
  int dx = 0, dy = 0;
  if (*f_.gauge_rno_0 == 4) {
    // The remainders give offsets of -2 to 1 across and -4 to 3 down.
    dx = links_.Random255() % 4 - 2;
    dy = links_.Random255() % 8 - 4;
  } else if (*f_.gauge_rno_0 == 5) {
    dy = 4 * static_cast<int>((*f_.System_timer >> 1) & 1);
  }
  obj->pos_x = static_cast<std::int16_t>(p.x + dx);
  obj->pos_y = static_cast<std::int16_t>(p.y + dy);
}

// Fills the HP bar towards the blink bar on every second timer tick, eight steps a point; from
// zero, step 2 handles the first point in seven.
void KorvexLifeGauge::lifegauge_heal() {
  if (!GaugeObj() || !data_ || !gauge_) return;
  LIFE_GAUGE_DATA& d = *data_;
  std::int16_t& disp = *f_.gauge_hp_disp;
  switch (*f_.gauge_rno_1) {
    case 0:
      if (disp == 0) {
        d.HydeBarPos.x = 97;
        *f_.gauge_rno_1 = 2;
      } else {
        d.HydeBarPos.x = static_cast<std::uint16_t>(8 * disp + 88);
        *f_.gauge_rno_1 = 1;
      }
      d.EndGaugePosX = d.HydeBarPos.x + 8u;
      links_.Se_play(SE_HEAL);
      break;
    case 1:
      if (!EachNth(1)) break;
      ++d.HydeBarPos.x;
      gauge_->UpdateBarByHeal();
      if (d.HydeBarPos.x >= d.EndGaugePosX) {
        d.EndGaugePosX += 8;
        disp = static_cast<std::int16_t>(std::min(disp + 1, 10));
        ++d.GaugeIndex;
        gauge_->AddHp(1);
        if (disp >= *f_.gauge_hp) {
          d.HydeBarPos.x = 512;
          *f_.gauge_rno_1 = 0;
          *f_.gauge_rno_0 = 1;
          gauge_->SetHp(*f_.gauge_hp * 10);
          // Snaps both bars to the exact value, as the small steps need not add up to it: from 70,
          // three points add 3 * (8 * 0.75 + 1) = 21 and stop at 91.
          gauge_->InitHpBar(static_cast<float>(*f_.gauge_hp * 10));
          gauge_->SetHealVal(0);
          gauge_->SetOnceConversionVal(0);
          gauge_->BlinkOff();
          links_.Se_stop(SE_HEAL);
        }
      }
      break;
    case 2:
      if (!EachNth(1)) break;
      ++d.HydeBarPos.x;
      gauge_->UpdateBarByHeal();
      if (d.HydeBarPos.x >= d.EndGaugePosX - 1) {
        d.EndGaugePosX -= 1;
        ++d.GaugeIndex;
        d.HydeBarPos.x = 96;
        ++disp;
        *f_.gauge_rno_1 = 1;
      }
      break;
    default:
      *f_.gauge_rno_1 = 0;
      break;
  }
  ShakeGauge();
}

void KorvexLifeGauge::lifegauge_draw() {
  if (!gauge_) return;
  const std::int16_t rest = SlockEndShown() ? SLOCK_X : REST_X;
  // Colours step only while the gauge stands exactly at its resting x, so it does not blink while
  // sliding.
  if (*f_.gauge_pos_x != rest) return;
  const std::uint32_t i = *f_.System_timer / 4;
  if (*f_.gauge_rno_0 == 5)
    gauge_->HealBlink(i);
  else
    gauge_->DamegeBlink(i);
}

void KorvexLifeGauge::lifegauge_draw_brightness() {
  if (!gauge_ || !data_ || !data_->pGauge) return;
  gauge_->SetBrightnessVal(links_.ObjBrightness(*data_->pGauge));
}

}  // namespace kx::nitro
