/*
 * Builds the engine object, tears it down, and resets its state for a reboot or a new game. The
 * constructor wires the display services to fields of the work records, fills the pools, then runs
 * the first-time and system initialisation and binds the handlers. Reboot and Game_init share
 * ClearGameWorks, after which each must set again what the clear removed, such as window types and
 * background buffers. The routine numbers in Gwk choose which game routine runs, and the helpers
 * near the end set, back up and restore them.
 */
#include "engine/korvex.h"

#include <cmath>

#include "app/framework/engine_touch_lock.h"
#include "engine/contracts.h"
#include "platform/host.h"
#include "tables/engine/engine_state.h"

namespace {
// With a host running, the engine joins the shared events; without one it uses its own set, so it
// can be built alone.
EngineEvents& EventsFor(EngineEvents& own) {
  return plat::Host::HasInstance() ? EngineEvents::Current() : own;
}
}  // namespace

int KorvexLifeGaugeLinks::Random255() {
  return (plat::Host::HasInstance() ? plat::Host::Instance().random() : ownRandom_).Range(0, 255);
}

// The services receive addresses of fields in the work records, so those records have to be reset
// in place and the engine object cannot be moved. Members are constructed in the order the class
// declares them, whatever order this list shows; check the declarations before making one service
// depend on another.
Korvex::Korvex(NitroGraphic2D* mainA, NitroGraphic2D* subB, NitroGraphic3D* g3d,
               std::shared_ptr<plat::render::Camera> camera)
    : UpdateEvent(EventsFor(ownEvents_).UpdateEvent),
      AppPausedEvent(EventsFor(ownEvents_).AppPausedEvent),
      blockTouches(std::make_unique<TellunTln::TlnCountingLock>([](bool) {})),
      Sound({&Gwk.bgm_now, &Gwk.bgm_vol, &Gwk.bgm_save_flag, &Gwk.sound_status, &Gwk.Status_flag[0],
             &systemPaused}),
      FadeLinks(*this),
      ObjLinks(&Sound, Fade,
               [this](kx::nitro::OBJ_WORK& w, std::uint8_t level, std::uint8_t mode, const std::string& name) {
                 // Color is constructed later than ObjLinks. The lambda reaches it only when
                 // called, so no colour effect may be requested before the initialiser list has
                 // finished.
                 Color.ModulateObjColor(&w, level, mode, name);
               }),
      Obj(*this, ObjLinks,
          {&Gwk.Fade_status, &Gwk.Fade_timer, &Gwk.Fade_time, &Gwk.Fade_speed, &Gwk.SpEf_status, &Gwk.Quake_x,
           &Gwk.Quake_y, &Gwk.Mess_active_win, &Gwk.Status_flag[0], &Gwk.Obj_flag, &Mess.status, &bg256No_}),
      Fade(Reg, FadeLinks,
           {{&Gwk.Fade_object, &Gwk.Fade_status, &Gwk.Fade_timer, &Gwk.Fade_time, &Gwk.Fade_speed, &Gwk.FFade_timer},
            {&Gwk.Fade_object2, &Gwk.Fade_status2, &Gwk.Fade_timer2, &Gwk.Fade_time2, &Gwk.Fade_speed2,
             &Gwk.FFade_timer2},
            &Gwk.SpEf_status, &Gwk.SpEf_sw, &Gwk.SpEf_timer, &Gwk.SpEf_time, &Gwk.SpEf_speed,
            &Gwk.Status_flag[0], &Gwk.Quake_x, &Gwk.Quake_y, &Gwk.Quake_timer, &bg256No_, &Obj.pPlayerWk}),
      BgLinks_(*this),
      Bg(*this, BgLinks_, FadeLinks,
         {&Gwk.SpEf_status, &Gwk.SpEf_speed, &Gwk.Status_flag[0], &Gwk.Debug_flag, &Obj.pPlayerWk}),
      Color(*this, {&Bg.Bgwk[0].Bg256_no, &Obj.pPlayerWk, &Gwk.slockCtrl->be, &GuruGuruWork.status}),
      CourtLinks(*this),
      Court(Reg, CourtLinks, {&Movie, &Bg.Bgwk[0].win_type, &Gwk.Status_flag[0]}),
      Guruguru(Reg, GuruguruLinks_,
               {&GuruGuruWork, &Gwk.SpEf_status, &Gwk.SpEf_sw, &Gwk.SpEf_timer, &Gwk.SpEf_time, &Gwk.SpEf_speed,
                &Gwk.Fade_status, &Gwk.System_timer, &Bg.Bgwk[0].Bg256_rno_0}),
      BgScroll(*this, Bg, ScrollLinks_,
               {&St.bg_x_add, &St.bg_x_speed, &St.bg_x_level, &St.bg_x_status, &St.bg_x_pos, &St.bg_x_pos_old,
                &St.win_flag, &St.win_type, &St.page_status, &Gwk.Fade_status}),
      LifeGaugeLinks_(*this, Obj, Sound),
      LifeGauge(LifeGaugeLinks_, {&Gwk.gauge_rno_0, &Gwk.gauge_rno_1, &Gwk.gauge_hp, &Gwk.gauge_hp_disp,
                                  &Gwk.gauge_dmg_num, &Gwk.gauge_pos_x, &Gwk.death_flg, &Gwk.active_flg,
                                  &Gwk.System_timer, &Gwk.Rno_0, &Save_option.vibration_flag}),
      Sprite(*this, {&Gwk.System_timer}),
      Model(g3d),
      Poly(*this, Tex) {
  contracts_ = std::make_unique<kx::engine::Contracts>();
  ObjLinks.BindMotionPlayer([this](int mode) { UpdateMotionPlayer(mode); });
  if (mainA != nullptr && subB != nullptr) {
    InitNitro(*mainA, *subB, g3d, std::move(camera));
    // One off-screen owner serves both screens, bound to the main screen's renderer. The
    // destructor unbinds it from them again.
    OffScreen.Bind(&mainA->Renderer());
    mainA->BindOffScreen(&OffScreen);
    subB->BindOffScreen(&OffScreen);
  }
  FillPools();
  // Has to precede init_system, which carries the language set here across its own clear of Gwk.
  init_first();
  init_system();
  BuildGameProcTbl();
  sub_window();
  BindAutoSaveLinks();
}

