#pragma once
// Sound numbers -> clip files: the file name a sound effect or piece of music is packaged
// under, and whether it loops. Effects load from "_Sound/SE/" + name, music from
// "_Sound/BGM/" + name.
#include <cstdint>
#include <map>
#include <string>

class SoundClipNameHelper {
 public:
  struct SEInfo {
    SEInfo(std::string name, bool loop) : fileName(std::move(name)), isLoop(loop) {}
    std::string fileName;
    bool isLoop;
  };
  struct BGMInfo {
    BGMInfo(std::string name, bool loop) : fileName(std::move(name)), isLoop(loop) {}
    std::string fileName;
    bool isLoop;
  };

  // Filled on first use, never changed.
  static const std::map<int32_t, SEInfo>& SOUND_SE_CLIP_FILE_NAME();
  static const std::map<int32_t, BGMInfo>& SOUND_BGM_CLIP_FILE_NAME();

  // An id without an entry answers the empty name and no loop.
  static std::string GetSeFileName(uint32_t clip);
  static bool GetSeIsLoop(uint32_t clip);
  static std::string GetBgmFileName(uint32_t clip);
  static bool GetBgmIsLoop(uint32_t clip);
};
