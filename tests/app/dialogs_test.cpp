// Dialogs: each holds one count of the engine's touch lock for its whole life, its buttons
// close it after their action, the back key presses the right button, and the connection
// indicator blocks input exactly while its lock is held.
#include <gtest/gtest.h>

#include "app/connection_indicator.h"
#include "app/convention_pop.h"
#include "app/dialog_double_button.h"
#include "app/dialog_retry.h"
#include "app/dialog_single_button.h"
#include "app/framework/app_back_key.h"
#include "app/parental_consent_pop.h"
#include "platform/open_url.h"
#include "platform/ui/collider.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "tests/app/shell_scene.h"

namespace {

// Shared fixture for the dialog and notice tests, with helpers to tap a dialog and to ask whether
// it is still there.
class Dialogs : public kxtest::ShellScene {
 protected:
  // The terms test installs an opener that captures a local vector by reference, so it is taken
  // out before another test can call it.
  ~Dialogs() override { plat::SetUrlOpener(nullptr); }
  // The pointer is looked up among the root's direct children before it is dereferenced, so a node
  // already freed simply gives false.
  bool Alive(plat::Node* n) {
    for (auto& c : root()->children())
      if (c.get() == n) return !n->IsDestroyed();
    return false;
  }
  // A tap on a point of a dialog, then time for the press animation and the handler.
  void TapDialog(float x, float y) {
    // Coordinates are relative to the dialog's centre with y upwards: (0, -140) is the middle of
    // the single dialog's Base button, (-200, -140) lies on the left button of a pair.
    frames().TapAt(frames().frame(), DialogX(x), DialogY(y));
    frames().Step(30);
  }
};

TEST_F(Dialogs, TwoDialogsHoldTwoCountsAndTouchesComeBackOnlyWhenBothAreGone) {
  plat::Node* a = DialogManager::DialogSingle("one", nullptr);
  plat::Node* b = DialogManager::DialogDouble("two", nullptr, nullptr);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(touchLock().Count(), 2);
  EXPECT_TRUE(touchesBlocked());
  a->Destroy();
  // The count is read after a step, once the destroyed dialog has had a frame to go.
  frames().Step();
  EXPECT_EQ(touchLock().Count(), 1);
  EXPECT_TRUE(touchesBlocked());
  b->Destroy();
  frames().Step();
  EXPECT_EQ(touchLock().Count(), 0);
  EXPECT_FALSE(touchesBlocked());
}

TEST_F(Dialogs, ADialogShownBeforeTheEngineExistsTakesNothingAndGivesNothingBack) {
  // With the lock detached, the dialog finds nothing to take a count from when it is created.
  EngineTouchLock::Detach(&touchLock());
  plat::Node* a = DialogManager::DialogSingle("early", nullptr);
  // Attached again before the dialog goes, so that a wrong release would have a lock to act on:
  // the count below would then fall from 1 to 0.
  EngineTouchLock::Attach(&touchLock());
  touchLock().Lock();  // someone else's count
  a->Destroy();
  frames().Step();
  EXPECT_EQ(touchLock().Count(), 1);
}

TEST_F(Dialogs, TheSingleDialogShowsItsTextCoversTheScreenAndClosesAfterItsAction) {
  int taps = 0;
  plat::Node* d = DialogManager::DialogSingle("本文", [&] { ++taps; });
  auto* dlg = d->GetComponent<DialogSingleButton>();
  EXPECT_EQ(dlg->Labels()->at("Label_Body")->text(), "本文");
  EXPECT_EQ(d->GetComponent<plat::ui::BoxCollider>()->size, (plat::Vec3{3072, 3072, 0}));  // twice 1536
  EXPECT_FALSE(d->Find("Mask")->activeSelf());
  dlg->SetIsDispMask(true);
  EXPECT_TRUE(d->Find("Mask")->activeSelf());
  // Base is the only button here; its tap has to run the action once and then remove the dialog.
  TapDialog(0, -140);
  EXPECT_EQ(taps, 1);
  EXPECT_FALSE(Alive(d));
}

TEST_F(Dialogs, TheDialogIsDrawnOnTheTouchScreenInFrontWithItsMaskOverBothScreens) {
  plat::Node* d = DialogManager::DialogSingle("x", nullptr);
  d->GetComponent<DialogSingleButton>()->SetIsDispMask(true);
  frames().Step();
  const auto* mask = ItemOf("Mask");
  const auto* base = ItemOf("Base");
  ASSERT_TRUE(mask && base);
  // The mask is centred on y -384, the dialog's centre: it runs from -1920 to 1152, which is 3072
  // high, and from -1024 to 1024 across.
  EXPECT_EQ(kxtest::MeshBounds(*mask->mesh), (plat::Rect{-1024, -384 - 1536, 2048, 3072}));
  EXPECT_FLOAT_EQ(mask->mesh->colors[0].a, 0.6f);
  // Base is 300 by 96 around (0, -524), that is 140 below the dialog's centre.
  EXPECT_EQ(kxtest::MeshBounds(*base->mesh), (plat::Rect{-150, -384 - 140 - 48, 300, 96}));
  EXPECT_GT(mask->sortKey, base->sortKey);  // the mask is drawn first, behind the button
  for (auto& it : host().renderer().submitted()) {  // nothing of the dialog drawn before the mask
    if (it.mesh->name != "Mask") {
      // The comparison is strict, so an item sharing the mask's key fails too.
      EXPECT_LT(it.sortKey, mask->sortKey) << it.mesh->name;
    }
  }
}

TEST_F(Dialogs, ATouchOutsideTheButtonsIsCaughtByTheDialog) {
  plat::Node* screenButton = root()->CreateChild("under");
  // The collider spans x 350 to 450 and y -750 to -650, well away from the dialog's own button.
  screenButton->transform().position = {400, -700, 0};
  screenButton->AddComponent<plat::ui::BoxCollider>()->size = {100, 100, 0};
  int taps = 0;
  auto* b = screenButton->AddComponent<plat::ui::Button>();
  b->onClick.push_back(plat::ui::EventDelegate([&] { ++taps; }));
  plat::Node* d = DialogManager::DialogSingle("x", nullptr);
  // Touch x is world x plus 512 and touch y is world y negated, so this lands on the centre of the
  // button underneath. Without the dialog's screen-wide collider, taps would become 1.
  frames().TapAt(frames().frame(), 912, 700);
  frames().Step(5);
  EXPECT_EQ(taps, 0);
  EXPECT_TRUE(Alive(d));
}

TEST_F(Dialogs, AnUnsetActionStillClosesTheDialog) {
  // A null action must be skipped without skipping the close that follows it.
  plat::Node* d = DialogManager::DialogSingle("x", nullptr);
  TapDialog(0, -140);
  EXPECT_FALSE(Alive(d));
}

TEST_F(Dialogs, TheBackKeyPressesBaseOnTheSingleAndBaseRightOnTheDoubleDialog) {
  int single = 0, right = 0, left = 0;
  plat::Node* s = DialogManager::DialogSingle("s", [&] { ++single; });
  // An open dialog has its handler on the back key; calling it stands for the key press.
  ASSERT_TRUE(AppBackKey::Delegate());
  AppBackKey::Delegate()();
  frames().Step(30);
  EXPECT_EQ(single, 1);
  EXPECT_FALSE(Alive(s));
  // The right action comes first in the argument list, the left one second.
  plat::Node* d = DialogManager::DialogDouble("d", [&] { ++right; }, [&] { ++left; });
  auto* dd = d->GetComponent<DialogDoubleButton>();
  // The right button carries No and the left one Yes, so the back key answers No.
  EXPECT_EQ(dd->Sprites()->at("TextRight")->spriteName(), "Button_No_US");
  EXPECT_EQ(dd->Sprites()->at("TextLeft")->spriteName(), "Button_Yes_US");
  AppBackKey::Delegate()();
  frames().Step(30);
  EXPECT_EQ(right, 1);
  EXPECT_EQ(left, 0);
  EXPECT_FALSE(Alive(d));
  EXPECT_FALSE(AppBackKey::Delegate());  // the chain is empty again
}

TEST_F(Dialogs, TheLeftButtonOfTheDoubleDialogRunsTheLeftAction) {
  int right = 0, left = 0;
  DialogManager::DialogDouble("d", [&] { ++right; }, [&] { ++left; });
  // Only the left action may run, which also catches the two callbacks being swapped.
  TapDialog(-200, -140);
  EXPECT_EQ(left, 1);
  EXPECT_EQ(right, 0);
}

TEST_F(Dialogs, TheRetryDialogOfTheGameOverScreenStaysOpenAfterATap) {
  DialogRetry* r = DialogRetry::Create();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->node()->parent(), root());
  r->IsAutoDestroy = false;
  int retries = 0;
  // Here the first action belongs to the left button, the reverse of DialogDouble's order.
  r->Init([&] { ++retries; }, nullptr);
  TapDialog(-200, -140);
  EXPECT_EQ(retries, 1);
  EXPECT_TRUE(Alive(r->node()));
  // A dialog that stays open keeps its count, so input below it remains blocked.
  EXPECT_EQ(touchLock().Count(), 1);
}

