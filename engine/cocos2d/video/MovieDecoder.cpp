/*
 * Decodes a movie with FFmpeg on one worker thread and hands pictures and sound to the caller
 * through two queues. Either open() prepares the format context, then start() opens the codecs,
 * registers the shared state and launches run(), which calls step() until the stream ends or the
 * decoder is destroyed. The worker sleeps on `space` while enough pictures are queued, and the
 * caller sleeps on `ready` while it lacks one. Locks nest in the order registry, `work`, `queue`,
 * which the fork handlers follow too.
 */
#include "cocos2d/video/MovieDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <thread>

#include <pthread.h>

NS_CC_BEGIN

namespace {

// Pictures the worker decodes ahead of the caller.
constexpr size_t kPicturesAhead = 4;

std::string avError(int code)
{
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

}  // namespace

// What the worker and the caller share, in a heap block of its own so that a forked child can
// leave it behind when its MovieDecoder is destroyed.
struct MovieDecoder::Shared {
  // FFmpeg state: the worker's alone once it runs.
  AVFormatContext* format = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  SwsContext* scaler = nullptr;
  SwrContext* resampler = nullptr;
  int videoStream = -1;
  int audioStream = -1;
  double videoTimeBase = 0.0;
  double startTime = 0.0;
  int width = 0;
  int height = 0;
  int sampleRate = 0;
  int channels = 0;

  // Held by the worker while it is inside FFmpeg or the queues; a fork takes it first, so the
  // child never inherits it (nor FFmpeg's own locks) held by a thread it does not have.
  std::mutex work;
  // The queues and flags below.
  std::mutex queue;
  std::condition_variable space;
  std::condition_variable ready;
  std::deque<Picture> pictures;
  std::deque<int16_t> sound;
  // Counted in frames, one sample for each channel, so it compares directly with time multiplied
  // by the sample rate.
  int64_t soundFramesTaken = 0;
  int decoded = 0;
  bool ended = false;
  bool damaged = false;
  bool stopping = false;
  bool orphaned = false;

  std::thread worker;

  // A movie read through a reader: its I/O context and the read position.
  std::shared_ptr<Reader> reader;
  AVIOContext* io = nullptr;
  int64_t position = 0;

  // The format is closed before the I/O context it reads through. FFmpeg leaves a caller's I/O
  // context alone on close, so it is freed here, and its buffer is taken from the context because
  // FFmpeg may have replaced the one first given.
  ~Shared()
  {
    swr_free(&resampler);
    sws_freeContext(scaler);
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    avformat_close_input(&format);
    if (io) {
      av_freep(&io->buffer);
      avio_context_free(&io);
    }
  }

