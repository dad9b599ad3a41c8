#pragma once
// The fourth opening demo's scan-line picture, built once for its work record.
#include "engine/message_wk.h"

namespace kx::cinema {

// Builds the picture into the record of mess when the record is the fourth demo's and has
// none yet; with no message work, no record or a record of another kind it does nothing.
void OpDemo4_Load_ScanLine(kx::engine::MESSAGE_WK* pMess);

}  // namespace kx::cinema