TEST_F(Dialogs, ASecondDialogManagerRemovesItsObject) {
  host().world().CreateNode("second")->AddComponent<DialogManager>();
  frames().Step();
  EXPECT_EQ(host().world().FindRoot("second"), nullptr);
  // Removing the second manager must not clear the shared instance.
  EXPECT_NE(DialogManager::SharedInstance(), nullptr);
}

// Adds a connection indicator under the scene's root, so each test starts with one that nobody
// holds yet.
class Indicator : public Dialogs {
 protected:
  Indicator() {
    host().world().Instantiate(*kx::BuildConnectionIndicatorTemplate(), root());
    // The indicator is reached through its shared instance, not through the node that Instantiate
    // makes.
    ci_ = ConnectionIndicator::SharedInstance();
  }
  // Not owned: the node belongs to the scene.
  ConnectionIndicator* ci_;
};

TEST_F(Indicator, IsShownAndBlocksInputExactlyWhileHeld) {
  ASSERT_NE(ci_, nullptr);
  EXPECT_FALSE(ci_->node()->activeSelf());
  ci_->SetIsLock(true);
  // Holds nest: two locks need two releases, so after the first release below the indicator is
  // still locked.
  ci_->SetIsLock(true);
  EXPECT_TRUE(ci_->node()->activeSelf());
  EXPECT_FALSE(camera()->inputEnabled());
  EXPECT_EQ(touchLock().Count(), 1);  // one count for the whole hold
  ci_->SetIsLock(false);
  EXPECT_TRUE(ci_->IsLock());
  ci_->SetIsLock(false);
  EXPECT_FALSE(ci_->node()->activeSelf());
  EXPECT_TRUE(camera()->inputEnabled());
  EXPECT_EQ(touchLock().Count(), 0);
}

