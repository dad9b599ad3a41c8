#include "platform/ui/label.h"

namespace plat::ui {

void Label::Refresh() const {
  std::string key = text_ + '\x1f' + font.path.string() + '\x1f' + std::to_string(font.faceIndex) + '\x1f' +
                    std::to_string(fontSize) + '\x1f' + std::to_string(int(alignment)) + '\x1f' +
                    std::to_string(maxWidth) + '\x1f' + std::to_string(spacingY);
  if (key == builtKey_) return;
  builtKey_ = key;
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
