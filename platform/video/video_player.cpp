/*
 * Decodes a clip's video stream and draws the picture due at the current time into a texture of
 * fixed size. Preparing opens the file, checks it and shows the first picture; after that the
 * caller sets the time and asks for a texture update. An update steps forward by decoding, or
 * seeks back to a key frame when time has gone backwards. Failures while preparing or decoding
 * close the clip, record a fault and log it.
 */
#include "platform/video/video_player.h"

#include <algorithm>
#include <cmath>
#include <system_error>
#include <utility>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include "platform/log.h"

namespace plat::video {

namespace {

// A picture counts as due this much before its exact time: a clock summed from frame times
// lands a hair short of k / rate.
constexpr double kDueSlack = 0.0005;

std::string AvText(int err) {
  char buf[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(err, buf, sizeof buf);
  return buf;
}

}  // namespace

// Holds two pictures: cur is the one on show, next the one decoded ahead of it, whose time tells
// when cur is over. Each counts only while its valid flag is set.
struct VideoPlayer::Decoder {
  AVFormatContext* fmt = nullptr;
  AVCodecContext* ctx = nullptr;
  AVPacket* pkt = nullptr;
  AVFrame* cur = nullptr;
  AVFrame* next = nullptr;
  SwsContext* sws = nullptr;
  int stream = -1;
  double timeBase = 0;
  int64_t startPts = 0;
  bool curValid = false, nextValid = false;
  bool drained = false;  // the demuxer is at its end and the decoder was told so
  bool eof = false;      // the decoder gave its last picture
  int64_t shownPts = AV_NOPTS_VALUE;
  std::vector<uint8_t> rgba;

  ~Decoder() {
    sws_freeContext(sws);
    av_frame_free(&cur);
    av_frame_free(&next);
    av_packet_free(&pkt);
    avcodec_free_context(&ctx);
    avformat_close_input(&fmt);
  }

  // Time from the start of the stream, which need not be at timestamp 0: with a time base of
  // 1/1000 and startPts 500, a timestamp of 2500 is 2 s. A picture without any timestamp counts as
  // 0.
  double Seconds(const AVFrame* f) const {
    int64_t pts = f->best_effort_timestamp != AV_NOPTS_VALUE ? f->best_effort_timestamp : f->pts;
    if (pts == AV_NOPTS_VALUE) return 0;
    return static_cast<double>(pts - startPts) * timeBase;
  }

  // 1: a picture, 0: no more pictures, -1: a decoding failure (err set).
  int DecodeOne(AVFrame* out, int& err) {
    for (;;) {
      int r = avcodec_receive_frame(ctx, out);
      if (r == 0) return 1;
      if (r == AVERROR_EOF) return 0;
      if (r != AVERROR(EAGAIN)) { err = r; return -1; }
      if (drained) return 0;
      r = av_read_frame(fmt, pkt);
      if (r < 0) {
        if (r != AVERROR_EOF) { err = r; return -1; }
        drained = true;
        // The null packet makes the decoder hand out the pictures it still holds; the loop goes on
        // receiving them until EOF.
        avcodec_send_packet(ctx, nullptr);
        continue;
      }
      // Packets of other streams, such as sound, are read and dropped.
      if (pkt->stream_index == stream) r = avcodec_send_packet(ctx, pkt);
      av_packet_unref(pkt);
      // A damaged packet is skipped and decoding goes on with the following one; this keeps a
      // small defect from ending the clip.
      if (r < 0 && r != AVERROR(EAGAIN) && r != AVERROR_INVALIDDATA) { err = r; return -1; }
    }
  }

