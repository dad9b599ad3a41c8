/*
 * Loads one picture from the chosen list onto a borrowed background drawer and lets a tester
 * change its shader. The GUI handlers change the selected type, index or shader, and then call
 * SetBgdTexture or SelectShader to bring the drawer in line. The drawer comes from Init and is
 * held weakly, so the methods that touch it check it first. Disabling hands the drawer back in its
 * default state, and m_left makes the next enabling restore the picture and shader.
 */
#include "tools/debug/screen_test_bgd.h"

#include <algorithm>
#include <array>

#include "app/framework/tln_scene_assets.h"
#include "display/nitro/korvex_system_layer.h"
#include "display/nitro/nitro_bg_drawer.h"
#include "display/nitro/nitro_layer.h"
#include "platform/log.h"
#include "platform/render/shader.h"
#include "tables/display/picture_keys.h"
#include "tools/debug/list_step_row.h"

namespace kx::tools {
namespace {

// The order is fixed by the code that reads the grid: 0 and 1 are stored as m_selectType, and 2 is
// the back control, which is never stored.
const std::array<std::string, 3> kTypeLabels{"SCN", "BGD", "戻る"};
// In the order of the SHADER_ constants, because the grid's index is passed to SelectShader as the
// mode.
const std::array<std::string, 5> kShaderLabels{"デフォルト", "モザイク", "セピア", "セピア2", "モノクロ"};
constexpr const char* kSeparator = "------------------------------------------------------------------------------------";

}  // namespace

void ScreenTestBgd::Init(plat::Component* menu, kx::nitro::NitroBgDrawer* drawer) {
  m_menu = menu;
  BG = drawer;
}

std::span<const std::string_view> ScreenTestBgd::DataList() const {
  if (m_selectType == 0) return kx::tables::CKEY2D_SCN_LIST;
  return kx::tables::CKEY2D_BGD_LIST;
}

std::string ScreenTestBgd::GetDataName(int idx) const {
  auto list = DataList();
  // An index outside the list gives an empty name instead of reading past the table.
  return idx >= 0 && idx < static_cast<int>(list.size()) ? std::string(list[static_cast<size_t>(idx)]) : std::string();
}

std::string ScreenTestBgd::GetDataPath(int idx) const {
  std::string_view dir = m_selectType == 0 ? kx::nitro::KorvexSystemLayer::CKEY2D_SCN_SOURCE_DIR : kx::nitro::KorvexSystemLayer::CKEY2D_BGD_SOURCE_DIR;
  return std::string(dir) + "/" + GetDataName(idx);
}

int ScreenTestBgd::Stepped(int delta) const {
  // The wrap also holds for steps longer than the list. In a list of 30, -100 from index 0 leaves
  // remainder -10, and adding 30 gives index 20.
  return WrapStep(m_selectFileIndex, delta, DataListLength());
}

float ScreenTestBgd::FitScale(int w, int h) {
  const float sw = kx::nitro::NitroLayer::GameScreenSize.x, sh = kx::nitro::NitroLayer::GameScreenSize.y;
  // Pictures are shown at four times their size unless that overflows the screen. On a 1024 x 768
  // screen, a 256 x 192 picture keeps 4, a 512 x 256 one gets 1024 / 512 = 2, and a 300 x 300 one
  // gets 768 / 300 = 2.56.
  if (w > h && 4.0f * w > sw) return sw / static_cast<float>(w);
  if (4.0f * h > sh) return sh / static_cast<float>(h);
  return 4;
}

void ScreenTestBgd::SetBgdTexture() {
  if (!BG) return;
  const std::string key = GetDataName(m_selectFileIndex);
  std::shared_ptr<plat::render::Texture> texture;
  // The scene's loaded assets are tried first, and the source directory only when they give no
  // usable picture. A render target under the same key is not accepted as the picture.
  if (auto a = TlnSceneAssets::Load<TextureAsset>("bg/" + key); a && a->texture && !a->texture->isRenderTarget())
    texture = a->texture;
  if (!texture) texture = kx::nitro::KorvexSystemLayer::LoadAssetTexture2D(GetDataPath(m_selectFileIndex));
  // The flag follows the key's own picture, also while the drawer keeps showing an older one.
  m_isExistFile = texture != nullptr;
  if (!texture) {
    plat::LogWarning("NOT FOUND -> " + GetDataPath(m_selectFileIndex));
    // With no picture for this key, the drawer's present texture is applied again; only when it
    // has none either is the layer cleared.
    texture = BG->Texture();
  }
  if (!texture) {
    BG->Clear();
    return;
  }
  BG->SetTexture(texture);
  // The story screen's BG3 stays scrolled by the game; a new picture cancels that scroll as the
  // game's own load does, so it sits at the screen's corner.
  BG->SetExpansion(BG->offset().x, -BG->offset().y);
  const float s = FitScale(texture->width(), texture->height());
  const float d = BG->localScale().x;  // the default scale SetTexture set
  // SetScale takes a factor on top of the default scale, hence the division. With a wanted scale
  // of 2 and a default of 4, the factor is 0.5. The default has to be read after SetTexture, which
  // sets it.
  BG->SetScale(s / d, s / d);
}

void ScreenTestBgd::SelectShader(int mode) {
  if (!BG) return;
  using plat::render::FindShader;
  switch (mode) {
    case SHADER_DEFAULT: BG->SetDefaultShader(); break;
    case SHADER_MOSAIC:
      BG->SetMosaicShader();
      // Choosing the mosaic starts again from 1 x 1 blocks, so the stored size and the drawer
      // agree.
      m_mosaicSize = {1, 1};
      BG->SetMosaicBlockSize(1, 1);
      break;
    case SHADER_SEPIA: BG->SetShader(FindShader("Custom/Sepia"), false); break;
    case SHADER_SEPIA2:
      BG->SetShader(FindShader("Custom/Sepia2"), false);
      // Sepia2 starts at full blend: 255 on the viewer's scale is 1.0 in the shader.
      m_sepia2Value = 255;
      BG->Material()->SetFloat("_BlendVal", 1.0f);
      break;
    case SHADER_MONO: BG->SetShader(FindShader("Custom/Monoclome"), false); break;
    default: plat::LogError("background viewer: no shader mode " + std::to_string(mode)); return;
  }
}

void ScreenTestBgd::SetSepia2(int value) {
  m_sepia2Value = value;
  if (BG) BG->Material()->SetFloat("_BlendVal", static_cast<float>(value) / 255.0f);
}

void ScreenTestBgd::SetMosaic(plat::Vec2 size) {
  m_mosaicSize = size;
  // The block size is cut to whole numbers before it reaches the drawer.
  if (BG) BG->SetMosaicBlockSize(static_cast<float>(static_cast<int>(size.x)), static_cast<float>(static_cast<int>(size.y)));
}

void ScreenTestBgd::OnGUI(GuiLayer& gui) {
  gui.SetLabelFontLarge(true);
  const float a = GuiLayer::kScale;
  gui.BeginArea("ScreenTestBgd",
                {GuiLayer::kScreenWidth / 5 / a, GuiLayer::kScreenHeight * 0.02f / a, GuiLayer::kScreenWidth / 2 / a,
                 GuiLayer::kScreenHeight / a});
  if (m_dispMode != 0) DrawGUISelect(gui);
  else DrawGUIClose(gui);
  gui.EndArea();
}

void ScreenTestBgd::DrawGUIClose(GuiLayer& gui) {
  gui.FlexibleGapFor(" Open ");
  if (gui.Button(" Open ")) m_dispMode = m_dispMode != 0 ? 0 : 1;
}

void ScreenTestBgd::DrawGUISelect(GuiLayer& gui) {
  const int type = gui.SelectionGrid(m_selectType, kTypeLabels);
  if (type != m_selectType) {
    if (type == 2) {
      // The viewer is disabled, not destroyed, so its selection survives until the menu enables it
      // again.
      SetEnabled(false);
      if (plat::Component* menu = m_menu.Get()) menu->SetEnabled(true);
    } else {
      m_selectType = type;
      m_selectFileIndex = 0;
      SetBgdTexture();
    }
    // The rest of the panel is left for the next pass, after either a new list or the return to
    // the menu.
    return;
  }
  gui.Label(kSeparator);

  const int step = ListStepRow(gui, m_selectFileIndex, DataListLength());
  gui.SameLine();
  gui.FlexibleGapFor(" Close ");
  const bool close = gui.Button(" Close ");
  if (step != 0) {
    // The step is applied only after the row's buttons are all drawn, and before the name below is
    // read, so the label already shows the new picture.
    m_selectFileIndex = Stepped(step);
    SetBgdTexture();
  }
  if (close) {
    m_dispMode = m_dispMode != 0 ? 0 : 1;
    return;
  }

  gui.Label(" ");
  gui.Label("[ " + GetDataName(m_selectFileIndex) + " ]");
  if (!m_isExistFile) {
    gui.Label("!!!!!! No Exist File !!!!!!");
    // Without a picture for the key, the size and the shader controls are not offered.
    return;
  }
  auto tex = BG ? BG->Texture() : nullptr;
  gui.Label("\t (width : " + std::to_string(tex ? tex->width() : 0) + ", height : " + std::to_string(tex ? tex->height() : 0) + ")");
  gui.Label(" ");
  const int mode = gui.SelectionGrid(m_selectShader, kShaderLabels);
  if (mode != m_selectShader) {
    SelectShader(mode);
    // Stored after SelectShader has run, so the parameter rows below appear in the same pass with
    // their start values.
    m_selectShader = mode;
  }
  if (m_selectShader == SHADER_SEPIA2) DrawGUISepa2(gui);
  if (m_selectShader == SHADER_MOSAIC) DrawGUISelectMosaic(gui);
}

void ScreenTestBgd::DrawGUISelectMosaic(GuiLayer& gui) {
  gui.Label(" ");
  gui.Label(" Mosaic Setup : Block Size");
  // Both axes work on a copy, so SetMosaic runs once and only on a change. Neither size goes below
  // 1.
  plat::Vec2 size = m_mosaicSize;
  for (int axis = 0; axis < 2; ++axis) {
    float& v = axis == 0 ? size.x : size.y;
    if (gui.Button("<") && v > 1) v -= 1;
    gui.Gap();
    gui.Label((axis == 0 ? "\tWidth : " : "\tHeight: ") + std::to_string(static_cast<int>(v)));
    gui.Gap();
    if (gui.Button(">")) v += 1;
  }
  if (size.x != m_mosaicSize.x || size.y != m_mosaicSize.y) SetMosaic(size);
}

void ScreenTestBgd::DrawGUISepa2(GuiLayer& gui) {
  gui.Label(" ");
  gui.Label(" Sepia2 Setup : Blend Val");
  int v = m_sepia2Value;
  // The double buttons clamp to the ends of the range: from 5, "<<" gives 0, and from 250, ">>"
  // gives 255.
  if (gui.Button("<<")) v = std::max(v - 10, 0);
  gui.SameLine();
  if (gui.Button("<") && v >= 2) v -= 1;  // single steps stop at 1
  gui.Gap();
  gui.Label("\tBlend Value [0,255] : " + std::to_string(m_sepia2Value));
  gui.Gap();
  if (gui.Button(">") && v <= 253) v += 1;  // and at 254
  gui.SameLine();
  if (gui.Button(">>")) v = std::min(v + 10, 255);
  if (v != m_sepia2Value) SetSepia2(v);
}

void ScreenTestBgd::OnEnable() {
  if (BG) BG->SetActive(true);
  // Opened again after it was left: its picture and its shader come back.
  if (m_left) {
    m_left = false;
    // The picture has to be loaded again because OnDisable cleared the drawer. Shader parameters
    // return to their start values, as SelectShader sets them.
    SetBgdTexture();
    if (m_selectShader != SHADER_DEFAULT) SelectShader(m_selectShader);
  }
  GuiLayer& gui = GuiLayer::Get();
  for (const auto& l : kTypeLabels) gui.AddCaptions(l);
  for (const auto& l : kShaderLabels) gui.AddCaptions(l);
  gui.Add(this);
}

void ScreenTestBgd::OnStart() {
  // The drawer may be given after the start, so the first picture waits for it. The viewer is
  // passed as a parameter, not captured: a coroutine keeps its parameters, while captures would be
  // gone with the temporary lambda.
  StartRoutine([](ScreenTestBgd* self) -> plat::Routine {
    while (!self->BG) co_await plat::NextFrame();
    self->SetBgdTexture();
  }(this));
}

void ScreenTestBgd::OnDisable() {
  if (GuiLayer* gui = GuiLayer::Find()) gui->Remove(this);
  // The weak drawer may already be gone at quit; then there is nothing to restore.
  if (!BG) return;
  // The layer is the story screen's: the next viewer or the title finds it as it was.
  BG->SetActive(false);
  BG->Clear();
  BG->SetDefaultScale();
  BG->SetDefaultShader();
  m_left = true;
}

void ScreenTestBgd::OnDestroy() {
  if (GuiLayer* gui = GuiLayer::Find()) gui->Remove(this);
  if (!BG) return;
  // Restores the same defaults as OnDisable, but leaves the layer's active state alone.
  BG->Clear();
  BG->SetDefaultScale();
  BG->SetDefaultShader();
}

}  // namespace kx::tools