  void run();
  bool step(AVPacket* packet, AVFrame* frame);
  void drainVideo(AVFrame* frame);
  void drainAudio(AVFrame* frame);
};

namespace {

// Every decoder alive, for the fork handlers.
std::mutex& registryMutex()
{
  static std::mutex mutex;
  return mutex;
}

std::set<MovieDecoder::Shared*>& registry()
{
  static std::set<MovieDecoder::Shared*> decoders;
  return decoders;
}

// Runs in the forking thread just before the fork. Holding the registry lock first keeps decoders
// from coming or going until the matching unlock.
void lockDecodersForFork()
{
  registryMutex().lock();
  for (MovieDecoder::Shared* shared : registry()) {
    shared->work.lock();
    shared->queue.lock();
  }
}

void unlockDecodersAfterFork()
{
  for (MovieDecoder::Shared* shared : registry()) {
    shared->queue.unlock();
    shared->work.unlock();
  }
  registryMutex().unlock();
}

// The child has no workers: its decoders hand out what was decoded, then end.
void orphanDecodersInChild()
{
  // The flags are written without locking because this thread still holds the queue locks taken
  // before the fork.
  for (MovieDecoder::Shared* shared : registry()) {
    shared->orphaned = true;
    shared->ended = true;
  }
  unlockDecodersAfterFork();
}

AVCodecContext* openCodec(AVStream* stream, std::string* error)
{
  const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
  if (!codec) {
    *error = "no decoder for its stream";
    return nullptr;
  }
  AVCodecContext* context = avcodec_alloc_context3(codec);
  if (!context || avcodec_parameters_to_context(context, stream->codecpar) < 0) {
    avcodec_free_context(&context);
    *error = "cannot read its stream parameters";
    return nullptr;
  }
  // The worker is the only thread of this decoder.
  context->thread_count = 1;
  const int rc = avcodec_open2(context, codec, nullptr);
  if (rc < 0) {
    avcodec_free_context(&context);
    *error = "cannot open its decoder: " + avError(rc);
    return nullptr;
  }
  return context;
}

}  // namespace

bool MovieDecoder::prepare(std::string* error)
{
  // The static initialiser runs once in the process, so the handlers are not registered again for
  // each decoder, and a failure is remembered for later calls.
  static const bool forkHandlers = [] {
    // Reasons come back through `error`; FFmpeg's own lines would only repeat them on stderr.
    av_log_set_level(AV_LOG_FATAL);
    return pthread_atfork(lockDecodersForFork, unlockDecodersAfterFork, orphanDecodersInChild) == 0;
  }();
  if (!forkHandlers) {
    *error = "cannot register the fork handlers";
  }
  return forkHandlers;
}

std::unique_ptr<MovieDecoder> MovieDecoder::open(const std::string& path, int sampleRate, int channels,
                                                 std::string* error)
{
  std::string ignored;
  // A null `error` is pointed at a local string, so the code below can write the reason without
  // testing.
  error = error ? error : &ignored;
  if (!prepare(error)) {
    return nullptr;
  }
  auto shared = std::make_unique<Shared>();
  const int rc = avformat_open_input(&shared->format, path.c_str(), nullptr, nullptr);
  if (rc < 0) {
    *error = "cannot open: " + avError(rc);
    return nullptr;
  }
  return start(shared.release(), sampleRate, channels, error);
}

namespace {

constexpr int kReaderBufferBytes = 64 * 1024;

// Turns the reader's results into FFmpeg's: a negative count becomes an I/O error and 0 becomes
// the end of the file. The position moves by what was really read, so a 65536-byte request that
// yields 1000 bytes advances it by 1000.
int readFromReader(void* opaque, uint8_t* bytes, int length)
{
  auto* shared = static_cast<MovieDecoder::Shared*>(opaque);
  const long got = shared->reader->read(static_cast<uint64_t>(shared->position), bytes, static_cast<size_t>(length));
  if (got < 0) {
    return AVERROR(EIO);
  }
  if (got == 0) {
    return AVERROR_EOF;
  }
  shared->position += got;
  return static_cast<int>(got);
}

// Moves the read position without reading. With a size of 1000, SEEK_END and an offset of -100
// give 900. A negative result is refused and leaves the position as it was.
int64_t seekInReader(void* opaque, int64_t offset, int whence)
{
  auto* shared = static_cast<MovieDecoder::Shared*>(opaque);
  // AVSEEK_FORCE is a flag added to the mode, so it is masked off before the comparisons.
  whence &= ~AVSEEK_FORCE;
  const long long size = shared->reader->size();
  // This mode asks for the length and must not move the position.
  if (whence == AVSEEK_SIZE) {
    return size >= 0 ? size : AVERROR(ENOSYS);
  }
  int64_t position = offset;
  if (whence == SEEK_CUR) {
    position = shared->position + offset;
  } else if (whence == SEEK_END) {
    if (size < 0) {
      return AVERROR(ENOSYS);
    }
    position = size + offset;
  } else if (whence != SEEK_SET) {
    return AVERROR(EINVAL);
  }
  if (position < 0) {
    return AVERROR(EINVAL);
  }
  shared->position = position;
  return position;
}

}  // namespace

std::unique_ptr<MovieDecoder> MovieDecoder::open(std::shared_ptr<Reader> reader, int sampleRate, int channels,
                                                 std::string* error)
{
  std::string ignored;
  error = error ? error : &ignored;
  if (!reader) {
    *error = "no reader";
    return nullptr;
  }
  if (!prepare(error)) {
    return nullptr;
  }
  auto shared = std::make_unique<Shared>();
  shared->reader = std::move(reader);
  auto* buffer = static_cast<unsigned char*>(av_malloc(kReaderBufferBytes));
  shared->io = buffer ? avio_alloc_context(buffer, kReaderBufferBytes, 0, shared.get(), readFromReader, nullptr, seekInReader)
                      : nullptr;
  if (!shared->io) {
    // The buffer still belongs to this function when the context could not be made; freeing null
    // is harmless.
    av_free(buffer);
    *error = "cannot make its reader";
    return nullptr;
  }
  shared->format = avformat_alloc_context();
  if (!shared->format) {
    *error = "cannot open: out of memory";
    return nullptr;
  }
  // Setting the I/O context before the open makes FFmpeg read through it, which is why no path is
  // passed.
  shared->format->pb = shared->io;
  // A failed open frees the format context itself.
  const int rc = avformat_open_input(&shared->format, nullptr, nullptr, nullptr);
  if (rc < 0) {
    *error = "cannot open: " + avError(rc);
    return nullptr;
  }
  return start(shared.release(), sampleRate, channels, error);
}

// Takes ownership of `raw` at once, so each early return frees it. A picture stream is required,
// but sound is optional: when its codec or resampler cannot be set up, the movie opens with
// hasSound false.
std::unique_ptr<MovieDecoder> MovieDecoder::start(Shared* raw, int sampleRate, int channels, std::string* error)
{
  std::unique_ptr<Shared> shared(raw);
  int rc = 0;
  if ((rc = avformat_find_stream_info(shared->format, nullptr)) < 0) {
    *error = "cannot read its streams: " + avError(rc);
    return nullptr;
  }
  shared->videoStream = av_find_best_stream(shared->format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (shared->videoStream < 0) {
    *error = "no picture stream";
    return nullptr;
  }
  AVStream* video = shared->format->streams[shared->videoStream];
  if (!(shared->video = openCodec(video, error))) {
    return nullptr;
  }
  Info info;
  info.width = shared->width = shared->video->width;
  info.height = shared->height = shared->video->height;
  // Bounds the memory for one picture: 4096 by 4096 at four bytes a pixel is 67108864 bytes.
  if (info.width <= 0 || info.height <= 0 || info.width > 4096 || info.height > 4096) {
    *error = "a picture size of " + std::to_string(info.width) + "x" + std::to_string(info.height);
    return nullptr;
  }
  shared->scaler = sws_getContext(info.width, info.height, shared->video->pix_fmt, info.width, info.height,
                                  AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!shared->scaler) {
    *error = "cannot convert its pictures";
    return nullptr;
  }
  shared->videoTimeBase = av_q2d(video->time_base);
  // Subtracted from each timestamp so that picture times count from zero. A start of 9000 in a
  // 1/90000 time base is 0.1 seconds.
  shared->startTime = video->start_time == AV_NOPTS_VALUE ? 0.0 : double(video->start_time) * shared->videoTimeBase;
  const AVRational rate = av_guess_frame_rate(shared->format, video, nullptr);
  info.frameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 30.0;
  // FFmpeg gives the duration in AV_TIME_BASE units, so 2500000 becomes 2.5 seconds.
  if (shared->format->duration > 0) {
    info.duration = double(shared->format->duration) / AV_TIME_BASE;
  }

  const int audioStream =
      sampleRate > 0 ? av_find_best_stream(shared->format, AVMEDIA_TYPE_AUDIO, -1, shared->videoStream, nullptr, 0)
                     : -1;
  std::string soundError;
  if (audioStream >= 0 && (shared->audio = openCodec(shared->format->streams[audioStream], &soundError))) {
    AVChannelLayout layout;
    av_channel_layout_default(&layout, channels);
    if (swr_alloc_set_opts2(&shared->resampler, &layout, AV_SAMPLE_FMT_S16, sampleRate, &shared->audio->ch_layout,
                            shared->audio->sample_fmt, shared->audio->sample_rate, 0, nullptr) == 0 &&
        swr_init(shared->resampler) == 0) {
      // Set only once the resampler works. Until then it stays -1, which matches no packet, so
      // step() passes over the sound.
      shared->audioStream = audioStream;
      shared->sampleRate = sampleRate;
      shared->channels = channels;
      info.hasSound = true;
    } else {
      // Clearing the codec also keeps step() from flushing the sound decoder at the end.
      avcodec_free_context(&shared->audio);
    }
    av_channel_layout_uninit(&layout);
  }

  raw = shared.release();
  {
    std::lock_guard<std::mutex> lock(registryMutex());
    registry().insert(raw);
  }
  raw->worker = std::thread([raw] { raw->run(); });
  return std::unique_ptr<MovieDecoder>(new MovieDecoder(raw, info));
}

MovieDecoder::~MovieDecoder()
{
  {
    // Unregistering first keeps the fork handlers away from a block that is about to go.
    std::lock_guard<std::mutex> lock(registryMutex());
    registry().erase(_shared);
  }
  if (_shared->orphaned) {
    // A forked child: the worker does not exist here, and its wait on `space` never ends.
    _shared->worker.detach();
    return;
  }
  {
    // Set under the lock so the worker cannot miss it between testing its condition and going to
    // sleep.
    std::lock_guard<std::mutex> lock(_shared->queue);
    _shared->stopping = true;
  }
  _shared->space.notify_all();
  // Lasts until the step in progress returns, including a reader's read that is still waiting for
  // bytes.
  _shared->worker.join();
  delete _shared;
}

void MovieDecoder::Shared::run()
{
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(queue);
      // The limit is tested between steps only, so a step that yields several pictures can pass
      // it. Queued sound does not count. The lock is dropped before decoding, which lets the
      // caller take pictures meanwhile.
      space.wait(lock, [this] { return stopping || pictures.size() < kPicturesAhead; });
      if (stopping) {
        break;
      }
    }
    std::lock_guard<std::mutex> working(work);
    if (!packet || !frame || !step(packet, frame)) {
      break;
    }
  }
  av_frame_free(&frame);
  av_packet_free(&packet);
  {
    // Reached however the loop ends, so a caller waiting in pictureAt() is woken and does not wait
    // for more.
    std::lock_guard<std::mutex> lock(queue);
    ended = true;
  }
  ready.notify_all();
}

