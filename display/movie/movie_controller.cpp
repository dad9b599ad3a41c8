/*
 * Runs one movie as a state machine stepped by the engine's update event. Load starts preparing a
 * clip, AppUpdate_ polls until it is prepared, and PrepareCompleted then moves the state from
 * NOT_READY to READY. Later updates first move the picture and the clock in UpdateVideoDisp, then
 * raise the state's handlers in StateProc. Play, Pause and Stop decide what a request means in the
 * present state, and the Call_ methods carry it out on state and player. Init has to come before
 * Load, which looks for no clip while there is no player.
 */
#include "display/movie/movie_controller.h"

#include <charconv>

#include "app/framework/app_error.h"
#include "display/movie/video_asset_load_manager.h"
#include "platform/host.h"
#include "platform/log.h"
#include "platform/video/video_player.h"

namespace {

// Parsing stops at the first character that is not part of a number, and a failed parse leaves 0:
// "12ab" gives 12, "ab" gives 0.
int ParseInt(const std::string& text) {
  int v = 0;
  std::from_chars(text.data(), text.data() + text.size(), v);
  return v;
}

}  // namespace

MovieController::MovieController() = default;

MovieController::~MovieController() {
  // A controller freed without its destruction procedure (a host torn down) still leaves the
  // engine's events.
  if (m_bListening && plat::Host::HasInstance()) {
    EngineEvents::Current().UpdateEvent.Remove(m_updateToken);
    EngineEvents::Current().AppPausedEvent.Remove(m_pauseToken);
  }
}

void MovieController::Init() {
  // RenderTextureSize is read here, so it must be set before Init; a later change does not reach
  // this player.
  _VideoPlayer = std::make_unique<plat::video::VideoPlayer>(static_cast<int>(RenderTextureSize.x),
                                                            static_cast<int>(RenderTextureSize.y), "movie");
  m_bIsSeeking = false;
  // A second Init replaces the player but keeps the listeners. Adding them again would run each
  // update twice and lose the first tokens.
  if (!m_bListening) {
    m_updateToken = EngineEvents::Current().UpdateEvent.Add([this] { AppUpdate_(); });
    m_pauseToken = EngineEvents::Current().AppPausedEvent.Add([this](bool p) { AppPaused_(p); });
    m_bListening = true;
  }
}

void MovieController::Load(const std::string& strFileName) {
  if (m_CurrentState != NOT_READY) UnLoad();
  m_bIsFirstFrameReady = m_bLoadVideo = m_bCheckFBO = false;
  // A latch left by an earlier clip would end this one at its first picture.
  bEnd = false;
  m_strFileName = strFileName;
  fCurrentSeekTime = 0;
  if (!_VideoPlayer) return;
  // The clip name is the part between the first and second slash: "Movies/op.mp4" gives "op.mp4"
  // and "a/b/c" gives "b". A name without a slash finds no clip and ends as an IO error.
  auto slash = strFileName.find('/');
  std::optional<std::filesystem::path> clip;
  if (slash != std::string::npos) {
    std::string second = strFileName.substr(slash + 1);
    second = second.substr(0, second.find('/'));
    clip = VideoAssetLoadManager::Instance().GetVideoClip(second);
  }
  if (!clip) {
    ReportVideoError(MEDIA_ERROR_IO, "no clip for " + strFileName);
    return;
  }
  if (node() && !node()->activeSelf()) node()->SetActive(true);
  if (!_VideoPlayer->Prepare(*clip)) {
    auto f = _VideoPlayer->fault();
    ReportVideoError(f == plat::video::VideoFault::Io            ? MEDIA_ERROR_IO
                     : f == plat::video::VideoFault::Unsupported ? MEDIA_ERROR_UNSUPPORTED
                                                                 : MEDIA_ERROR_MALFORMED,
                     _VideoPlayer->faultText());
  }
}

// With auto play on, the state goes from READY to PLAYING inside this call, so StateProc does not
// see READY and OnReady is not raised.
void MovieController::PrepareCompleted() {
  m_bLoadVideo = true;
  m_CurrentState = READY;
  if (m_Surface) m_Surface->SetMovieTexture(_VideoPlayer->texture());
  if (m_bAutoPlay) Call_Play(0);
}

void MovieController::AppUpdate_() {
  if (bDestroy) return;
  if (!m_bLoadVideo && m_CurrentState == NOT_READY && _VideoPlayer && _VideoPlayer->PollPrepared()) PrepareCompleted();
  if (!m_bLoadVideo || m_strFileName.empty()) return;
  if (m_CurrentState == PLAYING || m_CurrentState == PAUSED) UpdateVideoDisp();
  StateProc();
}