TEST_F(Indicator, ATapLockHidesTheBallAndMaskOnlyWhileItIsHeld) {
  // A tap lock is also a hold: input is blocked, but nothing is drawn for it.
  ci_->SetIsTapLock(true);
  EXPECT_TRUE(ci_->IsTapLock());
  EXPECT_FALSE(ci_->node()->Find("Ball")->activeSelf());
  EXPECT_FALSE(ci_->node()->Find("Mask")->activeSelf());
  ci_->SetIsTapLock(false);
  EXPECT_FALSE(ci_->IsLock());
  // The children's own flags are restored on release, or the next ordinary hold would show an
  // empty indicator.
  EXPECT_TRUE(ci_->node()->Find("Ball")->activeSelf());
  EXPECT_TRUE(ci_->node()->Find("Mask")->activeSelf());
}

TEST_F(Indicator, ForceUnlockReleasesEveryCountAtOnceWithOneReport) {
  touchLock().Lock();  // another holder's count
  for (int i = 0; i < 3; ++i) ci_->SetIsLock(true);
  // One count from the other holder plus one for the indicator, however many holds it has: 1 + 1,
  // not 1 + 3.
  EXPECT_EQ(touchLock().Count(), 2);
  ci_->ForceUnlock();
  EXPECT_EQ(ci_->Count(), 0);
  EXPECT_FALSE(ci_->node()->activeSelf());
  EXPECT_EQ(touchLock().Count(), 1);  // its own count went, the other stayed
  // A late release after a forced one must neither go below zero nor take the other holder's
  // count.
  ci_->SetIsLock(false);  // nothing more to give back
  EXPECT_EQ(touchLock().Count(), 1);
}

