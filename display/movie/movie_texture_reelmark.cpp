/*
 * Forwards the movie calls to a MovieController that it adds to a scene object. It holds the
 * controller by a weak reference and looks it up again on use, so once the controller is gone
 * commands do nothing and queries give plain values such as 0, -1 or false. LoadWithSeekHead
 * leaves a handler in the controller that captures this object, and the two must be parted before
 * this object dies.
 */
#include "display/movie/movie_texture_reelmark.h"

#include "display/nitro/app_core_engines.h"

MovieTexture_Reelmark::MovieTexture_Reelmark(plat::Node& g, IMovieSurface* surface) {
  // At most one movie on each engine's extra drawer, and none left over that was kept paused.
  kx::nitro::AppCoreEngines::ClearMediaPlayerCtrl();
  auto* ctrl = g.AddComponent<MovieController>();
  ctrl->SetSurface(surface);
  ctrl->Init();
  // A loaded clip waits in READY for Play. Auto play would start it before OnReady is raised, and
  // LoadWithSeekHead needs that call.
  ctrl->m_bAutoPlay = false;
  ctrl->m_bLoop = false;
  m_Ctrl = ctrl;
}

MovieTexture_Reelmark::~MovieTexture_Reelmark() {
  // The handler is cleared only while the one set by LoadWithSeekHead is pending, so a handler set
  // by someone else survives.
  if (MovieController* c = m_Ctrl.Get(); c && m_bSeekHeadPending) c->OnReady = nullptr;
}

void MovieTexture_Reelmark::Close() {
  if (MovieController* c = m_Ctrl.Get()) c->DestroyProc();
  m_Ctrl.Reset();
}

void MovieTexture_Reelmark::Load(const std::string& strFileName) {
  if (MovieController* c = m_Ctrl.Get()) c->Load(strFileName);
}

void MovieTexture_Reelmark::Play() {
  MovieController* c = m_Ctrl.Get();
  if (!c) return;
  switch (c->GetCurrentState()) {
    case MovieController::NOT_READY:
      // The clip is not prepared yet, so the request is kept as auto play and PrepareCompleted
      // starts it.
      c->m_bAutoPlay = true;
      break;
    case MovieController::READY:
    case MovieController::END:
    case MovieController::PAUSED:
    case MovieController::STOPPED:
      c->Play();
      break;
    default:
      break;
  }
}

void MovieTexture_Reelmark::Stop() {
  if (MovieController* c = m_Ctrl.Get()) c->Stop();
}

void MovieTexture_Reelmark::Pause() {
  if (MovieController* c = m_Ctrl.Get()) c->Pause();
}

void MovieTexture_Reelmark::Unload() {
  if (MovieController* c = m_Ctrl.Get()) c->UnLoad();
}

int MovieTexture_Reelmark::GetCurrentSeekPercent() {
  MovieController* c = m_Ctrl.Get();
  return c ? c->GetCurrentSeekPercent() : 0;
}

int MovieTexture_Reelmark::GetVideoWidth() {
  MovieController* c = m_Ctrl.Get();
  return c ? c->GetVideoWidth() : -1;
}

int MovieTexture_Reelmark::GetVideoHeight() {
  MovieController* c = m_Ctrl.Get();
  return c ? c->GetVideoHeight() : -1;
}

void MovieTexture_Reelmark::SeekTo(int iSeek) {
  if (MovieController* c = m_Ctrl.Get()) {
    // Play gets a ready or stopped clip running but ignores the position when the clip is paused
    // or already playing; the SeekTo after it covers those cases.
    c->Play(iSeek);
    c->SeekTo(iSeek);
  }
}

int MovieTexture_Reelmark::GetSeekPosition() {
  MovieController* c = m_Ctrl.Get();
  return c ? c->GetSeekPosition() : 0;
}

std::shared_ptr<plat::render::Texture> MovieTexture_Reelmark::GetVideoTexture() {
  MovieController* c = m_Ctrl.Get();
  return c ? c->GetVideoTexture() : nullptr;
}

bool MovieTexture_Reelmark::isReady() {
  MovieController* c = m_Ctrl.Get();
  return c && c->IsReady();
}

bool MovieTexture_Reelmark::isPlaying() {
  MovieController* c = m_Ctrl.Get();
  return c && c->IsPlaying();
}

bool MovieTexture_Reelmark::isEnd() {
  MovieController* c = m_Ctrl.Get();
  // A movie halted at its pause time counts as ended too.
  return c && (c->IsReachPauseEnd() || c->GetCurrentState() == MovieController::END);
}

bool MovieTexture_Reelmark::loop() {
  MovieController* c = m_Ctrl.Get();
  return c && c->m_bLoop;
}

void MovieTexture_Reelmark::loop(bool value) {
  if (MovieController* c = m_Ctrl.Get()) c->m_bLoop = value;
}

bool MovieTexture_Reelmark::isSeeking() {
  MovieController* c = m_Ctrl.Get();
  return c && c->IsSeeking();
}

void MovieTexture_Reelmark::isDelayDestroyTexture(bool value) {
  if (MovieController* c = m_Ctrl.Get()) c->m_bDelayDestroyTexture = value;
}

bool MovieTexture_Reelmark::isDelayDestroyTexture() const {
  MovieController* c = m_Ctrl.Get();
  return c && c->m_bDelayDestroyTexture;
}

void MovieTexture_Reelmark::LoadWithSeekHead(const std::string& strFileName) {
  MovieController* c = m_Ctrl.Get();
  if (!c) return;
  c->Load(strFileName);
  m_bSeekHeadPending = true;
  // Setting the handler after Load is early enough, because OnReady is raised from a later update
  // and not from Load itself.
  c->OnReady = [this] {
    m_bSeekHeadPending = false;
    MovieController* ctrl = m_Ctrl.Get();
    if (!ctrl) return;
    int p = 0;
    if (m_SeekPosition > 0) {
      p = m_SeekPosition;
      m_SeekPosition = 0;
    }
    ctrl->Play(p);
    ctrl->SeekTo(p);
    // StateProc runs a copy of the handler, so clearing it from inside does not destroy the code
    // that is running.
    ctrl->OnReady = nullptr;
  };
}

void MovieTexture_Reelmark::SeekCompleteProc() {
  if (MovieController* c = m_Ctrl.Get()) c->OnSeekComplete = nullptr;
}

void MovieTexture_Reelmark::OnSeekHeadCommonProc() {
  if (MovieController* c = m_Ctrl.Get()) {
    // Draws a picture now instead of at the next update, then scales the objects whatever the
    // state, which Resize would do only in PLAYING.
    c->UpdateVideoDisp();
    c->ResizeForce();
    c->OnReady = nullptr;
  }
}
