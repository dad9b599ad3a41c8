#pragma once
// A movie texture on a clock the test moves: ready at once (or after some frames), playing
// moves the position, a seek takes a set number of frames, the end is reached at the clip's
// length and a looping movie starts again on the next step, as the movie controller does.
#include <memory>
#include <string>
#include <vector>

#include "cinema/cinema_film.h"
#include "display/movie/movie_texture.h"
#include "platform/render/texture.h"

namespace kxtest {

class FakeMovie : public IMovieTexture {
 public:
  explicit FakeMovie(int lengthMs) : length(lengthMs) {}

  // One displayed frame of ms milliseconds.
  void Step(double ms) {
    if (readyIn > 0) --readyIn;
    if (seekingFor > 0) {
      if (--seekingFor == 0) pos = seekTarget;
      return;
    }
    if (end && looping) end = false, pos = 0, playing = true;
    if (!playing || end) return;
    pos += ms;
    if (pos >= length) pos = length, end = true, playing = false;
  }

  void Close() override { closed = true; }
  void Load(const std::string&) override {}
  void Play() override {
    ++plays;
    if (!end) playing = true;
  }
  void Stop() override { playing = false; }
  void Pause() override {
    ++pauses;
    playing = false;
  }
  void Unload() override {}
  int GetDuration() override { return 0; }  // as the display layer's
  int GetCurrentSeekPercent() override { return 0; }
  int GetVideoWidth() override { return 4; }
  int GetVideoHeight() override { return 4; }
  void SeekTo(int ms) override {
    seeks.push_back(ms);
    end = false;
    playing = true;  // a seek plays from there, as the display layer's does
    if (seekFrames == 0) pos = ms;
    else seekTarget = ms, seekingFor = seekFrames;
  }
  bool SeekRequest(int) override { return true; }
  int GetSeekPosition() override { return static_cast<int>(pos); }
  std::shared_ptr<plat::render::Texture> GetVideoTexture() override { return picture ? texture : nullptr; }
  bool isReady() override { return readyIn == 0; }
  bool isPlaying() override { return playing; }
  bool isEnd() override { return end; }
  bool loop() override { return looping; }
  void loop(bool v) override { looping = v; }
  void isAutoPause(bool v) override { autoPause = v; }
  bool isSeeking() override { return seekingFor > 0; }
  void isDelayDestroyTexture(bool v) override { delayDestroy = v; }
  void ScheduledPauseTime(int ms) override { pauseAt = ms; }
  void ResetPauseEnd() override {}
  void LoadWithSeekHead(const std::string&) override {}
  bool isTransFirstEnd() override { return transFirst; }
  void isTransFirstEnd(bool v) override { transFirst = v; }

  double length;
  double pos = 0;
  bool playing = false, end = false, looping = false, closed = false, picture = true;
  bool transFirst = false, autoPause = true, delayDestroy = false;
  int readyIn = 0, seekFrames = 0, seekingFor = 0, seekTarget = 0, plays = 0, pauses = 0, pauseAt = -1;
  std::vector<int> seeks;
  std::shared_ptr<plat::render::Texture> texture =
      plat::render::Texture::Create(4, 4, plat::render::TextureFormat::Rgba8, "fake movie");
};

// Hands out fake movies and remembers what each open asked for.
struct FakeMovieShelf {
  struct Opened {
    std::uint32_t movieNo;
    int transType;
    bool wait;
    FakeMovie* movie;
  };
  int lengthMs = 10000;
  bool refuse = false;  // as for a number past the movie table
  std::vector<Opened> opened;

  kx::cinema::CinemaFilm::Opener Opener() {
    return [this](std::uint32_t movieNo, int transType, bool wait) -> std::unique_ptr<IMovieTexture> {
      if (refuse) return nullptr;
      auto m = std::make_unique<FakeMovie>(lengthMs);
      opened.push_back({movieNo, transType, wait, m.get()});
      return m;
    };
  }
  FakeMovie* last() const { return opened.empty() ? nullptr : opened.back().movie; }
};

}  // namespace kxtest
