#pragma once
// The engine object: owns the game logic's work records, pools and handler tables and runs
// one logical frame per call of NitroMain. The shell builds one and keeps it for the process.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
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
#include "display/graphics/bg_wk.h"
#include "display/graphics/court_camera.h"
#include "display/graphics/court_movie_wk.h"
#include "display/graphics/guruguru_work.h"
#include "display/graphics/korvex_bg.h"
#include "display/graphics/sprite_service.h"
#include "display/nitro/oam_wk.h"
#include "engine/cinema_wk.h"
#include "engine/eff_wk.h"
#include "engine/global_wk.h"
#include "engine/message_wk.h"
#include "engine/saiban_wk.h"
#include "engine/status_wk.h"
#include "engine/sub_window_wk.h"
#include "engine/tantei_wk.h"
#include "engine/verir_work.h"
#include "engine/joy.h"
#include "engine/save/auto_save_links.h"
#include "engine/save/manual_reset_event.h"
#include "engine/save_records.h"
#include "engine/system_work.h"
#include "engine/tp_wk.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "tables/generated/engine_object_data.h"

// What the fade ramps reach beyond the registers: until the engine takes in the colour
// effects and the message works, their targets do nothing and the message states read 0.
class KorvexFadeLinks final : public kx::nitro::FadeLinks {
 public:
  void Bg256_monochrome(std::uint16_t, std::uint16_t, std::uint16_t, int) override {}
  void Bg256_sepia(std::uint16_t, std::uint16_t, std::uint16_t, int) override {}
  void Bg256_NegaPosi(std::uint16_t, std::uint16_t) override {}
  void Char_monochrome(std::uint16_t, std::uint16_t) override {}
  void Char_sepia(std::uint16_t, std::uint16_t) override {}
  void Char_NegaPosi(std::uint16_t) override {}
  void Table_monochrome(std::uint16_t, std::uint16_t, std::uint16_t) override {}
  void Table_sepia(std::uint16_t, std::uint16_t, std::uint16_t) override {}
  void Table_NegaPosi(std::uint16_t) override {}
  int Random255() override;

 private:
  plat::Random ownRandom_;  // when no host runs
};

// The court pan's speaker and desk; its loads and drawers join with the background works.
class KorvexCourtCameraLinks final : public kx::nitro::CourtCameraLinks {
 public:
  KorvexCourtCameraLinks(kx::nitro::KorvexObj& obj, kx::nitro::KorvexSystemLayer& layer) : obj_(obj), layer_(layer) {}
  kx::nitro::OBJ_WORK* Player() override { return obj_.pPlayerWk; }
  kx::nitro::OBJ_WORK* Desk() override { return layer_.ObjWorkAt(5); }

 private:
  kx::nitro::KorvexObj& obj_;
  kx::nitro::KorvexSystemLayer& layer_;
};

class Korvex : public kx::nitro::KorvexSystemLayer {
 public:
  using GLOBAL_WK = kx::engine::GLOBAL_WK;
  using RoutineNo = kx::engine::RoutineNo;
  using JOY = kx::engine::JOY;
  using SYSTEM_WORK = kx::engine::SYSTEM_WORK;
  using SOUND_WK = kx::engine::SOUND_WK;
  using SAVE_SYS = kx::engine::SAVE_SYS;
  using SAVE_OPTION = kx::engine::SAVE_OPTION;
  using TP_WK = kx::engine::TP_WK;
  using TP_CHECK_INFO = kx::engine::TP_CHECK_INFO;
  using TPData = kx::engine::TPData;
  using TPCalibrateParam = kx::engine::TPCalibrateParam;
  using NitroGraphic2D = kx::nitro::NitroGraphic2D;
  using NitroGraphic3D = kx::nitro::NitroGraphic3D;

  struct RECT {
    std::int16_t x = 0, y = 0, w = 0, h = 0;
    friend bool operator==(const RECT&, const RECT&) = default;
  };

