#pragma once
// The engine object: owns the game logic's work records, pools and handler tables and runs
// one logical frame per call of NitroMain. The shell builds one and keeps it for the process.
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
#include "engine/sub_window_req.h"
#include "engine/sub_window_wk.h"
#include "engine/subw_slot.h"
#include "engine/library_states.h"
#include "engine/tantei_wk.h"
#include "engine/joy.h"
#include "engine/korvex_constants.h"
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
#include "engine/app_core_links.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/log.h"
#include "platform/random.h"
#include "script/message_blocks.h"
#include "script/message_file.h"
#include "script/name_plate.h"

namespace kx::script {
class MessageManager;
}
namespace kx::engine {
// The libraries' contracts with one another; each header names who fills and who calls it.
struct Contracts; struct SubWindowLinks; struct BraceletLinks; struct CourtRecordLinks; struct CourtWindowLinks;
struct ExplUnderLinks; struct EvidenceLinks; struct MiniGameWindowLinks; struct NextButtonLinks; struct FingerEntryLinks;
struct PersonLinks; struct VerirHolderLinks; struct DemoSceneLinks;
}

#include "engine/korvex_links.h"  // the display services' links

class Korvex : public kx::nitro::KorvexSystemLayer, public kx::engine::KorvexConstants {
 public:
  using GLOBAL_WK = kx::engine::GLOBAL_WK;
  using RoutineNo = kx::engine::RoutineNo;
  using JOY = kx::engine::JOY;
  using SYSTEM_WORK = kx::engine::SYSTEM_WORK;
  using SOUND_WK = kx::engine::SOUND_WK;
  using SAVE_SYS = kx::engine::SAVE_SYS;
  using SAVE_OPTION = kx::engine::SAVE_OPTION;
  using SAVE_WK = kx::engine::SAVE_WK;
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
  virtual void BGControlSP() { Bg.BGControlSP(); }
  virtual void Cinema_main() { films_->Cinema_main(); }
  virtual void Message_main();
  virtual void Mess_window_main();
  virtual void Item_disp_main();
  virtual void Dicon_disp_main();
  virtual void Game_main();
  virtual void Cinema_main_delay();
  // Steps a playing court pan by one frame and ends it past its last frame (or before its
  // first when played backwards).
  virtual void Movie_play_main(kx::nitro::MOVIE_WK& movie);
  // Runs the handler of the sub-window stack's top record, guarded like the game routine.
  virtual void Sub_window_main();
  virtual void NamePlateUpdate();
  virtual void VxMovieControl() { films_->VxMovieControl(); }
  virtual void Obj_main();
  virtual void BG256_main() { BgScroll.BG256_main(Bgwk[0]); }
  virtual void FadeControl() { Fade.FadeControl(); }
  virtual void FadeControl2() { Fade.FadeControl2(); }
  virtual void SFX_Control() { Fade.SFX_Control(); }
  virtual void Bg256_expansion() { Bg.Bg256_expansion(Bgwk[0], Bgwk[0].Bg256_no); }
  virtual void SoundMain16ms();
  virtual void systemFlip();
  virtual void Quake_main();
  virtual void lifegauge_main() { LifeGauge.lifegauge_main(); }
  virtual void lifegauge_set_move(std::uint8_t state, int prm) { LifeGauge.lifegauge_set_move(state, prm); }
  virtual void lifegauge_end() { LifeGauge.lifegauge_end(); }
  void Item_disp_delay();
  // The background work (0 story, 1 touch) is between a requested picture and its set.
  bool isBusyBG_ID(int id) const { return Bg.isBusyBG_ID(id) != 0; }

  // Touch panel. A device sample (W x H pixels, the point from the lower-left corner) to raw
  // units, and raw to 256 x 192 for a screen H pixels high.
  static TPData TP_SampleDevice(int W, int H, bool touched, int px, int py, bool locked);
  static void TP_Calibrate(TPData& disp, const TPData& raw, int H);
  // Samples TouchIn.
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
  // How sub-windows press keys: the bits join fake_flag and are pressed at the end of the
  // next touch step (bits 8 and 9 press the other shoulder button than their pad values name).
  void TpTouchButton(std::uint32_t bits) { TpWk.fake_flag = static_cast<std::int32_t>(TpWk.fake_flag | bits); }
  // A sub-window changes state, or a request or button-bar request waits to be consumed.
  virtual bool Sub_window_busy() const;
  // 1 when the window on top of the sub-window stack lets request r through (stored in req,
  // replacing a pending one), 0 when refused (nothing changes).
  std::uint32_t Sub_window_req(std::uint32_t r);
  bool HasTpHandler(std::string_view name) const;
  // std::runtime_error for a name the table does not hold.
  void CallTpHandler(const std::string& name);
  // A library's touch handler under a name; it takes the place of a built-in one of the same
  // name. std::invalid_argument for an empty name or handler.
  using TpHandler = std::function<void(Korvex&)>;
  void RegisterTpHandler(std::string name, TpHandler handler);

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

  // Game routines not built yet idle on their slot.
  void Logo(GLOBAL_WK&);
  void Title(GLOBAL_WK&);
  void Game_over(GLOBAL_WK&) {}
  void Deliver_judgment(GLOBAL_WK&) {}
  void Save(GLOBAL_WK&);
  void Episode_clear(GLOBAL_WK&);

  // The logo, title and save routines' operations.
  static constexpr const char* CONVENTION_KEY = "Korvex_Convention";
  int LOGO_DISP_TIME() const;
  void CreateConventionPop();
  void load_vrklogo();
  // 1 when the system save was written; -1 when the write failed (the first-play flag is then cleared).
  int Save_sys_write();
  void LoadTitleLogo(int type);
  void EpisordStart(int episode);
  // A failed read of the automatic save raises and changes nothing.
  void EpisodeContinue(bool flag_breakpoint);
  void ContinueFromEpisodeStart();
  // Restores the save work into the live game and resumes it in its part's scene.
  void ContinueFromBreakPoint();
  // The continue after the save/load screen has read a file into the save work (the shell
  // runs it one update after the screen has gone): both screens black at once, then the
  // restore or the episode's start.
  void ContinueGameStart(bool isAuto);
  // The save entry of play: snapshot, routine backup, then the save routine.
  void SaveInitProc();
  void DownTitleBrightness() { Reg.BLDCNT = 0xC8, Reg.BLDY = 8; }
  void ResetTitleBrightness() { Reg.BLDCNT = 0, Reg.BLDY = 0; }
  void SET_RNO_TitleToDebugMenu() { Gwk.Rno_2 = 2; }
  void BackTitleMenu();
  void SaveProcessingEnd(int cursor);
  void common_save_clear(GLOBAL_WK& g);
  // The first game routine of a scenario (until the per-scenario table exists).
  static std::uint8_t ScenarioFirstRoutine(std::uint8_t scenario);
  kx::engine::TitleLinks titleLinks;
  bool m_screenTitle = false;
  std::int32_t m_clearChaper = 0;
  bool isSaveProcessing = false;
  void VerirSystem(GLOBAL_WK&) {}