// Reads one packet and decodes what it holds; at the end flushes both decoders. False when done.
bool MovieDecoder::Shared::step(AVPacket* packet, AVFrame* frame)
{
  const int rc = av_read_frame(format, packet);
  if (rc < 0) {
    // An error other than the end of the file is recorded for failed(), but what the decoders
    // still hold is delivered all the same.
    if (rc != AVERROR_EOF) {
      std::lock_guard<std::mutex> lock(queue);
      damaged = true;
    }
    // A null packet starts draining: the decoder gives out the frames it was holding back.
    avcodec_send_packet(video, nullptr);
    drainVideo(frame);
    if (audio) {
      avcodec_send_packet(audio, nullptr);
      drainAudio(frame);
    }
    return false;
  }
  if (packet->stream_index == videoStream) {
    // A packet the decoder refuses is skipped, and decoding goes on with the next.
    if (avcodec_send_packet(video, packet) == 0) {
      drainVideo(frame);
    }
  } else if (packet->stream_index == audioStream) {
    if (avcodec_send_packet(audio, packet) == 0) {
      drainAudio(frame);
    }
  }
  // Drops the packet's data so that the same AVPacket can take the next read.
  av_packet_unref(packet);
  return true;
}

void MovieDecoder::Shared::drainVideo(AVFrame* frame)
{
  while (avcodec_receive_frame(video, frame) == 0) {
    Picture picture;
    // sws_scale reads four planes and may write a little past the last row.
    const size_t bytes = size_t(width) * height * 4;
    picture.rgba.resize(bytes + 64);
    uint8_t* planes[4] = {picture.rgba.data(), nullptr, nullptr, nullptr};
    const int strides[4] = {width * 4, 0, 0, 0};
    sws_scale(scaler, frame->data, frame->linesize, 0, height, planes, strides);
    picture.rgba.resize(bytes);
    const int64_t pts = frame->best_effort_timestamp;
    {
      std::lock_guard<std::mutex> lock(queue);
      picture.index = decoded++;
      // With a 1/90000 time base and a start of 0.1, a timestamp of 99000 gives 1.1 - 0.1 = 1.0
      // second. A picture without a timestamp takes the time of the last one queued, or 0 when
      // none is.
      picture.time = pts == AV_NOPTS_VALUE ? (pictures.empty() ? 0.0 : pictures.back().time)
                                           : double(pts) * videoTimeBase - startTime;
      pictures.push_back(std::move(picture));
    }
    ready.notify_all();
    av_frame_unref(frame);
  }
}

