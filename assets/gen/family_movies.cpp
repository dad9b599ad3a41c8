// Stand-in movies "_Video/NAME", one for every name of the movie tables: H.264 clips whose
// pictures show the clip's name, the frame number in figures and the frame number as a block
// row (clip_frame_code.h). A cinema clip runs at its film's speed and numbers its pictures by
// film frame, from its part's first frame to its film's last (or its last call-back's).
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "assets/gen/cinema_clip_span.h"
#include "assets/gen/clip_frame_code.h"
#include "assets/gen/family.h"
#include "assets/gen/placeholder.h"
#include "platform/fs.h"
#include "platform/video/clip_writer.h"
#include "tables/generated/movies_data.h"

namespace kxgen {

namespace {

constexpr const char* kVideoFolder = "_Video/";
// 4:3 like the movie texture, small so the pack builds fast.
constexpr int kClipWidth = 240;
constexpr int kClipHeight = 180;

std::string ClipName(std::string_view tableName) {
  auto dot = tableName.rfind('.');
  return std::string(tableName.substr(0, dot));
}

void WriteClip(BuildContext& ctx, const std::string& name, ClipSpan span) {
  plat::Image base(kClipWidth, kClipHeight, Shade(KeyColour(name), 0.6f));
  DrawTextCentred(base, name, kClipWidth / 2, kClipHeight / 3, 18, kClipWidth - 16);
  auto tmp = std::filesystem::temp_directory_path() /
             ("kx_assetgen_" + std::to_string(::getpid()) + "_" + name + ".mp4");
  struct Remove {
    std::filesystem::path p;
    ~Remove() { std::error_code ec; std::filesystem::remove(p, ec); }
  } remove{tmp};
  {
    plat::video::ClipWriter writer(tmp, kClipWidth, kClipHeight, span.rate);
    for (int f = span.first; f < span.last; ++f) {
      plat::Image pic = base;
      DrawTextCentred(pic, "frame " + std::to_string(f), kClipWidth / 2, kClipHeight * 3 / 5, 24, kClipWidth - 16);
      DrawFrameCode(pic, static_cast<uint32_t>(f));
      writer.Add(pic);
    }
    writer.Finish();
  }
  std::string path = kVideoFolder + name;
  ctx.Pack().Add(path, plat::AssetKind::Movie, path + ".mp4", plat::ReadFile(tmp));
}

void QueueMovies(BuildContext& ctx) {
  std::map<std::string, ClipSpan> clips;  // cinema 13 repeats cinema 0
  for (std::size_t i = 0; i < kx::tables::movie_tbl_cinema.size(); ++i)
    clips.emplace(ClipName(kx::tables::movie_tbl_cinema[i]), CinemaClipSpan(i));
  for (std::size_t i = 0; i < kx::tables::movie_tbl_vx.size(); ++i)
    clips.emplace(ClipName(kx::tables::movie_tbl_vx[i]), VxClipSpan(i));
  for (const auto& [name, span] : clips) ctx.Queue([&ctx, name, span] { WriteClip(ctx, name, span); });
}

}  // namespace

KXGEN_FAMILY("movies", QueueMovies);

}  // namespace kxgen
