/*
 * Runs a Dear ImGui context of the layer's own and turns each pass into draw items for the
 * renderer. Once a frame Draw bakes the font if needed, feeds in time and pointer, lets each
 * client draw through the helpers, then hands the result to Submit. ImGui works in layout units
 * 860 wide; multiplying by kScale gives stacked-screen units, which the recorded controls and draw
 * items use. The helpers act on ImGui's current context, which Draw sets for the pass, so they
 * belong inside a client's OnGUI.
 */
#include "tools/debug/gui_layer.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <fstream>
#include <iterator>

#include "platform/host.h"
#include "platform/log.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"

namespace kx::tools {
namespace {

// Kept in the host's local storage. The handle is weak, so once the layer is gone Find answers
// none and Get makes a new one.
struct LayerSlot {
  plat::Weak<GuiLayer> layer;
};

// Sets the layer's context current for the scope and puts the previous one back.
class ContextScope {
 public:
  explicit ContextScope(ImGuiContext* c) : previous_(ImGui::GetCurrentContext()) { ImGui::SetCurrentContext(c); }
  ~ContextScope() { ImGui::SetCurrentContext(previous_); }

 private:
  ImGuiContext* previous_;
};

// Decodes UTF-8; a damaged sequence is skipped byte by byte.
std::vector<unsigned> CodePoints(std::string_view s) {
  std::vector<unsigned> out;
  for (size_t i = 0; i < s.size();) {
    unsigned c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits tell how many continuation bytes follow: 0xE3 >> 4 is 14, so two.
    // A stray continuation byte such as 0x81 matches no case and gives -1.
    int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (n < 0 || i + static_cast<size_t>(n) >= s.size()) {
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload bits. For E3 81 82: 0xE3 & 0x0F is 3, then 3 << 6 | 1
    // is 0xC1, then 0xC1 << 6 | 2 is 0x3042.
    unsigned cp = n == 0 ? c : c & (0x3F >> n);
    bool ok = true;
    for (int k = 1; k <= n; ++k) {
      unsigned b = static_cast<unsigned char>(s[i + k]);
      if ((b >> 6) != 2) ok = false;
      cp = (cp << 6) | (b & 0x3F);
    }
    // After a bad continuation byte only the lead is skipped, so an intact character right behind
    // it is still decoded.
    i += ok ? n + 1 : 1;
    if (ok) out.push_back(cp);
  }
  return out;
}

// ImGui packs red in the lowest byte and alpha in the highest, so 0x80000000 is black with alpha
// 128/255.
plat::Color ToColor(ImU32 c) {
  return {float(c & 0xFF) / 255.0f, float((c >> 8) & 0xFF) / 255.0f, float((c >> 16) & 0xFF) / 255.0f,
          float((c >> 24) & 0xFF) / 255.0f};
}

}  // namespace

GuiLayer& GuiLayer::Get() {
  if (GuiLayer* l = Find()) return *l;
  auto& host = plat::Host::Instance();
  plat::Node* node = host.world().PersistentScene().CreateRoot("DebugGui");
  auto* layer = node->AddComponent<GuiLayer>();
  host.Local<LayerSlot>().layer = layer;
  return *layer;
}

GuiLayer* GuiLayer::Find() {
  if (!plat::Host::HasInstance()) return nullptr;
  return plat::Host::Instance().Local<LayerSlot>().layer.Get();
}

// Only the glyph list is carried over. The clients stay with the source, and fontDirty_ starts
// true, so the copy bakes a font of its own before its first pass.
GuiLayer::GuiLayer(const GuiLayer& o) : plat::ComponentOf<GuiLayer>(o), glyphs_(o.glyphs_) {}

// Members are destroyed after this body, so the font bytes that the context's atlas points into
// outlive the context.
GuiLayer::~GuiLayer() {
  if (context_ != nullptr) ImGui::DestroyContext(context_);
}

void GuiLayer::OnCreate() {
  ImGuiContext* previous = ImGui::GetCurrentContext();
  context_ = ImGui::CreateContext();
  // CreateContext leaves a context that was already current in place, so the new one is selected
  // by hand before its settings are written.
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no settings file beside the game
  io.LogFilename = nullptr;
  // 860 x 1290 layout units; Submit reads the framebuffer scale back to get 1024 x 1536.
  io.DisplaySize = {kScreenWidth / kScale, kScreenHeight / kScale};
  io.DisplayFramebufferScale = {kScale, kScale};
  ImGui::StyleColorsDark();
  ImGui::SetCurrentContext(previous);

  std::ifstream in(kFontPath, std::ios::binary);
  // A file that can't be opened leaves the buffer empty, which is how a missing font is noticed;
  // BakeFont then uses ImGui's built-in one.
  fontFile_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  fontFound_ = !fontFile_.empty();
  if (!fontFound_) plat::LogError(std::string("debug GUI: no font at ") + kFontPath + "; captions show only ASCII");

  material_ = plat::render::Material::Create("Custom/Texture Transparent");
  auto& r = host().renderer();
  for (int s = 0; s < 2; ++s) {
    auto cam = r.CreateCamera(s == 0 ? plat::render::Screen::Upper : plat::render::Screen::Lower);
    // World y is minus the stacked-screen y: the upper screen shows 0..768, the lower 768..1536.
    cam->orthoLeft = 0;
    cam->orthoRight = kScreenWidth;
    cam->orthoTop = s == 0 ? 0 : -768;
    cam->orthoBottom = cam->orthoTop - 768;
    cam->depth = kOverlayDepth;
    cam->clear = plat::render::ClearMode::Nothing;
    cameras_[s] = std::move(cam);
  }
}

void GuiLayer::OnDestroy() {
  cameras_[0].reset();
  cameras_[1].reset();
  clients_.clear();
}

// Null and repeated clients are ignored, so none draws twice in a pass. The pointers are not
// owned: a client has to be removed before it is destroyed.
void GuiLayer::Add(GuiClient* client) {
  if (client != nullptr && std::find(clients_.begin(), clients_.end(), client) == clients_.end())
    clients_.push_back(client);
}

void GuiLayer::Remove(GuiClient* client) { std::erase(clients_, client); }

// Keeps glyphs_ sorted for the binary search and free of duplicates. Captions already known cost
// no new bake; new glyphs appear from the next Draw on, since the font is baked before the clients
// run.
void GuiLayer::AddCaptions(std::string_view text) {
  for (unsigned cp : CodePoints(text)) {
    if (cp < 0x80 || cp > 0xFFFF) continue;  // ASCII is always baked; the font's glyphs are 16-bit
    auto it = std::lower_bound(glyphs_.begin(), glyphs_.end(), cp);
    if (it != glyphs_.end() && *it == cp) continue;
    glyphs_.insert(it, cp);
    fontDirty_ = true;
  }
}

// Needs the layer's context to be current and no ImGui frame to be open, because the atlas is
// locked during one. Clearing the atlas invalidates its old fonts, so all three font pointers are
// set anew here.
void GuiLayer::BakeFont() {
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  atlas.Clear();
  // Ranges are inclusive first/last pairs ended by a zero, so a single glyph 0x3042 goes in as the
  // pair 0x3042, 0x3042. The array is a member because the atlas keeps only a pointer to it.
  ranges_ = {0x20, 0x7E};
  for (unsigned cp : glyphs_) ranges_.insert(ranges_.end(), {static_cast<unsigned short>(cp), static_cast<unsigned short>(cp)});
  ranges_.push_back(0);
  ImFont* skin = nullptr;
  ImFont* label = nullptr;
  if (fontFound_) {
    ImFontConfig cfg;
    cfg.FontDataOwnedByAtlas = false;  // the layer keeps the file's bytes
    cfg.OversampleH = 2;
    auto* data = fontFile_.data();
    int size = static_cast<int>(fontFile_.size());
    skin = atlas.AddFontFromMemoryTTF(data, size, kSkinFontSize, &cfg, ranges_.data());
    label = atlas.AddFontFromMemoryTTF(data, size, kLabelFontSize, &cfg, ranges_.data());
  }
  overlayFont_ = nullptr;
  if (overlayFontSize_ > 0 && skin != nullptr) {
    // The file is read when an overlay size is first in use and then kept. While it can't be read,
    // each later bake tries again.
    if (overlayFontFile_.empty()) {
      std::ifstream in(kOverlayFontPath, std::ios::binary);
      overlayFontFile_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      if (overlayFontFile_.empty()) plat::LogError(std::string("debug GUI: no font at ") + kOverlayFontPath);
    }
    if (!overlayFontFile_.empty()) {
      ImFontConfig cfg;
      cfg.FontDataOwnedByAtlas = false;
      cfg.OversampleH = 2;
      overlayFont_ = atlas.AddFontFromMemoryTTF(overlayFontFile_.data(), static_cast<int>(overlayFontFile_.size()),
                                                overlayFontSize_ / kScale, &cfg, ranges_.data());
    }
  }
  // If either font failed, both come from the built-in one. Clearing drops whatever was added
  // before, so the overlay font's pointer must go too.
  if (skin == nullptr || label == nullptr) {
    atlas.Clear();
    overlayFont_ = nullptr;
    ImFontConfig cfg;
    cfg.SizePixels = kSkinFontSize;
    skin = atlas.AddFontDefault(&cfg);
    cfg.SizePixels = kLabelFontSize;
    label = atlas.AddFontDefault(&cfg);
  }
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  // This call builds the atlas, so every font has to be added before it. The pixels belong to the
  // atlas and are copied out before ClearTexData frees them.
  atlas.GetTexDataAsRGBA32(&pixels, &w, &h);
  fontTexture_ = plat::render::Texture::Create(w, h, plat::render::TextureFormat::Rgba8, "debug GUI font");
  if (fontTexture_) {
    std::copy_n(pixels, static_cast<size_t>(w) * h * 4, fontTexture_->MutablePixels().begin());
    fontTexture_->SetFilter(plat::render::FilterMode::Bilinear);
  }
  if (material_) material_->SetMainTexture(fontTexture_);
  // The texture's address serves as its ImGui id; Submit compares each command's id with it.
  atlas.SetTexID(static_cast<ImTextureID>(fontTexture_.get()));
  atlas.ClearTexData();
  ImGui::GetIO().FontDefault = skin;
  skinFont_ = skin;
  labelFont_ = label;
  fontDirty_ = false;
}

void GuiLayer::OnLateFrame() { Draw(); }

void GuiLayer::Draw() {
  if (context_ == nullptr) return;
  ContextScope scope(context_);
  if (fontDirty_) BakeFont();
  ImGuiIO& io = ImGui::GetIO();
  const auto& t = host().time();
  // ImGui demands a positive time step, so a frame in which no time passes counts as 1/60 s.
  io.DeltaTime = t.deltaTime > 0 ? static_cast<float>(t.deltaTime) : 1.0f / 60;
  const plat::InputState& in = host().input();
  io.MousePos = {in.pointerPos.x / kScale, in.pointerPos.y / kScale};
  io.MouseDown[0] = in.pointerDown;
  // Pointers obtained from FindControl in the previous pass end here.
  controls_.clear();
  labelLarge_ = false;
  ImGui::NewFrame();
  // A client may leave the layer during its pass (its back control disables it).
  std::vector<GuiClient*> clients = clients_;
  // The loop walks a copy and checks each client against the live list: one removed during the
  // pass is skipped, one added during it first draws in the next pass.
  for (GuiClient* c : clients)
    if (std::find(clients_.begin(), clients_.end(), c) != clients_.end()) {
      labelLarge_ = false;
      c->OnGUI(*this);
    }
  ImGui::Render();
  Submit();
}

// Reads the draw data that ImGui::Render has just completed, and gives each visible command a mesh
// of its own.
void GuiLayer::Submit() {
  ImDrawData* dd = ImGui::GetDrawData();
  if (dd == nullptr || fontTexture_ == nullptr) return;
  auto& renderer = host().renderer();
  const ImVec2 origin = dd->DisplayPos;
  const ImVec2 scale = dd->FramebufferScale;
  std::vector<int> remap;
  for (int l = 0; l < dd->CmdListsCount; ++l) {
    const ImDrawList& list = *dd->CmdLists[l];
    for (const ImDrawCmd& cmd : list.CmdBuffer) {
      if (cmd.UserCallback != nullptr || cmd.ElemCount == 0) continue;
      // ImGui's clip rectangle holds two corners; this turns it into position and size in
      // stacked-screen units.
      plat::Rect clip{(cmd.ClipRect.x - origin.x) * scale.x, (cmd.ClipRect.y - origin.y) * scale.y,
                      (cmd.ClipRect.z - cmd.ClipRect.x) * scale.x, (cmd.ClipRect.w - cmd.ClipRect.y) * scale.y};
      if (clip.width <= 0 || clip.height <= 0) continue;
      // Only the vertices this command uses, in stacked-screen units with y turned up.
      auto mesh = std::make_shared<plat::render::Mesh>();
      mesh->name = "debug GUI";
      // Maps a vertex of the list to its place in the mesh, -1 while not copied. Indices 40, 41,
      // 42, 40, 42, 43 become 0, 1, 2, 0, 2, 3 over four vertices.
      remap.assign(static_cast<size_t>(list.VtxBuffer.Size), -1);
      for (unsigned i = 0; i < cmd.ElemCount; ++i) {
        // Indices count from the command's own vertex offset, not from the start of the list.
        unsigned v = list.IdxBuffer[static_cast<int>(cmd.IdxOffset + i)] + cmd.VtxOffset;
        if (v >= remap.size()) continue;
        if (remap[v] < 0) {
          const ImDrawVert& dv = list.VtxBuffer[static_cast<int>(v)];
          remap[v] = static_cast<int>(mesh->positions.size());
          mesh->positions.push_back({(dv.pos.x - origin.x) * scale.x, -(dv.pos.y - origin.y) * scale.y, 0});
          mesh->uvs.push_back({dv.uv.x, 1.0f - dv.uv.y});  // the texture's v counts upwards
          mesh->colors.push_back(ToColor(dv.col));
        }
        mesh->indices.push_back(static_cast<uint32_t>(remap[v]));
      }
      if (mesh->indices.size() % 3 != 0 || mesh->indices.empty()) continue;
      if (cmd.TextureId != static_cast<ImTextureID>(fontTexture_.get())) continue;  // the font is the one texture
      for (int s = 0; s < 2; ++s) {
        const float top = s == 0 ? 0.0f : 768.0f;
        // The scissor is relative to its screen. A clip at y 700 with height 200 crosses the
        // border: it is sent at 700 to the upper screen and at -68 to the lower, sharing one mesh.
        plat::Rect sc{clip.x, clip.y - top, clip.width, clip.height};
        if (sc.y >= 768 || sc.y + sc.height <= 0) continue;
        renderer.Submit({mesh, material_, cameras_[s], plat::Mat4::Identity(), 0, "debug GUI", sc});
      }
    }
  }
}

// Reads the rectangle of ImGui's last item, so it must directly follow the control it records.
void GuiLayer::Record(const std::string& label) {
  ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
  controls_.push_back({label, {a.x * kScale, a.y * kScale, (b.x - a.x) * kScale, (b.y - a.y) * kScale}});
}

// nth counts down only on matching labels. The pointer goes into controls_, so it holds only until
// another control is recorded or the next pass begins.
const GuiLayer::Control* GuiLayer::FindControl(std::string_view label, int nth) const {
  for (const Control& c : controls_)
    if (c.label == label && nth-- == 0) return &c;
  return nullptr;
}

bool GuiLayer::Button(const std::string& label) {
  // The id is the number of controls recorded so far, labels included. ImGui reports a press on
  // release, so a button must keep its place in the pass from pointer down to release or the click
  // is lost.
  ImGui::PushID(static_cast<int>(controls_.size()));
  bool pressed = ImGui::Button(label.c_str());
  ImGui::PopID();
  Record(label);
  return pressed;
}

void GuiLayer::Label(const std::string& text) {
  // The font has no tab glyph: a tab shows as four spaces.
  std::string shown;
  for (char c : text) {
    if (c == '\t') shown += "    ";
    else shown += c;
  }
  if (labelLarge_) ImGui::PushFont(static_cast<ImFont*>(labelFont_));
  ImGui::TextUnformatted(shown.c_str());
  if (labelLarge_) ImGui::PopFont();
  // Recorded with its tabs, so FindControl matches the text the caller gave.
  Record(text);
}

int GuiLayer::SelectionGrid(int selected, std::span<const std::string> labels) {
  int chosen = selected;
  for (size_t i = 0; i < labels.size(); ++i) {
    if (i > 0) ImGui::SameLine();
    // Tests against selected, not chosen, so a press in mid-row can't unbalance the colour push
    // and pop. An index outside the row, such as -1, highlights nothing.
    const bool on = static_cast<int>(i) == selected;
    if (on) ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive));
    if (Button(labels[i])) chosen = static_cast<int>(i);
    if (on) ImGui::PopStyleColor();
  }
  return chosen;
}

