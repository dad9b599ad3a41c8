// The engine's hold of the libraries' contracts: the one place that sees them all.
#include "engine/contracts.h"
#include "engine/korvex.h"

using namespace kx::engine;

// Each accessor hands out a mutable reference to one member of the object behind contracts_, so
// what one caller stores through it is seen by the next. They can be const because the engine's
// constness does not reach through the pointer. None tests the pointer, so contracts_ must be set
// before the first call.
SubWindowLinks& Korvex::SubWindow() const { return contracts_->subWindow; }
BraceletLinks& Korvex::Bracelet() const { return contracts_->bracelet; }
CourtRecordLinks& Korvex::CourtRecord() const { return contracts_->courtRecord; }
CourtWindowLinks& Korvex::CourtWindow() const { return contracts_->courtWindow; }
ExplUnderLinks& Korvex::ExplUnder() const { return contracts_->explUnder; }
EvidenceLinks& Korvex::Evidence() const { return contracts_->evidence; }
MiniGameWindowLinks& Korvex::MiniGameWindow() const { return contracts_->miniGameWindow; }
NextButtonLinks& Korvex::NextButton() const { return contracts_->nextButton; }
FingerEntryLinks& Korvex::FingerEntry() const { return contracts_->fingerEntry; }
PersonLinks& Korvex::Person() const { return contracts_->person; }
VerirHolderLinks& Korvex::VerirHolder() const { return contracts_->verirHolder; }
DemoSceneLinks& Korvex::DemoScene() const { return contracts_->demoScene; }