// Handlers follow the state, not its change: a clip left in READY raises OnReady again on the next
// update. A handler meant to run once has to clear itself or move the state on.
void MovieController::StateProc() {
  switch (m_CurrentState) {
    case READY:
      if (OnReady) {
        auto ready = OnReady;  // the handler may replace itself
        ready();
      }
      // The state is tested again because the handler may have started or unloaded the clip.
      if (m_bAutoPlay && m_CurrentState == READY) Call_Play(0);
      break;
    case END:
      if (OnEnd) OnEnd();
      if (m_bLoop) Call_Play(0);
      break;
    case ERROR:
      ErrorProc(0, 0);
      break;
    default:
      break;
  }
}

void MovieController::UpdateVideoDisp() {
  if (!_VideoPlayer) return;
  // Until the texture has a size, the method returns here and the clock stands still, so no
  // playing time is lost before the first picture.
  if (!m_bCheckFBO) {
    auto tex = GetVideoTexture();
    if (!tex || tex->width() <= 0 || tex->height() <= 0) return;
    Resize();
    m_bCheckFBO = true;
    if (OnResize) OnResize();
  }
  // The player is set to the controller's clock before the texture is updated, so the picture
  // belongs to the position the game reads.
  if (_VideoPlayer->IsPlaying()) _VideoPlayer->SetTime(fCurrentSeekTime);
  if (_VideoPlayer->IsPrepared()) {
    if (!_VideoPlayer->UpdateTexture()) {
      ReportVideoError(MEDIA_ERROR_MALFORMED, _VideoPlayer->faultText());
      return;
    }
    // With a margin of 0.1, a clip of 10 seconds ends once the player's time reaches about 9.9.
    if (_VideoPlayer->Length() - _VideoPlayer->Time() <= EndMargin) bEnd = true;
  }
  m_bIsFirstFrameReady = true;
  if (bEnd) {
    m_CurrentState = END;
    if (OnEnd) OnEnd();
    bEnd = false;
  } else if (m_CurrentState == PLAYING && m_bIsFirstFrameReady) {
    const auto& host = plat::Host::Instance();
    // A target rate of 30 gives 2, so an update adds half of deltaTime to the clock; a rate of 60,
    // or one of zero or less, gives 1 and adds all of it.
    int logicalPerDisplayed = 60 / (host.targetFrameRate() > 0 ? host.targetFrameRate() : 60);
    fCurrentSeekTime += static_cast<float>(host.time().deltaTime / logicalPerDisplayed);
  }
  m_iCurrentSeekPosition = static_cast<int>(fCurrentSeekTime * 1000);
}

// A clip that is already playing is left alone, without a seek. From END the call is accepted,
// which is how a looping clip starts over.
void MovieController::Call_Play(int iSeek) {
  if (m_CurrentState == NOT_READY || m_CurrentState == PLAYING || m_CurrentState == ERROR) return;
  if (m_bLoadVideo) Call_SetSeekPosition(iSeek);
  m_CurrentState = PLAYING;
  StartPlayer(iSeek);
}

// Stopping the routine of the same name first keeps an older start, still waiting for the player,
// from applying its own seek later. A negative iSeek leaves the player's time as it is.
void MovieController::StartPlayer(int iSeek) {
  StopRoutine("start");
  // The controller and the seek are passed as parameters, not captured: the coroutine keeps copies
  // of its parameters, while captures would die with the temporary lambda at its first wait.
  StartRoutine(
      [](MovieController* self, int seek) -> plat::Routine {
        while (self->_VideoPlayer && !self->_VideoPlayer->IsPrepared()) co_await plat::NextFrame();
        // The wait also ends when the player is gone, so it is tested once more before use.
        if (!self->_VideoPlayer) co_return;
        self->_VideoPlayer->Play();
        if (seek >= 0) self->_VideoPlayer->SetTime(seek / 1000.0);
      }(this, iSeek),
      "start");
}

// Clock and player move together; if only the player moved, the next UpdateVideoDisp would set it
// back to the old clock.
void MovieController::Call_SetSeekPosition(int iSeek) {
  m_bIsSeeking = false;
  fCurrentSeekTime = static_cast<float>(iSeek / 1000.0);
  // Published at once, so a position set by a seek reads back before the next picture.
  m_iCurrentSeekPosition = iSeek;
  if (_VideoPlayer) _VideoPlayer->SetTime(fCurrentSeekTime);
}