  // Sub-window handlers; those not built yet idle.
  using SUB_WINDOW_WK = kx::engine::SUB_WINDOW_WK;
  // A stand-in sub-window's step: drops the pending request it cannot act on.
  void SwStandInConsume(SUB_WINDOW_WK& sw);
  std::uint8_t lastDroppedSwReq_ = 0;
  // The contracts (engine/contracts.h holds them all; a library includes the one it uses).
  kx::engine::SubWindowLinks& SubWindow() const;
  kx::engine::BraceletLinks& Bracelet() const;
  kx::engine::CourtRecordLinks& CourtRecord() const;
  kx::engine::CourtWindowLinks& CourtWindow() const;
  kx::engine::ExplUnderLinks& ExplUnder() const;
  kx::engine::EvidenceLinks& Evidence() const;
  kx::engine::MiniGameWindowLinks& MiniGameWindow() const;
  kx::engine::NextButtonLinks& NextButton() const;
  kx::engine::FingerEntryLinks& FingerEntry() const;
  kx::engine::PersonLinks& Person() const;
  kx::engine::VerirHolderLinks& VerirHolder() const;
  kx::engine::DemoSceneLinks& DemoScene() const;
  kx::engine::LibraryStates libraryStates;  // each library's own unsaved records
  // The bar's layouts, through the links.
  void sw_bar_init();
  // Steps of the initialisations whose subsystems are not built yet.
  void lifegauge_once_init() { LifeGauge.lifegauge_once_init(); }

  // The message file and its blocks (script/korvex_message_file.cpp). A damaged file is
  // reported once where it is loaded, as a fatal application error; the buffers and the
  // table of contents are then left as they were.
  static constexpr const char* MES_FILENAME = kx::script::MES_FILENAME;
  void Message_LoadSysMes();
  void LoadPacHeaderInfo();
  void LoadPacListInfo();
  void LoadSystemMessage();
  // Throws MessageFileError; dst is untouched unless the whole block fits.
  void LoadMessage(std::vector<std::uint8_t>& dst, std::uint32_t offset, std::uint32_t size);
  // Throws MessageFileError.
  std::vector<std::uint8_t> Decrypt(std::span<const std::uint8_t> src);
  // Takes the low byte of the type, as the byte overload did.
  void Message_read(std::uint32_t mess_type);
  void Mess_File_index_set(std::uint32_t mess_type);
  std::uint16_t get_hotei_mess_top(std::uint8_t sce_no) const;
  std::uint16_t get_tantei_mess_top(std::uint8_t room_no, std::uint8_t sce_no) const;
  std::uint16_t get_minigame_mess_top(std::uint32_t game_type) const;
  std::uint16_t get_detail_mess_top(std::uint8_t capter_num) const;
  void MessageBuffRecover(GLOBAL_WK& pGwk);
  // Loads block `block` of the file into one of the three buffers; false after reporting a
  // damaged file (the buffer unchanged).
  bool LoadMessageBlock(std::vector<std::uint8_t>& dst, std::uint32_t block);
  // The buffer and entry a message start takes for message `no` (the event buffer while
  // Gwk.Event_flag is set, which it clears; else the system buffer below 128, else the
  // scenario buffer); none after reporting an entry outside its block.
  struct MessageStart {
    std::vector<std::uint8_t>* buf = nullptr;
    std::uint16_t max_num = 0;
    std::uint32_t index_top = 0;
  };
  std::optional<MessageStart> SelectMessage(std::uint32_t no);
  // The buffer and entry of message no; clears Event_flag as the message start does.
  struct MessageBuffer {
    std::vector<std::uint8_t>* buf = nullptr;
    std::uint32_t k = 0;
  };
  MessageBuffer MessageBufferFor(std::uint32_t no);
  // Entry k of buf, checked against its block; none, reported once, for a message past it.
  std::optional<MessageStart> SelectMessageEntry(std::vector<std::uint8_t>& buf, std::uint32_t k);
  // Bytes of the block each buffer holds (0 before its first load).
  std::size_t MessBuffBlockBytes(const std::vector<std::uint8_t>& buf) const;
  // Bytes of a window's buffer that hold its loaded block: the whole buffer when it is none
  // of the three or was filled without a load.
  std::size_t MessBuffLoadedBytes(std::span<const std::uint8_t> buf) const;

  static RECT RECT_HD2SD(float x, float y, float w, float h);

  // Message engine: the two windows' script interpreter, its tables and the already-read marks.
  using MESSAGE_WK = kx::engine::MESSAGE_WK;

