#pragma once
// A video clip decoded into a texture. The player has no clock of its own: its time moves
// only when the caller advances it, so a run on the simulated clock shows the same frames
// every time. Preparing opens the clip and decodes its first picture; the completion is
// reported once, at the first PollPrepared after it.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/render/texture.h"

namespace plat::video {

enum class VideoFault {
  None,
  Io,           // the file is missing or unreadable
  Malformed,    // no container or no decodable picture in it
  Unsupported,  // no decoder for its video stream
};

class VideoPlayer {
 public:
  // The target texture (RGBA, bilinear): each picture is fitted to its height, aspect kept,
  // centred, the rest black.
  VideoPlayer(int targetWidth, int targetHeight, std::string name = "video");
  ~VideoPlayer();
  VideoPlayer(const VideoPlayer&) = delete;
  VideoPlayer& operator=(const VideoPlayer&) = delete;

  // Opens the clip; false with fault() set when it cannot be shown. A clip prepared before
  // is closed first.
  bool Prepare(const std::filesystem::path& file);
  void Close();
  // True once, after a Prepare that succeeded.
  bool PollPrepared();
  bool IsPrepared() const { return prepared_; }

  void Play() { if (prepared_) playing_ = true; }
  void Pause() { playing_ = false; }
  bool IsPlaying() const { return playing_; }

  // Seconds from the clip's start.
  double Time() const { return time_; }
  void SetTime(double seconds);
  // Moves the time on while playing.
  void Advance(double seconds) { if (playing_) SetTime(time_ + seconds); }
  // Seconds; 0 before preparing.
  double Length() const { return length_; }
  double FrameRate() const { return frameRate_; }
  int ClipWidth() const { return clipWidth_; }
  int ClipHeight() const { return clipHeight_; }

  // Puts the picture due at Time() into the texture. False (and fault() set) when the clip
  // stops decoding.
  bool UpdateTexture();
  const std::shared_ptr<render::Texture>& texture() const { return texture_; }

  VideoFault fault() const { return fault_; }
  const std::string& faultText() const { return faultText_; }

 private:
  struct Decoder;
  bool Fail(VideoFault f, std::string text);
  void ClearTexture();  // opaque black

  std::shared_ptr<render::Texture> texture_;
  std::unique_ptr<Decoder> dec_;
  bool prepared_ = false;
  bool preparedPending_ = false;
  bool playing_ = false;
  double time_ = 0;
  double length_ = 0;
  double frameRate_ = 0;
  int clipWidth_ = 0, clipHeight_ = 0;
  VideoFault fault_ = VideoFault::None;
  std::string faultText_;
};

}  // namespace plat::video