void GuiLayer::SetOverlayFontSize(float size) {
  if (size == overlayFontSize_) return;
  overlayFontSize_ = size;
  fontDirty_ = true;
}

void GuiLayer::OverlayText(const std::string& text, plat::Rect rect, plat::Color colour, float outline, int outlines) {
  ImFont* font = static_cast<ImFont*>(overlayFont_ != nullptr ? overlayFont_ : skinFont_);
  // In layout units in both cases; without an overlay font, the skin font is drawn at its own 16
  // units.
  const float size = (overlayFont_ != nullptr ? overlayFontSize_ : kSkinFontSize * kScale) / kScale;
  const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0, text.c_str());
  const ImVec2 at{(rect.x + rect.width / 2) / kScale - extent.x / 2, (rect.y + rect.height / 2) / kScale - extent.y / 2};
  ImDrawList* list = ImGui::GetForegroundDrawList();
  const float d = outline / kScale;
  const ImU32 dark = IM_COL32(0, 0, 0, 128);
  // Each round draws the text at the same four diagonal offsets, so more rounds darken the
  // half-transparent edge without widening it.
  for (int n = 0; n < outlines; ++n)
    for (ImVec2 o : {ImVec2{d, d}, ImVec2{-d, d}, ImVec2{d, -d}, ImVec2{-d, -d}})
      list->AddText(font, size, {at.x + o.x, at.y + o.y}, dark, text.c_str());
  list->AddText(font, size, at, ImGui::ColorConvertFloat4ToU32({colour.r, colour.g, colour.b, colour.a}), text.c_str());
  // Text put straight into a draw list is no ImGui item, so Record can't measure it and the
  // rectangle is computed.
  controls_.push_back({text, {at.x * kScale, at.y * kScale, extent.x * kScale, extent.y * kScale}});
}

