// The one table from a touch handler's name to the handler: rectangles and saves hold names.
// The libraries' handlers, registered by name, come before the built-in ones.
#include <map>
#include <stdexcept>
#include <string_view>

#include "engine/korvex.h"

namespace {
using Handler = void (Korvex::*)();

const std::map<std::string_view, Handler>& Table() {
  static const std::map<std::string_view, Handler> table = {
      {"TpTouchButtonA", &Korvex::TpTouchButtonA},
      {"TpTouchButtonX", &Korvex::TpTouchButtonX},
      {"TpTouchButtonY", &Korvex::TpTouchButtonY},
      {"TpTouchButtonL", &Korvex::TpTouchButtonL},
      {"TpTouchButtonR", &Korvex::TpTouchButtonR},
      {"TpTouchKeyRight", &Korvex::TpTouchKeyRight},
      {"TpTouchKeyLeft", &Korvex::TpTouchKeyLeft},
      {"TpTouchKeyUp", &Korvex::TpTouchKeyUp},
      {"TpTouchKeyDown", &Korvex::TpTouchKeyDown},
      {"TpTouchButtonInterruption", &Korvex::TpTouchButtonInterruption},
      {"TpTouchButtonA_0", &Korvex::TpTouchButtonA_0},
      {"TpTouchButtonA_1", &Korvex::TpTouchButtonA_1},
      {"TpTouchButtonA_2", &Korvex::TpTouchButtonA_2},
      {"TpTouchButtonA_3", &Korvex::TpTouchButtonA_3},
      {"TpTouchButtonA_4", &Korvex::TpTouchButtonA_4},
      {"TpTouchButtonA_5", &Korvex::TpTouchButtonA_5},
      {"TpTouchButtonA_6", &Korvex::TpTouchButtonA_6},
      {"TpTouchButtonA_7", &Korvex::TpTouchButtonA_7},
  };
  return table;
}
}  // namespace

bool Korvex::HasTpHandler(std::string_view name) const {
  return tpHandlers_.contains(name) || Table().contains(name);
}

void Korvex::RegisterTpHandler(std::string name, TpHandler handler) {
  if (name.empty() || !handler) throw std::invalid_argument("a touch handler needs a name and a body");
  tpHandlers_[std::move(name)] = std::move(handler);
}

void Korvex::CallTpHandler(const std::string& name) {
  if (const auto own = tpHandlers_.find(name); own != tpHandlers_.end()) {
    own->second(*this);
    return;
  }
  const auto it = Table().find(name);
  // Names are checked when registered; one that still fails came from elsewhere (a save).
  if (it == Table().end()) throw std::runtime_error("no touch handler named " + name);
  (this->*(it->second))();
}

void Korvex::TpTouchButtonA_n(std::uint8_t n) {
  TpTouchButtonCommon(PAD_BUTTON_A);
  Gwk.Cursol = n;
}
