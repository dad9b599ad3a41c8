/*
 * Runs the title screen: tap prompt, main menu and sideways episode list. Most menu handlers store
 * a next step with ReplaceFinished and start PlayMask(true); once the mask covers the screen,
 * RunFinished runs that step, which may fade back. selectEpisode is shared: the arrows change it,
 * UpdateScrollViewTarget turns it into a spring target, and UpdateTitle reads it back from the
 * scroll position while the list shows. FindParts must run before the rest; parts it does not find
 * stay null and are skipped.
 */
#include "app/screens/screen_title.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/screens/screen_save_load.h"
#include "app/screens/screen_templates.h"
#include "app/widgets/ui_back_event.h"
#include "platform/ui/grid.h"
#include "platform/ui/panel.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/sprite.h"
#include "platform/ui/tween.h"

using plat::Vec3;

ScreenTitle::Engine& ScreenTitle::Calls() {
  static Engine e;
  return e;
}

// The button and sprite maps come first, then the parts, because OnInit needs them. The debug root
// is kept only if the GoToSceneDebug hook is already set at this point.
void ScreenTitle::OnCreate() {
  InitInternalButton();
  InitInternalSprite();
  FindParts();
  OnInit();
  if (Calls().GoToSceneDebug) return;  // the debug button stays
  if (DebugDispRoot != nullptr) {
    // The maps must not keep the debug controls that go with their root.
    std::vector<std::string> gone;
    if (Buttons())
      for (auto& [name, b] : *Buttons())
        for (plat::Node* n = b ? b->node() : nullptr; n != nullptr; n = n->parent())
          if (n == DebugDispRoot) {
            gone.push_back(name);
            break;
          }
    // Removed in a second pass, so the map is not changed while the loop above walks it.
    for (auto& name : gone) RemoveButton(name);
    DebugDispRoot->Destroy();
  }
  DebugDispRoot = nullptr;
}

void ScreenTitle::FindParts() {
  plat::Node* n = node();
  tapScreenText = n->FindDeep("TapScreenText");
  titleMenu = n->FindDeep("TitleMenu");
  titleSelect = n->FindDeep("TitleSelect");
  DebugDispRoot = n->FindDeep("DebugDispRoot");
  if (auto* g = n->FindDeep("MenuGrid")) menuUIGrid = g->GetComponent<plat::ui::Grid>();
  if (auto* g = n->FindDeep("SelectGrid")) selectUIGrid = g->GetComponent<plat::ui::Grid>();
  if (auto* s = n->FindDeep("ScrollView")) scrollView = s->GetComponent<plat::ui::ScrollView>();
  if (auto* f = n->FindDeep("FadeMask")) {
    fadeMask = f->GetComponent<plat::ui::TweenAlpha>();
    if (fadeMask == nullptr) fadeMask = f->AddComponent<plat::ui::TweenAlpha>();
  }
  for (int i = 0; i < SenarioNum; ++i)
    if (auto* m = n->FindDeep("EpisodeMask" + std::to_string(i))) episodeMask[i] = m->GetComponent<plat::ui::Sprite>();
}

plat::Node* ScreenTitle::ButtonNode(const char* name) const {
  if (!Buttons()) return nullptr;
  auto it = Buttons()->find(name);
  return it == Buttons()->end() || it->second == nullptr ? nullptr : it->second->node();
}

void ScreenTitle::SetButtonActive(const char* name, bool on) {
  if (plat::Node* b = ButtonNode(name)) b->SetActive(on);
}

// The fallback of 1 keeps the divisions in UpdateEpisodeSelect away from zero when there is no
// grid.
float ScreenTitle::CellWidth() const { return selectUIGrid != nullptr ? selectUIGrid->cellWidth : 1.0f; }

void ScreenTitle::OnInit() {
  DispMenuButton();
  selectEpisode = 0;
  if (titleMenu) titleMenu->SetActive(true);
  if (titleSelect) titleSelect->SetActive(true);
}