  // Game routines, the index of game_proc_tbl.
  static constexpr std::uint8_t RNO0_LOGO = 0, RNO0_TITLE = 1, RNO0_GAME_OVER = 2, RNO0_SAIBAN = 3,
                                RNO0_TANTEI = 4, RNO0_TESTIMONY = 5, RNO0_QUESTIONING = 6, RNO0_STATUS = 7,
                                RNO0_NOTE_ADD_DISP = 8, RNO0_DELIVER_JUDGMENT = 9, RNO0_SAVE = 10,
                                RNO0_EPISODE_CLEAR = 11, RNO0_EPISODE_SELECT = 12, RNO0_EPISODE_CONTINUE = 13,
                                RNO0_FORMAT = 14, RNO0_CHRONICLESYSTEM = 15, RNO0_DEBUG_MENU = 16,
                                RNO0_MESS_TEST = 17;
  static constexpr int GAME_PROC_NUM = 17;

  // Status bits, word 0 of Gwk.Status_flag.
  static constexpr std::uint32_t STSF_QUAKE_ON = 0x1, STSF_MINUKU_UI = 0x2, STSF_MINUKU_ENABLE = 0x4,
                                 STSF_TALISMAN_UI = 0x8, STSF_NOTE_OFF = 0x10, STSF_SITEKI = 0x100,
                                 STSF_SITEKI2 = 0x200, STSF_REST_DISP_ON = 0x400, STSF_SAVE_OFF = 0x800,
                                 STSF_SITEKI_MAN = 0x1000, STSF_TESMIR = 0x2000, STSF_BREVAN = 0x4000,
                                 STSF_SITEKI_SLOCK = 0x10000, STSF_BLACK_SLOCK = 0x20000,
                                 STSF_MIXER_MOVE = 0x8000000, STSF_VERIR_HOOK = 0x10000000,
                                 STSF_VERIR_DEMO = 0x20000000, STSF_VERIR_ROOMIN = 0x40000000,
                                 STSF_VIDEO_DETAIL = 0x80000000;

  // Pad bits.
  static constexpr std::uint16_t PAD_BUTTON_A = 0x1, PAD_BUTTON_B = 0x2, PAD_BUTTON_SELECT = 0x4,
                                 PAD_BUTTON_START = 0x8, PAD_KEY_RIGHT = 0x10, PAD_KEY_LEFT = 0x20,
                                 PAD_KEY_UP = 0x40, PAD_KEY_DOWN = 0x80, PAD_BUTTON_R = 0x100,
                                 PAD_BUTTON_L = 0x200, PAD_BUTTON_X = 0x400, PAD_BUTTON_Y = 0x800,
                                 PAD_BUTTON_DEBUG = 0x2000;
  static constexpr std::uint16_t KEY_INTERRUPTION = 8, KEY_NOTE = 256, KEY_TUKITUTERU = 256, KEY_YUSABURI = 512;

  // The engines belong to the caller and outlive the engine object; without the two 2D
  // engines (a test's engine object) nothing reaches a screen.
  Korvex(NitroGraphic2D* mainA, NitroGraphic2D* subB, NitroGraphic3D* g3d,
         std::shared_ptr<plat::render::Camera> camera);
  ~Korvex() override;

  void init_first() override;
  void InitSound();
  void InitScenario();
  void init_system();
  void Reboot();
  void Game_init();
  void Bgm_init();
  void init_sprite_btn_info();
  // Builds sub_window_proc_tbl; the sub-windows' own tables join with the sub-windows.
  void sub_window();

  // Routine numbers.
  static void SET_RNO_0123(RoutineNo& r, std::uint8_t r0, std::uint8_t r1, std::uint8_t r2, std::uint8_t r3);
  void SET_RNO_ToBackUp();
  void SET_RNO_FromBackUp();
  static void SET_RNO_ForceBackUp(RoutineNo& r, std::uint8_t r0, std::uint8_t r1, std::uint8_t r2, std::uint8_t r3);

  // Scenario flags: set id 0..5, flag inside the set; std::out_of_range outside, nothing changed.
  std::span<std::uint32_t> get_flag_addr_tbl(int id);
  void Flag_set(int id, int n, int val);
  void Flag_set(std::uint32_t id, std::uint32_t n, std::uint32_t val);
  bool Flag_check(int id, int n);
  bool Flag_check(std::uint32_t id, std::uint32_t n);

  // Pad.
  void Nds_PadRead();
  static void Nds_makeRepeat(JOY& pad);
  bool SingleKeyCheck(std::uint16_t keys) const;
  bool InterruptionKeyCheck() const;
  bool NoteKeyCheck() const;

  // Events.
  void OnAppUpdate();
  void OnAppPaused(bool paused);
  void OnAppQuit();