void Korvex::FillPools() {
  // Each slot gets a fresh record, so calling this again would free the old ones under anyone
  // still pointing at them.
  auto fill = []<class T, std::size_t N>(std::array<std::unique_ptr<T>, N>& pool) {
    for (auto it = pool.rbegin(); it != pool.rend(); ++it) *it = std::make_unique<T>();
  };
  fill(Inspect_wk);
  fill(Talk_data);
  fill(Oam_buff2);
  fill(ObjWork);
  fill(EfWk);
}

void Korvex::AttachBgBuffers(std::uint16_t* touchBg3) {
  // Carried with the records; the touch screen's picture buffer differs after a new game.
  Bgwk[0].win_type = 0;
  Bgwk[0].pBg2_scr = Bg2_buff.data();
  Bgwk[0].pBg3_scr = Bg3_buff.data();
  Bgwk[1].win_type = 1;
  // Both screens share Bg2_buff, so a write through one record is seen through the other. Only the
  // background 3 buffer can differ, by the caller's choice.
  Bgwk[1].pBg2_scr = Bg2_buff.data();
  Bgwk[1].pBg3_scr = touchBg3;
}

void Korvex::init_sprite_btn_info() {
  for (auto& row : kx::tables::EngineTables().sp_tbl_state) {
    row.effect = row.effect2 = row.timer = row.step0 = 0;
    row.scale = 100;
  }
}

Korvex::~Korvex() {
  // No worker outlives the engine whose slot it reads.
  StopAutoSaveThread();
  // The handler added by InitSound captures this engine; left in a shared event, it would be
  // called on a destroyed object.
  AppPausedEvent.Remove(bgmPauseToken_);
  // Detached here because the lock itself is freed with the members, after this body ends.
  if (plat::Host::HasInstance()) EngineTouchLock::Detach(blockTouches.get());
  // The screens outlive the engine object (a reboot makes a new one on them).
  for (kx::nitro::NitroGraphic2D* g : {G2(), G2S()})
    if (g) g->BindOffScreen(nullptr);
}

void Korvex::init_first() {
  KorvexSystemLayer::init_first();
  Sys.ignition = 0;
  InitSound();
  Gwk.Language_flag = 1;
  InitScenario();
}

void Korvex::InitSound() {
  // Only the latest token is kept, so a second call would leave the first handler registered
  // beyond the destructor.
  bgmPauseToken_ = AppPausedEvent.Add([this](bool paused) { Sound.Bgm_pause_sys(paused); });
}

void Korvex::InitScenario() {
  if (bInitScenario) return;
  // The scenario tables join here with the scenario set-up.
  bInitScenario = true;
}

