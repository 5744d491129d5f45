// Encodes the game's generated movies (the logo movie, the sandbox ad video) into a folder:
// MPEG-4 part 2 picture and AAC sound in an MP4 file, both with FFmpeg's own encoders.
// Usage: moviegen OUTPUT_DIR STAMP_FILE
#include "MoviePattern.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

namespace {

constexpr int kSampleRate = 44100;

struct Encoder {
  AVFormatContext* format = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  AVStream* videoStream = nullptr;
  AVStream* audioStream = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;

  ~Encoder()
  {
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    if (format) {
      if (format->pb) {
        avio_closep(&format->pb);
      }
      avformat_free_context(format);
    }
  }
};

bool fail(const std::string& what, int code = 0)
{
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  if (code) {
    av_strerror(code, text, sizeof text);
  }
  std::fprintf(stderr, "moviegen: %s %s\n", what.c_str(), text);
  return false;
}

// Sends one frame (or the flush, for none) and writes every packet the encoder gives back.
bool drain(Encoder& e, AVCodecContext* codec, AVStream* stream, AVFrame* frame)
{
  int rc = avcodec_send_frame(codec, frame);
  if (rc < 0) {
    return fail("cannot encode a frame:", rc);
  }
  while ((rc = avcodec_receive_packet(codec, e.packet)) == 0) {
    av_packet_rescale_ts(e.packet, codec->time_base, stream->time_base);
    e.packet->stream_index = stream->index;
    rc = av_interleaved_write_frame(e.format, e.packet);
    if (rc < 0) {
      return fail("cannot write a packet:", rc);
    }
  }
  return rc == AVERROR(EAGAIN) || rc == AVERROR_EOF || fail("encoder failed:", rc);
}

bool openVideo(Encoder& e, const moviegen::MovieSpec& spec)
{
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
  if (!codec) {
    return fail("no MPEG-4 encoder");
  }
  e.videoStream = avformat_new_stream(e.format, nullptr);
  e.video = avcodec_alloc_context3(codec);
  e.video->width = spec.width;
  e.video->height = spec.height;
  e.video->time_base = AVRational{1, spec.fps};
  e.video->framerate = AVRational{spec.fps, 1};
  e.video->pix_fmt = AV_PIX_FMT_YUV420P;
  e.video->gop_size = spec.fps;
  // Fixed fine quantiser: flat colours come back within a few levels.
  e.video->flags |= AV_CODEC_FLAG_QSCALE;
  e.video->global_quality = FF_QP2LAMBDA * 2;
  if (e.format->oformat->flags & AVFMT_GLOBALHEADER) {
    e.video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  }
  const int rc = avcodec_open2(e.video, codec, nullptr);
  if (rc < 0) {
    return fail("cannot open the MPEG-4 encoder:", rc);
  }
  e.videoStream->time_base = e.video->time_base;
  return avcodec_parameters_from_context(e.videoStream->codecpar, e.video) >= 0;
}

bool openAudio(Encoder& e)
{
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
  if (!codec) {
    return fail("no AAC encoder");
  }
  e.audioStream = avformat_new_stream(e.format, nullptr);
  e.audio = avcodec_alloc_context3(codec);
  e.audio->sample_fmt = AV_SAMPLE_FMT_FLTP;
  e.audio->sample_rate = kSampleRate;
  e.audio->bit_rate = 96000;
  av_channel_layout_default(&e.audio->ch_layout, 2);
  e.audio->time_base = AVRational{1, kSampleRate};
  if (e.format->oformat->flags & AVFMT_GLOBALHEADER) {
    e.audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  }
  const int rc = avcodec_open2(e.audio, codec, nullptr);
  if (rc < 0) {
    return fail("cannot open the AAC encoder:", rc);
  }
  e.audioStream->time_base = e.audio->time_base;
  return avcodec_parameters_from_context(e.audioStream->codecpar, e.audio) >= 0;
}

bool writePicture(Encoder& e, const moviegen::MovieSpec& spec, int index)
{
  AVFrame* f = e.frame;
  av_frame_unref(f);
  f->format = AV_PIX_FMT_YUV420P;
  f->width = spec.width;
  f->height = spec.height;
  if (av_frame_get_buffer(f, 0) < 0) {
    return fail("out of memory");
  }
  // BT.601 limited range, as decoders read MPEG-4 part 2 by default.
  for (int y = 0; y < spec.height; ++y) {
    for (int x = 0; x < spec.width; ++x) {
      const moviegen::Rgb c = moviegen::pixelAt(spec, index, x, y);
      f->data[0][y * f->linesize[0] + x] = uint8_t(16 + (65.738 * c.r + 129.057 * c.g + 25.064 * c.b) / 256);
    }
  }
  for (int y = 0; y < spec.height / 2; ++y) {
    for (int x = 0; x < spec.width / 2; ++x) {
      const moviegen::Rgb c = moviegen::pixelAt(spec, index, 2 * x, 2 * y);
      f->data[1][y * f->linesize[1] + x] = uint8_t(128 + (-37.945 * c.r - 74.494 * c.g + 112.439 * c.b) / 256);
      f->data[2][y * f->linesize[2] + x] = uint8_t(128 + (112.439 * c.r - 94.154 * c.g - 18.285 * c.b) / 256);
    }
  }
  f->pts = index;
  return drain(e, e.video, e.videoStream, f);
}

bool writeSound(Encoder& e, const moviegen::MovieSpec& spec)
{
  const int total = kSampleRate * spec.frames / spec.fps;
  const int frameSize = e.audio->frame_size > 0 ? e.audio->frame_size : 1024;
  for (int start = 0; start < total; start += frameSize) {
    AVFrame* f = e.frame;
    av_frame_unref(f);
    f->format = AV_SAMPLE_FMT_FLTP;
    f->sample_rate = kSampleRate;
    f->nb_samples = frameSize;
    av_channel_layout_copy(&f->ch_layout, &e.audio->ch_layout);
    if (av_frame_get_buffer(f, 0) < 0) {
      return fail("out of memory");
    }
    for (int i = 0; i < frameSize; ++i) {
      const float value = start + i < total ? float(moviegen::sampleAt(spec, double(start + i) / kSampleRate)) : 0.0f;
      reinterpret_cast<float*>(f->data[0])[i] = value;
      reinterpret_cast<float*>(f->data[1])[i] = value;
    }
    f->pts = start;
    if (!drain(e, e.audio, e.audioStream, f)) {
      return false;
    }
  }
  return drain(e, e.audio, e.audioStream, nullptr);
}

bool encode(const moviegen::MovieSpec& spec, const std::string& path)
{
  Encoder e;
  int rc = avformat_alloc_output_context2(&e.format, nullptr, "mp4", path.c_str());
  if (rc < 0) {
    return fail("cannot make an MP4 file:", rc);
  }
  e.frame = av_frame_alloc();
  e.packet = av_packet_alloc();
  if (!openVideo(e, spec) || !openAudio(e)) {
    return false;
  }
  if ((rc = avio_open(&e.format->pb, path.c_str(), AVIO_FLAG_WRITE)) < 0) {
    return fail("cannot write " + path + ":", rc);
  }
  if ((rc = avformat_write_header(e.format, nullptr)) < 0) {
    return fail("cannot write the header:", rc);
  }
  for (int i = 0; i < spec.frames; ++i) {
    if (!writePicture(e, spec, i)) {
      return false;
    }
  }
  if (!drain(e, e.video, e.videoStream, nullptr) || !writeSound(e, spec)) {
    return false;
  }
  if ((rc = av_write_trailer(e.format)) < 0) {
    return fail("cannot finish the file:", rc);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv)
{
  if (argc != 3) {
    std::fprintf(stderr, "usage: moviegen OUTPUT_DIR STAMP_FILE\n");
    return 2;
  }
  av_log_set_level(AV_LOG_ERROR);
  const std::string dir = argv[1];
  for (const moviegen::MovieSpec* spec : {&moviegen::kLogoMovie, &moviegen::kAdMovie}) {
    // Written aside and renamed, so a failed run leaves no half movie behind.
    const std::string path = dir + "/" + spec->fileName;
    const std::string partial = path + ".part.mp4";
    if (!encode(*spec, partial) || std::rename(partial.c_str(), path.c_str()) != 0) {
      std::remove(partial.c_str());
      std::fprintf(stderr, "moviegen: %s was not made\n", path.c_str());
      return 1;
    }
  }
  std::ofstream(argv[2]) << "movies\n";
  return 0;
}