  // One logical frame and its engine-core steps; the steps are virtual so a test can trace
  // the frame. Steps whose subsystems are not built yet do nothing.
  void NitroMain();
  virtual void TPMain();
  virtual void BGControlSP() {}
  virtual void Cinema_main() {}
  virtual void Message_main() {}
  virtual void Mess_window_main() {}
  virtual void Item_disp_main() {}
  virtual void Dicon_disp_main();
  virtual void Game_main();
  virtual void Cinema_main_delay();
  // Steps a playing court pan by one frame and ends it past its last frame (or before its
  // first when played backwards).
  virtual void Movie_play_main(kx::nitro::MOVIE_WK& movie);
  // Runs the handler of the sub-window stack's top record, guarded like the game routine.
  virtual void Sub_window_main();
  virtual void NamePlateUpdate() {}
  virtual void VxMovieControl() {}
  virtual void Obj_main();
  virtual void BG256_main() {}
  virtual void FadeControl() { Fade.FadeControl(); }
  virtual void FadeControl2() { Fade.FadeControl2(); }
  virtual void SFX_Control() { Fade.SFX_Control(); }
  virtual void Bg256_expansion() {}
  virtual void SoundMain16ms();
  virtual void systemFlip();
  virtual void Quake_main();
  virtual void lifegauge_main() {}
  void Item_disp_delay();
  // The story screen's background work is loading; none is until background works exist.
  bool isBusyBG_ID(int /*id*/) const { return false; }

  // Touch panel. A device sample (W x H pixels, the point from the lower-left corner) to raw
  // units, and raw to 256 x 192 for a screen H pixels high.
  static TPData TP_SampleDevice(int W, int H, bool touched, int px, int py, bool locked);
  static void TP_Calibrate(TPData& disp, const TPData& raw, int H);
  int TP_RequestRawSampling(TPData& raw);
  void TP_GetCalibratedPoint(TPData& disp, const TPData& raw);
  // The touch step on a calibrated point: the state machine, the rectangles, the fake keys.
  void TP_Step(const TPData& p);
  bool TP_Check_Click(std::uint16_t x, std::uint16_t y, std::uint16_t w, std::uint16_t h) const;
  bool TP_Check_On(std::uint16_t x, std::uint16_t y, std::uint16_t w, std::uint16_t h) const;
  bool TP_Check_Off(std::uint16_t x, std::uint16_t y, std::uint16_t w, std::uint16_t h) const;
  bool TP_Check(std::uint16_t x, std::uint16_t y, std::uint16_t w, std::uint16_t h, std::uint8_t type) const;
  bool TP_Check(const RECT& r) const;
  int TP_Check_Info() const;
  bool TP_Check_Circle(std::int32_t cx, std::int32_t cy, std::uint32_t r) const;
  // Held and the touch began inside: the drag since then, true; otherwise false, outputs kept.
  bool TP_Check_Drag(std::uint16_t x, std::uint16_t y, std::uint16_t w, std::uint16_t h, std::int16_t& dw,
                     std::int16_t& dh) const;
  bool TP_Get_DragInfo(std::int16_t& dw, std::int16_t& dh) const;
  // Against the unclamped position, which lies outside 0..255 beside the 4:3 area.
  bool TP_Check_Click_FULL(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) const;
  bool TP_Check_On_FULL(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) const;
  bool GetTpSamplingVector(std::int16_t& vx, std::int16_t& vy) const;
  void TP_Init() {}  // the host reads one touch only
  void TP_SetCalibrateParam(const TPCalibrateParam&) {}
  int TP_GetUserInfo(TPCalibrateParam&) const { return 1; }
  void SetTpSamplingTime(std::uint8_t n) { TpWk.sample_time = n; }
  // 1 when registered; 0 for an index past 31, a slot in use or a handler name the table
  // does not hold (nothing changes).
  int EntryTpCheckRect(std::uint8_t index, std::uint8_t x, std::uint8_t y, std::uint8_t w, std::uint8_t h,
                       const std::string& handler, std::uint8_t type);
  // The lowest free slot, or -1 when all are in use or the name is unknown.
  std::int8_t EntryTpCheckRectAuto(std::uint8_t x, std::uint8_t y, std::uint8_t w, std::uint8_t h,
                                   const std::string& handler, std::uint8_t type);
  void DeleteTpCheckRect(int index);
  void DeleteTpCheckRectAll();
  void TpTouchButtonCommon(std::uint16_t pad);
  // A sub-window is busy or a request is pending; none is until sub-windows exist.
  virtual bool Sub_window_busy() const { return false; }
  static bool HasTpHandler(std::string_view name);
  // std::runtime_error for a name the table does not hold.
  void CallTpHandler(const std::string& name);

