// Music and sound-effect opcodes: the script's decisions on when a tune is requested, continued,
// paused or turned down, over the sound service's music status.
#include <string>

#include "display/sound/sound_control.h"
#include "display/sound/sound_ids.h"
#include "engine/korvex.h"
#include "platform/log.h"
#include "script/script_error_log.h"

namespace {

// The script's music requests are filtered here by what the music is doing at that moment. The
// opcode handlers unpack their words and call the Bgm_ methods, which read BgmStatus and act only
// in the states they accept. Gwk.bgm_now decides whether a request means a new tune or the one
// already chosen. Fading out pauses the tune instead of stopping it, so that Bgm_continue or a
// fade-in of the same tune can resume it.
constexpr std::uint32_t kStopped = 0, kPlaying = 1, kFadeIn = 2, kPausing = 32, kPaused = 64, kPauseEnd = 128;

// A tune or sound number from the script that names nothing is dropped with a log line.
bool TuneExists(std::uint32_t tune) {
  if (tune < BGM_REGIST_NUM) return true;
  kx::script::ScriptError("script music " + std::to_string(tune) + " does not exist; ignored");
  return false;
}

bool SeExists(std::uint32_t se) {
  if (se < SE_REGIST_NUM) return true;
  kx::script::ScriptError("script sound effect " + std::to_string(se) + " does not exist; ignored");
  return false;
}

}  // namespace

void Korvex::BgmVolume(float volume, float seconds) {
  if (auto* s = SoundControl::SharedInstance) s->SetVolumeBGM(volume, seconds);
}

void Korvex::Bgm_fadein(std::uint32_t time, std::uint32_t tune) {
  // 254 asks for no change and 255 stands for the current tune, so both are handled before the
  // range check.
  if (tune == 254) return;
  if (tune == 255) tune = Gwk.bgm_now;
  if (tune == Gwk.bgm_now) {
    const std::uint32_t st = BgmStatus();
    if (st == kStopped) {
      if (TuneExists(tune)) BgmRequest(tune, time, 256);
    } else if (st == kPausing || st == kPaused) {
      BgmContinue(time);
    }
    // In the remaining states the current tune is left alone, so asking for it again does not
    // restart it.
    return;
  }
  if (TuneExists(tune)) BgmRequest(tune, time, 256);
}

void Korvex::Bgm_fadeout(std::uint32_t time) {
  const std::uint32_t st = BgmStatus();
  if (st == kPauseEnd || st == kPlaying) BgmPause(time);
}

void Korvex::Bgm_continue() {
  const std::uint32_t st = BgmStatus();
  if (st == kPausing || st == kPaused || st == kPauseEnd) BgmContinue(0);
}

void Korvex::Bgm_pause() {
  const std::uint32_t st = BgmStatus();
  // A pause still fading is accepted too, and is requested again with time 0.
  if (st == kPlaying || st == kPausing || st == kPauseEnd) BgmPause(0);
}

void Korvex::Bgm_volume_set(std::uint32_t vol, std::uint32_t time) {
  const std::uint32_t st = BgmStatus();
  if (st != kPlaying && st != kFadeIn && st != kPauseEnd) return;
  // Script volume runs to 256 and is halved to 0..127: 128 becomes 64, about 0.5 of full volume.
  // The time is divided by 60, so 30 gives half a second.
  const std::int16_t v = vol >= 256 ? 127 : static_cast<std::int16_t>(vol >> 1);
  BgmVolume(static_cast<float>(v) / 127.0f, static_cast<float>(time) / 60.0f);
  if (Gwk.bgm_save_flag == 0) Gwk.bgm_vol = v;
}

std::uint32_t Korvex::moji_code05(MESSAGE_WK& pMess) {
  // The script puts the tune first and the time second, the reverse of the parameters.
  Bgm_fadein(pMess.GetCode(2), pMess.GetCode(1));
  pMess.index += 3;
  return 0;
}

std::uint32_t Korvex::moji_code22(MESSAGE_WK& pMess) {
  const std::uint16_t a = pMess.GetCode(1);
  if (a != 0) Bgm_fadeout(a);
  else BgmStop();
  pMess.index += 2;
  return 0;
}

std::uint32_t Korvex::moji_code23(MESSAGE_WK& pMess) {
  if (pMess.GetCode(1) != 0) Bgm_continue();
  else Bgm_pause();
  pMess.index += 2;
  return 0;
}

std::uint32_t Korvex::moji_code47(MESSAGE_WK& pMess) {
  Bgm_volume_set(pMess.GetCode(1), pMess.GetCode(2));
  pMess.index += 3;
  return 0;
}

std::uint32_t Korvex::moji_code06(MESSAGE_WK& pMess) {
  const std::uint16_t se = pMess.GetCode(1);
  const std::uint16_t mode = pMess.GetCode(2);
  // The mode is tested first, so another mode is skipped without a log line even if the number is
  // bad.
  if ((mode == 0 || mode == 1) && SeExists(se)) {
    if (mode == 1) Se_play(se);
    else Se_stop(se, 0);
  }
  pMess.index += 3;
  return 0;
}

std::uint32_t Korvex::moji_code77(MESSAGE_WK& pMess) {
  const std::uint16_t se = pMess.GetCode(1);
  if (SeExists(se)) Se_stop(se, pMess.GetCode(2));
  pMess.index += 3;
  return 0;
}
