#pragma once
// The save and load window: saving to the common slot during play, loading the common save
// from the title, and the resume offer at start-up. It decides what is shown and which
// engine step runs; reading and writing the files is the engine's, reached through `Engine`.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/framework/tln_view.h"
#include "engine/global_wk.h"
#include "platform/ui/event_delegate.h"

namespace plat::ui {
class TweenAlpha;
}

class ScreenSaveLoad : public TlnView, public plat::ui::MessageTarget {
 public:
  enum class PopUpStatus { None = 0, ReturnGame = 1, GotoTitle = 2, GotoTitleNoSave = 3, LoadFail = 4, SaveFail = 5, End = 6 };
  enum class SaveLoadStatus { None = 0, Resumption = 1, Load = 2, Loading = 3, LoadSuccess = 4, Save = 5, Saveing = 6, SaveSuccess = 7, End = 8 };
  enum class SaveOverWriteStatus { None = 0, OverWrite = 1, End = 2 };
  using GLOBAL_WK = kx::engine::GLOBAL_WK;

  struct Engine {
    std::function<bool()> IsCommonLoadDataExists;
    // A save's global record; nullopt when the file is missing or cannot be read.
    std::function<std::unique_ptr<GLOBAL_WK>()> GetLoadCommonGwk, GetLoadAutoGwk;
    // Date texts; nullopt when the file's date cannot be read.
    std::function<std::optional<std::string>()> CommonDataDateString, AutoDataDateString;
    std::function<std::string()> NowDataDateString;
    std::function<const GLOBAL_WK*()> Gwk;  // the running game's record
    std::function<bool()> SaveCommon, LoadCommon, LoadAuto;
    std::function<void(int)> SaveProcessingEnd;
    std::function<void(bool isAuto)> ContinueGameStart;  // runs on beyond the window
    std::function<void()> BackTitleMenu;
    std::function<void()> CreateOption;  // unset: the packaged option screen
    std::function<bool()> IsPlaySE;
  };
  static Engine& Calls();

  static constexpr std::array<std::uint8_t, 4> ClearDataTable = {0, 2, 7, 12};
  static constexpr float ProcesEndWait = 1.0f;
  // Longest wait for playing sound effects before a resume load goes on regardless (a looping
  // effect never ends).
  static constexpr float ResumptionSeWaitLimit = 3.0f;
  static constexpr float FadeSeconds = 0.25f;

  ScreenSaveLoad() = default;
  // A copy (a template instantiated) starts afresh: nothing of a running window is copied.
  ScreenSaveLoad(const ScreenSaveLoad& o) : TlnView(o) {}
  std::unique_ptr<plat::Component> Clone() const override { return std::make_unique<ScreenSaveLoad>(*this); }

  void Init();
  void StartSaveCommon(bool isEpisodeClear);
  void StartLoadCommon();
  void StartLoadResumption(std::function<void(bool)> callback);
  void ChangeState();
  static int GetChapterNum(const GLOBAL_WK& gwk);

  void OnPressSaveLoadYesButton();
  void OnPressSaveLoadNoButton();
  void OnPressSaveOverWriteYesButton();
  void OnPressSaveOverWriteNoButton();
  void OnPressTitleButton();
  void OnPressOptionButton();
  void OnPressPopUpYesButton();
  void OnPressPopUpNoButton();
  void CloseResumptionWindowFade();
  bool ReceiveMessage(std::string_view method) override;

  PopUpStatus popUpStatus() const { return m_popUpStatus; }
  SaveLoadStatus saveLoadStatus() const { return m_saveLoadStatus; }
  SaveOverWriteStatus saveOverWriteStatus() const { return m_saveOverWriteStatus; }
  const std::string& loadDataDate() const { return m_LoadDataDate; }
  // The sprite name a part shows ("" when disabled or absent).
  std::string SpriteNameOf(const std::string& key) const;
  std::string LabelTextOf(const std::string& key) const;

 protected:
  void OnFrame() override;

 private:
  void ChangePopUpState();
  void ChangeSaveLoadState();
  void ChangeSaveOverWriteState();
  void SetInfoSaveDataPanel(const GLOBAL_WK* g, const std::string& date);
  void SetInfoSaveOverWrite();
  void SaveCommon();
  void DispReturnTitlePopUp();
  void Fade(std::function<void()> then);
  void ReturnGame();
  void GotoTitle();
  void LoadEnd();
  void CloseResumptionWindow();
  void CloseSaveLoad();
  void LoadState(std::function<bool()> loadAction);
  void LoadResumptionSeWait();
  void WaitTime(std::function<void()> action, float seconds);
  void Show(const char* key, bool on);
  void Front(const char* button);
  void SetSprite(const char* key, const std::string& name);
  void SetLabel(const char* key, const std::string& text);
  void StartLoad(bool isAuto);

  PopUpStatus m_popUpStatus = PopUpStatus::None;
  SaveLoadStatus m_saveLoadStatus = SaveLoadStatus::None;
  SaveOverWriteStatus m_saveOverWriteStatus = SaveOverWriteStatus::None;
  std::string m_LoadDataDate;
  std::unique_ptr<GLOBAL_WK> m_dispData = std::make_unique<GLOBAL_WK>();
  plat::ui::TweenAlpha* m_fadeMask = nullptr;
  bool m_initEnd = false;
  bool m_isAuto = false;
  bool m_isEpisodeClear = false;
  std::function<void(bool)> ResumptionCallback;

  // The window's routines: a step run every frame until it answers true.
  std::vector<std::function<bool()>> routines_;
};
