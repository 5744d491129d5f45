#pragma once

#include "cocos2d/base/Macros.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

NS_CC_BEGIN

// Decodes one movie file on a worker thread into RGBA pictures and 16-bit interleaved sound at a
// rate and channel count of the caller's. The worker keeps a few pictures ahead of the caller,
// which takes them by their time on its own clock. Only one thread calls the public members.
class MovieDecoder {
 public:
  struct Picture {
    int index = 0;
    double time = 0.0;
    std::vector<uint8_t> rgba;
  };
  struct Info {
    int width = 0;
    int height = 0;
    double frameRate = 0.0;
    // Seconds, 0 when the file does not say.
    double duration = 0.0;
    bool hasSound = false;
  };

  // The bytes of a movie that is not a plain file, read by the decoder's threads only (the open
  // call's, then the worker's). A read may wait for its bytes to arrive.
  class Reader {
   public:
    virtual ~Reader() = default;
    // Up to `length` bytes at `offset`: how many, 0 at the end, -1 when they cannot be had.
    virtual long read(uint64_t offset, uint8_t* bytes, size_t length) = 0;
    // The movie's length in bytes, -1 when not known.
    virtual long long size() = 0;
    // Makes every waiting and later read fail; called by the owner before it lets the decoder go.
    virtual void stop() {}
  };

  // Opens the file and starts the worker; null (and the reason in *error) when it holds no
  // picture stream FFmpeg decodes. A sampleRate of 0 leaves the sound out.
  static std::unique_ptr<MovieDecoder> open(const std::string& path, int sampleRate, int channels,
                                            std::string* error);
  // The same over a reader, which the decoder keeps until it is destroyed.
  static std::unique_ptr<MovieDecoder> open(std::shared_ptr<Reader> reader, int sampleRate, int channels,
                                            std::string* error);
  ~MovieDecoder();
  MovieDecoder(const MovieDecoder&) = delete;
  MovieDecoder& operator=(const MovieDecoder&) = delete;

  const Info& info() const { return _info; }

  // The latest picture due at `time` (seconds from the start), older ones dropped. When the next
  // picture is not decoded yet it waits for it up to `wait`. None when no new picture is due.
  std::optional<Picture> pictureAt(double time, std::chrono::milliseconds wait);
  // The decoded sound up to `time`, not handed out before.
  std::vector<int16_t> soundUntil(double time);
  // The worker reached the end of the file (or stopped on an error) and every picture was taken.
  bool finished() const;
  // Decoding stopped on a damaged stream before the end.
  bool failed() const;
  int picturesDecoded() const;

  struct Shared;

 private:
  MovieDecoder(Shared* shared, Info info) : _shared(shared), _info(info) {}
  static bool prepare(std::string* error);
  // Reads the streams of an opened format and starts the worker; takes the shared state.
  static std::unique_ptr<MovieDecoder> start(Shared* shared, int sampleRate, int channels, std::string* error);

  // Owned; left behind in a forked child, whose worker thread is gone.
  Shared* _shared;
  Info _info;
};

NS_CC_END
