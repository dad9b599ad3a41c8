#pragma once
// The stored form of a cell-animation asset (Ipnce) and its parser.
//
// A cell asset is two entries of the asset pack: "ipnce/KEY" of kind cell, a JSON text, and
// the texture its "SpriteAtlas" names (the generator uses "ipnce/KEY/atlas"), a PNG. The JSON
// object carries the asset's fields under their own names:
//
//   {"Format": "kx-ipnce", "Version": 1, "Name": "pl0100",
//    "IsHD": false, "IsUseColorPalette": false, "IsOffScreenRendering": false,
//    "SpriteAtlas": "ipnce/pl0100/atlas", "ColorPaletteNum": 1, "ColorPalette": "",
//    "SpriteList": [{"DestX": -64, "DestY": -64, "Parts": [
//        {"DestX": 0, "DestY": 0, "SrcX": 0, "SrcY": 0, "Width": 128, "Height": 128,
//         "Flag": 0, "Priority": 0, "ColorPlteNum": 0}]}],
//    "AnimList": [{"TotalFrameSize": 60, "RestartFrame": 0, "DestX": 0, "DestY": 0, "Flag": 1,
//        "KeyFrames": [{"Frame": 0, "Index": 0, "Rotate": 0, "ScaleX": 1, "ScaleY": 1,
//                       "TranslateX": 0, "TranslateY": 0, "Attribute": 0}]}]}
//
// Every field is required. KeySize is not stored: it is the number of keyframes. Source
// rectangles are in handheld pixels of the atlas (texels / 4 when IsHD). ColorPalette names a
// palette texture, or is empty. Keyframes start at frame 0 and rise strictly; each Frame lies
// below TotalFrameSize and each Index names a sprite. A part's palette lies below
// ColorPaletteNum (or is 0 when there is none).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/asset_pack.h"
#include "platform/image.h"

namespace TellunTln::Nitro {

struct Ipnce {
  struct SpriteParts {
    static constexpr int FLAG_FLIPH = 1;
    static constexpr int FLAG_FLIPV = 2;
    float DestX = 0, DestY = 0;
    float SrcX = 0, SrcY = 0, Width = 0, Height = 0;
    int Flag = 0;
    uint8_t Priority = 0;
    uint8_t ColorPlteNum = 0;
  };
  struct Sprite {
    float DestX = 0, DestY = 0;
    std::vector<SpriteParts> Parts;
  };
  struct AnimKeyframe {
    int Frame = 0;
    int Index = 0;
    float Rotate = 0, ScaleX = 1, ScaleY = 1;
    float TranslateX = 0, TranslateY = 0;
    uint32_t Attribute = 0;
  };
  struct Anim {
    static constexpr int FLAG_LOOP = 1;
    int KeySize = 0;
    int TotalFrameSize = 0;
    int RestartFrame = 0;
    float DestX = 0, DestY = 0;
    int Flag = 0;
    std::vector<AnimKeyframe> KeyFrames;
  };

  std::string Name;
  bool IsHD = false;
  bool IsUseColorPalette = true;
  bool IsOffScreenRendering = false;
  std::string SpriteAtlas;  // pack path of the atlas texture
  uint8_t ColorPaletteNum = 0;
  std::string ColorPalette;  // pack path of the palette texture, or empty
  std::vector<Sprite> SpriteList;
  std::vector<Anim> AnimList;

  bool IsMultiColorPalette() const { return !IsHD && ColorPaletteNum > 1; }
  bool IsIndexColor256() const { return IsHD && IsUseColorPalette; }
};

// Bounds on what a stored asset may hold; anything larger is refused as damaged.
inline constexpr size_t kIpnceMaxBytes = 8u << 20;
inline constexpr size_t kIpnceMaxSprites = 4096;
inline constexpr size_t kIpnceMaxParts = 256;  // per sprite
inline constexpr size_t kIpnceMaxAnims = 1024;
inline constexpr size_t kIpnceMaxKeyFrames = 4096;  // per animation
inline constexpr int kIpnceMaxFrames = 1 << 20;
inline constexpr float kIpnceMaxCoord = 65536.0f;
inline constexpr int kIpnceMaxPalettes = 16;
// The largest atlas side: 1024 handheld pixels at four texels each (high definition).
inline constexpr int kIpnceMaxAtlasSide = 4096;

// nullopt and a message naming the faulty field for damaged, truncated or out-of-range input.
std::optional<Ipnce> ParseIpnce(std::span<const uint8_t> json, std::string* error = nullptr);
std::string WriteIpnce(const Ipnce& asset);

// An asset with its atlas decoded.
struct LoadedIpnce {
  Ipnce data;
  plat::Image atlas;
};
// Loads "ipnce/" + key from the pack with its atlas, and checks that every part lies inside
// the atlas. nullopt and a message when anything is missing or damaged.
std::optional<LoadedIpnce> LoadIpnce(const plat::AssetPack& pack, const std::string& key, std::string* error = nullptr);

}  // namespace TellunTln::Nitro
