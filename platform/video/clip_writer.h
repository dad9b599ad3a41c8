#pragma once
// Writes RGBA pictures as an H.264 clip in an MP4 file, one picture per frame at a fixed
// rate. Used by the asset generator for stand-in movies.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/image.h"

namespace plat::video {

class ClipWriter {
 public:
  // Throws std::runtime_error when the encoder or the file cannot be set up.
  ClipWriter(const std::filesystem::path& file, int width, int height, int framesPerSecond);
  ~ClipWriter();
  ClipWriter(const ClipWriter&) = delete;
  ClipWriter& operator=(const ClipWriter&) = delete;

  // A picture of the clip's size. Throws on an encoder failure.
  void Add(const Image& picture);
  // Flushes the encoder and closes the file. Throws on failure.
  void Finish();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace plat::video