// Buttons on offer go under the grid and the others move out to titleMenu before Reposition, so
// the layout keeps no place for them. ContinueButton goes in first and comes out again when no
// common save is reported.
void ScreenTitle::DispMenuButton() {
  plat::Node* grid = menuUIGrid ? menuUIGrid->node() : nullptr;
  for (const char* name : {"ContinueButton", "EpisodeSelectButton"}) {
    SetButtonActive(name, true);
    if (plat::Node* b = ButtonNode(name); b && grid) b->SetParent(grid);
  }
  SetButtonActive("NewGameButton", false);
  if (plat::Node* b = ButtonNode("NewGameButton"); b && titleMenu) b->SetParent(titleMenu);
  bool saveExists = Calls().IsCommonLoadDataExists && Calls().IsCommonLoadDataExists();
  if (!saveExists) {
    SetButtonActive("ContinueButton", false);
    if (plat::Node* b = ButtonNode("ContinueButton"); b && titleMenu) b->SetParent(titleMenu);
  }
  if (grid) grid->SetActive(true);
  SetButtonActive("OptionButton", true);
  if (menuUIGrid) {
    menuUIGrid->SetEnabled(true);
    menuUIGrid->Reposition();
  }
  if (titleMenu) titleMenu->SetActive(true);
  if (titleSelect) titleSelect->SetActive(false);
}

void ScreenTitle::DispTapScreen() {
  if (tapScreenText) tapScreenText->SetActive(true);
  HideButton();
  if (titleMenu) titleMenu->SetActive(true);
  if (titleSelect) titleSelect->SetActive(false);
}

void ScreenTitle::EnableMenu() {
  DispMenuButton();
  if (tapScreenText) tapScreenText->SetActive(false);
  if (Calls().DownTitleBrightness) Calls().DownTitleBrightness();
}

// Fades to alpha 1 going forward and to 0 going back. The end of either runs what the list holds
// at that time, so a caller may still change the list after starting the fade.
void ScreenTitle::PlayMask(bool forward) {
  if (fadeMask == nullptr) {
    // No mask to wait for: the next step runs at once.
    if (forward) RunFinished();
    return;
  }
  fadeMask->node()->SetActive(true);
  plat::ui::TweenAlpha::Begin(fadeMask->node(), FadeSeconds, forward ? 1.0f : 0.0f);
  fadeMask->onFinished.push_back(plat::ui::EventDelegate([this] { RunFinished(); }));
}

// Keeps at most one step waiting. DispTitleSelect and EnableMenuFade are passed as one-shot
// because they start the fade back, whose end runs the list again.
void ScreenTitle::ReplaceFinished(std::function<void()> f, bool oneShot) {
  fadeFinished_.clear();
  plat::ui::EventDelegate d(std::move(f));
  d.oneShot = oneShot;
  fadeFinished_.push_back(std::move(d));
}

void ScreenTitle::RunFinished() { plat::ui::Execute(fadeFinished_, node()); }

// Opens the episode list without a fade to cover: the mask jumps to full and then fades away.
// Clearing the list keeps the end of that fade from running an older step.
void ScreenTitle::EnableEpisodeSelectFade(int select) {
  selectEpisode = select;
  if (fadeMask) {
    fadeMask->node()->SetActive(true);
    plat::ui::TweenAlpha::Begin(fadeMask->node(), 0, 1.0f);  // covering at once
  }
  PlayMask(false);
  fadeFinished_.clear();
  DispTitleSelect();
}

void ScreenTitle::BackTitle() {
  PlayMask(false);
  fadeFinished_.clear();
  EpisodeButtonUpdate();
}

void ScreenTitle::UpdateTitle() {
  if (titleSelect && titleSelect->ActiveInHierarchy()) UpdateEpisodeSelect();
}

// An enabled TweenScale on the menu grid is taken to mean that the buttons are still moving.
bool ScreenTitle::IsButtonAnimation() const {
  if (menuUIGrid == nullptr) return false;
  auto* s = menuUIGrid->node()->GetComponent<plat::ui::TweenScale>();
  return s != nullptr && s->enabled();
}

void ScreenTitle::HideButton() {
  if (Buttons())
    for (auto& [name, b] : *Buttons())
      if (b) b->node()->SetActive(false);
}

void ScreenTitle::DispButton() {
  if (Buttons())
    for (auto& [name, b] : *Buttons())
      if (b) b->node()->SetActive(true);
}

void ScreenTitle::EnableLoad() {
  ReplaceFinished([this] { CreateLoad(); }, false);
  PlayMask(true);
}

void ScreenTitle::EnableEpisodeSelect(int select) {
  ReplaceFinished([this] { DispTitleSelect(); }, true);
  PlayMask(true);
  selectEpisode = select;
}

