#pragma once
// Stand-in for the engine object: the part of it that the application core, the boot and
// the scene navigator drive (construction, the boot reads of the system and option saves,
// the logical frame, the reboot reset, the pause and quit hooks, the touch lock). The engine
// object proper replaces this folder; its interface keeps these names.
#include <cstdint>
#include <functional>
#include <string>

#include "app/framework/tln_counting_lock.h"
#include "engine/stand_in/korvex_event.h"

class NitroGraphic2D;
class NitroGraphic3D;
namespace plat::render {
struct Camera;
}

class Korvex {
 public:
  // The global game state: the routine numbers and what the shell reads of it.
  struct GLOBAL_WK {
    uint8_t Rno_0 = 0;  // game routine: 0 logo, 1 title, 4 investigation part
    uint8_t Rno_1 = 0;
    uint8_t Rno_2 = 0;
    uint8_t Rno_3 = 0;
    uint8_t Language_flag = 0;
    uint16_t Scenario_enable = 0;
    uint32_t System_timer = 0;  // +1 per logical frame, advanced by the flip
    void Clear() { *this = GLOBAL_WK{}; }
  };
  // The option save.
  struct SAVE_OPTION {
    uint32_t Check_sum = 0;
    float bgm_volume = 0.7f;
    float se_volume = 0.7f;
    bool vibration_flag = false;
    bool skip_flag = false;
    int32_t fps = 60;
    void Clear() { *this = SAVE_OPTION{}; }
  };
  // The system save (the part the boot reads).
  struct SAVE_SYS {
    uint32_t Check_sum = 0;
    uint16_t Scenario_enable = 16;
    void Clear() { *this = SAVE_SYS{}; }
  };

  Korvex(NitroGraphic2D* mainA, NitroGraphic2D* subB, NitroGraphic3D* g3d, plat::render::Camera* camera);
  ~Korvex();
  Korvex(const Korvex&) = delete;
  Korvex& operator=(const Korvex&) = delete;

  GLOBAL_WK Gwk;
  SAVE_OPTION Save_option;
  SAVE_SYS Save_sys;
  bool IsMovieClose = false;
  const void* m_MovieTexture = nullptr;  // the open movie texture; none until movies exist
  // While any count is held the engine's touch sampling reports no touch.
  TellunTln::TlnCountingLock blockTouches;
  bool touchesBlocked() const { return touchesBlocked_; }

  KorvexEvent<> UpdateEvent;          // raised by the core before each logical frame
  KorvexEvent<bool> AppPausedEvent;   // true when paused, false when resumed
  std::function<void()> QuitEvent;    // the automatic-save writer ends its thread on it

  // The save files: the save-data folder joined with the hash key of each name.
  static std::string FilePath_System();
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
  bool VXM_IsFinishedMovie() const { return true; }

  // One logical frame. The stand-in has no game routines: only the flip's timer moves.
  void NitroMain();
  // Clears the work records except the language and lands on the title (or the logo when the
  // logo was running).
  void Reboot();
  void OnAppPaused(bool paused);

 private:
  bool touchesBlocked_ = false;
};