void GuiLayer::SameLine() { ImGui::SameLine(); }
void GuiLayer::SameLine(float spacing) { ImGui::SameLine(0, spacing); }

void GuiLayer::Gap() {
  // Zero spacing on both sides makes the gap exactly kGap wide, without the style's item spacing.
  ImGui::SameLine(0, 0);
  ImGui::Dummy({kGap, 0});
  ImGui::SameLine(0, 0);
}

void GuiLayer::FlexibleGapFor(const std::string& nextButton) { FlexibleGap({&nextButton, 1}, 1); }

// With 90 units free and three gaps left it moves 30; after the next button, a call for two gaps
// finds 60 free and moves 30 again. That works only if rest and gaps shrink along the row.
void GuiLayer::FlexibleGap(std::span<const std::string> rest, int gaps) {
  ImGui::SameLine();
  const ImGuiStyle& st = ImGui::GetStyle();
  float w = 0;
  for (const std::string& b : rest) w += ImGui::CalcTextSize(b.c_str()).x + st.FramePadding.x * 2;
  w += st.ItemSpacing.x * static_cast<float>(rest.size() > 0 ? rest.size() - 1 : 0);
  float room = ImGui::GetWindowContentRegionMax().x - w - ImGui::GetCursorPosX();
  // A row too long for the area goes on in the next line, so its last buttons can be pressed.
  if (room < 0 && ImGui::GetCursorPosX() > ImGui::GetWindowContentRegionMin().x) {
    ImGui::NewLine();
    // The cursor is back at the left edge, so the room is measured again.
    room = ImGui::GetWindowContentRegionMax().x - w - ImGui::GetCursorPosX();
  }
  if (room > 0 && gaps > 0) ImGui::SetCursorPosX(ImGui::GetCursorPosX() + room / static_cast<float>(gaps));
}