void ScreenTitle::EnableOption() {
  ReplaceFinished([this] { CreateOption(); }, false);
  PlayMask(true);
}

void ScreenTitle::OnPressEpisodeFirst() {
  if (Calls().EpisordStart) Calls().EpisordStart(0);
}

// The episode is read when the fade ends, not at the press. OnPressEpisodeFirst has no fade and
// passes 0.
void ScreenTitle::OnPressEpisordStartButton() {
  ReplaceFinished([this] { OnFinishedEpisordStartFade(); }, false);
  PlayMask(true);
}

// EpisodeButtonUpdate keeps the index in range by hiding the arrow at each end. The flag tells
// UpdateEpisodeSelect that a button moves the panel, and scrolling stays off until it comes to
// rest.
void ScreenTitle::OnPressLeftEpisodeButton() {
  selectEpisode -= 1;
  isEpisodeMoveButtonTouch = true;
  if (scrollView) scrollView->SetEnabled(false);
  UpdateScrollViewTarget();
}

void ScreenTitle::OnPressRightEpisodeButton() {
  selectEpisode += 1;
  isEpisodeMoveButtonTouch = true;
  if (scrollView) scrollView->SetEnabled(false);
  UpdateScrollViewTarget();
}

void ScreenTitle::OnPressSelectBackButton() {
  ReplaceFinished([this] { EnableMenuFade(); }, true);
  PlayMask(true);
}

void ScreenTitle::GoToDebug() {
  if (Calls().SET_RNO_TitleToDebugMenu) Calls().SET_RNO_TitleToDebugMenu();
  if (Calls().ResetTitleBrightness) Calls().ResetTitleBrightness();
  if (Calls().GoToSceneDebug) Calls().GoToSceneDebug();
}

void ScreenTitle::EpisodeContinue(int flag_breakpoint) {
  if (Calls().EpisodeContinue) Calls().EpisodeContinue(flag_breakpoint);
}

void ScreenTitle::DispMainMenu() {
  DispMenuButton();
  if (titleMenu) titleMenu->SetActive(true);
  if (titleSelect) titleSelect->SetActive(false);
  PlayMask(false);
}

void ScreenTitle::CreateLoad() {
  if (Calls().CreateLoad) {
    Calls().CreateLoad();
    return;
  }
  // StartLoadCommon has to follow the opening, as it sets the window up and selects the load
  // panel.
  if (plat::Node* n = kx::OpenScreenOverUI(kx::kSaveLoadScreenResource))
    if (auto* w = n->GetComponent<ScreenSaveLoad>()) w->StartLoadCommon();
}

void ScreenTitle::CreateOption() {
  if (Calls().CreateOption) {
    Calls().CreateOption();
    return;
  }
  kx::OpenScreenOverUI(kx::kOptionScreenResource);
}

void ScreenTitle::OnFinishedEpisordStartFade() {
  if (Calls().EpisordStart) Calls().EpisordStart(selectEpisode);
}

void ScreenTitle::EnableMenuFade() {
  PlayMask(false);
  fadeFinished_.clear();
  EnableMenu();
}

// DispButton turns on every button in the map, so EpisodeButtonUpdate must follow to hide an arrow
// again. The panel is then put on its spring target at once, with no slide.
void ScreenTitle::DispTitleSelect() {
  DispButton();
  EpisodeButtonUpdate();
  if (titleMenu) titleMenu->SetActive(false);
  if (titleSelect) titleSelect->SetActive(true);
  UpdateScrollViewTarget();
  if (scrollView) {
    if (auto* spring = scrollView->node()->GetComponent<plat::ui::SpringPanel>()) {
      Vec3 t = spring->target;
      // The clip moves opposite to the panel, so the visible area stays put: a target x of -800
      // gives an offset of 800.
      if (auto* p = scrollView->node()->GetComponent<plat::ui::Panel>()) p->clipOffset = {-t.x, -t.y};
      scrollView->node()->transform().position = t;
    }
  }
  PlayMask(false);
  if (plat::Node* back = ButtonNode("BackButton"))
    if (auto* ev = back->GetComponent<UIBackEvent>()) ev->DispFront(fadeMask);
}

