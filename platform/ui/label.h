#pragma once
// Text widgets: the text is rasterised (FreeType) into a texture of its own whenever the
// text or its style changes, one texel per world unit, and tinted by the widget's colour.
// The widget takes the size of the text block.
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/text_raster.h"
#include "platform/ui/widget.h"

namespace plat::ui {

class Label : public WidgetOf<Label> {
 public:
  FontRef font;
  int fontSize = 32;
  TextAlign alignment = TextAlign::Center;
  int maxWidth = 0;  // wrap at this width; 0: only at line breaks
  int spacingY = 0;

  const std::string& text() const { return text_; }
  void SetText(std::string t) { text_ = std::move(t); MarkAsChanged(); }

  // Rasterises now when the text or style changed (also done before drawing).
  void Refresh() const;
  int lineCount() const { Refresh(); return lines_; }
  void Fill(std::vector<UIQuad>& out) const override;
  std::shared_ptr<render::Texture> texture() const override { Refresh(); return tex_; }

 private:
  std::string text_;
  mutable std::shared_ptr<render::Texture> tex_;
  // What the texture was made from; compared field by field, as it is every frame.
  struct Built {
    std::string text;
    FontRef font;
    int fontSize, alignment, maxWidth, spacingY;
    friend bool operator==(const Built&, const Built&) = default;
  };
  mutable std::optional<Built> built_;
  mutable int lines_ = 0;
};

}  // namespace plat::ui
