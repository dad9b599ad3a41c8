/*
 * Encodes RGBA pictures to H.264 and muxes them into an MP4 file through FFmpeg. The constructor
 * opens the encoder and the file and writes the header; each added picture is converted to YUV,
 * sent to the encoder, and whatever packets are ready go to the file. Finishing flushes the
 * encoder and writes the trailer, after which no picture is accepted. All FFmpeg objects belong to
 * one Impl, whose destructor also cleans up after a constructor that threw halfway.
 */
#include "platform/video/clip_writer.h"

#include <stdexcept>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace plat::video {

namespace {

[[noreturn]] void Throw(const std::string& what, int err) {
  char buf[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(err, buf, sizeof buf);
  throw std::runtime_error("clip writer: " + what + ": " + buf);
}

}  // namespace

struct ClipWriter::Impl {
  AVFormatContext* fmt = nullptr;
  AVCodecContext* ctx = nullptr;
  AVStream* st = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* pkt = nullptr;
  SwsContext* sws = nullptr;
  int width = 0, height = 0;
  int64_t next = 0;
  bool headerWritten = false, finished = false;

  ~Impl() {
    // The trailer goes out through fmt->pb, so it has to come before the file is closed.
    if (headerWritten && !finished) av_write_trailer(fmt);
    if (fmt && !(fmt->oformat->flags & AVFMT_NOFILE)) avio_closep(&fmt->pb);
    sws_freeContext(sws);
    av_frame_free(&frame);
    av_packet_free(&pkt);
    avcodec_free_context(&ctx);
    avformat_free_context(fmt);
  }

  // Moves finished packets from the encoder to the file. EAGAIN means the encoder wants another
  // picture first, EOF that a flush is complete; both end the loop normally.
  void Drain() {
    for (;;) {
      int r = avcodec_receive_packet(ctx, pkt);
      if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return;
      if (r < 0) Throw("encoding", r);
      pkt->duration = 1;  // one frame, so the clip's length counts its last picture
      // Encoder ticks are one frame long, but the muxer may have picked a finer stream time base
      // when the header was written. With 30 frames a second and a stream base of 1/15360, tick 1
      // becomes 512. The duration is rescaled too, so it must be set before this.
      av_packet_rescale_ts(pkt, ctx->time_base, st->time_base);
      pkt->stream_index = st->index;
      r = av_interleaved_write_frame(fmt, pkt);
      if (r < 0) Throw("writing", r);
    }
  }
};

ClipWriter::ClipWriter(const std::filesystem::path& file, int width, int height, int framesPerSecond)
    : impl_(std::make_unique<Impl>()) {
  av_log_set_level(AV_LOG_ERROR);  // the encoder's statistics would flood the build log
  Impl& m = *impl_;
  // YUV 4:2:0 stores one colour sample per 2x2 pixels, hence the even sides.
  if (width <= 0 || height <= 0 || width % 2 || height % 2 || framesPerSecond <= 0)
    throw std::runtime_error("clip writer: even positive size and a positive rate needed");
  m.width = width;
  m.height = height;
  int r = avformat_alloc_output_context2(&m.fmt, nullptr, "mp4", file.c_str());
  if (r < 0 || !m.fmt) Throw("container", r);
  m.fmt->flags |= AVFMT_FLAG_BITEXACT;
  const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
  if (!codec) throw std::runtime_error("clip writer: no H.264 encoder in libavcodec");
  m.st = avformat_new_stream(m.fmt, nullptr);
  m.ctx = avcodec_alloc_context3(codec);
  m.frame = av_frame_alloc();
  m.pkt = av_packet_alloc();
  if (!m.st || !m.ctx || !m.frame || !m.pkt) throw std::runtime_error("clip writer: out of memory");
  m.ctx->width = width;
  m.ctx->height = height;
  m.ctx->pix_fmt = AV_PIX_FMT_YUV420P;
  m.ctx->time_base = AVRational{1, framesPerSecond};
  m.ctx->framerate = AVRational{framesPerSecond, 1};
  // A key frame at least once a second bounds how far a player must decode after a seek.
  m.ctx->gop_size = framesPerSecond;
  m.ctx->max_b_frames = 0;
  m.ctx->thread_count = 1;  // the generator runs many clips at once; one thread keeps the bytes stable
  m.ctx->flags |= AV_CODEC_FLAG_BITEXACT;
  // MP4 keeps the codec parameters in its header rather than in the packets. The flag must be set
  // before avcodec_open2, so that the parameters copied to the stream below include them.
  if (m.fmt->oformat->flags & AVFMT_GLOBALHEADER) m.ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  av_opt_set(m.ctx->priv_data, "preset", "ultrafast", 0);
  av_opt_set(m.ctx->priv_data, "crf", "18", 0);
  if ((r = avcodec_open2(m.ctx, codec, nullptr)) < 0) Throw("encoder", r);
  if ((r = avcodec_parameters_from_context(m.st->codecpar, m.ctx)) < 0) Throw("stream", r);
  m.st->time_base = m.ctx->time_base;
  if ((r = avio_open(&m.fmt->pb, file.c_str(), AVIO_FLAG_WRITE)) < 0) Throw(file.string(), r);
  if ((r = avformat_write_header(m.fmt, nullptr)) < 0) Throw("header", r);
  // Set only once the header is out; the destructor relies on it to decide whether a trailer may
  // be written.
  m.headerWritten = true;
  m.frame->format = AV_PIX_FMT_YUV420P;
  m.frame->width = width;
  m.frame->height = height;
  if ((r = av_frame_get_buffer(m.frame, 0)) < 0) Throw("picture", r);
  m.sws = sws_getContext(width, height, AV_PIX_FMT_RGBA, width, height, AV_PIX_FMT_YUV420P, SWS_POINT, nullptr,
                         nullptr, nullptr);
  if (!m.sws) throw std::runtime_error("clip writer: no colour conversion");
}

ClipWriter::~ClipWriter() = default;

void ClipWriter::Add(const Image& picture) {
  Impl& m = *impl_;
  if (m.finished) throw std::runtime_error("clip writer: already finished");
  if (picture.width != m.width || picture.height != m.height)
    throw std::runtime_error("clip writer: picture size differs from the clip's");
  // The encoder may still hold a reference to the last picture's buffer; this gives the frame its
  // own copy before it is overwritten.
  int r = av_frame_make_writable(m.frame);
  if (r < 0) Throw("picture", r);
  const uint8_t* src[4] = {picture.rgba.data(), nullptr, nullptr, nullptr};
  int srcStride[4] = {picture.width * 4, 0, 0, 0};
  sws_scale(m.sws, src, srcStride, 0, m.height, m.frame->data, m.frame->linesize);
  // Timestamps count pictures in units of the time base: at 25 frames a second, picture 50 is
  // shown at 2 s.
  m.frame->pts = m.next++;
  if ((r = avcodec_send_frame(m.ctx, m.frame)) < 0) Throw("encoding", r);
  m.Drain();
}

void ClipWriter::Finish() {
  Impl& m = *impl_;
  if (m.finished) return;
  // A null frame tells the encoder that no more input follows, so Drain then runs until EOF.
  int r = avcodec_send_frame(m.ctx, nullptr);
  if (r < 0) Throw("encoding", r);
  m.Drain();
  // Set before the trailer is written, so a failure there does not make the destructor write it a
  // second time. The file handle stays open until destruction.
  m.finished = true;
  if ((r = av_write_trailer(m.fmt)) < 0) Throw("trailer", r);
}

}  // namespace plat::video
