#pragma once
// What the logo, title and save routines (and the continue) ask of the application shell's screens and of the
// preference store. The shell binds these; an unbound one does nothing (answers 0 / false),
// so the routines run headless and in tests.
#include <functional>
#include <string>

namespace kx::engine {

struct TitleLinks {
  // The key-value preference store.
  std::function<int(const std::string& key)> GetPreferenceInt;
  std::function<void(const std::string& key, int value)> SetPreferenceInt;
  std::function<void()> SavePreferences;
  // The terms pop-up ("Convention/ConventionPop"); calls back once when it is closed accepted.
  std::function<void(std::function<void()> onEnd)> CreateConventionPop;
  // The save/load screen ("saveload/Screen_SaveLoad") in resume mode; answers yes or no.
  std::function<void(std::function<void(bool yes)> onAnswer)> StartLoadResumption;
  // The save/load screen in save mode; the screen ends with SaveProcessingEnd.
  std::function<void(bool episodeClear)> StartSaveCommon;
  // The scene navigator's title scene and its title screen ("Screen_Title(Clone)").
  std::function<void()> GoToSceneTitle;
  // The scenes of the trial and the investigation part (a continue switches to one of them).
  // Each calls back once the switch has ended, loaded or not (none: no answer wanted).
  std::function<void(std::function<void()> onDone)> GoToSceneSaiban;
  std::function<void(std::function<void()> onDone)> GoToSceneTantei;
  // The game over's retry dialog, which stays until DestroyRetry; false when it cannot be opened.
  std::function<bool(std::function<void()> retry, std::function<void()> giveUp)> DispRetry;
  std::function<void()> DestroyRetry;
  // The two-button dialog with the localised text of a key (the key itself while no text holds it).
  std::function<void(const std::string& key, std::function<void()> right, std::function<void()> left)> DialogDouble;
  std::function<bool()> TitleScreenExists;
  std::function<void()> DispTapScreen;
  std::function<void()> EnableMenu;
  std::function<void(int chapter)> EnableEpisodeSelectFade;
  std::function<void()> UpdateTitle;
  std::function<void()> BackTitle;
  // Handheld frames to logical frames at the display rate.
  std::function<int(int frames60)> GameLoopCount;
};

}  // namespace kx::engine
