#pragma once
// The script operations' error log. A script that loops over the same fault would log it on
// every pass, hundreds of times a frame: each text is written at most once a frame.
#include <string_view>

namespace kx::script {

void ScriptError(std::string_view text);
// The interpreter's frame begins: every text may be written once again.
void ScriptErrorNewFrame();

}  // namespace kx::script