void MovieDecoder::Shared::drainAudio(AVFrame* frame)
{
  while (avcodec_receive_frame(audio, frame) == 0) {
    // An upper bound that includes samples the resampler still holds. swr_convert() may make
    // fewer, so only the converted part is queued: 1024 stereo frames are 2048 values.
    const int capacity = swr_get_out_samples(resampler, frame->nb_samples);
    std::vector<int16_t> out(size_t(std::max(capacity, 0)) * channels);
    uint8_t* planes[1] = {reinterpret_cast<uint8_t*>(out.data())};
    const int made = swr_convert(resampler, planes, capacity, const_cast<const uint8_t**>(frame->extended_data),
                                 frame->nb_samples);
    if (made > 0) {
      std::lock_guard<std::mutex> lock(queue);
      sound.insert(sound.end(), out.begin(), out.begin() + std::ptrdiff_t(made) * channels);
    }
    av_frame_unref(frame);
  }
}

std::optional<MovieDecoder::Picture> MovieDecoder::pictureAt(double time, std::chrono::milliseconds wait)
{
  const auto deadline = std::chrono::steady_clock::now() + wait;
  std::optional<Picture> due;
  {
    std::unique_lock<std::mutex> lock(_shared->queue);
    for (;;) {
      // With pictures at 0.00, 0.04 and 0.08 and a time of 0.05, the first two are popped, the one
      // at 0.04 is returned and the last stays queued.
      while (!_shared->pictures.empty() && _shared->pictures.front().time <= time) {
        due = std::move(_shared->pictures.front());
        _shared->pictures.pop_front();
      }
      // A picture still queued is later than `time`, so `due` is already the latest one, or
      // nothing new is due.
      if (!_shared->pictures.empty() || _shared->ended) {
        break;
      }
      // The next picture may be due as well: let the worker go on and wait for it.
      _shared->space.notify_all();
      // Waiting releases the lock so the worker can add pictures. The deadline is fixed on entry,
      // so repeated wake-ups do not lengthen it, and a timeout still returns what was found.
      if (_shared->ready.wait_until(lock, deadline) == std::cv_status::timeout) {
        break;
      }
    }
  }
  _shared->space.notify_all();
  return due;
}