  // Built once; later calls do nothing.
  void MessageConstruction();
  void Message_init2();
  void Message_move(MESSAGE_WK& pMess);
  void ScriptSet(MESSAGE_WK& pMess);
  // Hide every glyph whatever bDisp holds; Message_trans shows them on the window's screen.
  virtual void MessageDisp(bool bDisp);
  virtual void Message_trans(MESSAGE_WK& pMess);
  void Message_set(std::uint32_t no);
  void Message_set2(std::uint32_t no, std::uint32_t type);
  void Message_init_sub(MESSAGE_WK& pMess);
  // The movie players of both 2D engines.
  virtual void ClearMediaPlayerCtrl();
  bool CheckAlreadyRead(std::uint32_t messStatus) const;
  bool IsRunFastMessage() const;
  MESSAGE_WK& Get_Active_Mess();
  const MESSAGE_WK& Get_Active_Mess() const;
  void Message_active_win_set(std::uint32_t type);
  void ChangeActiveMess();
  // Already-read marks.
  void setTalkEndFlg(GLOBAL_WK& pG, std::uint32_t no);
  std::uint32_t chkTalkEndFlg(GLOBAL_WK& pG, std::uint32_t no);
  void SceFullTalkEndFlg(GLOBAL_WK& pG);
  void SceFullTalkEndFlg2(std::uint16_t sce_no);
  void EndChapterFullTalkEndFlg();
  void initTalkEndFlg(GLOBAL_WK& pG);
  void initTalkEndFlg2(GLOBAL_WK& pG);
  void CheckScenario(std::uint32_t no);
  void AddScript(std::uint32_t no);
  // Text layout: the glyph step places the glyph `code` at write_x of its line and records it
  // on the page; centred and right-aligned lines take their start from the width scan.
  virtual void character_set(MESSAGE_WK& pMess);
  // Width of a font code in layout units; 0 without a text renderer or for a code the font lacks.
  virtual std::int16_t GetCharacterWidth(std::uint16_t code) const;
  std::int16_t Calc_LineWidth(MESSAGE_WK& pMess);
  virtual void centering_adjust(MESSAGE_WK& pMess);
  virtual void right_adjust(MESSAGE_WK& pMess);
  void moji_set(MESSAGE_WK& pMess, int moji_no);
  void MessageSetup_forBG0(const kx::engine::SUB_WINDOW_WK& sw);
  void bg0mes_plate_clear();
  std::array<float, 2> GetOffsetMessageManager() const;
  // Copies the screens' brightness to the text and the name plate (every flip).
  virtual void UpdateMessageBrightness();
  // Makes the text renderer from the pack's message font (logged and none when it is missing).
  void MessageManagerConstruction();
  // This frame's glyphs, beside the screens' own items.
  void SubmitMessage(plat::render::Renderer& renderer) const;
  // The colour table in use (perceive mode or not); none, logged, for an index past it.
  std::optional<plat::Color> MojiColor(std::uint8_t color) const;
  // Shadows only for text on background 0 while background 1 of its screen is off.
  bool MojiShadow(const MESSAGE_WK& pMess) const;
  virtual void Se_play(std::uint32_t se_no) { Sound.Se_play(se_no); }
  // The script's music decisions, made on the sound service's music status.
  void Bgm_fadein(std::uint32_t time, std::uint32_t tune);
  void Bgm_fadeout(std::uint32_t time);
  void Bgm_continue();
  void Bgm_pause();
  void Bgm_volume_set(std::uint32_t vol, std::uint32_t time);
  // The sound service as the script reaches it; a test traces these.
  virtual std::uint32_t BgmStatus() const { return Sound.getBgmStatus(); }
  virtual void BgmRequest(std::uint32_t tune, std::uint32_t time, std::uint32_t vol) { Sound.bgmRequest(tune, time, vol); }
  virtual void BgmPause(std::uint32_t time) { Sound.bgmPause(time); }
  virtual void BgmContinue(std::uint32_t time) { Sound.bgmContinue(time); }
  virtual void BgmStop() { Sound.Bgm_stop(); }
  virtual void BgmVolume(float volume, float seconds);
  virtual void Se_stop(std::uint32_t se_no, std::uint32_t time) { Sound.Se_stop(se_no, time); }
  // The story background changes to picture no on the background routine's next step.
  void ScriptBgChange(std::uint16_t no);
  // The close-up face picture of a row of the close-up table on the story screen's background 2.
  void UpcutFaceBG_Load(std::uint32_t face);
  // The court pan's record: its side and direction pick the speaker's start, the character and
  // sequence that follow it; then its start, which stops the story scroll and the quake. The
  // court camera runs the pan each frame while status is not 0 (engine/korvex_court_pan.cpp).
  virtual void ObjMovieInit(std::uint16_t movie, std::uint16_t mode, std::uint16_t next, std::uint16_t address);
  virtual void Movie_play_init(std::uint16_t first, std::uint16_t last, std::uint16_t status);
  virtual void RequestUnloadAssets();  // the core's release on its next displayed frame
  kx::engine::AppCoreLinks appCoreLinks;  // bound by the core that made the engine
  static bool IsCanRequestUnloadAssets(std::uint32_t target, std::uint32_t speed, std::uint32_t window_type);
  // Demo procedures; the demos join with the cinematics.
  void op0123_demo_proc(MESSAGE_WK& pMess);
  void op4_demo_proc(MESSAGE_WK&) {}
  // Runs the window's demo handler (slot op_no of Demo_proc_tbl) once, now; a slot past the
  // table is logged and none runs.
  void op_demo_play(MESSAGE_WK& pMess);
  // Films, movies and demos: the stand-in until the cinema library (or a test) sets its own.
  kx::engine::FilmLinks& Films() const { return *films_; }
  void SetFilmLinks(std::unique_ptr<kx::engine::FilmLinks> links);
  // Releases the pointing cursor (explanation object EXPL_POINT).
  virtual void ReleaseExplPoint();
  static constexpr std::uint8_t VXSTAT_WAIT = kx::engine::FilmLinks::VXSTAT_WAIT;
  std::uint8_t SwFlag = 0;    // the parameter a requested window reads
  bool bWaitVxMovie = false;  // a key-frame jump of the frame-timed movie is under way
  // The text renderer's offset; every glyph of one colour entry of the table in use takes another.
  virtual void SetOffsetMessageManager(float x, float y);
  virtual void ChangeCharacterColorAll(std::uint8_t old_color, std::uint8_t new_color);
  // Places the next-page arrow cell at (x, y) on the window's screen for this frame.
  virtual void Mess_yajirusi_place(const MESSAGE_WK& pMess, std::int32_t x, std::int32_t y);
  // Locks or unlocks the interface input of the UI toolkit (through its UI manager, when one runs).
  virtual void LockUiInput(bool lock);