void Korvex::SetFilmLinks(std::unique_ptr<kx::engine::FilmLinks> links) {
  // A null argument brings the default back, so films_ is never empty and Films() can dereference
  // it unchecked.
  films_ = links ? std::move(links) : std::make_unique<kx::engine::FilmLinks>();
}

void Korvex::RequestUnloadAssets() {
  if (appCoreLinks.RequestUnloadAssets) appCoreLinks.RequestUnloadAssets();
}

void Korvex::SetRestoreHooks(std::unique_ptr<kx::engine::RestoreHooks> hooks) {
  // As with the film links, null restores the default, which keeps Restore() valid.
  restoreHooks_ = hooks ? std::move(hooks) : std::make_unique<kx::engine::EngineRestoreHooks>(*this);
}

void Korvex::BuildGameProcTbl() {
  auto bind = [this](void (Korvex::*h)(GLOBAL_WK&)) {
    return std::function<void(GLOBAL_WK&)>([this, h](GLOBAL_WK& g) { (this->*h)(g); });
  };
  // The position is the routine number: Save stands in slot 10, so Rno_0 = 10 runs it. Moving or
  // inserting an entry changes what every later number means; a null slot is an idle routine.
  game_proc_tbl = {bind(&Korvex::Logo),        bind(&Korvex::Title),         bind(&Korvex::Game_over),
                   nullptr /* RNO0_SAIBAN */, nullptr /* RNO0_TANTEI */, nullptr /* RNO0_TESTIMONY */,
                   nullptr /* RNO0_QUESTIONING */, nullptr /* RNO0_STATUS */, nullptr /* RNO0_NOTE_ADD_DISP */,
                   bind(&Korvex::Deliver_judgment), bind(&Korvex::Save),     bind(&Korvex::Episode_clear),
                   nullptr /* RNO0_EPISODE_SELECT */, nullptr /* RNO0_EPISODE_CONTINUE */, nullptr /* RNO0_FORMAT */,
                   bind(&Korvex::VerirSystem), nullptr /* RNO0_DEBUG_MENU */};
}

void Korvex::AttachTouchLock() {
  if (plat::Host::HasInstance()) EngineTouchLock::Attach(blockTouches.get());
}

void Korvex::InitTP() {
  TpWk.Clear();
  TpWk.sample_time = 1;
  DeleteTpCheckRectAll();
  // A new lock: counts held on the old one (by holders that outlived a reboot) are dropped,
  // and their releases no longer reach this one.
  if (plat::Host::HasInstance()) EngineTouchLock::Detach(blockTouches.get());
  // The assignment frees the old lock, which is why it had to be detached first.
  blockTouches = std::make_unique<TellunTln::TlnCountingLock>([](bool) {});
  AttachTouchLock();
  blockTouches->SetIsLock(false);
}

// What a reboot and a new game both start afresh.
void Korvex::ClearGameWorks() {
  // Save_sys and Save_option are deliberately absent: init_system clears them itself, while a new
  // game keeps them. A caller must copy out beforehand whatever should survive, such as the
  // language.
  Gwk.Clear();
  Bgwk[0].Clear();
  Bgwk[1].Clear();
  Mess.Clear();
  Mess2.Clear();
  Cinema.Clear();
  Movie = {};
  Rot_bg.Clear();
  Saiban.Clear();
  Tantei.Clear();
  St.Clear();
  Swk.Clear();
  SwWk.Clear();
}

void Korvex::init_system() {
  const std::uint8_t language = Gwk.Language_flag;
  // Read before the clear, since the routine that was running decides below whether the logo or
  // the title comes next.
  const std::uint8_t rno0 = Gwk.Rno_0;
  ClearGameWorks();
  Save_option.Clear();
  Save_sys.Clear();
  Reg.Clear();
  SubwAlloc.Reset();
  Gwk.disp_select_flag = 1;
  InitTP();
  Gwk.Language_flag = language;
  Reg.DISPCNT = 0x10000;
  Reg.DISPCNT2 = 0x11908;
  // The touch screen starts on the same background 3 buffer as the story screen; Game_init later
  // gives it Bg3_buff2.
  AttachBgBuffers(Bg3_buff.data());
  Reg.BRIGHT = -16;
  Reg.BRIGHT2 = -16;
  Mess.mes_type = 0;
  Mess2.mes_type = 1;
  Moji_plate_clear(Mess);
  Reg.BLDCNT2 = 0x1C42;
  Reg.BLDCNT = 0xDF;
  Reg.BLDY = 16;
  // A reboot from the logo shows the logo again; from the format routine it resumes the logo
  // where the title follows; from anything else it lands on the title.
  if (rno0 == RNO0_LOGO) {
    SET_RNO_0123(Gwk, RNO0_LOGO, 0, 0, 0);
  } else if (rno0 == RNO0_FORMAT) {
    SET_RNO_0123(Gwk, RNO0_LOGO, 4, 0, 0);
  } else {
    SET_RNO_0123(Gwk, RNO0_TITLE, 0, 0, 0);
  }
  Bg.BG_all_init();
  Sound.Bgm_stop();
  Sound.Se_stop_all(0);
  init_sprite_btn_info();
  sw_bar_init();
}

