#pragma once
// The movie texture: a movie controller on a drawer's scene object, reached through
// IMovieTexture. After Close it holds no controller and only Close may be called again.
#include <string>

#include "display/movie/movie_controller.h"
#include "display/movie/movie_texture.h"
#include "platform/node.h"
#include "platform/weak.h"

class MovieTexture_Reelmark : public IMovieTexture {
 public:
  // surface: the drawer on g that shows the movie, or none. Clears the application core's
  // engines' movie controllers first (NitroGraphic2D::ClearMediaPlayerCtrl).
  explicit MovieTexture_Reelmark(plat::Node& g, IMovieSurface* surface = nullptr);
  // Leaves the controller to its owner, without a seek-head handler that would call back here.
  ~MovieTexture_Reelmark() override;

  void Close() override;
  void Load(const std::string& strFileName) override;
  void Play() override;
  void Stop() override;
  void Pause() override;
  void Unload() override;
  int GetDuration() override { return 0; }
  int GetCurrentSeekPercent() override;
  int GetVideoWidth() override;
  int GetVideoHeight() override;
  void SeekTo(int iSeek) override;
  bool SeekRequest(int iSeek) override {
    m_SeekPosition = iSeek;
    return true;
  }
  int GetSeekPosition() override;
  std::shared_ptr<plat::render::Texture> GetVideoTexture() override;
  bool isReady() override;
  bool isPlaying() override;
  bool isEnd() override;
  bool loop() override;
  void loop(bool value) override;
  void isAutoPause(bool) override {}
  bool isSeeking() override;
  void isDelayDestroyTexture(bool value) override;
  void ScheduledPauseTime(int) override {}
  void ResetPauseEnd() override {}
  void LoadWithSeekHead(const std::string& strFileName) override;
  bool isTransFirstEnd() override { return m_bTransFirstEnd; }
  void isTransFirstEnd(bool value) override { m_bTransFirstEnd = value; }

  bool isAutoPause() const { return false; }
  bool isDelayDestroyTexture() const;
  void SeekCompleteProc();
  void OnSeekHeadCommonProc();
  void FlipUV() {}
  int SeekPositionRequested() const { return m_SeekPosition; }
  // The controller, or nullptr after Close.
  MovieController* Controller() const { return m_Ctrl.Get(); }

 private:
  plat::Weak<MovieController> m_Ctrl;
  int m_SeekPosition = 0;
  bool m_bTransFirstEnd = false;
  bool m_bSeekHeadPending = false;
};

class ImplMovieTexture final : public MovieTexture_Reelmark {
 public:
  explicit ImplMovieTexture(plat::Node& g, IMovieSurface* surface = nullptr) : MovieTexture_Reelmark(g, surface) {}
};
