#pragma once
// The movie controller: drives the video player of one movie texture, keeps its state and a
// play clock in milliseconds, and follows the engine's update and pause events. The clock
// moves by the engine's frame time, not by the player, so the position the game reads and the
// picture shown are the same on every run of the simulated clock.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/movie/engine_events.h"
#include "display/movie/movie_surface.h"
#include "platform/math.h"
#include "platform/node.h"
#include "platform/render/texture.h"
#include "platform/weak.h"

namespace plat::video {
class VideoPlayer;
}

class MovieController : public plat::Component {
 public:
  // The end is reported this many seconds before the clip's length.
  static constexpr double EndMargin = 0.1;
  enum MEDIAPLAYER_STATE : int32_t { NOT_READY = 0, READY = 1, END = 2, PLAYING = 3, PAUSED = 4, STOPPED = 5, ERROR = 6 };
  enum MEDIAPLAYER_ERROR : int32_t {
    MEDIA_ERROR_UNKNOWN = 1,
    MEDIA_ERROR_SERVER_DIED = 100,
    MEDIA_ERROR_NOT_VALID_FOR_PROGRESSIVE_PLAYBACK = 200,
    MEDIA_ERROR_IO = -1004,
    MEDIA_ERROR_MALFORMED = -1007,
    MEDIA_ERROR_UNSUPPORTED = -1010,
    MEDIA_ERROR_TIMED_OUT = -110,
  };
  enum MEDIA_SCALE : int32_t {
    SCALE_X_TO_Y = 0,
    SCALE_X_TO_Z = 1,
    SCALE_Y_TO_X = 2,
    SCALE_Y_TO_Z = 3,
    SCALE_Z_TO_X = 4,
    SCALE_Z_TO_Y = 5,
    SCALE_X_TO_Y_2 = 6,
  };

  using VideoEnd = std::function<void()>;
  using VideoReady = std::function<void()>;
  using VideoError = std::function<void(int errorCode, int errorCodeExtra)>;
  using VideoResize = std::function<void()>;
  using VideoSeekEnd = std::function<void(int seekPos)>;
  using VideoReachPauseTime = std::function<void(int pausePos)>;

  MovieController();
  ~MovieController() override;
  std::unique_ptr<plat::Component> Clone() const override { return std::make_unique<MovieController>(); }

  void Init();
  void Load(const std::string& strFileName);
  void UnLoad();
  void Play() { Play(0); }
  void Play(int iSeek);
  void Pause();
  void PauseImmediately();
  void Stop();
  void SeekTo(int iSeek);
  int GetSeekPosition() const;
  MEDIAPLAYER_STATE GetCurrentState() const { return m_CurrentState; }
  MEDIAPLAYER_STATE Call_GetStatus() const { return m_CurrentState; }
  bool IsVideoOperatable() const { return m_CurrentState != NOT_READY && m_CurrentState != ERROR; }
  bool IsReady() const;
  bool IsPlaying() const;
  std::shared_ptr<plat::render::Texture> GetVideoTexture() const;
  int GetVideoWidth() const;
  int GetVideoHeight() const;
  int GetDuration() const { return 0; }
  int GetCurrentSeekPercent() const;
  bool IsPauseImmediately() const { return m_bPauseImmediately; }
  bool IsReachPauseEnd() const { return m_bReachPauseEnd; }
  bool IsAutoPause() const { return false; }
  void SetAutoPause(bool) {}
  void ScheduledPauseTime(int) {}
  void ResetPauseEnd() {}
  void Resize();
  void ResizeForce();
  void UpdateVideoDisp();
  void DestroyProc();
  // Entry points for a native video layer; the player here reports its faults itself.
  void onSeekComplete(const std::string& strSeekPos);
  void onReachPauseTime(const std::string& strPauseTime);
  void onErrorOccurred(const std::string& errorStr);

  // The drawer that shows the movie; none leaves the picture to GetVideoTexture alone. It
  // must outlive the controller or be set to none first.
  void SetSurface(IMovieSurface* surface) { m_Surface = surface; }
  plat::video::VideoPlayer* VideoPlayer() const { return _VideoPlayer.get(); }
  bool IsSeeking() const { return m_bIsSeeking; }
  // The play clock in seconds.
  float CurrentSeekTime() const { return fCurrentSeekTime; }

  VideoResize OnResize;
  VideoReady OnReady;
  VideoEnd OnEnd;
  VideoError OnVideoError;
  VideoSeekEnd OnSeekComplete;
  VideoReachPauseTime OnReachPauseTime;
  std::function<void(int)> OnResumeSeekComplete;

  plat::Vec2 RenderTextureSize{480, 360};
  bool m_bFullScreen = false;
  bool m_bDelayDestroyTexture = false;
  MEDIA_SCALE m_ScaleValue = SCALE_X_TO_Y;
  std::vector<plat::Weak<plat::Node>> m_objResize;
  bool m_bLoop = false;
  bool m_bAutoPlay = true;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void AppUpdate_();
  void AppPaused_(bool bPause);
  void PrepareCompleted();
  void StateProc();
  void ErrorProc(int code, int extra);
  // A clip that cannot be shown: the error handler, then the application's fatal error.
  void ReportVideoError(MEDIAPLAYER_ERROR code, const std::string& text);
  void Call_Play(int iSeek);
  void Call_SetSeekPosition(int iSeek);
  void Call_RePlay();
  void Call_Pause();
  void StartPlayer(int iSeek);
  void ApplyResize(plat::Node& o, float r) const;

  std::unique_ptr<plat::video::VideoPlayer> _VideoPlayer;
  std::string m_strFileName;
  MEDIAPLAYER_STATE m_CurrentState = NOT_READY;
  int m_iCurrentSeekPosition = 0;
  bool m_bIsSeeking = false;
  bool m_bReachPauseEnd = false;
  bool m_bIsFirstFrameReady = false;
  bool m_bLoadVideo = false;
  bool m_bStop = false;
  bool m_bCheckFBO = false;
  bool bDestroy = false;
  MEDIAPLAYER_STATE m_beforeState = NOT_READY;
  bool m_bPauseImmediately = false;
  float fCurrentSeekTime = 0;
  bool bEnd = false;
  bool m_bListening = false;
  IMovieSurface* m_Surface = nullptr;
  EngineEvent<>::Token m_updateToken = 0;
  EngineEvent<bool>::Token m_pauseToken = 0;
};
