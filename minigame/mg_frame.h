#pragma once
// What every mini-game shares: the typed reads of the engine's mini-game slot, the lower
// screen's background presets, the picture buffers' loading, clearing and upload, the small
// touch and rectangle tests, and the two routines a game calls when it ends.
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/korvex.h"
#include "minigame/finger/finger_work.h"
#include "minigame/luminol_work.h"
#include "minigame/mg_picture.h"

namespace kx::minigame {

// The slot read as one game's record: none when it is empty or holds another game's.
inline SUBW_LUMINOL_WORK* sw_lumi(const Korvex& k) { return k.SubwAlloc.As<SUBW_LUMINOL_WORK>(); }
inline SUBW_FINGER_WORK* sw_fng(const Korvex& k) { return k.SubwAlloc.As<SUBW_FINGER_WORK>(); }
inline SUBW_LUMINOL_WORK* sw_lumi(Korvex& k, std::unique_ptr<SUBW_LUMINOL_WORK> w) {
  return k.SubwAlloc.Put(std::move(w));
}
inline SUBW_FINGER_WORK* sw_fng(Korvex& k, std::unique_ptr<SUBW_FINGER_WORK> w) { return k.SubwAlloc.Put(std::move(w)); }

// Row id of the presets into BG0CNT2..BG3CNT2; a row past the table is logged and changes nothing.
void Sw_G2dSetup(Korvex& k, std::uint32_t id);
void SwBgdSet(Korvex& k, std::string_view key, int chr, int screen, int color);
// The direction from the touch point to (x, y), 65536 to a turn.
std::uint16_t Sw_GetTouchDir(const Korvex& k, int x, int y);
// Strictly inside: a point on an edge is outside.
bool AreaRangeCheck(const Korvex::RECT& r, int x, int y);
void SetObjDispFlagSW(Korvex& k, int req);
inline int MATH_IAbs(int v) { return v < 0 ? -v : v; }

std::shared_ptr<plat::render::Texture> MG_GetChrTexture(std::string_view name);
// The picture's pixels, row 0 at the bottom, w x h as the game indexes them: a bigger picture
// gives its bottom-left w x h; a missing or smaller one is logged once per engine and read as
// transparent.
Pixels GetPixelsForMask(Korvex& k, std::string_view name, int w, int h);
// The same from a loaded picture (none: missing); name is for the log.
Pixels PixelsOfPicture(Korvex& k, const plat::render::Texture* tex, std::string_view name, int w, int h);
// The same into out, resized to w x h; a buffer of that size keeps its memory.
void PixelsOfPictureInto(Korvex& k, const plat::render::Texture* tex, std::string_view name, int w, int h, Pixels& out);
// True when the picture is a colour picture of at least w x h; else false, logged once per engine.
bool PictureCovers(Korvex& k, const plat::render::Texture* tex, std::string_view name, int w, int h);
// The picture's own size, or none (logged) when it is missing.
struct PictureSize {
  int w = 0, h = 0;
};
PictureSize GetPictureSize(std::string_view name);
BytePlane GetAlphaPixelsForMask(Korvex& k, std::string_view name, int w, int h);
// Writes rows [rowFrom, rowTo), columns [colFrom, colTo) of the bottom-up buffer into the texture
// (only that block is uploaded again) and shows the texture on the drawer of transfer type target
// (none below 0).
void ApplyBGTexture(Korvex& k, const std::shared_ptr<plat::render::Texture>& tex, const Pixels& pixels, int target,
                    int rowFrom = 0, int rowTo = HD_H, int colFrom = 0, int colTo = HD_W);
// Flag 1 alpha-0 black, 0 alpha-0 white; an empty array is left alone.
void ClearBGPixels(Pixels& pixels, int flag);
void Sw_HeapFree(Korvex& k);
void Sw_BackMinigame(Korvex& k);

// A new 1024 x 768 overlay texture with point filtering.
std::shared_ptr<plat::render::Texture> MakeHdTexture(std::string name);

}  // namespace kx::minigame