void Korvex::Reboot() {
  // Sys is not among the records init_system clears, so this 1 survives and differs from the 0
  // that init_first leaves.
  Sys.ignition = 1;
  init_system();
}

void Korvex::Game_init() {
  const std::uint8_t language = Gwk.Language_flag;
  ClearGameWorks();
  GuruGuruWork.Clear();
  Mess.mes_type = 0;
  Mess2.mes_type = 1;
  Moji_plate_clear(Mess);
  Gwk.Language_flag = language;
  Gwk.Scenario = 0;
  Gwk.now_chapter = 1;
  Gwk.now_section = 1;
  // Taken from the system save, which ClearGameWorks leaves intact, so unlocked scenarios carry
  // over into a new game.
  Gwk.Scenario_enable = Save_sys.Scenario_enable;
  Bg.Bgcnt_set_cnt_bg_def_all();
  Reg.BLDCNT2 = 0x0B44;
  Reg.BLDALPHA2 = 0x1F04;
  Reg.BLDCNT = 0xDF;
  Reg.BLDY = 16;
  Reg.BLDY2 = 0;
  AttachBgBuffers(Bg3_buff2.data());
  Bg.BG_all_init();
  Obj.Obj_init();
  SpriteWk.gxs_on = 0;
  Message_init2();
  lifegauge_once_init();
  Sound.Bgm_stop();
  Sound.Se_stop_all(0);
  init_sprite_btn_info();
  DeleteTpCheckRectAll();
  sw_bar_init();
  // Follows Bgm_stop so that these starting values are the last ones written to the music fields.
  Bgm_init();
  Tex.tex_init();
}

void Korvex::Bgm_init() {
  Gwk.sound_status = 1;
  Gwk.bgm_vol = 127;
  Gwk.bgm_now = 254;
}

void Korvex::SET_RNO_0123(RoutineNo& r, std::uint8_t r0, std::uint8_t r1, std::uint8_t r2, std::uint8_t r3) {
  r.Rno_0 = r0, r.Rno_1 = r1, r.Rno_2 = r2, r.Rno_3 = r3;
}

void Korvex::SET_RNO_ForceBackUp(RoutineNo& r, std::uint8_t r0, std::uint8_t r1, std::uint8_t r2, std::uint8_t r3) {
  r.Rno_0_bk = r0, r.Rno_1_bk = r1, r.Rno_2_bk = r2, r.Rno_3_bk = r3;
}

// There is one level of backup: a second call before the restore overwrites the first set.
void Korvex::SET_RNO_ToBackUp() { SET_RNO_ForceBackUp(Gwk, Gwk.Rno_0, Gwk.Rno_1, Gwk.Rno_2, Gwk.Rno_3); }

// The backup is left as it was, so the same routine can be restored again.
void Korvex::SET_RNO_FromBackUp() { SET_RNO_0123(Gwk, Gwk.Rno_0_bk, Gwk.Rno_1_bk, Gwk.Rno_2_bk, Gwk.Rno_3_bk); }

Korvex::RECT Korvex::RECT_HD2SD(float x, float y, float w, float h) {
  // Divides by four and cuts toward zero rather than rounding down: -171 gives -42.75 and becomes
  // -42, while 1366 gives 341.5 and becomes 341. The quarter must fit 16 bits.
  auto q = [](float v) { return static_cast<std::int16_t>(std::trunc(v * 0.25f)); };
  return {q(x), q(y), q(w), q(h)};
}

// The texture list and the gauge of a snapshot and a restore.
bool Korvex::KX_PushTextureEx(kx::graphics::TEX_RECORD_INFO& record) { return Tex.KX_PushTextureEx(record); }
bool Korvex::KX_PopTextureEx(kx::graphics::TEX_RECORD_INFO* record) { return Tex.KX_PopTextureEx(record); }
void Korvex::lifegauge_init() { LifeGauge.lifegauge_init(); }