  // The page wait's arrow: type 0 beside the text, any other at a fixed place.
  void Mess_yajirusi_disp(MESSAGE_WK& pMess, std::uint32_t type);
  // The perceive mode and the choice window's hand-over.
  void Mess_MinukuSet(std::uint8_t flag, std::uint8_t type);
  void Mess_MinukuSet(std::uint8_t flag) { Mess_MinukuSet(flag, flag != 0 ? 1 : 0); }
  void Mess_MinukuPause(std::uint32_t sw);
  void GetSelectData(kx::script::SELECT_MESS_WK& sel_data);
  void SetSelectMessage(MESSAGE_WK& pMess);
  // Text presentation helpers of the opcodes.
  void repairMojiPlate() { ChangeCharacterColorAll(2, 3); }
  std::int32_t Bunsetsu1(MESSAGE_WK& pMess);
  static std::uint32_t CheckRightJustification(std::int32_t x, std::int32_t y);
  std::int32_t waitTime = 0;  // the timed wait of 0x0c, one for both windows
  // The perceive mode's kept phrase start.
  struct PhraseStart {
    kx::script::MessageIndex index;
    std::uint16_t chara = 0, line = 0;
    std::int16_t write_x = 0;
  } bunsetsuKeep;
  // Every glyph of the page removed.
  void MessageManagerClear() { bg0mes_plate_clear(); }
  bool NamePlateExists() const { return namePlate != nullptr; }
  void NamePlateSetBrightness(float val);

  // Message windows: the picture on background 1 of the window's screen, its slide, the
  // name plate and the "next" arrow (script/message_window.cpp, script/name_plate.cpp).
  virtual void Mess_window_set(std::uint32_t type);
  // A name number past the atlas is logged and changes nothing.
  virtual void Mess_win_name_set(MESSAGE_WK& pMess, std::uint32_t name_no, std::uint32_t name_set);
  void Mess_win_set(MESSAGE_WK& pMess, bool isNoName);
  void Mess_win_clear(MESSAGE_WK& pMess);
  void Mess_win_set2(MESSAGE_WK& pMess, bool isNoName);
  std::shared_ptr<plat::render::Texture> GetMessageWindowTexture(bool isNoName, bool isWide);
  // Where the window textures come from (the scene assets, then the pack); none when absent.
  virtual std::shared_ptr<plat::render::Texture> LoadMessageWindowTexture(const std::string& path);
  void Moji_plate_clear(MESSAGE_WK& pMess);
  virtual void Mess_yajirusi_init(std::uint32_t type);
  void Mess_yajirusi_clear();
  void Mess2_yajirusi_clear();
  void yajirusi_clear();
  std::shared_ptr<plat::render::Texture> tex;  // the last window texture (texPath its path)
  kx::nitro::KX_CellAnimCtrl msgcurCtrl;      // the "next" arrow, one for both windows
  std::unique_ptr<kx::script::NamePlate> namePlate;  // from the first Mess_win_name_set on
  // This frame's plate on the active window's screen, in front of its backgrounds.
  void SubmitNamePlate(plat::render::Renderer& renderer) const;

  // The item window beside the text (script/item_window.cpp).
  void item_bg_win_disp(MESSAGE_WK& pMess);
  void item_win_draw_l_r(MESSAGE_WK& pMess);
  void item_win_draw_r_l(MESSAGE_WK& pMess);
  void item_win_draw_l_r_delay(MESSAGE_WK& pMess);
  void item_win_draw_r_l_delay(MESSAGE_WK& pMess);
  // A court-record row or face-icon number past its table is logged and sets nothing.
  void Item_char_set(MESSAGE_WK& pMess);
  void ApplyItemWindowColor(MESSAGE_WK& pMess);
  void ResetItemWindowColor();
  // Panel drawing and the icon's texture by key (nothing for a key without its picture).
  virtual void DrawItemWindowPanel(float x, float y, int sp_id, int w, int h, int type) {
    Poly.disp_panel_poly_as_obj(x, y, sp_id, w, h, 0, 0, 0, 4096, 0, 32, type);
  }
  virtual void KX_TdsCharSet(kx::nitro::OBJ_WORK& obj, std::uint16_t key);

  // The person: the speaking character on the story screen (the player work) and its motion
  // queue (script/korvex_person.cpp).
  // Plays the next queued motion; mode 0 (each frame) waits for the playing one to end.
  void UpdateMotionPlayer(int mode);
  // Starts a fade of the person: sw bit 0 in, bit 2 out; spd frames a step.
  void CharFadeSet(std::uint32_t sw, std::uint32_t spd);
  void PlVisibleSet(std::uint32_t flag);
  // The player work takes character chaNum (its low byte; 0 hides it) with sequence seqId at (x, y).
  kx::nitro::OBJ_WORK* CharSetPos(std::uint32_t chaNum, std::uint32_t seqId, std::int16_t x, std::int16_t y,
                                  std::uint32_t be);

  // Explanation objects: markers the script places over the picture (script/korvex_expl.cpp).
  // The first explanation object with that id, or none.
  kx::nitro::OBJ_WORK* get_expl_work(std::uint32_t id);
  // flag not 0 shows (setting it from its table row when it does not exist), 0 removes.
  void set_expl2(std::uint32_t id, std::uint32_t flag);
  void set_expl(std::uint32_t id, std::uint32_t flag) { set_expl2(id, flag); }
  static bool isExplObj(const kx::nitro::OBJ_WORK& work);

  // The court record's two files (script/korvex_note.cpp). sel not 0 names the profiles.
  // The index of the id's low byte when it lies below the file's count, else -1.
  std::int32_t note_item_check(std::uint32_t sel, std::uint32_t id) const;
  // The first empty entry (255), else -1.
  std::int32_t note_space_check(std::uint32_t sel) const;
  static void note_sort(kx::engine::STATUS_WK& st);