// Position and size apply to the next Begin only, so they are set on every pass. Areas sharing an
// id add to the same window.
void GuiLayer::BeginArea(const char* id, plat::Rect r) {
  ImGui::SetNextWindowPos({r.x, r.y});
  ImGui::SetNextWindowSize({r.width, r.height});
  ImGui::Begin(id, nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus);
}

void GuiLayer::EndArea() { ImGui::End(); }

void GuiLayer::BeginBox() {
  // The box goes behind what the group draws, so the group draws on a channel in front.
  ImDrawList* dl = ImGui::GetWindowDrawList();
  // Channel 0 is kept for the box, whose size is known only in EndBox. ImGui can't nest splits of
  // one draw list, so a box must not hold another in the same area.
  dl->ChannelsSplit(2);
  dl->ChannelsSetCurrent(1);
  ImGui::BeginGroup();
}

void GuiLayer::EndBox() {
  // Ending the group makes it the last item, so the rectangle read below spans everything drawn in
  // it.
  ImGui::EndGroup();
  ImDrawList* dl = ImGui::GetWindowDrawList();
  dl->ChannelsSetCurrent(0);
  const ImVec2 pad = ImGui::GetStyle().FramePadding;
  const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
  dl->AddRectFilled({a.x - pad.x, a.y - pad.y}, {b.x + pad.x, b.y + pad.y}, ImGui::GetColorU32(ImGuiCol_FrameBg),
                    ImGui::GetStyle().FrameRounding);
  // Joins the channels in order, box first and contents over it.
  dl->ChannelsMerge();
}


}  // namespace kx::tools
