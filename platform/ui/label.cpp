/*
 * Draws the text into a texture and gives the widget the image's size. Refresh compares the
 * current text and style with those of the last build, so calling it from each getter and from
 * Fill costs little when nothing changed.
 */
#include "platform/ui/label.h"

namespace plat::ui {

void Label::Refresh() const {
  if (built_ && built_->fontSize == fontSize && built_->alignment == int(alignment) && built_->maxWidth == maxWidth &&
      built_->spacingY == spacingY && built_->text == text_ && built_->font == font)
    return;
  // Recorded before the outcome is known, so empty text or a missing font is not tried again on
  // every call.
  built_ = Built{text_, font, fontSize, int(alignment), maxWidth, spacingY};
  tex_.reset();
  lines_ = 0;
  auto& self = const_cast<Label&>(*this);
  if (text_.empty()) {
    self.width = self.height = 0;
    return;
  }
  TextPicture pic = RenderTextBlock(font, text_, fontSize, maxWidth, alignment, spacingY);
  if (pic.image.width == 0) {  // no font: nothing drawn, logged by the rasteriser
    self.width = self.height = 0;
    return;
  }
  tex_ = render::Texture::FromImage(pic.image, "label");
  if (tex_) tex_->SetFilter(render::FilterMode::Bilinear);
  lines_ = pic.lines;
  self.width = float(pic.image.width);
  self.height = float(pic.image.height);
}

void Label::Fill(std::vector<UIQuad>& out) const {
  Refresh();
  if (!tex_) return;
  Widget::Fill(out);
}

}  // namespace plat::ui