  // Opcode handlers, the slots of moji_code_proc_tbl; nonzero ends the window's frame.
  std::uint32_t moji_code00(MESSAGE_WK&); std::uint32_t moji_code01(MESSAGE_WK&); std::uint32_t moji_code02(MESSAGE_WK&);
  std::uint32_t moji_code03(MESSAGE_WK&); std::uint32_t moji_code04(MESSAGE_WK&); std::uint32_t moji_code05(MESSAGE_WK&);
  std::uint32_t moji_code06(MESSAGE_WK&); std::uint32_t moji_code08(MESSAGE_WK&); std::uint32_t moji_code09(MESSAGE_WK&);
  std::uint32_t moji_code0b(MESSAGE_WK&); std::uint32_t moji_code0c(MESSAGE_WK&); std::uint32_t moji_code0d(MESSAGE_WK&);
  std::uint32_t moji_code0e(MESSAGE_WK&); std::uint32_t moji_code0f(MESSAGE_WK&); std::uint32_t moji_code10(MESSAGE_WK&);
  std::uint32_t moji_code11(MESSAGE_WK&); std::uint32_t moji_code12(MESSAGE_WK&); std::uint32_t moji_code13(MESSAGE_WK&);
  std::uint32_t moji_code14(MESSAGE_WK&); std::uint32_t moji_code15(MESSAGE_WK&); std::uint32_t moji_code16(MESSAGE_WK&);
  std::uint32_t moji_code17(MESSAGE_WK&); std::uint32_t moji_code18(MESSAGE_WK&); std::uint32_t moji_code19(MESSAGE_WK&);
  std::uint32_t moji_code1a(MESSAGE_WK&); std::uint32_t moji_code1b(MESSAGE_WK&); std::uint32_t moji_code1c(MESSAGE_WK&);
  std::uint32_t moji_code1d(MESSAGE_WK&); std::uint32_t moji_code1e(MESSAGE_WK&); std::uint32_t moji_code1f(MESSAGE_WK&);
  std::uint32_t moji_code20(MESSAGE_WK&); std::uint32_t moji_code21(MESSAGE_WK&); std::uint32_t moji_code22(MESSAGE_WK&);
  std::uint32_t moji_code23(MESSAGE_WK&); std::uint32_t moji_code24(MESSAGE_WK&); std::uint32_t moji_code25(MESSAGE_WK&);
  std::uint32_t moji_code26(MESSAGE_WK&); std::uint32_t moji_code27(MESSAGE_WK&); std::uint32_t moji_code28(MESSAGE_WK&);
  std::uint32_t moji_code29(MESSAGE_WK&); std::uint32_t moji_code2a(MESSAGE_WK&); std::uint32_t moji_code2b(MESSAGE_WK&);
  std::uint32_t moji_code2c(MESSAGE_WK&); std::uint32_t moji_code2e(MESSAGE_WK&); std::uint32_t moji_code2f(MESSAGE_WK&);
  std::uint32_t moji_code30(MESSAGE_WK&); std::uint32_t moji_code31(MESSAGE_WK&); std::uint32_t moji_code32(MESSAGE_WK&);
  std::uint32_t moji_code33(MESSAGE_WK&); std::uint32_t moji_code34(MESSAGE_WK&); std::uint32_t moji_code35(MESSAGE_WK&);
  std::uint32_t moji_code36(MESSAGE_WK&); std::uint32_t moji_code37(MESSAGE_WK&); std::uint32_t moji_code38(MESSAGE_WK&);
  std::uint32_t moji_code39(MESSAGE_WK&); std::uint32_t moji_code3a(MESSAGE_WK&); std::uint32_t moji_code3b(MESSAGE_WK&);
  std::uint32_t moji_code3c(MESSAGE_WK&); std::uint32_t moji_code3d(MESSAGE_WK&); std::uint32_t moji_code3e(MESSAGE_WK&);
  std::uint32_t moji_code3f(MESSAGE_WK&); std::uint32_t moji_code40(MESSAGE_WK&); std::uint32_t moji_code41(MESSAGE_WK&);
  std::uint32_t moji_code42(MESSAGE_WK&); std::uint32_t moji_code43(MESSAGE_WK&); std::uint32_t moji_code44(MESSAGE_WK&);
  std::uint32_t moji_code46(MESSAGE_WK&); std::uint32_t moji_code47(MESSAGE_WK&); std::uint32_t moji_code48(MESSAGE_WK&);
  std::uint32_t moji_code49(MESSAGE_WK&); std::uint32_t moji_code4a(MESSAGE_WK&); std::uint32_t moji_code4b(MESSAGE_WK&);
  std::uint32_t moji_code4c(MESSAGE_WK&); std::uint32_t moji_code4d(MESSAGE_WK&); std::uint32_t moji_code4e(MESSAGE_WK&);
  std::uint32_t moji_code4f(MESSAGE_WK&); std::uint32_t moji_code50(MESSAGE_WK&); std::uint32_t moji_code51(MESSAGE_WK&);
  std::uint32_t moji_code52(MESSAGE_WK&); std::uint32_t moji_code53(MESSAGE_WK&); std::uint32_t moji_code54(MESSAGE_WK&);
  std::uint32_t moji_code55(MESSAGE_WK&); std::uint32_t moji_code56(MESSAGE_WK&); std::uint32_t moji_code57(MESSAGE_WK&);
  std::uint32_t moji_code58(MESSAGE_WK&); std::uint32_t moji_code59(MESSAGE_WK&); std::uint32_t moji_code5a(MESSAGE_WK&);
  std::uint32_t moji_code5b(MESSAGE_WK&); std::uint32_t moji_code5c(MESSAGE_WK&); std::uint32_t moji_code5d(MESSAGE_WK&);
  std::uint32_t moji_code5e(MESSAGE_WK&); std::uint32_t moji_code5f(MESSAGE_WK&); std::uint32_t moji_code60(MESSAGE_WK&);
  std::uint32_t moji_code61(MESSAGE_WK&); std::uint32_t moji_code62(MESSAGE_WK&); std::uint32_t moji_code63(MESSAGE_WK&);
  std::uint32_t moji_code64(MESSAGE_WK&); std::uint32_t moji_code65(MESSAGE_WK&); std::uint32_t moji_code66(MESSAGE_WK&);
  std::uint32_t moji_code67(MESSAGE_WK&); std::uint32_t moji_code68(MESSAGE_WK&); std::uint32_t moji_code69(MESSAGE_WK&);
  std::uint32_t moji_code6a(MESSAGE_WK&); std::uint32_t moji_code6b(MESSAGE_WK&); std::uint32_t moji_code6c(MESSAGE_WK&);
  std::uint32_t moji_code6d(MESSAGE_WK&); std::uint32_t moji_code6e(MESSAGE_WK&); std::uint32_t moji_code6f(MESSAGE_WK&);
  std::uint32_t moji_code70(MESSAGE_WK&); std::uint32_t moji_code71(MESSAGE_WK&); std::uint32_t moji_code72(MESSAGE_WK&);
  std::uint32_t moji_code73(MESSAGE_WK&); std::uint32_t moji_code74(MESSAGE_WK&); std::uint32_t moji_code75(MESSAGE_WK&);
  std::uint32_t moji_code76(MESSAGE_WK&); std::uint32_t moji_code77(MESSAGE_WK&); std::uint32_t moji_code7a(MESSAGE_WK&);
  std::uint32_t moji_code7b(MESSAGE_WK&); std::uint32_t moji_code7d(MESSAGE_WK&); std::uint32_t moji_code7e(MESSAGE_WK&);
  std::uint32_t moji_code7f(MESSAGE_WK&); std::uint32_t moji_code80(MESSAGE_WK&); std::uint32_t moji_code81(MESSAGE_WK&);
  std::uint32_t moji_code82(MESSAGE_WK&); std::uint32_t moji_code83(MESSAGE_WK&); std::uint32_t moji_code84(MESSAGE_WK&);
  std::uint32_t moji_code85(MESSAGE_WK&); std::uint32_t moji_code86(MESSAGE_WK&); std::uint32_t moji_code87(MESSAGE_WK&);
  std::uint32_t moji_code88(MESSAGE_WK&); std::uint32_t moji_code89(MESSAGE_WK&); std::uint32_t moji_code8a(MESSAGE_WK&);
  std::uint32_t moji_code8b(MESSAGE_WK&); std::uint32_t moji_code8c(MESSAGE_WK&); std::uint32_t moji_code8d(MESSAGE_WK&);
  std::uint32_t moji_code8e(MESSAGE_WK&); std::uint32_t moji_code8f(MESSAGE_WK&);
  std::uint32_t moji_code_dummy(MESSAGE_WK&);
  // One pass of a two- or three-way choice.
  std::uint32_t ChoiceStep(MESSAGE_WK& pMess, bool threeWay);
  // The lock at that index of Gwk.slock; none (logged) outside the five.
  kx::engine::SlockData* GetSlockData(std::uint16_t index);
  // Both windows' read marks go to the game-over block's; the active window starts the
  // scenario's game-over message (the last scenario's past the table).
  void SetGameoverMess();
  // Brings the lock's chains back after a pause.
  virtual void SlockRestore() { Slock.SlockRestore(); }

