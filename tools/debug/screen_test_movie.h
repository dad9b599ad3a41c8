#pragma once
// The movie viewer: lists movie files, loads the chosen one into a movie texture on a
// background drawer and plays, pauses, stops and seeks it, showing its position and size. A
// menu opens it with Init and is enabled again by its back control.
#include <memory>
#include <string>
#include <vector>

#include "display/movie/movie_texture.h"
#include "platform/node.h"
#include "platform/render/texture.h"
#include "platform/weak.h"
#include "tools/debug/gui_layer.h"

namespace kx::nitro {
class NitroBgDrawer;
}

namespace kx::tools {

class ScreenTestMovie : public plat::ComponentOf<ScreenTestMovie>, public GuiClient {
 public:
  // Where the listed files are looked for, below the pack's folder.
  static constexpr const char* kStreamingAssetsFolder = "StreamingAssets";

  plat::Weak<kx::nitro::NitroBgDrawer> BG;  // the opener's (freed before the viewer at quit)
  int m_dispMode = 1;
  int m_selectType = 0;  // 0 the "mp4" list, 1 the "mov" list
  int m_selectFileIndex = 0;
  plat::Weak<plat::Component> m_menu;
  std::vector<std::string> m_filesMov;
  std::vector<std::string> m_filesMP4;
  std::unique_ptr<IMovieTexture> m_movie;
  std::shared_ptr<plat::render::Texture> m_transparentTexture;
  // The loaded name has no clip in the pack: the panel shows an empty movie, and no movie
  // texture is made, whose load would stop the game for a missing clip.
  bool m_loadedWithoutClip = false;

  ScreenTestMovie() = default;
  ScreenTestMovie(const ScreenTestMovie& o);  // a copy starts without a movie

  void Init(plat::Component* menu, kx::nitro::NitroBgDrawer* drawer);
  void SetDefaultMovieList();

  const std::vector<std::string>& DataList() const { return m_selectType == 0 ? m_filesMP4 : m_filesMov; }
  int DataListLength() const { return static_cast<int>(DataList().size()); }
  // The index stepped by delta, wrapped into the list.
  int Stepped(int delta) const;

  // The panel's actions, as its buttons run them.
  void LoadSelected();
  void Unload();
  void FlipUV();
  bool HasMovie() const { return m_movie != nullptr || m_loadedWithoutClip; }
  // The information lines of the loaded movie.
  std::vector<std::string> InfoLines() const;

  void OnGUI(GuiLayer& gui) override;
  void DrawGUISelect(GuiLayer& gui);
  void DrawGUIClose(GuiLayer& gui);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void FillLists();
};

}  // namespace kx::tools
