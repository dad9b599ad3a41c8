/*
 * Gathers movie names into two lists, one per file type, and plays the picked one on a background
 * drawer owned by the caller. Init fills the lists from the asset folder or, failing that, from
 * the built-in tables. The GUI pass then moves the index, and LoadSelected turns the name at that
 * index into m_movie, on which the playback buttons work. Leaving the viewer closes the movie and
 * resets the drawer, because other screens draw on the same one.
 */
#include "tools/debug/screen_test_movie.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

#include "display/movie/movie_texture_reelmark.h"
#include "display/movie/video_asset_load_manager.h"
#include "display/nitro/nitro_bg_drawer.h"
#include "platform/host.h"
#include "platform/log.h"
#include "tables/display/movie_tables.h"
#include "tools/debug/list_step_row.h"

namespace kx::tools {
namespace {

const std::array<std::string, 3> kTypeLabels{"mp4", "mov", "戻る"};
constexpr const char* kSeparator = "------------------------------------------------------";
constexpr int kSeekMs = 1000;

// An empty from would match at every position and the loop would not end, hence the early return.
// The search resumes behind the inserted text, so a replacement that contains from is not replaced
// again.
void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
}

// Every file below dir whose name ends in ext, in name order; none when the walk fails.
std::vector<std::string> FilesBelow(const std::filesystem::path& dir, const std::string& ext) {
  std::vector<std::string> out;
  std::error_code ec;
  // The error_code forms keep a missing or unreadable folder from throwing; an error ends the loop
  // and is logged below. The extension must match exactly, case included.
  for (auto it = std::filesystem::recursive_directory_iterator(dir, ec); !ec && it != std::filesystem::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->is_regular_file(ec) && it->path().extension() == ext) out.push_back(it->path().string());
  }
  if (ec) plat::LogWarning("movie viewer: " + dir.string() + ": " + ec.message());
  // Directory iteration has no specified order; sorting gives an index the same file on each run
  // over the same folder.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

// Written out because the unique_ptr member rules out a default copy. The copy points at the same
// drawer and menu but has no transparent texture yet.
ScreenTestMovie::ScreenTestMovie(const ScreenTestMovie& o)
    : plat::ComponentOf<ScreenTestMovie>(o),
      GuiClient(o),
      BG(o.BG),
      m_dispMode(o.m_dispMode),
      m_selectType(o.m_selectType),
      m_selectFileIndex(o.m_selectFileIndex),
      m_menu(o.m_menu),
      m_filesMov(o.m_filesMov),
      m_filesMP4(o.m_filesMP4) {}

void ScreenTestMovie::Init(plat::Component* menu, kx::nitro::NitroBgDrawer* drawer) {
  m_menu = menu;
  BG = drawer;
  FillLists();
}

void ScreenTestMovie::SetDefaultMovieList() {
  m_filesMP4.clear();
  m_filesMov.clear();
  for (std::string_view name : kx::tables::movie_tbl_cinema) m_filesMP4.push_back(std::string(kx::tables::kMovieDirectory) + std::string(name));
  for (std::string_view name : kx::tables::movie_tbl_vx) m_filesMov.push_back(std::string(kx::tables::kMovieDirectory) + std::string(name));
}

// Falls back to the table names when there is no asset root, no folder below it, or no movie of
// either type in it. One type alone is enough to keep the found files, and the other list then
// stays empty.
void ScreenTestMovie::FillLists() {
  const std::filesystem::path& root = plat::Host::Instance().assets().Root();
  const std::filesystem::path folder = root / kStreamingAssetsFolder;
  std::error_code ec;
  if (root.empty() || !std::filesystem::is_directory(folder, ec)) {
    SetDefaultMovieList();
    return;
  }
  m_filesMov = FilesBelow(folder, ".mov");
  m_filesMP4 = FilesBelow(folder, ".mp4");
  if (m_filesMov.empty() && m_filesMP4.empty()) {
    SetDefaultMovieList();
    return;
  }
  // Names are kept relative to the folder with forward slashes. Both sides are normalised before
  // the prefix is cut, or it would not match where paths use backslashes:
  // "pack\StreamingAssets\a\b.mp4" becomes "pack/StreamingAssets/a/b.mp4" and then "a/b.mp4".
  std::string prefix = folder.string();
  ReplaceAll(prefix, "\\", "/");
  prefix += "/";
  for (auto* list : {&m_filesMov, &m_filesMP4})
    for (std::string& f : *list) {
      ReplaceAll(f, "\\", "/");
      ReplaceAll(f, prefix, "");
    }
  if (!m_transparentTexture) {
    m_transparentTexture = plat::render::Texture::Create(8, 8, plat::render::TextureFormat::Rgba8, "movie viewer transparent");
    if (m_transparentTexture) {
      auto px = m_transparentTexture->MutablePixels();
      std::fill(px.begin(), px.end(), std::uint8_t{0});
    }
  }
}

int ScreenTestMovie::Stepped(int delta) const {
  return WrapStep(m_selectFileIndex, delta, DataListLength());
}

// May be called with nothing loaded and more than once in a row, as happens when the back entry
// disables the viewer. Clearing the flag too makes HasMovie false.
void ScreenTestMovie::Unload() {
  if (m_movie) m_movie->Close();
  m_movie.reset();
  m_loadedWithoutClip = false;
}

// Puts the drawer back to its default shader, scale and offset first, so nothing set for the
// previous movie carries over. The old movie is closed before a new one is built on the drawer's
// movie surface.
void ScreenTestMovie::LoadSelected() {
  if (!BG) return;
  BG->SetDefaultShader();
  BG->ResetShaderParameter(false);
  BG->SetDefaultScale();
  BG->SetOffset(0, 0);
  Unload();
  const auto& list = DataList();
  // The list may be empty, or shorter than the index; the previous movie is already unloaded by
  // then.
  if (m_selectFileIndex < 0 || m_selectFileIndex >= static_cast<int>(list.size())) return;
  const std::string& name = list[static_cast<size_t>(m_selectFileIndex)];
  const std::string clip = VideoAssetLoadManager::ClipPath(name);
  if (!plat::Host::Instance().assets().FilePath(clip, plat::AssetKind::Movie)) {
    plat::LogWarning("movie viewer: no clip " + clip + " for " + name);
    m_loadedWithoutClip = true;
  } else if (plat::Node* g = BG->SceneObject(); g == nullptr) {
    plat::LogError("movie viewer: drawer '" + BG->label() + "' has no scene object");
  } else {
    m_movie = std::make_unique<ImplMovieTexture>(*g, BG->MovieSurface());
    m_movie->Load(name);
  }
  BG->SetMovieTexture(m_transparentTexture);
}

// Mirrors the picture vertically by turning each v into 1 - v, so 0.25 becomes 0.75 and a second
// press restores it. A mesh without exactly four corners is left alone.
void ScreenTestMovie::FlipUV() {
  if (!BG || BG->mesh().uvs.size() != 4) return;
  std::array<plat::Vec2, 4> uvs;
  for (size_t i = 0; i < 4; ++i) uvs[i] = {BG->mesh().uvs[i].x, 1.0f - BG->mesh().uvs[i].y};
  BG->SetUV(uvs);
}

// With no movie object the lines read position 0, duration 0 and size -1 * -1, which is what the
// panel shows for a name without a clip.
std::vector<std::string> ScreenTestMovie::InfoLines() const {
  IMovieTexture* m = m_movie.get();
  const int pos = m ? m->GetSeekPosition() : 0, duration = m ? m->GetDuration() : 0;
  const int w = m ? m->GetVideoWidth() : -1, h = m ? m->GetVideoHeight() : -1;
  return {"SeekPosition : " + std::to_string(pos), "Duration     : " + std::to_string(duration),
          "Size : " + std::to_string(w) + " * " + std::to_string(h)};
}

void ScreenTestMovie::OnGUI(GuiLayer& gui) {
  gui.SetLabelFontLarge(true);
  const float s = GuiLayer::kScale;
  gui.BeginArea("ScreenTestMovie", {GuiLayer::kScreenWidth / 5 / s, GuiLayer::kScreenHeight * 0.02f / s,
                                    GuiLayer::kScreenWidth / 2 / s, GuiLayer::kScreenHeight / s});
  if (m_dispMode != 0) DrawGUISelect(gui);
  else DrawGUIClose(gui);
  gui.EndArea();
}

void ScreenTestMovie::DrawGUIClose(GuiLayer& gui) {
  gui.FlexibleGapFor(" Open ");
  if (gui.Button(" Open ")) m_dispMode = m_dispMode != 0 ? 0 : 1;
}

void ScreenTestMovie::DrawGUISelect(GuiLayer& gui) {
  const int type = gui.SelectionGrid(m_selectType, kTypeLabels);
  // A new pick ends the pass. Entry 2 leads back to the menu; the other entries switch lists and
  // restart at index 0, since the old index may lie past the end of the new list. A loaded movie
  // stays loaded across the switch.
  if (type != m_selectType) {
    if (type == 2) {
      SetEnabled(false);
      if (plat::Component* menu = m_menu.Get()) menu->SetEnabled(true);
      Unload();
    } else {
      m_selectType = type;
      m_selectFileIndex = 0;
    }
    return;
  }
  gui.Label(kSeparator);
  // Guards the name lookup further down, which indexes the list unchecked.
  if (DataListLength() < 1) return;

  const int step = ListStepRow(gui, m_selectFileIndex, DataListLength());
  gui.SameLine();
  gui.FlexibleGapFor(" Close ");
  const bool close = gui.Button(" Close ");
  // Applied only after the whole row is drawn, yet before the name label, so the label already
  // shows the new file.
  if (step != 0) m_selectFileIndex = Stepped(step);
  if (close) {
    m_dispMode = m_dispMode != 0 ? 0 : 1;
    return;
  }

  gui.Label("[ " + DataList()[static_cast<size_t>(m_selectFileIndex)] + " ]");
  if (gui.Button("アンロード")) Unload();
  gui.SameLine();
  if (gui.Button("ロード")) LoadSelected();
  gui.SameLine();
  if (gui.Button("UV変更")) FlipUV();
  // Tested after the load and unload buttons, so their effect shows in the same pass.
  if (!HasMovie()) return;
  for (const std::string& line : InfoLines()) gui.Label(line);
  // The results are collected first so that the full row is drawn even when there is no movie
  // object to act on.
  const bool play = gui.Button("再生");
  gui.SameLine();
  const bool pause = gui.Button("ポーズ");
  gui.SameLine();
  const bool stop = gui.Button("停止");
  gui.SameLine();
  const bool seek = gui.Button("シーク1000");
  if (!m_movie) return;  // a name without a clip plays nothing
  if (play) m_movie->Play();
  if (pause) m_movie->Pause();
  if (stop) m_movie->Stop();
  if (seek) m_movie->SeekTo(kSeekMs);
}

// The menu calls Init after it has added or enabled this component, so BG can still be unset here;
// the menu activates the drawer itself before that.
void ScreenTestMovie::OnEnable() {
  if (BG) BG->SetActive(true);
  GuiLayer& gui = GuiLayer::Get();
  gui.AddCaptions("戻る アンロード ロード UV変更 再生 ポーズ 停止 シーク");
  gui.Add(this);
}

void ScreenTestMovie::OnDisable() {
  if (GuiLayer* gui = GuiLayer::Find()) gui->Remove(this);
  Unload();
  if (!BG) return;
  // The layer is the story screen's: the next viewer or the title finds it as it was.
  BG->SetActive(false);
  BG->Clear();
  BG->SetDefaultScale();
  BG->SetDefaultShader();
}

// Repeats the cleanup for a viewer destroyed without being disabled first. The drawer may already
// be gone, which the weak BG shows as null.
void ScreenTestMovie::OnDestroy() {
  if (GuiLayer* gui = GuiLayer::Find()) gui->Remove(this);
  Unload();
  if (!BG) return;
  BG->Clear();
  BG->SetDefaultScale();
  BG->SetDefaultShader();
}

}  // namespace kx::tools
