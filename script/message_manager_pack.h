#pragma once
// A text drawer made from the pack's message font: its metrics, its atlas and the glyph
// template "_Message/Message" must all be there.
#include <memory>
#include <string>

#include "script/message_manager.h"

namespace kx::script {

// None, with the reason in error, when the running host's pack lacks one of the three or the
// font does not read.
std::shared_ptr<MessageManager> MessageManagerFromPack(std::string* error);

}  // namespace kx::script