// Resumes where the clock stands, unlike Call_Play, which seeks. The state is not tested here, so
// callers do that first.
void MovieController::Call_RePlay() {
  m_CurrentState = PLAYING;
  StartPlayer(-1);
}

void MovieController::Call_Pause() {
  m_CurrentState = PAUSED;
  if (_VideoPlayer) _VideoPlayer->Pause();
}

// After a Stop the clip starts at iSeek and is already PLAYING when the switch is reached, which
// then does nothing. A paused clip otherwise resumes where it was and ignores iSeek.
void MovieController::Play(int iSeek) {
  if (!m_bLoadVideo) return;
  m_bReachPauseEnd = false;
  if (m_bStop) {
    if (m_CurrentState != NOT_READY && m_CurrentState != ERROR) Call_SetSeekPosition(iSeek);
    Call_Play(iSeek);
    m_bStop = false;
  }
  switch (m_CurrentState) {
    case READY:
    case END:
    case STOPPED:
      Call_Play(iSeek);
      break;
    case PAUSED:
      Call_RePlay();
      break;
    default:
      break;
  }
}

void MovieController::Pause() {
  if (!m_bLoadVideo) return;
  m_iCurrentSeekPosition = static_cast<int>(fCurrentSeekTime * 1000);
  // A ready clip is started before it is paused, because UpdateVideoDisp draws only in PLAYING and
  // PAUSED.
  if (m_iCurrentSeekPosition == 0 && m_CurrentState == READY) Call_Play(0);
  if (m_CurrentState == PLAYING) Call_Pause();
  m_CurrentState = PAUSED;
}

void MovieController::PauseImmediately() {
  m_bPauseImmediately = true;
  Pause();
}

// The reported position drops to 0 but the clock keeps its value; m_bStop makes the next Play set
// the clock from its own argument.
void MovieController::Stop() {
  if (!m_bLoadVideo) return;
  if (m_CurrentState == PLAYING) Call_Pause();
  m_bStop = true;
  m_CurrentState = STOPPED;
  m_iCurrentSeekPosition = 0;
}

void MovieController::SeekTo(int iSeek) {
  if (m_bLoadVideo && IsVideoOperatable()) Call_SetSeekPosition(iSeek);
}

int MovieController::GetSeekPosition() const {
  if (m_CurrentState == END || m_CurrentState == PLAYING || m_CurrentState == PAUSED)
    return m_iCurrentSeekPosition < 0 ? 0 : m_iCurrentSeekPosition;
  return 0;
}

// This asks the player, not the state, so it can be true before an update has moved the state to
// READY.
bool MovieController::IsReady() const { return _VideoPlayer && _VideoPlayer->IsPrepared(); }
bool MovieController::IsPlaying() const { return _VideoPlayer && _VideoPlayer->IsPlaying(); }

std::shared_ptr<plat::render::Texture> MovieController::GetVideoTexture() const {
  return _VideoPlayer ? _VideoPlayer->texture() : nullptr;
}

int MovieController::GetVideoWidth() const {
  auto t = GetVideoTexture();
  return t ? t->width() : -1;
}

int MovieController::GetVideoHeight() const {
  auto t = GetVideoTexture();
  return t ? t->height() : -1;
}

int MovieController::GetCurrentSeekPercent() const {
  switch (m_CurrentState) {
    case READY:
    case END:
    case PLAYING:
    case PAUSED:
      return -1;
    default:
      return 0;
  }
}

void MovieController::ApplyResize(plat::Node& o, float r) const {
  plat::Vec3& s = o.transform().scale;
  if (m_bFullScreen) {
    const auto& host = plat::Host::Instance();
    float a = static_cast<float>(host.screenHeight()) / static_cast<float>(host.screenWidth());
    s = plat::Vec3{20 / a, 20 / a, 1};
    if ((r < 1 && a < 1 && a < r) || (r >= 1 && a > 1 && a <= r)) s = plat::Vec3{s.x * a / r, s.y * a / r, s.z * a / r};
  }
  MEDIA_SCALE rule = m_bFullScreen ? SCALE_X_TO_Y : m_ScaleValue;
  // The first axis named is kept and the second is derived from it: with r = 0.75, an x of 4 gives
  // a y of 3, and a y of 3 gives an x of 4.
  switch (rule) {
    case SCALE_X_TO_Y: s.y = s.x * r; break;
    case SCALE_X_TO_Z: s.z = s.x * r; break;
    case SCALE_Y_TO_X: s.x = s.y / r; break;
    case SCALE_Y_TO_Z: s.z = s.y / r; break;
    case SCALE_Z_TO_X: s.x = s.z * r; break;
    case SCALE_Z_TO_Y: s.y = s.z * r; break;
    case SCALE_X_TO_Y_2: s.y = s.x * r * 0.5f; break;
  }
}