TEST_F(Indicator, AHoldBegunBeforeTheEngineLockExistedReleasesNothingOfIt) {
  EngineTouchLock::Detach(&touchLock());
  // The hold starts while no lock is attached, so the indicator has no count to remember.
  ci_->SetIsLock(true);
  EngineTouchLock::Attach(&touchLock());
  touchLock().Lock();
  ci_->SetIsLock(false);
  // The remaining count is the one taken directly above; releasing the hold must leave it alone.
  EXPECT_EQ(touchLock().Count(), 1);
  EXPECT_FALSE(ci_->holdsTouchLock());
}

TEST_F(Dialogs, TheNoticeWithoutPanelClosesOnItsFirstFrame) {
  // The node has no Panel child, so there is nothing to fade and the end call comes at once.
  plat::Node* n = root()->CreateChild("notice");
  auto* pop = n->AddComponent<ParentalConsentPop>();
  int ended = 0;
  pop->PopUpEndCall = [&] { ++ended; };
  frames().Step();
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(Alive(n));
}

TEST_F(Dialogs, TheNoticeWithAPanelWaitsTwoSecondsThenFadesForAboutOne) {
  plat::Node* n = root()->CreateChild("notice");
  n->CreateChild("Panel")->AddComponent<plat::ui::Panel>();
  auto* pop = n->AddComponent<ParentalConsentPop>();
  int ended = 0;
  pop->PopUpEndCall = [&] { ++ended; };
  int frame = 0;
  // The limit of 400 frames makes a notice that never ends fail below instead of hanging the run.
  while (ended == 0 && frame < 400) {
    frames().Step();
    ++frame;
  }
  EXPECT_EQ(ended, 1);
  // At 60 frames a second the wait takes 120 frames and the fade about 60, so the end must fall
  // between frames 178 and 182.
  EXPECT_GE(frame, 2 * 60 + 58);
  EXPECT_LE(frame, 3 * 60 + 2);
}

TEST_F(Dialogs, TheTermsPopUpShowsTheEnglishTextsOpensItsLinksAndClosesWithItsCall) {
  std::vector<std::string> opened;
  // Links are recorded in the order they are opened instead of leaving the test.
  plat::SetUrlOpener([&](const std::string& u) { opened.push_back(u); });
  plat::Node* n = KorvexUIManager::SharedInstance()->LoadChild(ConventionPop::kResource);
  ASSERT_NE(n, nullptr);
  EXPECT_FALSE(n->Find("ScrollViewJp")->activeSelf());
  EXPECT_FALSE(n->Find("BtnGroup_Jp")->activeSelf());
  EXPECT_TRUE(n->Find("ScrollViewEn")->activeSelf());
  EXPECT_TRUE(n->Find("BtnGroup_En")->activeSelf());
  auto* pop = n->GetComponent<ConventionPop>();
  int closed = 0;
  pop->PopUpEndCall = [&] { ++closed; };
  // The three buttons sit at x -320, 0 and 320: the first two open a link each and leave the
  // pop-up open, the third closes it.
  TapDialog(-320, -150);
  TapDialog(0, -150);
  EXPECT_EQ(opened, (std::vector<std::string>{ConventionPop::CONVENTION_URL()[0], ConventionPop::CONVENTION_URL()[1]}));
  TapDialog(320, -150);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(Alive(n));
}

}  // namespace