  std::array<std::function<std::uint32_t(MESSAGE_WK&)>, MOJI_CODE_NUM> moji_code_proc_tbl;
  std::array<std::function<void(MESSAGE_WK&)>, 5> Demo_proc_tbl;  // by op_no
  std::array<std::function<void()>, 17> Ins_change_tbl;            // by the argument of 0x67
  // The text renderer; none until the message construction finds the font (or a test sets one).
  std::shared_ptr<kx::script::MessageManager> messageManager;
  std::array<plat::Color, 4> FontColorNormal{{{0.941177f, 0.941177f, 0.941177f, 1},
                                              {0.952941f, 0.356863f, 0.137255f, 1},
                                              {0.356863f, 0.698039f, 0.937255f, 1},
                                              {0.047059f, 0.92549f, 0, 1}}};
  std::array<plat::Color, 4> FontColorMinuku{{{0.941177f, 0.941177f, 0.941177f, 1},
                                              {0.5f, 0.5f, 0.5f, 1},
                                              {0.952941f, 0.356863f, 0.137255f, 1},
                                              {0.047059f, 0.92549f, 0, 1}}};
  std::uint8_t bInitialized = 0;

  // The active message window's screen (0 the story screen) and the rest offsets of its
  // backgrounds, which the quake shakes around.
  struct QuakeKeep {
    std::uint8_t mes_type = 0;
    std::uint16_t bg0_keep_h = 0, bg0_keep_v = 0, bg1_keep_h = 0, bg1_keep_v = 0;
    std::uint16_t bg2_keep_h = 0, bg2_keep_v = 0, bg3_keep_h = 0, bg3_keep_v = 0;
  };
  // Read from the active message window.
  virtual QuakeKeep ActiveWindowKeep() const;
  // Stops a running quake and puts the window's screen back to its rest offsets.
  void Quake_off();
  // The same on another pair of records (a save snapshot's); engine/quake_off.h defines it.
  template <class Gw, class Rg>
  static void Quake_off(Gw& gwk, Rg& reg, const QuakeKeep& k);

  // The save files: the save-data folder joined with the hash key of each name.
  static std::string FilePath_System();
  static std::string FilePath_Data();
  static std::string FilePath_Auto();
  static std::string FilePath_Option();
  void CreateDirectory();