  // Touch handlers reached by name.
  void TpTouchButtonA() { TpTouchButtonCommon(PAD_BUTTON_A); }
  void TpTouchButtonX() { TpTouchButtonCommon(PAD_BUTTON_X); }
  void TpTouchButtonY() { TpTouchButtonCommon(PAD_BUTTON_Y); }
  void TpTouchButtonL() { TpTouchButtonCommon(PAD_BUTTON_L); }
  void TpTouchButtonR() { TpTouchButtonCommon(PAD_BUTTON_R); }
  void TpTouchKeyRight() { TpTouchButtonCommon(PAD_KEY_RIGHT); }
  void TpTouchKeyLeft() { TpTouchButtonCommon(PAD_KEY_LEFT); }
  void TpTouchKeyUp() { TpTouchButtonCommon(PAD_KEY_UP); }
  void TpTouchKeyDown() { TpTouchButtonCommon(PAD_KEY_DOWN); }
  void TpTouchButtonInterruption() { TpTouchButtonCommon(PAD_BUTTON_START); }
  void TpTouchButtonA_0() { TpTouchButtonA_n(0); }
  void TpTouchButtonA_1() { TpTouchButtonA_n(1); }
  void TpTouchButtonA_2() { TpTouchButtonA_n(2); }
  void TpTouchButtonA_3() { TpTouchButtonA_n(3); }
  void TpTouchButtonA_4() { TpTouchButtonA_n(4); }
  void TpTouchButtonA_5() { TpTouchButtonA_n(5); }
  void TpTouchButtonA_6() { TpTouchButtonA_n(6); }
  void TpTouchButtonA_7() { TpTouchButtonA_n(7); }
  // The sub-windows' handlers; they act once the sub-windows exist.
  void TpTouchBackButton() {}
  void TpTouchButtonNOTE0() {}
  void TpTouchButtonNOTE1() {}
  void TpTouchButtonNOTE2() {}
  void TpTouchButtonNOTE3() {}
  void TpTouchButtonNOTE4() {}
  void TpTouchButtonNOTE5() {}
  void TpTouchButtonNOTE6() {}
  void TpTouchButtonNOTE7() {}
  void TpTouchPageLeft() {}
  void TpTouchPageRight() {}
  void TpTouchFastMessage() {}

  // Game routines not built yet idle on their slot.
  void Logo(GLOBAL_WK&) {}
  void Title(GLOBAL_WK&) {}
  void Game_over(GLOBAL_WK&) {}
  void Saiban_part(GLOBAL_WK&) {}
  void Tantei_part(GLOBAL_WK&) {}
  void Testimony(GLOBAL_WK&) {}
  void Questioning(GLOBAL_WK&) {}
  void Status(GLOBAL_WK&) {}
  void Note_add_disp(GLOBAL_WK&) {}
  void Deliver_judgment(GLOBAL_WK&) {}
  void Save(GLOBAL_WK&) {}
  void Episode_clear(GLOBAL_WK&) {}
  void VerirSystem(GLOBAL_WK&) {}

