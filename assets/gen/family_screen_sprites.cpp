// "2D/ui/ScreenSprites": the UI atlas of the title and save/load screens, one lettered strip
// per text sprite the save/load window chooses by name (tabs, titles, messages, pop-up lines),
// one panel per episode preview (and its dimmed "m" form for the save being overwritten), the
// story names and part numbers, the plain square that the title's episode masks and the
// window's panels tint, and the option screen's speaker beside each volume slider (struck
// through for a slider at 0).
#include <algorithm>
#include <string>
#include <vector>

#include "app/screens/screen_atlas.h"
#include "assets/gen/family.h"
#include "assets/gen/placeholder.h"
#include "assets/gen/png_fast.h"
#include "tables/engine/episode_names.h"

namespace kxgen {

namespace {

constexpr int kW = 192, kStripH = 40, kPanelH = 96, kColumns = 4;
constexpr int kChapters = static_cast<int>(kx::tables::kChapterFirstScenario.size()), kParts = 25;

struct Entry {
  std::string name;
  std::string caption;
  int height;
  uint32_t colour;  // 0: from the name
};

std::string Two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

std::vector<Entry> Entries() {
  std::vector<Entry> e;
  const char* tabs[] = {"RESUME", "SAVE", "LOAD"};
  for (int i = 0; i < 3; ++i) e.push_back({"save_tab_" + Two(i), tabs[i], kStripH, 0x805020FF});
  const char* titles[] = {"Resume the interrupted game", "Save the game", "Saved game", "Load the saved game"};
  for (int i = 0; i < 4; ++i) e.push_back({"save_title_" + Two(i), titles[i], kStripH, 0x203050FF});
  const char* messages[] = {"Continue from this game?", "Save the game here?", "Saving...",
                            "Loading...",                "The game was saved.", "The game was loaded."};
  for (int i = 0; i < 6; ++i) e.push_back({"save_message_" + Two(i), messages[i], kStripH, 0x203050FF});
  e.push_back({"save_overwrite_question", "Overwrite the saved game?", kStripH, 0x203050FF});
  const char* popups[] = {"Go back to the title?",      "The game could not be saved.", "Saving failed.",
                          "Check the free storage.",     "Loading failed.",              "Try saving again?",
                          "Play since the last save is lost.", "The game is not saved.", "Go back to the title?",
                          "The saved game could not be read."};
  for (int i = 0; i < 10; ++i) e.push_back({"save_popup_message_" + Two(i), popups[i], kStripH, 0x402030FF});
  for (int c = 0; c < kChapters; ++c)
    for (int f = 0; f < 2; ++f)
      e.push_back({"save_storyname_" + std::to_string(c) + std::to_string(f),
                   "Story of episode " + std::to_string(c + 1), kStripH, 0x305040FF});
  for (int p = 0; p < kParts; ++p) e.push_back({"save_part_" + Two(p), kx::tables::PartName(p), kStripH, 0x503050FF});
  // The panels last, in rows of their own height.
  for (int c = 0; c < kChapters; ++c) {
    for (int f = 0; f < 2; ++f) {
      const std::string id = std::to_string(c) + std::to_string(f);
      const std::string episode = kx::tables::EpisodeName(c + 1);
      e.push_back({"save_panel_" + id, episode, kPanelH, 0});
      e.push_back({"save_panel_" + id + "m", episode, kPanelH, 0x404040FF});
    }
  }
  return e;
}

// A speaker in a 64-pixel cell: the box and its widening cone, with sound waves when on or a
// red stroke through it when off.
void DrawSpeaker(plat::Image& img, int x0, int y0, bool on) {
  constexpr uint32_t kInk = 0xF0F0F0FF;
  img.Fill(kInk, x0 + 10, y0 + 24, 10, 16);
  for (int i = 0; i < 14; ++i) img.Fill(kInk, x0 + 20 + i, y0 + 24 - i, 1, 16 + 2 * i);
  if (on) {
    for (int w = 0; w < 2; ++w) {
      const int x = x0 + 40 + w * 8, h = 12 + w * 12;
      img.Fill(kInk, x, y0 + 32 - h / 2, 3, h);
    }
  } else {
    for (int i = 0; i < 44; ++i) img.Fill(0xE03020FF, x0 + 10 + i, y0 + 10 + i, 4, 4);
  }
}

void QueueScreenSprites(BuildContext& ctx) {
  ctx.Queue([&ctx] {
    const auto entries = Entries();
    // Rows of kColumns cells; a row is as tall as its tallest cell.
    std::vector<int> x(entries.size()), y(entries.size());
    int top = 0, rowH = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
      if (i % kColumns == 0) top += rowH, rowH = 0;
      x[i] = static_cast<int>(i % kColumns) * kW;
      y[i] = top;
      rowH = std::max(rowH, entries[i].height);
    }
    const int maskY = top + rowH;  // the mask square below the last row
    plat::Image img(kW * kColumns, maskY + 64, 0x00000000);
    std::string json = "{\"sprites\": {";
    for (size_t i = 0; i < entries.size(); ++i) {
      const Entry& en = entries[i];
      const uint32_t colour = en.colour != 0 ? en.colour : Shade(KeyColour(en.name), 0.7f);
      img.Fill(0xD8D0B8FF, x[i], y[i], kW, en.height);
      img.Fill(colour, x[i] + 4, y[i] + 4, kW - 8, en.height - 8);
      DrawTextCentred(img, en.caption, x[i] + kW / 2, y[i] + en.height / 2, 18, kW - 12);
      json += "\"" + en.name + "\": [" + std::to_string(x[i]) + ", " + std::to_string(y[i]) + ", " +
              std::to_string(kW) + ", " + std::to_string(en.height) + "], ";
    }
    img.Fill(0xFFFFFFFF, 0, maskY, 64, 64);
    const std::string square = "[0, " + std::to_string(maskY) + ", 64, 64]";
    DrawSpeaker(img, 64, maskY, true);
    DrawSpeaker(img, 128, maskY, false);
    json += "\"Sound_On\": [64, " + std::to_string(maskY) + ", 64, 64], \"Sound_Off\": [128, " +
            std::to_string(maskY) + ", 64, 64], ";
    json += "\"EpisodeMask\": " + square + ", \"Panel\": " + square + "}}\n";
    const std::string path = kx::kScreenAtlasPath;
    ctx.Pack().Add(path, plat::AssetKind::Texture, path + ".png", EncodePngFast(img));
    ctx.Pack().Add(path + ".atlas", plat::AssetKind::Text, path + ".atlas.json",
                   std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(json.data()), json.size()));
  });
}

}  // namespace

KXGEN_FAMILY("screen_sprites", QueueScreenSprites);

}  // namespace kxgen
