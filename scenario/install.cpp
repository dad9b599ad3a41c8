/*
 * Connects the scenario handlers to the slots of the engine object. Free functions are assigned
 * directly, while the trial, game over and judgment parts are made here as shared objects and
 * passed to their own install functions. The lambdas and parts keep a reference to the engine, so
 * it must outlive them.
 */
#include "scenario/install.h"

#include <memory>

#include "engine/korvex.h"
#include "scenario/armband_icon.h"
#include "scenario/character_scenes.h"
#include "scenario/court_record.h"
#include "scenario/evidence.h"
#include "scenario/game_over.h"
#include "scenario/investigation_setup.h"
#include "scenario/judgment.h"
#include "scenario/player_hooks.h"
#include "scenario/scene_object_programs.h"
#include "scenario/talisman.h"
#include "scenario/trial_part.h"
#include "engine/bracelet_links.h"
#include "engine/court_record_links.h"
#include "engine/demo_scene_links.h"
#include "engine/expl_under_links.h"
#include "engine/person_links.h"
#include "engine/verir_holder_links.h"

namespace kx::scenario {

void Install(Korvex& k) {
  // Every number past 0 goes through the table's step, so that numbers past it are put away;
  // number 0 never reaches the programs.
  auto step = std::make_shared<SceneObjectStep>(k);
  // The counter is an int because an 8-bit one would wrap from 255 to 0 and the loop would never
  // end. The 255 slots share one step object through the captured pointer.
  for (int id = 1; id < 256; ++id)
    k.ObjLinks.SetSceneObjectProgram(static_cast<std::uint8_t>(id), [step](OBJ_WORK& w) { (*step)(w); });
  k.ObjLinks.SetPlayerException([&k](std::uint16_t seqId) { return playerException(k, seqId); });
  InstallTrial(k, std::make_shared<TrialPart>(k));
  k.Bracelet().UdewaIconLoad = UdewaIconLoad;
  k.Bracelet().UdewaIconClickCheck = UdewaIconClickCheck;
  k.CourtRecord().status_tukitukeru = status_tukitukeru;
  // The slot passes an engine and an item number; the lambda adds that engine's own game work,
  // which the handler also needs.
  k.CourtRecord().tantei_show_check = [](Korvex& e, std::uint16_t item) {
    return tantei_show_check(e, e.Gwk, item);
  };
  k.Bracelet().TalismanClickCheck = TalismanClickCheck;
  k.Person().Set_char = Set_char;
  k.ExplUnder().ExplUnderSet = ExplUnderSet;
  k.ExplUnder().ExplUnderKillAll = ExplUnderKillAll;
  k.VerirHolder().set34_copy = set34_copy;
  k.VerirHolder().set34_finish = set34_finish;
  k.DemoScene().demo_proc08 = demo_proc08;
  k.DemoScene().demo_proc0a = demo_proc0a;
  InstallInvestigation(k);
  InstallEvidence(k);
  InstallGameOver(k, std::make_shared<GameOver>(k));
  InstallJudgment(k, std::make_shared<Judgment>(k));
}

}  // namespace kx::scenario