// The panel moves left one cell per episode: with cells 400 wide, episode 2 has its target at x
// -800.
void ScreenTitle::UpdateScrollViewTarget() {
  if (scrollView == nullptr) return;
  auto* spring = scrollView->node()->GetComponent<plat::ui::SpringPanel>();
  if (spring == nullptr) return;
  EpisodeButtonUpdate();
  spring->SetEnabled(true);
  spring->target = {-CellWidth() * static_cast<float>(selectEpisode), 0, 0};
}

void ScreenTitle::EpisodeButtonUpdate() {
  SetButtonActive("LefttButton", true);
  SetButtonActive("RightButton", true);
  if (selectEpisode < 1) SetButtonActive("LefttButton", false);
  if (selectEpisode > SenarioNum - 2) SetButtonActive("RightButton", false);
  SetButtonActive("StartEpisodeButton", true);
}

void ScreenTitle::UpdateEpisodeSelect() {
  if (scrollView == nullptr) return;
  plat::Node* sv = scrollView->node();
  auto* spring = sv->GetComponent<plat::ui::SpringPanel>();
  if (spring == nullptr) return;
  const float cw = CellWidth();
  Vec3 pos = sv->transform().position;
  const float lo = -static_cast<float>(SenarioNum - 1) * cw;
  // Holds the panel between the first and last cell. With four cells of 400, x runs from -1200 to
  // 0, so -1300 becomes -1200. The spring target moves there too, or it would pull the panel away
  // again.
  if (pos.x > 0 || pos.x < lo) {
    float bound = pos.x > 0 ? 0.0f : lo;
    if (auto* p = sv->GetComponent<plat::ui::Panel>()) p->clipOffset = {-bound, -pos.y};
    pos.x = bound;
    sv->transform().position = pos;
    spring->target = pos;
  }
  Vec3 t = spring->target;
  Vec3 p = sv->transform().position;
  // Counts whole cells passed, as the cast cuts toward zero: with cells of 400, x -780 gives 1 and
  // -800 gives 2. The start button is hidden during the move, so the midway value is not offered.
  selectEpisode = -static_cast<int>(p.x / cw);
  float dx = pos.x - t.x, dy = pos.y - t.y, dz = pos.z - t.z;
  // A drag more than half a cell from its target is let go. An arrow move starts about a whole
  // cell away, which is why the flag exempts it.
  if (std::sqrt(dx * dx + dy * dy + dz * dz) > cw / 2 && !isEpisodeMoveButtonTouch) {
    scrollView->Press(false);
    scrollView->SetEnabled(false);
  }
  // The comparison is exact: arrows, start button and scrolling come back once the panel is right
  // on its target.
  if (p.x != t.x || p.y != t.y || p.z != t.z) {
    SetButtonActive("StartEpisodeButton", false);
    SetButtonActive("LefttButton", false);
    SetButtonActive("RightButton", false);
  } else {
    EpisodeButtonUpdate();
    scrollView->SetEnabled(true);
    isEpisodeMoveButtonTouch = false;
  }
  for (auto* m : episodeMask) {
    if (m == nullptr || m->node()->parent() == nullptr) continue;
    // The mask darkens with its cell's distance from the centre and is full from half a cell on.
    // With cells of 400, a cell 100 away gets 100 / 200, half of EpisodeMaskAlphaMax.
    float f = std::clamp(std::fabs(pos.x + m->node()->parent()->transform().position.x) / (cw / 2), 0.0f, 1.0f);
    m->color.a = EpisodeMaskAlphaMax * f;
  }
}

// A message is a bare name, so the episode for EnableEpisodeSelect comes from episodeSelectParam.
// Names not listed here return false.
bool ScreenTitle::ReceiveMessage(std::string_view method) {
  if (method == "EnableLoad") EnableLoad();
  else if (method == "EnableEpisodeSelect") EnableEpisodeSelect(episodeSelectParam);
  else if (method == "EnableOption") EnableOption();
  else if (method == "OnPressEpisodeFirst") OnPressEpisodeFirst();
  else if (method == "OnPressEpisordStartButton") OnPressEpisordStartButton();
  else if (method == "OnPressLeftEpisodeButton") OnPressLeftEpisodeButton();
  else if (method == "OnPressRightEpisodeButton") OnPressRightEpisodeButton();
  else if (method == "OnPressSelectBackButton") OnPressSelectBackButton();
  else if (method == "GoToDebug") GoToDebug();
  else return false;
  return true;
}