  using SaveBytes = std::vector<std::uint8_t>;
  // The serial form of a record graph; kx::serial::SaveFormatError when it has none.
  template <kx::serial::SerialRecord T>
  static SaveBytes SerializeSaveWork(const T& record) {
    return kx::serial::Serialize(record);
  }
  // Packs, enciphers and writes S (the previous file kept as its backup). A failure is
  // reported as an application error (lack of storage or fatal) and the answer is false.
  bool WriteSaveWork(std::span<const std::uint8_t> serial, const std::string& path);
  // What WriteSaveWork does with a failure (kx::save::WriteSaveFile's); on the main thread.
  void ReportSaveWriteFailure(const std::string& path, const std::exception& failure);
  // S of the file (its backup when the file cannot be read). plat::IoError (ENOENT when
  // absent) or kx::serial::SaveFormatError.
  SaveBytes ReadSaveWork(const std::string& path) const;
  SaveBytes ReadSaveWork() const { return ReadSaveWork(FilePath_Auto()); }
  // Reset the record; a missing file is written fresh (the write's result is answered);
  // else the file is read into the record. A failed read raises (plat::IoError or
  // kx::serial::SaveFormatError) and leaves the record at its defaults.
  bool ReadSaveSystem();
  bool ReadSaveOption();
  // A failed write is reported as an application error; the answer is false.
  bool WriteSaveSystem();
  bool WriteSaveOption();
  // The manual save of the snapshot in Swk: false when its top sub-window routine has no
  // re-entry step or it cannot be serialised (nothing written), else both writes' results.
  bool SaveCommon();
  // S into Swk; a failure raises and leaves Swk as it was.
  void DeserializeSaveWork(std::span<const std::uint8_t> serial);
  // S as a separate save work; null when S holds another root record.
  static std::unique_ptr<SAVE_WK> GetDeserializeSaveWork(std::span<const std::uint8_t> serial);
  // Read into Swk when the file exists; nothing when it does not. Failures raise, Swk kept.
  void LoadCommon();
  void LoadAuto();
  using SaveGwk = decltype(SAVE_WK::Gwk);
  // The saved global work of a slot for its preview; nullopt when the file does not exist.
  std::unique_ptr<SaveGwk> GetLoadCommonGwk() const;
  std::unique_ptr<SaveGwk> GetLoadAutoGwk() const;
  static bool IsCommonLoadDataExists();
  static bool IsAutoLoadDataExists();
  // The file's last write, local, as a slot date; empty when there is no file.
  std::string CommonDataDateString() const;
  std::string AutoDataDateString() const;
  std::string NowDataDateString() const;
  std::string StringDateFormat(std::time_t time) const;
  // The current language's bytes of the system save.
  void Set_save_first_flag(std::uint8_t flag) { Save_sys.Set_save_first_flag(Gwk.Language_flag, flag); }
  void Set_save_info(std::uint8_t info) { Save_sys.Set_save_info(Gwk.Language_flag, info); }
  std::uint8_t Get_save_info() const { return Save_sys.Get_save_info(Gwk.Language_flag); }
  void Check_sum_make_sys() { Save_sys.Check_sum_make_sys(); }
  bool Check_sum_check_sys() const { return Save_sys.Check_sum_check_sys(); }
  void Check_sum_make() { Swk.Check_sum = SAVE_SYS::CHECK_SUM; }
  bool Check_sum_check() const { return Swk.Check_sum == SAVE_SYS::CHECK_SUM; }
  // Fails a chosen step of the save files' writes (tests).
  plat::WriteFault saveWriteFault;

  // The automatic save: the main thread takes and serialises the snapshot, one worker thread
  // writes it.
  enum AUTO_SAVE_TYPE : int {
    AUTO_SAVE_WAIT_MESSAGE = 0,  // at a page wait: snapshot and write
    AUTO_SAVE_GAME_OVER = 1,     // snapshot only, for the retry
    AUTO_SAVE_NUM = 2
  };
  virtual void RequestAutoSave(int type);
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

  bool IsBlockTouches() const { return blockTouches->IsLock(); }
  void IsBlockTouches(bool lock) { lock ? blockTouches->Lock() : blockTouches->Unlock(); }
  void ForceUnlockInput() { blockTouches->Reset(); }

  // The save work. The snapshot copies the live records into Swk by value (the saved
  // objects and the lock control included), so a later snapshot or a change of the live
  // state never shows in an earlier one; the restore copies Swk back and rebuilds what is
  // not plain data.
  using SAVEOBJ = kx::engine::SAVEOBJ;
  using SaveObjBuffer = SAVE_WK::SaveObjBuffer;
  void CreateSaveWorkMain();
  void CreateSaveWorkSub();
  // Clears the 32 records (a record shared with another save work is replaced by one of
  // its own first), then KX_SaveObjWork; 0.
  int SaveObj(SaveObjBuffer& buffer);
  // The live objects in ordering-table order, BE_NOSAVE and killed ones left out, at most
  // 32; the count.
  int KX_SaveObjWork(SaveObjBuffer& buffer);
  // Up to the first record of kind 0; a record finding no free work is skipped.
  void KX_LoadObjWork(const SaveObjBuffer& buffer);
  void RestoreObj(const SaveObjBuffer& buffer);
  void RestoreSaveWork();
  void Restore_Cinema();
  void Restore_FaceUp(int face_no);

  // Steps of the snapshot and the restore that rebuild what a save does not hold; the swirl's,
  // the sub-window backgrounds' and the cinema's do nothing until those subsystems join.
  virtual bool KX_PushTextureEx(kx::graphics::TEX_RECORD_INFO& record);
  virtual bool KX_PopTextureEx(kx::graphics::TEX_RECORD_INFO* record);
  virtual void Message_recover();  // the scenario's block and the window's read mark
  virtual void Moji_restore_vram(kx::engine::MESSAGE_WK& mess);  // when the page was shown
  virtual void NamePlateRestore(kx::engine::MESSAGE_WK& mess);   // from the window's speaker
  virtual void Item_win_restore(kx::engine::MESSAGE_WK& mess);   // an item window opening or open
  virtual void lifegauge_init();
  virtual void RestoreGuruGuru();
  virtual void sw_bg_return(kx::engine::SUB_WINDOW_WK& sw, int level);
  virtual void Bg_face_load(int face_no);  // the close-up face, logged and skipped past the table
  // The restore and the lock opcode reach the five steps above (and SlockRestore) through
  // these hooks; by default each is the engine's own function. None puts the default back.
  kx::engine::RestoreHooks& Restore() const { return *restoreHooks_; }
  void SetRestoreHooks(std::unique_ptr<kx::engine::RestoreHooks> hooks);

  // Work records.
  SYSTEM_WORK Sys;
  GLOBAL_WK Gwk;
  SOUND_WK SoundWk;
  SAVE_SYS Save_sys;
  SAVE_OPTION Save_option;
  JOY Joy;
  TP_WK TpWk;
  kx::engine::TouchSample TouchIn;  // set by the shell before each logical frame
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
  kx::nitro::RegReferenceArray Cut01VOfsTbl{Reg};  // the story screen's vertical offsets by layer
  SAVE_WK Swk;  // the last snapshot or the last save read
  std::unique_ptr<SAVE_WK> SwkGameOver;  // the retry snapshot during a game over
  bool m_IsRestoreCinema = false;
  // A switch to the trial or investigation scene is under way: set by the trial's set-up,
  // cleared by the navigator's answer to it or to a restore's switch.
  bool bGoToSaiban = false;
  // The navigator's answer clearing bGoToSaiban, harmless once the engine is gone.
  std::function<void()> SceneSwitchDone();
  kx::engine::SubwSlot SubwAlloc;  // the running mini-game's work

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
  // Filled by the scenario set-up.
  std::array<std::span<const std::uint8_t>, 20> Note_init_data{};
  // The message file's table of contents, and what each message buffer holds.
  kx::script::PAC_HEADER MesNum;
  kx::script::PacListTable mes_info{};
  std::size_t work_sys_mess_bytes = 0, work_mess_bytes = 0, work_mess_bytes2 = 0;
  kx::script::MessageFileErrorKind mesFileError = kx::script::MessageFileErrorKind::None;  // the last damage found
  // Block numbers of each kind of message.
  std::array<std::uint8_t, 20> file_opening_num_tbl = kx::script::MakeMessageBlockTables().file_opening_num_tbl;
  std::array<std::uint8_t, 21> file_houtei_num_tbl = kx::script::MakeMessageBlockTables().file_houtei_num_tbl;
  std::array<std::array<std::uint8_t, 24>, 24> file_room_num_tbl = kx::script::MakeMessageBlockTables().file_room_num_tbl;

