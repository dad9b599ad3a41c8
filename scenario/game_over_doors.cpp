#include "scenario/game_over_doors.h"

#include "display/cell/ipnce_loader.h"
#include "display/cell/nitro_cell_drawer.h"
#include "display/nitro/nitro_graphic_2d.h"
#include "display/nitro/packaged_texture.h"
#include "scenario/game_over.h"

namespace kx::scenario {
namespace {

constexpr float SCREEN_MID_X = 128, SCREEN_MID_Y = 96;

// One sprite of one part, pivot in the middle. The picture is held top row first, as the
// pack's pictures are, where standard-definition cells count rows from the bottom: the part
// is flipped vertically to read it the right way up.
std::shared_ptr<const kx::nitro::CellAsset> DoorAsset() {
  auto picture = kx::nitro::LoadPackagedTexture(GAME_OVER_DOOR);
  if (!picture) return nullptr;
  auto asset = std::make_shared<kx::nitro::CellAsset>();
  auto& d = asset->data;
  d.Name = "gameover";
  d.IsHD = false;
  d.IsUseColorPalette = false;
  d.SpriteAtlas = GAME_OVER_DOOR;
  using Part = TellunTln::Nitro::Ipnce::SpriteParts;
  Part part;
  part.Width = static_cast<float>(picture->width());
  part.Height = static_cast<float>(picture->height());
  part.DestX = -part.Width / 2;
  part.DestY = -part.Height / 2;
  part.Flag = Part::FLAG_FLIPV;
  d.SpriteList.push_back({0, 0, {part}});
  asset->atlas = std::move(picture);
  return asset;
}

}  // namespace

std::optional<float> GameOverDoorCells::PictureWidth() {
  auto picture = kx::nitro::LoadPackagedTexture(GAME_OVER_DOOR);
  if (!picture) return std::nullopt;
  return static_cast<float>(picture->width());
}

void GameOverDoorCells::Create(kx::nitro::NitroGraphic2D* story) {
  Dispose();
  if (story == nullptr) return;
  auto asset = DoorAsset();
  if (!asset) return;
  for (std::size_t i = 0; i < drawers_.size(); ++i) {
    auto d = story->CreateCellObj(asset);
    if (!d) return Dispose();
    d->SetSpriteToRenderer(0, 0, 0);
    d->SetScale(i == 1 ? -1.0f : 1.0f, 1);
    d->SetPriority(0, 0);  // before every background
    d->SetDisp(true);
    drawers_[i] = std::move(d);
  }
}

void GameOverDoorCells::Place(const std::array<GameOverDoor, 2>& doors) {
  for (std::size_t i = 0; i < drawers_.size(); ++i)
    if (drawers_[i]) drawers_[i]->SetPos(SCREEN_MID_X + doors[i].x, SCREEN_MID_Y, true);
}

void GameOverDoorCells::Dispose() {
  for (auto& d : drawers_) {
    if (d) d->Dispose();
    d.reset();
  }
}

}  // namespace kx::scenario
