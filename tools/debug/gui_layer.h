#pragma once
// The debug tools' immediate-mode GUI over both screens. The GUI sees the two stacked screens
// (1024 x 1536 units) as if they were 860 units wide and is scaled back when drawn; each of
// its draw commands becomes a draw item with the GUI's texture and its clip rectangle as a
// scissor, drawn by an overlay camera on each screen in front of everything else. The pointer
// is the host's (the mouse or a finger anywhere in the window).
//
// Tools draw in a pass that the layer runs once a frame for every client it holds; the
// helpers below record each control's label and rectangle (stacked-screen units), so a test
// can press a control by its label.
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/node.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"

struct ImGuiContext;

namespace kx::tools {

class GuiLayer;

class GuiClient {
 public:
  virtual ~GuiClient() = default;
  virtual void OnGUI(GuiLayer& gui) = 0;
};

class GuiLayer : public plat::ComponentOf<GuiLayer> {
 public:
  static constexpr float kScreenWidth = 1024, kScreenHeight = 1536;
  static constexpr float kLayoutWidth = 860;
  static constexpr float kScale = kScreenWidth / kLayoutWidth;
  static constexpr float kSkinFontSize = 16, kLabelFontSize = 20;
  static constexpr float kGap = kSkinFontSize;  // a gap is as wide as the skin's font size
  static constexpr int kOverlayDepth = 1000;     // in front of every other camera
  // Baked with the glyphs of the captions the clients give (AddCaptions) and ASCII.
  static constexpr const char* kFontPath = "/usr/share/fonts/opentype/ipaexfont-gothic/ipaexg.ttf";
  // The overlay text's font, standing for the engine's built-in "Arial.ttf".
  static constexpr const char* kOverlayFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

  struct Control {
    std::string label;
    plat::Rect rect;  // stacked-screen units, origin top-left
  };

  // The running host's layer, made on first use on a node kept across scenes.
  static GuiLayer& Get();
  // None while no layer was made.
  static GuiLayer* Find();

  GuiLayer() = default;
  GuiLayer(const GuiLayer&);  // a copy starts without a GUI context of its own
  ~GuiLayer() override;

  void Add(GuiClient* client);
  void Remove(GuiClient* client);
  // Glyphs the clients draw beyond ASCII; the font is baked again when a text brings new ones.
  void AddCaptions(std::string_view text);
  bool fontFound() const { return fontFound_; }

  // Runs the pass now (the layer does so each frame after the frame hooks) and submits its
  // draw items.
  void Draw();

  // Controls drawn with the helpers in the last pass.
  const std::vector<Control>& controls() const { return controls_; }
  // The nth control of that label; none when the last pass drew none.
  const Control* FindControl(std::string_view label, int nth = 0) const;
  const std::shared_ptr<plat::render::Texture>& fontTexture() const { return fontTexture_; }

  // Helpers for the passes. Labels are shown as given; controls of one label are told apart
  // by their place in the pass.
  bool Button(const std::string& label);
  void Label(const std::string& text);
  // One row of buttons, the selected one shown pressed; answers the index of the button
  // pressed this pass, else selected.
  int SelectionGrid(int selected, std::span<const std::string> labels);
  void SameLine();
  // The next control on this row after `spacing` layout units (a tighter or wider row).
  void SameLine(float spacing);
  void Gap();
  // Moves the row's cursor so that a button with this label ends at the area's right edge.
  void FlexibleGapFor(const std::string& nextButton);
  // One of `gaps` flexible gaps of a row that share the room left before these buttons, the
  // rest of the row, end at the area's right edge; a row that has no room left for them goes
  // on in the next line.
  void FlexibleGap(std::span<const std::string> rest, int gaps);
  // An area in layout units (860 wide); every call of a pass with an area ends it with EndArea.
  void BeginArea(const char* id, plat::Rect layoutRect);
  void EndArea();
  // A vertical group drawn on a box; every BeginBox of a pass ends with EndBox.
  void BeginBox();
  void EndBox();
  // Labels of the rest of this pass in kLabelFontSize instead of the skin's size.
  void SetLabelFontLarge(bool on) { labelLarge_ = on; }
  // The overlay font's size in stacked-screen units; the font is baked again before the next
  // pass when it changes.
  void SetOverlayFontSize(float size);
  // Text centred on a rectangle (stacked-screen units) in the overlay font, above every area,
  // in colour over `outlines` dark outlines `outline` units wide. Recorded as a control
  // with the text as its label.
  void OverlayText(const std::string& text, plat::Rect rect, plat::Color colour, float outline, int outlines);

 protected:
  void OnCreate() override;
  void OnLateFrame() override;
  void OnDestroy() override;

 private:
  void BakeFont();
  void Submit();
  void Record(const std::string& label);

  ImGuiContext* context_ = nullptr;
  std::vector<GuiClient*> clients_;
  std::vector<Control> controls_;
  std::vector<unsigned> glyphs_;  // code points beyond ASCII, sorted
  bool fontDirty_ = true;
  bool labelLarge_ = false;
  bool fontFound_ = false;
  std::vector<unsigned char> fontFile_;
  std::vector<unsigned short> ranges_;
  void* skinFont_ = nullptr;
  void* labelFont_ = nullptr;
  void* overlayFont_ = nullptr;
  float overlayFontSize_ = 0;
  std::vector<unsigned char> overlayFontFile_;
  std::shared_ptr<plat::render::Texture> fontTexture_;
  std::shared_ptr<plat::render::Material> material_;
  std::shared_ptr<plat::render::Camera> cameras_[2];
};

}  // namespace kx::tools