  // Sub-window handlers; those not built yet idle.
  using SUB_WINDOW_WK = kx::engine::SUB_WINDOW_WK;
  void sw_idle(SUB_WINDOW_WK&);
  void sw_title(SUB_WINDOW_WK&);
  void sw_houtei(SUB_WINDOW_WK&);
  void sw_select(SUB_WINDOW_WK&);
  void sw_quest(SUB_WINDOW_WK&);
  void sw_tantei(SUB_WINDOW_WK&);
  void sw_inspect(SUB_WINDOW_WK&);
  void sw_move(SUB_WINDOW_WK&);
  void sw_talk(SUB_WINDOW_WK&);
  void sw_attack(SUB_WINDOW_WK&);
  void sw_kaiwa(SUB_WINDOW_WK&);
  void sw_status(SUB_WINDOW_WK&);
  void sw_status_detail(SUB_WINDOW_WK&);
  void sw_status_3d(SUB_WINDOW_WK&);
  void sw_point(SUB_WINDOW_WK&);
  void sw_save(SUB_WINDOW_WK&);
  void sw_luminol(SUB_WINDOW_WK&);
  void sw_finger(SUB_WINDOW_WK&);
  void sw_strongbox(SUB_WINDOW_WK&);
  void sw_human(SUB_WINDOW_WK&);
  void sw_human_detail(SUB_WINDOW_WK&);
  void sw_gba_cartridge(SUB_WINDOW_WK&);
  void sw_blank(SUB_WINDOW_WK&);
  void sw_format(SUB_WINDOW_WK&);
  void Sw_Minuku(SUB_WINDOW_WK&);
  void sw_minuku_select(SUB_WINDOW_WK&);
  void Sw_Saigen(SUB_WINDOW_WK&);
  void Sw_Ashiato(SUB_WINDOW_WK&);
  void Sw_X1000(SUB_WINDOW_WK&);
  void Sw_VxMovie(SUB_WINDOW_WK&);
  void sw_verir_system(SUB_WINDOW_WK&);
  void sw_judgment(SUB_WINDOW_WK&);
  void Sw_Mixer(SUB_WINDOW_WK&);
  // Steps of the initialisations whose subsystems are not built yet.
  void Moji_plate_clear(kx::engine::MESSAGE_WK&) {}
  void sw_bar_init() {}
  void Message_init2() {}
  void lifegauge_once_init() {}
  void tex_init() {}

  static RECT RECT_HD2SD(float x, float y, float w, float h);

  // The active message window's screen (0 the story screen) and the rest offsets of its
  // backgrounds, which the quake shakes around.
  struct QuakeKeep {
    std::uint8_t mes_type = 0;
    std::uint16_t bg0_keep_h = 0, bg0_keep_v = 0, bg1_keep_h = 0, bg1_keep_v = 0;
    std::uint16_t bg2_keep_h = 0, bg2_keep_v = 0, bg3_keep_h = 0, bg3_keep_v = 0;
  };
  // Read from the message works once they exist; until then the story screen at rest 0.
  virtual QuakeKeep ActiveWindowKeep() const { return {}; }
  // Stops the quake and puts the window's screen back to its rest offsets.
  void Quake_off();

  // Saves the boot reads: the save-data folder joined with the hash key of each name.
  static std::string FilePath_System();
  static std::string FilePath_Data();
  static std::string FilePath_Auto();
  static std::string FilePath_Option();
  void CreateDirectory();
  // Reset the record; a missing file is written fresh (the write's result is answered);
  // else the file is read into the record. A failed read raises (plat::IoError or
  // CorruptDataError) and leaves the record at its defaults.
  bool ReadSaveSystem();
  bool ReadSaveOption();
  // A failed write is reported as an application error; the answer is false.
  bool WriteSaveSystem();
  bool WriteSaveOption();

  // The automatic save: the main thread takes and serialises the snapshot, one worker thread
  // writes it.
  enum AUTO_SAVE_TYPE : int {
    AUTO_SAVE_WAIT_MESSAGE = 0,  // at a page wait: snapshot and write
    AUTO_SAVE_GAME_OVER = 1,     // snapshot only, for the retry
    AUTO_SAVE_NUM = 2
  };
  void RequestAutoSave(int type);
  bool CheckAutoSaveWaitMessage() const;
  // The trial part's test whether the player may save now.
  bool CheckSaveKey() const;
  bool CheckRunAutoSave();
  void WriteSaveWorkAutomatic(std::vector<std::uint8_t> bytes);
  void ThreadMain();
  // Asks the worker to end and waits for it; a snapshot not yet written is dropped.
  void QuitThreadRequest();
  void DestructStopwatch();
  // On the main thread, each logical frame: a failed write of the worker reaches the error
  // report and clears the save mark.
  void ReportAutoSaveFailure();
  bool IsAutoSaveThreadStarted() const { return autoSaveThreadStarted_; }

  bool VXM_IsFinishedMovie() const { return true; }
  bool IsBlockTouches() const { return blockTouches->IsLock(); }
  void IsBlockTouches(bool lock) { lock ? blockTouches->Lock() : blockTouches->Unlock(); }
  void ForceUnlockInput() { blockTouches->Reset(); }

