#pragma once
// The title screen: the tap prompt, the main menu and the episode carousel. The engine's
// title routine drives it; it calls back into the engine through `Engine`, so the screen
// stands without the engine object (the shell wires the calls to Korvex).
#include <array>
#include <functional>
#include <string_view>

#include "app/framework/tln_view.h"
#include "platform/ui/event_delegate.h"

namespace plat::ui {
class Grid;
class ScrollView;
class SpringPanel;
class Sprite;
class TweenAlpha;
class TweenScale;
}  // namespace plat::ui

class ScreenTitle : public TlnView, public plat::ui::MessageTarget {
 public:
  static constexpr int SenarioNum = 5;
  static constexpr float EpisodeMaskAlphaMax = 0.5f;
  // Seconds of one cover or uncover of the fade mask.
  static constexpr float FadeSeconds = 0.25f;

  // The engine operations the screen calls; unset ones do nothing (false for the query).
  struct Engine {
    std::function<bool()> IsCommonLoadDataExists;
    std::function<void()> DownTitleBrightness;
    std::function<void()> ResetTitleBrightness;
    std::function<void(int)> EpisordStart;
    std::function<void(int)> EpisodeContinue;
    std::function<void()> SET_RNO_TitleToDebugMenu;
    // Set only in a run started with the debug menu; without it the title drops its debug
    // button and GoToDebug only leaves the game routine idle.
    std::function<void()> GoToSceneDebug;
    // Stand-ins for opening the load window / the option screen (unset: the packaged templates).
    std::function<void()> CreateLoad;
    std::function<void()> CreateOption;
  };
  static Engine& Calls();

  std::unique_ptr<plat::Component> Clone() const override { return std::make_unique<ScreenTitle>(*this); }

  // Called by the engine.
  void OnInit();
  void DispTapScreen();
  void EnableMenu();
  void EnableEpisodeSelectFade(int select);
  void BackTitle();
  void UpdateTitle();
  bool IsButtonAnimation() const;
  void HideButton();
  void DispButton();

  // Control handlers.
  void EnableLoad();
  void EnableEpisodeSelect(int select);
  void EnableOption();
  void OnPressEpisodeFirst();
  void OnPressEpisordStartButton();
  void OnPressLeftEpisodeButton();
  void OnPressRightEpisodeButton();
  void OnPressSelectBackButton();
  void GoToDebug();
  void EpisodeContinue(int flag_breakpoint);
  void DispMainMenu();
  bool ReceiveMessage(std::string_view method) override;

  int selectEpisode = 0;
  bool isEpisodeMoveButtonTouch = false;
  // The value "EpisodeSelectButton" passes.
  int episodeSelectParam = 0;

  plat::Node* tapScreenText = nullptr;
  plat::ui::Grid* menuUIGrid = nullptr;
  plat::ui::Grid* selectUIGrid = nullptr;
  plat::ui::ScrollView* scrollView = nullptr;
  plat::Node* titleMenu = nullptr;
  plat::Node* titleSelect = nullptr;
  std::array<plat::ui::Sprite*, SenarioNum> episodeMask{};
  plat::ui::TweenAlpha* fadeMask = nullptr;
  plat::Node* DebugDispRoot = nullptr;

  // The fade mask's finish callbacks (run when a cover or uncover ends).
  std::vector<plat::ui::EventDelegate>& FadeFinished() { return fadeFinished_; }
  plat::Node* ButtonNode(const char* name) const;

 protected:
  void OnCreate() override;

 private:
  void FindParts();
  void DispMenuButton();
  void DispTitleSelect();
  void UpdateScrollViewTarget();
  void EpisodeButtonUpdate();
  void UpdateEpisodeSelect();
  void CreateLoad();
  void CreateOption();
  void OnFinishedEpisordStartFade();
  void EnableMenuFade();
  void SetButtonActive(const char* name, bool on);
  void PlayMask(bool forward);
  void ReplaceFinished(std::function<void()> f, bool oneShot);
  void RunFinished();
  float CellWidth() const;

  std::vector<plat::ui::EventDelegate> fadeFinished_;
};