  // Selected by Gwk.Rno_0; an empty slot is an idle routine.
  std::array<std::function<void(GLOBAL_WK&)>, GAME_PROC_NUM> game_proc_tbl;
  // Selected by the Rno_0 of the sub-window stack's top record; slot 22 holds no handler.
  static constexpr int SUB_WINDOW_PROC_NUM = kx::engine::SW_MAX_STATE;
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
  std::unique_ptr<IMovieTexture> m_MovieTexture;  // the open film's movie, none while no film is open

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
  // The object links only keep a reference to the fade control, which is made after the
  // objects because it reads their speaking character.
  kx::nitro::ObjSoundFadeLinks ObjLinks;
  kx::nitro::KorvexObj Obj;
  kx::nitro::KorvexFade Fade;
  KorvexBgLinks BgLinks_;
  kx::nitro::KorvexBg Bg;
  // The objects' colour effects by name (ObjLinks reaches it).
  kx::nitro::KorvexColor Color;
  KorvexCourtCameraLinks CourtLinks;
  kx::nitro::KorvexCourtCamera Court;
  KorvexLayoutLinks LayoutLinks_{*this};
  // The touch screen's layer layouts, its button bar and the background patterns; the
  // sub-windows and scene-object programs call it as they are built.
  kx::nitro::KorvexBgLayout BgLayout{*this, Bg, LayoutLinks_};
  KorvexGuruguruLinks GuruguruLinks_{Fade, Bg, Sound};
  kx::nitro::KorvexGuruguru Guruguru;  // the swirl; stepped by the story picture's update
  KorvexSlockLinks SlockLinks_{*this};
  // The secret lock's chains and locks; stepped by the story picture's update.
  kx::nitro::KorvexSlock Slock{Reg, SlockLinks_,
                               {Gwk.slockCtrl.get(), &Bg.Bgwk[0].Bg256_no, &Gwk.Debug_flag, &Gwk.Status_flag[0],
                                &Gwk.Quake_timer, &Gwk.Quake_power, &Gwk.Fade_status}};
  KorvexScrollLinks ScrollLinks_{*this, Slock, Guruguru, Court};
  kx::nitro::KorvexBgScroll BgScroll;
  KorvexLifeGaugeLinks LifeGaugeLinks_;
  kx::nitro::KorvexLifeGauge LifeGauge;
  kx::graphics::KorvexTexture Tex;
  kx::graphics::KorvexSprite Sprite;  // the touch screen's sprites (m_rendererList)
  kx::graphics::KorvexModel Model;    // the 3D models (Obj3DWork)
  kx::graphics::KorvexPoly Poly;      // the touch-panel polygons (m_polyCtrl)
  // The cells drawn off screen; the renderers live while a dummy shows one.
  kx::graphics::OffScreenRendererOwner OffScreen;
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
  int SW_TITLE_MENU_ANG_SPEED = 24;
  int SEL_CUR_SPEED = 4, SEL_CUR_FRAME = 4;
  RECT houtei_touch_next = RECT_HD2SD(-171, 144, 1366, 608);
  RECT houtei_disp_next{904, 639, 112, 112};
  int houtei_disp_offscreen_ofsx = 160;
  bool disp_detail_ntdt = true;
  std::uint16_t Cinema_film_no_open = 65535;
  std::string texPath;

  const std::array<RECT, 2> title_disp_tbl{{{56, 60, 144, 32}, {56, 100, 144, 32}}};

 protected:
  // A field of the background works the object operations read, until those works exist.
  std::uint16_t bg256No_ = 0;  // the story screen's background number

 private:
  void BuildGameProcTbl();
  void InitTP();
  void AttachTouchLock();
  void TpCheckRectScan();
  void TpFakeFlagInject();
  void TpTouchButtonA_n(std::uint8_t n);

  // The message step's guards, per window: a cursor outside its buffer parks the window until
  // its next message start; a script that keeps running into the word budget is reported once,
  // until it hands a frame back by itself.
  struct MessGuard {
    bool halted = false;
    bool budgetReported = false;
    std::int32_t tracedAt = -1;  // the byte of the opcode the trace named last
  };
  std::array<MessGuard, 2> messGuard_{};
  MessGuard& GuardOf(const MESSAGE_WK& pMess) { return messGuard_[&pMess == &Mess ? 0 : 1]; }
  // The entry of message k in a block: index and index_top; past the buffer when unreadable.
  void MessageCall(MESSAGE_WK& pMess, std::uint16_t k);
  void MarkUnlessSuppressed(MESSAGE_WK& pMess);
  bool ScriptFlagCheck(std::uint32_t id, std::uint32_t n);
  void ScriptFlagSet(std::uint32_t id, std::uint32_t n, std::uint32_t val);
  void GlyphStep(MESSAGE_WK& pMess, bool& endFrame);
  void BuildMojiCodeProcTbl();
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
  std::map<std::string, TpHandler, std::less<>> tpHandlers_;  // the libraries' touch handlers
  std::unique_ptr<kx::engine::FilmLinks> films_ = std::make_unique<kx::engine::FilmLinks>();
  std::unique_ptr<kx::engine::Contracts> contracts_;
  std::unique_ptr<kx::engine::RestoreHooks> restoreHooks_ = std::make_unique<kx::engine::EngineRestoreHooks>(*this);
  void FillPools();
  void ClearGameWorks();
  void AttachBgBuffers(std::uint16_t* touchBg3);
  plat::Random ownRandom_;  // when no host runs
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // scene answers may come late
};