  // Work records.
  SYSTEM_WORK Sys;
  GLOBAL_WK Gwk;
  SOUND_WK SoundWk;
  SAVE_SYS Save_sys;
  SAVE_OPTION Save_option;
  JOY Joy;
  TP_WK TpWk;
  kx::engine::MESSAGE_WK Mess, Mess2;      // main window, event window
  kx::engine::STATUS_WK St;
  kx::nitro::MOVIE_WK Movie;
  kx::engine::CINEMA_WK Cinema;
  kx::nitro::ROT_BG_WK Rot_bg;
  kx::nitro::GURUGURU_WORK GuruGuruWork;
  kx::graphics::SPRITE_WK SpriteWk;
  kx::engine::SAIBAN_WK Saiban;
  kx::engine::TANTEI_WK Tantei;
  kx::engine::SUB_WINDOW_WK SwWk;
  kx::engine::VERIR_SYSTEM_WK VerirSystemWk;
  const void* SubwAlloc = nullptr;  // the sub-windows' allocation; none until they exist

  // Pools: every slot holds a record from the construction on.
  std::array<std::unique_ptr<kx::engine::INSPECT_DATA>, 32> Inspect_wk;
  std::array<std::unique_ptr<kx::engine::TALK_DATA>, 48> Talk_data;
  std::array<std::unique_ptr<kx::nitro::OAM_WK>, 128> Oam_buff2;
  std::array<std::unique_ptr<kx::engine::EFF_WK>, 16> EfWk;

  // Buffers, zero-filled.
  std::vector<std::uint16_t> Bg_tmp_buff = std::vector<std::uint16_t>(2048);
  std::array<std::vector<std::uint16_t>, 2> SlockChainBuff{std::vector<std::uint16_t>(1024),
                                                            std::vector<std::uint16_t>(1024)};
  std::vector<std::uint8_t> work_sys_mess_buff = std::vector<std::uint8_t>(10240);
  std::vector<std::uint8_t> work_mess_buff = std::vector<std::uint8_t>(0x1E000);
  std::vector<std::uint8_t> work_mess_buff2 = std::vector<std::uint8_t>(61440);
  std::vector<std::uint8_t> work_lz_buff = std::vector<std::uint8_t>(102916);
  std::vector<std::uint32_t> work_sp_buff = std::vector<std::uint32_t>(256);
  std::vector<std::uint8_t> moji_buff = std::vector<std::uint8_t>(128);
  std::vector<std::uint8_t> work_moji_plate = std::vector<std::uint8_t>(0x3000);
  std::vector<std::uint8_t> work_moji_t_plate = std::vector<std::uint8_t>(6144);
  std::vector<std::uint8_t> work_cinema_buff = std::vector<std::uint8_t>(49216);
  std::array<std::int16_t, 4> subw_tantei_move_area{};
  // Filled by the scenario set-up.
  std::array<std::span<const std::uint8_t>, 20> Note_init_data{};

  // Selected by Gwk.Rno_0; an empty slot is an idle routine.
  std::array<std::function<void(GLOBAL_WK&)>, GAME_PROC_NUM> game_proc_tbl;
  // Selected by the Rno_0 of the sub-window stack's top record; slot 22 holds no handler.
  static constexpr int SUB_WINDOW_PROC_NUM = 34;
  std::array<std::function<void(kx::engine::SUB_WINDOW_WK&)>, SUB_WINDOW_PROC_NUM> sub_window_proc_tbl;
  // One-shot deferred handlers, empty while none is pending.
  std::function<void()> Cinema_init_delay_;
  std::function<void()> item_win_draw;

  EngineEvent<>& UpdateEvent;
  EngineEvent<bool>& AppPausedEvent;
  EngineEvent<> QuitEvent;
  bool IsMovieClose = false;
  bool systemPaused = false;
  bool bInitScenario = false;
  const void* m_MovieTexture = nullptr;  // the open movie texture; none until movies exist

