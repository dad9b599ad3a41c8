#pragma once
// The message windows' works live with the script engine; the engine names them here.
#include "script/message_wk.h"

namespace kx::engine {

using kx::script::MESSAGE_WK;
using kx::script::MessageIndex;
using kx::script::MOJI_WK;
using kx::script::SELECT_MESS_WK;

}  // namespace kx::engine