void MovieController::ResizeForce() {
  if (m_objResize.empty()) return;
  int w = GetVideoWidth(), h = GetVideoHeight();
  if (w <= 0 || h <= 0) return;
  float r = static_cast<float>(h) / static_cast<float>(w);
  // The rule is overwritten for good, so it still applies after m_bFullScreen is turned off.
  if (m_bFullScreen) m_ScaleValue = SCALE_X_TO_Y;
  for (auto& weak : m_objResize)
    if (plat::Node* o = weak.Get()) ApplyResize(*o, r);
}

void MovieController::Resize() {
  if (m_CurrentState == PLAYING) ResizeForce();
}

// The player is paused and kept, so another Load can use it without a new Init.
void MovieController::UnLoad() {
  m_bCheckFBO = false;
  // Cleared rather than latched: a latch kept here would end the next clip at its first
  // update.
  bEnd = false;
  fCurrentSeekTime = 0;
  m_CurrentState = NOT_READY;
  StopRoutine("start");
  if (_VideoPlayer) _VideoPlayer->Pause();
  if (m_Surface && !m_bDelayDestroyTexture) m_Surface->Clear();
}

void MovieController::DestroyProc() {
  if (bDestroy) return;
  Destroy();
  StopRoutine("start");
  _VideoPlayer.reset();
  if (m_bListening && plat::Host::HasInstance()) {
    EngineEvents::Current().UpdateEvent.Remove(m_updateToken);
    EngineEvents::Current().AppPausedEvent.Remove(m_pauseToken);
  }
  // Keeps the destructor from removing the same tokens again.
  m_bListening = false;
  // Has to run while m_Surface is still set, since it clears the picture there.
  UnLoad();
  m_Surface = nullptr;
  OnResize = nullptr;
  OnReady = nullptr;
  OnEnd = nullptr;
  OnVideoError = nullptr;
  OnSeekComplete = nullptr;
  OnReachPauseTime = nullptr;
  m_CurrentState = NOT_READY;
  bEnd = false;
  fCurrentSeekTime = 0;
  bDestroy = true;
}

// The state is saved on pause and put back on resume, so a movie the game had paused itself stays
// paused and only a playing one starts again.
void MovieController::AppPaused_(bool bPause) {
  if (bDestroy) return;
  if (bPause) {
    m_beforeState = m_CurrentState;
    if (m_CurrentState == PLAYING) Call_Pause();
  } else {
    m_CurrentState = m_beforeState;
    if (m_beforeState == PLAYING) Call_RePlay();
  }
}

void MovieController::OnEnable() {
  if (m_CurrentState == PAUSED) Play(0);
}

void MovieController::OnDisable() {
  if (m_CurrentState == PLAYING) Pause();
}

void MovieController::OnDestroy() { DestroyProc(); }

void MovieController::onSeekComplete(const std::string& strSeekPos) {
  int pos = ParseInt(strSeekPos);
  if (OnSeekComplete) OnSeekComplete(pos);
  if (OnResumeSeekComplete) OnResumeSeekComplete(pos);
  m_bIsSeeking = false;
}

// The flag makes MovieTexture_Reelmark report the movie as ended until the next Play clears it.
void MovieController::onReachPauseTime(const std::string& strPauseTime) {
  m_CurrentState = PAUSED;
  m_bReachPauseEnd = true;
  if (OnReachPauseTime) OnReachPauseTime(ParseInt(strPauseTime));
}

void MovieController::onErrorOccurred(const std::string& errorStr) {
  ReportVideoError(MEDIA_ERROR_UNKNOWN, errorStr);
}

void MovieController::ErrorProc(int code, int extra) {
  if (OnVideoError) OnVideoError(code, extra);
}

void MovieController::ReportVideoError(MEDIAPLAYER_ERROR code, const std::string& text) {
  plat::LogError("movie: " + text);
  // Set before the handler runs, so the handler sees ERROR. Call_Play refuses this state until
  // UnLoad or another Load resets it.
  m_CurrentState = ERROR;
  ErrorProc(code, 0);
  ReportAppError(AppErrorType::Fatal);
}
