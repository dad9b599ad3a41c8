// Sound effects "_Sound/SE/NAME" and music "_Sound/BGM/NAME" for every row of the clip
// tables: short tones of distinct pitch for effects, pieces of a few seconds for music, and the
// mixer's part tracks as long as their recordings.
// Looping clips hold whole cycles of every tone, so their loop point does not click.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "assets/gen/family.h"
#include "assets/gen/key_lists.h"
#include "assets/gen/wav_writer.h"
#include "tables/engine/minigame_tables.h"

namespace kxgen {

namespace {

constexpr int kRate = 22050;
constexpr double kLevel = 0.3 * 32767;
constexpr double kEdge = 0.005;  // seconds of fade at each end of a one-shot tone or note

// Adds a sine of integer frequency to out[begin, end), faded in and out at its ends.
void AddTone(std::vector<int16_t>& out, size_t begin, size_t end, int hz, double level, bool edges) {
  const double edge = kEdge * kRate;
  for (size_t i = begin; i < end; ++i) {
    double g = 1.0;
    if (edges) {
      double fromStart = static_cast<double>(i - begin), toEnd = static_cast<double>(end - 1 - i);
      g = std::min({1.0, fromStart / edge, toEnd / edge});
    }
    double v = out[i] + level * g * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / kRate);
    out[i] = static_cast<int16_t>(std::clamp(v, -32767.0, 32767.0));
  }
}

std::vector<int16_t> EffectSamples(const SoundClipKey& key) {
  if (key.id == 0) return std::vector<int16_t>(kRate / 10, 0);  // "muon": silence
  // Pitch from the id, so each effect is told from the others in the mixed output.
  const int hz = 200 + 15 * static_cast<int>(key.id);
  if (key.loop) {
    std::vector<int16_t> s(kRate, 0);  // one second; an integer frequency ends on a whole cycle
    AddTone(s, 0, s.size(), hz, kLevel, false);
    return s;
  }
  std::vector<int16_t> s(static_cast<size_t>(kRate * (0.15 + 0.05 * (key.id % 6))), 0);
  AddTone(s, 0, s.size(), hz, kLevel, true);
  return s;
}

std::vector<int16_t> MusicSamples(const SoundClipKey& key) {
  // Three seconds: a high marker note at the start, then five notes of a tune from the id.
  constexpr double kNote = 0.5;
  const size_t note = static_cast<size_t>(kNote * kRate);
  std::vector<int16_t> s(6 * note, 0);
  AddTone(s, 0, note, 2000, kLevel, true);
  static constexpr int kSteps[] = {0, 2, 4, 5, 7, 9, 11, 12};
  const int base = 220 + 2 * static_cast<int>(key.id);  // even: whole cycles in half a second
  for (size_t n = 1; n < 6; ++n) {
    int step = kSteps[(key.id + n * 3) % 8];
    int hz = static_cast<int>(std::lround(base * std::pow(2.0, step / 12.0) / 2.0)) * 2;
    AddTone(s, n * note, (n + 1) * note, hz, kLevel, true);
  }
  return s;
}

// The mixer's part tracks last as long as their recording and are many: a low rate keeps them
// small. Each part holds its own tone, and its loudness steps at every block start, so the level
// meters move. A quarter second of silence follows the last block, so the position passes the
// recording's end while the tracks still play (the tutorial's last block waits for that).
constexpr int kMixerRate = 2000;
constexpr std::size_t kMixerTail = kMixerRate / 4;

struct MixerTrack {
  unsigned recording = 0, part = 0;
};

std::optional<MixerTrack> FindMixerTrack(uint32_t id) {
  for (unsigned r = 0; r < kx::tables::mixerBgmNo.size(); ++r) {
    const auto ids = kx::tables::mixerBgmNo[r];
    for (unsigned p = 0; p < ids.size(); ++p)
      if (ids[p] == id) return MixerTrack{r, p};
  }
  return std::nullopt;
}

std::vector<int16_t> MixerSamples(const MixerTrack& t) {
  const auto& ticks = kx::tables::mixerTickNumTbl[t.recording];
  const double tickRate = t.recording == 0 ? 108.0 : 66.5;
  auto at = [&](std::size_t j) { return static_cast<size_t>(ticks[j] / tickRate * kMixerRate); };
  std::vector<int16_t> s(at(4) + kMixerTail, 0);
  const int hz = 150 + 60 * static_cast<int>(t.part);
  for (std::size_t j = 0; j < 4; ++j) {
    // Loudness from a quarter to full, different for each part in each block.
    const double level = kLevel * (0.25 + 0.25 * static_cast<double>((t.part + j * 3) % 4));
    for (size_t i = at(j); i < at(j + 1); ++i)
      s[i] = static_cast<int16_t>(level * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / kMixerRate));
  }
  return s;
}

void QueueSounds(BuildContext& ctx) {
  for (const SoundClipKey& key : SoundEffectKeys()) {
    ctx.Queue([&ctx, key] {
      std::string path = "_Sound/SE/" + key.name;
      ctx.Pack().Add(path, plat::AssetKind::Sound, path + ".wav", EncodeWav(EffectSamples(key), kRate, 1));
    });
  }
  for (const SoundClipKey& key : MusicKeys()) {
    ctx.Queue([&ctx, key] {
      std::string path = "_Sound/BGM/" + key.name;
      if (const auto track = FindMixerTrack(key.id))
        ctx.Pack().Add(path, plat::AssetKind::Sound, path + ".wav", EncodeWav(MixerSamples(*track), kMixerRate, 1));
      else
        ctx.Pack().Add(path, plat::AssetKind::Sound, path + ".wav", EncodeWav(MusicSamples(key), kRate, 1));
    });
  }
}

}  // namespace

KXGEN_FAMILY("sounds", QueueSounds);

}  // namespace kxgen
