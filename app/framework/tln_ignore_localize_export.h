#pragma once
#include "platform/node.h"

// Marks objects of the UI templates that the localisation export skips; no behaviour.
class TlnIgnoreLocalizeExport : public plat::ComponentOf<TlnIgnoreLocalizeExport> {};