  // Automatic-save state. The worker shares only the slot, the event, the quit flag and the
  // failure report with the main thread.
  std::thread thread;  // none until the first automatic save gets past the gate
  std::shared_ptr<const std::vector<std::uint8_t>> saveWkAuto;  // guarded by saveWkAutoMutex
  std::mutex saveWkAutoMutex;
  kx::engine::ManualResetEvent manualResetEvent;
  std::atomic<bool> bQuitAutoSaveThread{false};
  std::optional<plat::Stopwatch> stopWatch;  // none after DestructStopwatch
  static constexpr std::int64_t INTERVAL = 3000;  // milliseconds between writes while fast-forwarding
  kx::engine::AutoSaveLinks autoSaveLinks;  // bound to the engine's own operations at construction

  // While any count is held the touch sampling reports no touch.
  std::unique_ptr<TellunTln::TlnCountingLock> blockTouches;

  KorvexSound Sound;
  KorvexFadeLinks FadeLinks;
  kx::nitro::KorvexFade Fade;
  kx::nitro::ObjSoundFadeLinks ObjLinks;
  kx::nitro::KorvexObj Obj;
  kx::nitro::BgLinks BgLinks_;
  kx::nitro::KorvexBg Bg;
  KorvexCourtCameraLinks CourtLinks;
  kx::nitro::KorvexCourtCamera Court;
  // The background works and their buffers live with the backgrounds.
  std::array<kx::nitro::BG_WK, 2>& Bgwk = Bg.Bgwk;  // 0 story screen, 1 touch screen
  kx::nitro::CG_WK& CgWk = Bg.CgWk;
  std::array<std::uint16_t, 1024>& Bg0_buff = Bg.Bg0_buff;
  std::array<std::uint16_t, 1024>& Bg1_buff = Bg.Bg1_buff;
  std::array<std::uint16_t, 2048>& Bg2_buff = Bg.Bg2_buff;
  std::array<std::uint16_t, 2048>& Bg3_buff = Bg.Bg3_buff;
  std::array<std::uint16_t, 1024>& Bg0_buff2 = Bg.Bg0_buff2;
  std::array<std::uint16_t, 1024>& Bg1_buff2 = Bg.Bg1_buff2;
  std::array<std::uint16_t, 1024>& Bg2_buff2 = Bg.Bg2_buff2;
  std::array<std::uint16_t, 2048>& Bg3_buff2 = Bg.Bg3_buff2;

  // Scalars the construction sets.
  std::uint8_t VRAM_TRANS_FLG = 1;
  int ExplodeAnimFrameSize = 8;
  int R_M_SET_NO = 53;
  int KAZURA_STOP_TIME = 70;
  int SW_CHECKMAX = 4;
  int SW_REQ_OK = 35;
  int SW_TITLE_MENU_ANG_SPEED = 24;
  int SEL_CUR_SPEED = 4, SEL_CUR_FRAME = 4;
  RECT houtei_touch_next = RECT_HD2SD(-171, 144, 1366, 608);
  RECT houtei_disp_next{904, 639, 112, 112};
  int houtei_disp_offscreen_ofsx = 160;
  bool disp_detail_ntdt = true;
  std::uint16_t Cinema_film_no_open = 65535;
  std::string texPath;

  // Inline tables.
  using NOTE_DATA = kx::tables::NOTE_DATA;
  static constexpr auto NOTEDEF_FC = kx::tables::NOTEDEF_FC;
  static constexpr auto NOTEDEF_3D = kx::tables::NOTEDEF_3D;
  static constexpr auto NOTEDEF_SP = kx::tables::NOTEDEF_SP;
  static constexpr auto NOTEDEF_XX = kx::tables::NOTEDEF_XX;
  const std::array<NOTE_DATA, 244>& Note_data_tbl = kx::tables::Note_data_tbl;
  const std::array<std::uint16_t, 49>& face_icon_tbl = kx::tables::face_icon_tbl;
  const std::array<std::int16_t, 6>& plpos_tbl = kx::tables::plpos_tbl;
  const std::array<std::uint8_t, 5>& SceEndNoTbl = kx::tables::SceEndNoTbl;
  using EXPL_CK_DATA = kx::tables::EXPL_CK_DATA;
  using POINT4 = kx::tables::POINT4;
  const std::array<EXPL_CK_DATA, 13>& expl_ck_data_tbl = kx::tables::expl_ck_data_tbl;
  const std::array<RECT, 2> title_disp_tbl{{{56, 60, 144, 32}, {56, 100, 144, 32}}};

