#pragma once
// Every contract the libraries share, as the engine holds them: only the engine's own sources
// include this; a library includes the one contract it provides or calls.
#include "engine/bracelet_links.h"
#include "engine/court_record_links.h"
#include "engine/court_window_links.h"
#include "engine/demo_scene_links.h"
#include "engine/evidence_links.h"
#include "engine/expl_under_links.h"
#include "engine/finger_entry_links.h"
#include "engine/minigame_window_links.h"
#include "engine/next_button_links.h"
#include "engine/person_links.h"
#include "engine/sub_window_links.h"
#include "engine/verir_holder_links.h"

namespace kx::engine {

struct Contracts {
  SubWindowLinks subWindow;
  BraceletLinks bracelet;
  CourtRecordLinks courtRecord;
  CourtWindowLinks courtWindow;
  ExplUnderLinks explUnder;
  EvidenceLinks evidence;
  MiniGameWindowLinks miniGameWindow;
  NextButtonLinks nextButton;
  FingerEntryLinks fingerEntry;
  PersonLinks person;
  VerirHolderLinks verirHolder;
  DemoSceneLinks demoScene;
};

}  // namespace kx::engine