  // Back to the key frame at or before `seconds`, with its first picture in cur.
  int Rewind(double seconds, int& err) {
    int64_t ts = startPts + static_cast<int64_t>(std::max(0.0, seconds) / timeBase);
    int r = av_seek_frame(fmt, stream, ts, AVSEEK_FLAG_BACKWARD);
    if (r < 0) r = av_seek_frame(fmt, stream, startPts, AVSEEK_FLAG_BACKWARD);
    if (r < 0) { err = r; return -1; }
    // Without the flush the decoder would mix in pictures from before the seek, and after a drain
    // it would accept no more packets.
    avcodec_flush_buffers(ctx);
    drained = eof = false;
    nextValid = false;
    curValid = false;
    int got = DecodeOne(cur, err);
    if (got == 1) curValid = true;
    return got;
  }
};

VideoPlayer::VideoPlayer(int targetWidth, int targetHeight, std::string name) {
  texture_ = render::Texture::Create(targetWidth, targetHeight, render::TextureFormat::Rgba8, std::move(name));
  if (texture_) texture_->SetFilter(render::FilterMode::Bilinear);
  ClearTexture();
}

void VideoPlayer::ClearTexture() {
  if (!texture_) return;
  auto px = texture_->MutablePixels();
  // Opaque black, which stays visible as bars beside or above a picture that does not fill the
  // texture.
  for (size_t i = 0; i < px.size(); i += 4) px[i] = px[i + 1] = px[i + 2] = 0, px[i + 3] = 255;
}

VideoPlayer::~VideoPlayer() = default;

bool VideoPlayer::Fail(VideoFault f, std::string text) {
  // Close comes first because it resets the playback state, but it leaves the fault fields alone,
  // so they can be set afterwards. Returning false lets callers fail in one statement.
  Close();
  fault_ = f;
  faultText_ = std::move(text);
  LogError("video: " + faultText_);
  return false;
}

void VideoPlayer::Close() {
  dec_.reset();
  prepared_ = preparedPending_ = playing_ = false;
  time_ = length_ = frameRate_ = 0;
  clipWidth_ = clipHeight_ = 0;
}

bool VideoPlayer::Prepare(const std::filesystem::path& file) {
  Close();
  av_log_set_level(AV_LOG_ERROR);  // faults are reported through fault(); no decoder chatter
  fault_ = VideoFault::None;
  faultText_.clear();
  if (!texture_) return Fail(VideoFault::Unsupported, "no target texture");
  ClearTexture();  // a clip of another shape leaves none of the last one's picture at its sides
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return Fail(VideoFault::Io, "no clip file " + file.string());

  // Kept local until the checks have passed, so an early return frees whatever was opened.
  auto d = std::make_unique<Decoder>();
  int r = avformat_open_input(&d->fmt, file.c_str(), nullptr, nullptr);
  if (r < 0) return Fail(VideoFault::Malformed, file.string() + ": " + AvText(r));
  if ((r = avformat_find_stream_info(d->fmt, nullptr)) < 0)
    return Fail(VideoFault::Malformed, file.string() + ": " + AvText(r));
  const AVCodec* codec = nullptr;
  d->stream = av_find_best_stream(d->fmt, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
  // This error code is negative as well, so it must be tested before the general check below.
  if (d->stream == AVERROR_DECODER_NOT_FOUND) return Fail(VideoFault::Unsupported, file.string() + ": no decoder");
  if (d->stream < 0 || codec == nullptr) return Fail(VideoFault::Malformed, file.string() + ": no video stream");
  AVStream* st = d->fmt->streams[d->stream];
  const AVCodecParameters* par = st->codecpar;
  if (par->width <= 0 || par->height <= 0 || par->width > render::Texture::kMaxSide ||
      par->height > render::Texture::kMaxSide)
    return Fail(VideoFault::Malformed, file.string() + ": picture size out of range");

  d->ctx = avcodec_alloc_context3(codec);
  d->pkt = av_packet_alloc();
  d->cur = av_frame_alloc();
  d->next = av_frame_alloc();
  if (!d->ctx || !d->pkt || !d->cur || !d->next) return Fail(VideoFault::Unsupported, "out of memory");
  if ((r = avcodec_parameters_to_context(d->ctx, par)) < 0 || (r = avcodec_open2(d->ctx, codec, nullptr)) < 0)
    return Fail(VideoFault::Unsupported, file.string() + ": " + AvText(r));

  d->timeBase = av_q2d(st->time_base);
  d->startPts = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
  double length = 0;
  // The stream's own length is preferred, in stream ticks; the container's is the fallback, in
  // units of AV_TIME_BASE (microseconds).
  if (st->duration != AV_NOPTS_VALUE && st->duration > 0) length = static_cast<double>(st->duration) * d->timeBase;
  else if (d->fmt->duration > 0) length = static_cast<double>(d->fmt->duration) / AV_TIME_BASE;
  if (!(length > 0) || d->timeBase <= 0) return Fail(VideoFault::Malformed, file.string() + ": no length");

  dec_ = std::move(d);
  length_ = length;
  AVRational rate = av_guess_frame_rate(dec_->fmt, st, nullptr);
  frameRate_ = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0;
  clipWidth_ = par->width;
  clipHeight_ = par->height;
  time_ = 0;
  // Needs dec_ and time_ in place. Decoding the first picture here also means a clip that cannot
  // be decoded fails now and not during play.
  if (!UpdateTexture()) return false;  // fault set
  prepared_ = preparedPending_ = true;
  return true;
}

// True once per successful Prepare; asking clears the mark.
bool VideoPlayer::PollPrepared() {
  bool was = preparedPending_;
  preparedPending_ = false;
  return was;
}

// Only stores the time; the seek or decoding happens in UpdateTexture. A time past the end leaves
// the last picture on show.
void VideoPlayer::SetTime(double seconds) { time_ = std::max(0.0, seconds); }

bool VideoPlayer::UpdateTexture() {
  if (!dec_) return false;
  Decoder& d = *dec_;
  double due = time_ + kDueSlack;
  int err = 0;
  // Time went back before the picture on show, or there is none yet. Rewind lands on a key frame,
  // and the loop below then steps forward to the wanted picture. A jump forward does not seek but
  // decodes every picture in between.
  if (!d.curValid || due < d.Seconds(d.cur)) {
    int got = d.Rewind(time_, err);
    if (got < 0) return Fail(VideoFault::Malformed, "decoding failed: " + AvText(err));
    if (got == 0) return Fail(VideoFault::Malformed, "no picture in the clip");
  }
  // Leaves in cur the last picture that is due. With pictures at 0, 0.04 and 0.08 s and a time of
  // 0.05, cur moves from 0 to 0.04, while 0.08 stays in next for a later call. At the end of the
  // clip next stays empty and cur is held.
  for (;;) {
    if (!d.nextValid && !d.eof) {
      int got = d.DecodeOne(d.next, err);
      if (got < 0) return Fail(VideoFault::Malformed, "decoding failed: " + AvText(err));
      if (got == 0) d.eof = true;
      else d.nextValid = true;
    }
    if (!d.nextValid || d.Seconds(d.next) > due) break;
    std::swap(d.cur, d.next);
    d.nextValid = false;
  }

  int64_t pts = d.cur->best_effort_timestamp;
  // The same picture is still due, so conversion and upload are skipped. One without a timestamp
  // can't be told apart and is drawn again.
  if (pts == d.shownPts && pts != AV_NOPTS_VALUE) return true;
  const AVFrame* f = d.cur;
  if (f->width <= 0 || f->height <= 0) return Fail(VideoFault::Malformed, "picture without a size");
  // Fitted to the target's height, aspect kept; narrowed to its width when wider.
  int tw = texture_->width(), th = texture_->height();
  int dh = th;
  // A 1920x1080 picture in a 1024x768 texture would be 1365 wide at full height; that is too wide,
  // so it becomes 1024x576.
  int dw = static_cast<int>(std::lround(static_cast<double>(th) * f->width / f->height));
  if (dw > tw) {
    dw = tw;
    dh = static_cast<int>(std::lround(static_cast<double>(tw) * f->height / f->width));
  }
  // An extremely long or tall picture could round to 0, which the scaler rejects.
  dw = std::max(1, dw);
  dh = std::max(1, dh);
  // Reuses the converter while sizes and format stay the same, and replaces it if they change
  // within the clip.
  d.sws = sws_getCachedContext(d.sws, f->width, f->height, static_cast<AVPixelFormat>(f->format), dw, dh,
                               AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!d.sws) return Fail(VideoFault::Unsupported, "no conversion for the picture format");
  d.rgba.assign(static_cast<size_t>(dw) * dh * 4, 0);
  uint8_t* dst[4] = {d.rgba.data(), nullptr, nullptr, nullptr};
  int dstStride[4] = {dw * 4, 0, 0, 0};
  sws_scale(d.sws, f->data, f->linesize, 0, f->height, dst, dstStride);
  // Centred: 1024x576 in 1024x768 starts at row 96, and the rows outside it are not touched.
  texture_->WriteRegion((tw - dw) / 2, (th - dh) / 2, dw, dh, d.rgba);
  d.shownPts = pts;
  return true;
}

}  // namespace plat::video