  // Fixed-point (20.12) tuning constants of the demos, scene objects and mini-games.
  std::int32_t CUT01_WHEEL_POS_X = FX32_CONST(0);
  std::int32_t CUT01_WHEEL_POS_Y = FX32_CONST(0);
  std::int32_t CUT01_WHEEL_POS_Z = FX32_CONST(19);
  std::int32_t CUT01_WHEEL_TRS_Z_SPEED = FX32_CONST(0.0015f);
  std::int32_t CUT03_WHEEL_POS_X = FX32_CONST(0);
  std::int32_t CUT03_WHEEL_POS_Y = FX32_CONST(0);
  std::int32_t CUT03_WHEEL_POS_Z = FX32_CONST(18);
  std::int32_t CUT03_WHEEL_TRS_Z_SPEED = FX32_CONST(0.003f);
  std::int32_t CUT03_BG_SCALE = FX32_CONST(1.3125f);
  std::int32_t CUT03_BG_SCALE_SDPEED = FX32_CONST(0.00488f);
  std::int32_t CUT03_END_SIZE = FX32_CONST(1);
  std::int32_t CUT05_WHEEL_POS_X = FX32_CONST(0);
  std::int32_t CUT05_WHEEL_POS_Y = FX32_CONST(0);
  std::int32_t CUT05_WHEEL_POS_Z = FX32_CONST(17.134033f);
  std::int32_t CUT05_WHEEL_TRS_Z_SPEED = FX32_CONST(0.003409f);
  std::int32_t CUT05_BG2_SCALE = FX32_CONST(2.207031f);
  std::int32_t CUT05_BG2_SCALE_SPEED = FX32_CONST(0.001877f);
  std::int32_t CUT05_BG3_SCALE = FX32_CONST(1.5f);
  std::int32_t CUT05_BG3_SCALE_SPEED = FX32_CONST(0.001f);
  std::int32_t CUT07_WHEEL_INIT_SCALE = FX32_CONST(1.4f);
  std::int32_t CUT07_WHEEL_SCALE_SPEED = FX32_CONST(0.001f);
  std::int32_t WHEEL_SCALE_SPEED = FX32_CONST(0.0007f);
  std::int32_t WHEEL_MIN_SCALE = FX32_CONST(0.753174f);
  std::int32_t YATAI_SCALE_SPEED = FX32_CONST(0.001221f);
  std::int32_t ALL_INIT_SCALE = FX32_CONST(1.4f);
  std::int32_t FOLDER_ROT_LIMIT = FX32_CONST(0.125f);
  std::int32_t FOLDER_ROT_SPEED = FX32_CONST(0.07f);
  std::int32_t MOP_SCALE_GOAL = FX32_CONST(0.7f);
  std::int32_t MOP_SCALE_1ST = FX32_CONST(1.175f);
  std::int32_t BG3_SPDH = FX32_CONST(0.5333333f);
  std::int32_t BG3_SPDV = FX32_CONST(0.36923072f);

 protected:
  // Fields of the message and background works the object operations read, until those
  // works exist.
  std::uint32_t messStatus_ = 0;
  std::uint16_t bg256No_ = 0;  // the story screen's background number

 private:
  void BuildGameProcTbl();
  void InitTP();
  void AttachTouchLock();
  void TpCheckRectScan();
  void TpFakeFlagInject();
  void TpTouchButtonA_n(std::uint8_t n);

  void BindAutoSaveLinks();
  void StartAutoSaveThread();
  void StopAutoSaveThread();
  // Set only on the main thread.
  bool autoSaveThreadStarted_ = false;
  // Copied before the worker starts and read by it only.
  std::function<void(std::span<const std::uint8_t>, const std::string&)> autoSaveWriter_;
  std::string autoSavePath_;
  // A failed write, from the worker to the main thread.
  std::mutex autoSaveFailureMutex_;
  struct AutoSaveFailure {
    AppErrorType type;
    std::string what;
  };
  std::optional<AutoSaveFailure> autoSaveFailure_;
  plat::SystemClock ownClock_;  // when no host runs

  EngineEvents ownEvents_;  // when no host runs (a test's engine object)
  EngineEvent<bool>::Token bgmPauseToken_ = 0;
  std::uint8_t lastBadRno0_ = 0;
  int lastBadSwRno0_ = -1;
  void FillPools();
  void AttachBgBuffers(std::uint16_t* touchBg3);
  plat::Random ownRandom_;  // when no host runs
};
