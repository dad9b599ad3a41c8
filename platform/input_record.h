#pragma once
// A recording of the touches and keys of a run, each with the frame it was applied in, and
// the seed: played back into a headless host it repeats the run frame for frame.
//
//   kx-replay 1
//   seed 19288
//   120 down 80 720          frame, event, position in lower-screen units
//   121 up 80 720
//   300 keydown back
//   end 900                  the frame the recording stopped before
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input.h"

namespace plat {

struct RecordedInput {
  unsigned long long frame = 0;
  InputEvent event;
};

struct InputRecording {
  unsigned long long seed = 0;
  std::vector<RecordedInput> events;  // in frame order
  unsigned long long endFrame = 0;

  // Touch and key events only: the lifecycle ones (pause, quit) belong to the machine.
  static bool Records(const InputEvent& e);
};

std::string FormatRecording(const InputRecording& r);
// False, with "line N: what" in error, for a damaged or foreign text.
bool ParseRecording(std::string_view text, InputRecording& out, std::string* error);
bool ReadRecording(const std::filesystem::path& file, InputRecording& out, std::string* error);

class Host;

// Sees, and may add to, the events about to be applied in a frame of the host (numbered by the
// frames completed before it): where a run's input is recorded and a recording played back.
using InputFilter = std::function<void(unsigned long long frame, std::vector<InputEvent>& events)>;
void SetInputFilter(Host& host, InputFilter filter);
// Called by the host once a frame, before the events are applied.
void ApplyInputFilter(Host& host, unsigned long long frame, std::vector<InputEvent>& events);

// Records the touches and keys that enter the host's frames from its start until Finish.
class InputRecorder {
 public:
  explicit InputRecorder(Host& host);
  ~InputRecorder();
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;
  // The recording, ending before the frame the host would run next.
  InputRecording Finish();

 private:
  Host& host_;
  InputRecording recording_;
};

}  // namespace plat
