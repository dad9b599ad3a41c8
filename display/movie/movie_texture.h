/*
 * Lets callers load, play, seek and read a movie's texture without depending on the controller
 * that does the work.
 */
#pragma once
// The movie texture as the game's cinema and movie control see it (times in milliseconds).
#include <memory>
#include <string>

#include "platform/render/texture.h"

class IMovieTexture {
 public:
  virtual ~IMovieTexture() = default;
  virtual void Close() = 0;
  virtual void Load(const std::string& strFileName) = 0;
  virtual void Play() = 0;
  virtual void Stop() = 0;
  virtual void Pause() = 0;
  virtual void Unload() = 0;
  virtual int GetDuration() = 0;
  virtual int GetCurrentSeekPercent() = 0;
  virtual int GetVideoWidth() = 0;
  virtual int GetVideoHeight() = 0;
  virtual void SeekTo(int iSeek) = 0;
  // In MovieTexture_Reelmark this only records the position and moves nothing; the ready handler
  // of LoadWithSeekHead takes it up.
  virtual bool SeekRequest(int iSeek) = 0;
  virtual int GetSeekPosition() = 0;
  virtual std::shared_ptr<plat::render::Texture> GetVideoTexture() = 0;
  virtual bool isReady() = 0;
  virtual bool isPlaying() = 0;
  virtual bool isEnd() = 0;
  virtual bool loop() = 0;
  virtual void loop(bool value) = 0;
  virtual void isAutoPause(bool value) = 0;
  virtual bool isSeeking() = 0;
  virtual void isDelayDestroyTexture(bool value) = 0;
  virtual void ScheduledPauseTime(int time) = 0;
  virtual void ResetPauseEnd() = 0;
  // In MovieTexture_Reelmark the clip starts by itself once ready, at the position given to
  // SeekRequest, or at 0 if none is waiting.
  virtual void LoadWithSeekHead(const std::string& strFileName) = 0;
  virtual bool isTransFirstEnd() = 0;
  virtual void isTransFirstEnd(bool value) = 0;
};
