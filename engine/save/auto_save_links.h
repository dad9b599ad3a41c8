#pragma once
// What the automatic save calls beyond its own gate, throttle and worker: the snapshot,
// the serializer and the file writers live with the save work and the save files.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace kx::engine {

struct AutoSaveLinks {
  // Takes both halves of the snapshot into the save work and rewrites its top sub-window
  // routine for re-entry; false when that routine has no re-entry step (nothing is saved).
  std::function<bool()> TakeSnapshot;
  // The save work as bytes; raises on failure.
  std::function<std::vector<std::uint8_t>()> SerializeSaveWork;
  // Writes serialised bytes to the file at path, replacing it whole (a reader meets the old
  // file or the new one, never a part); raises on failure. Runs on the worker thread: it
  // may touch nothing of the live engine. Taken by the worker when it starts.
  std::function<void(std::span<const std::uint8_t>, const std::string& path)> WriteSaveWork;
  // The system file, on the main thread.
  std::function<bool()> WriteSaveSystem;
  // Messages are being fast-forwarded in the active window.
  std::function<bool()> IsRunFastMessage;
};

}  // namespace kx::engine