std::vector<int16_t> MovieDecoder::soundUntil(double time)
{
  std::lock_guard<std::mutex> lock(_shared->queue);
  // Without sound the channel count stays 0, which must not reach the division below.
  if (_shared->channels <= 0) {
    return {};
  }
  // At 48000 Hz, a time of 1.5 with 48000 frames taken leaves 24000 due, or 48000 stereo values.
  // Fewer are returned when fewer are decoded, and since only those are counted, the next call
  // asks for the rest. A time that goes back yields nothing.
  const int64_t dueFrames = int64_t(time * _shared->sampleRate) - _shared->soundFramesTaken;
  const size_t count =
      std::min(_shared->sound.size(), size_t(std::max<int64_t>(dueFrames, 0)) * size_t(_shared->channels));
  std::vector<int16_t> out(_shared->sound.begin(), _shared->sound.begin() + std::ptrdiff_t(count));
  _shared->sound.erase(_shared->sound.begin(), _shared->sound.begin() + std::ptrdiff_t(count));
  _shared->soundFramesTaken += int64_t(count) / _shared->channels;
  return out;
}

bool MovieDecoder::finished() const
{
  std::lock_guard<std::mutex> lock(_shared->queue);
  // The worker ends with pictures still queued, so both conditions are needed to avoid losing the
  // last ones.
  return _shared->ended && _shared->pictures.empty();
}

bool MovieDecoder::failed() const
{
  std::lock_guard<std::mutex> lock(_shared->queue);
  return _shared->damaged;
}

int MovieDecoder::picturesDecoded() const
{
  std::lock_guard<std::mutex> lock(_shared->queue);
  return _shared->decoded;
}

NS_CC_END
