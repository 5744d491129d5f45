/*
 * Opens the generated movies with MovieDecoder and compares pictures and sound with what the movie
 * generator computes for the same moment. The test plays the part of the clock: it passes a time
 * to pictureAt() or soundUntil() and gets what is due by then. A worker decodes in the background,
 * which is why pictureAt() takes a waiting time and why the fork test exists. Input comes from a
 * file path or from a Reader, and both ways are checked with whole and with damaged movies.
 */
#include "MovieFiles.h"

#include "cocos2d/video/MovieDecoder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

USING_NS_CC;
using moviegen::kAdMovie;
using moviegen::kLogoMovie;
using movie_files::distance;

namespace {

constexpr std::chrono::milliseconds kWait{2000};
constexpr int kRate = 44100;
constexpr int kChannels = 2;
// Summed channel error a lossy picture may carry on a flat area.
constexpr int kTolerance = 24;

// Rows follow each other without padding, four bytes a pixel: at width 100 the pixel (2, 1) starts
// at byte (100 + 2) * 4 = 408. The pointer lasts only as long as the picture.
const unsigned char* pixel(const MovieDecoder::Picture& picture, int width, int x, int y)
{
  return &picture.rgba[(size_t(y) * width + x) * 4];
}

std::unique_ptr<MovieDecoder> openMovie(const moviegen::MovieSpec& spec)
{
  std::string error;
  auto decoder = MovieDecoder::open(movie_files::generated(spec), kRate, kChannels, &error);
  // ASSERT cannot be used in a function that returns a value, so each caller has to check the
  // pointer itself.
  EXPECT_TRUE(decoder) << error;
  return decoder;
}

TEST(MovieDecoder, EveryPictureComesAtItsTimeWithThePatternsColours)
{
  for (const moviegen::MovieSpec* spec : {&kLogoMovie, &kAdMovie}) {
    auto decoder = openMovie(*spec);
    ASSERT_TRUE(decoder);
    const MovieDecoder::Info& info = decoder->info();
    EXPECT_EQ(info.width, spec->width);
    EXPECT_EQ(info.height, spec->height);
    EXPECT_DOUBLE_EQ(info.frameRate, spec->fps);
    EXPECT_TRUE(info.hasSound);
    EXPECT_NEAR(info.duration, double(spec->frames) / spec->fps, 0.1);
    // Points on flat areas: the centre, a corner, low on the left (the ad's bar) and the middle of
    // the stem of the logo name's R.
    const int rStem = (spec->width - 4 * moviegen::kLetterWidth - 3 * moviegen::kLetterGap) / 2 +
                      2 * (moviegen::kLetterWidth + moviegen::kLetterGap) + 8;
    // For rStem, four letters and three gaps are centred in the width, so half of what remains is
    // the left margin. Two steps of letter plus gap then lead to the third letter, and 8 more
    // pixels into its stem.
    const int points[4][2] = {{spec->width / 2, spec->height / 2}, {8, 8}, {8, spec->height - 8},
                              {rStem, moviegen::kTitleTop + moviegen::kLetterHeight * 3 / 4}};
    for (int i = 0; i < spec->frames; ++i) {
      auto picture = decoder->pictureAt(double(i) / spec->fps, kWait);
      ASSERT_TRUE(picture) << spec->fileName << " picture " << i;
      EXPECT_EQ(picture->index, i);
      EXPECT_NEAR(picture->time, double(i) / spec->fps, 1e-6);
      for (const auto& p : points) {
        const moviegen::Rgb expected = moviegen::pixelAt(*spec, i, p[0], p[1]);
        // The tolerance covers the sum of the three channels: 8 off in each of them just passes.
        EXPECT_LE(distance(pixel(*picture, spec->width, p[0], p[1]), expected), kTolerance)
            << spec->fileName << " picture " << i << " at " << p[0] << "," << p[1];
      }
    }
    // A time far past the end: every picture has been taken, so there is none to give. Only now
    // must finished() be true, and reaching the end is no failure.
    EXPECT_FALSE(decoder->pictureAt(1000.0, kWait));
    EXPECT_TRUE(decoder->finished());
    EXPECT_FALSE(decoder->failed());
    EXPECT_EQ(decoder->picturesDecoded(), spec->frames);
  }
}

TEST(MovieDecoder, AClockAheadGetsTheLatestDuePictureAndDropsTheOlder)
{
  auto decoder = openMovie(kLogoMovie);
  ASSERT_TRUE(decoder);
  auto first = decoder->pictureAt(0.0, kWait);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->index, 0);
  // Not due yet.
  EXPECT_FALSE(decoder->pictureAt(0.5 / kLogoMovie.fps, kWait));
  // The picture due at 1.0 s has the index fps. At 25 pictures a second that is 25, and 1 to 24
  // are dropped. Asking again for the same time gives nothing, since a picture is handed out once.
  auto late = decoder->pictureAt(1.0, kWait);
  ASSERT_TRUE(late);
  EXPECT_EQ(late->index, kLogoMovie.fps);
  EXPECT_FALSE(decoder->pictureAt(1.0, kWait));
  EXPECT_FALSE(decoder->finished());
}

TEST(MovieDecoder, SoundIsHandedOutUpToTheClockOnce)
{
  auto decoder = openMovie(kLogoMovie);
  ASSERT_TRUE(decoder);
  // soundUntil() has no waiting time, so this call first lets the decoder get past the 0.75 s that
  // are read below.
  ASSERT_TRUE(decoder->pictureAt(1.2, kWait));
  const std::vector<int16_t> first = decoder->soundUntil(0.5);
  // Half a second is 22050 frames of two samples, 44100 in all; the quarter second that follows
  // gives 22050.
  EXPECT_EQ(first.size(), size_t(kRate / 2) * kChannels);
  EXPECT_TRUE(decoder->soundUntil(0.5).empty());
  const std::vector<int16_t> next = decoder->soundUntil(0.75);
  EXPECT_EQ(next.size(), size_t(kRate / 4) * kChannels);
  // The tone of the pattern: its level a quarter of the way in, on both channels alike.
  const double seconds = 0.5;
  // The level falls in a straight line from 0.3 to 0 at the end: in a movie of 2 s it would be 0.3
  // * 0.75 = 0.225 at 0.5 s. The slice is loudest at its start, so its peak is compared with the
  // level there.
  const double level = 0.3 * (1.0 - seconds / (double(kLogoMovie.frames) / kLogoMovie.fps));
  int peak = 0;
  for (size_t i = 0; i + 1 < next.size(); i += 2) {
    peak = std::max(peak, std::abs(int(next[i])));
    EXPECT_NEAR(next[i], next[i + 1], 2);
  }
  EXPECT_NEAR(peak / 32767.0, level, 0.05);
}

TEST(MovieDecoder, FilesThatHoldNoPlayableMovieAreRefusedWithAReason)
{
  const std::string logo = movie_files::readAll(movie_files::generated(kLogoMovie));
  // readAll() gives an empty string for a file it cannot open, and half of nothing would be
  // refused for the wrong reason.
  ASSERT_GT(logo.size(), 1000u);
  const struct {
    const char* what;
    std::string path;
  } cases[] = {
      {"missing", "/nonexistent/logo.mp4"},
      {"text", movie_files::writeFile("text.mp4", "not a movie at all\n")},
      {"empty", movie_files::writeFile("empty.mp4", "")},
      // The index comes last in the file: its first half cannot be read.
      {"first half", movie_files::writeFile("half.mp4", logo.substr(0, logo.size() / 2))},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(MovieDecoder::open(c.path, kRate, kChannels, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

// A child forked while the worker decodes gets no worker: it takes what was decoded, ends, and
// frees the decoder without waiting on a lock or a thread it does not have.
TEST(MovieDecoder, AForkedChildEndsItsMovieAndTheParentGoesOn)
{
  auto decoder = openMovie(kLogoMovie);
  ASSERT_TRUE(decoder);
  ASSERT_TRUE(decoder->pictureAt(0.2, kWait));
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Should the child hang, the alarm's signal ends it, and the parent sees a child that did not
    // exit normally instead of waiting for ever.
    alarm(20);
    int taken = 0;
    // At most 100 waits of 50 ms, about 5 s, which stays well below the alarm.
    while (!decoder->finished() && taken < 100) {
      decoder->pictureAt(10.0, std::chrono::milliseconds(50));
      ++taken;
    }
    const bool ended = decoder->finished();
    // _exit() runs no destructors, so the decoder is freed by hand to test just that. _exit() also
    // keeps the child from running the parent's remaining tests and exit handlers.
    decoder.reset();
    _exit(ended ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  int last = -1;
  // Each call may skip to the latest picture decoded so far, so only the last index is certain.
  while (auto picture = decoder->pictureAt(10.0, kWait)) {
    last = picture->index;
  }
  EXPECT_EQ(last, kLogoMovie.frames - 1);
  EXPECT_TRUE(decoder->finished());
}

}  // namespace

namespace {

// A movie held in memory and handed out in small pieces, or a reader that fails every read.
class PieceReader : public MovieDecoder::Reader {
 public:
  PieceReader(std::string bytes, bool fails) : _bytes(std::move(bytes)), _fails(fails) {}
  // Gives -1 for a failure, 0 at the end and otherwise the number of bytes copied, which may be
  // fewer than asked for. With 1000 bytes held, a read of 4096 at offset 900 gives 100. The offset
  // check must come first, or the subtraction would wrap around.
  long read(uint64_t offset, uint8_t* bytes, size_t length) override
  {
    ++reads;
    if (_fails) return -1;
    if (offset >= _bytes.size()) return 0;
    const size_t count = std::min({length, _bytes.size() - size_t(offset), size_t(700)});
    std::memcpy(bytes, _bytes.data() + offset, count);
    return long(count);
  }
  long long size() override { return _fails ? -1 : (long long)_bytes.size(); }
  // Atomic because the decoder's worker may be reading while the test looks at the count.
  std::atomic<int> reads{0};

 private:
  std::string _bytes;
  bool _fails;
};

}  // namespace

TEST(MovieDecoder, AReaderFeedsTheSameMovieAsItsFileAndAFailingOneIsRefused)
{
  const std::string logo = movie_files::readAll(movie_files::generated(kLogoMovie));
  ASSERT_GT(logo.size(), 1000u);
  auto reader = std::make_shared<PieceReader>(logo, false);
  std::string error;
  auto decoder = MovieDecoder::open(reader, kRate, kChannels, &error);
  ASSERT_TRUE(decoder) << error;
  EXPECT_EQ(decoder->info().width, kLogoMovie.width);
  EXPECT_TRUE(decoder->info().hasSound);
  for (int i = 0; i < kLogoMovie.frames; ++i) {
    auto picture = decoder->pictureAt(double(i) / kLogoMovie.fps, kWait);
    ASSERT_TRUE(picture) << "picture " << i;
    EXPECT_EQ(picture->index, i);
  }
  EXPECT_FALSE(decoder->pictureAt(1000.0, kWait));
  EXPECT_TRUE(decoder->finished());
  EXPECT_FALSE(decoder->failed());
  // Pieces of 700 bytes at most: the whole movie takes many reads.
  EXPECT_GE(reader->reads.load(), int(logo.size() / 700));

  const struct {
    const char* what;
    std::shared_ptr<PieceReader> reader;
  } refused[] = {
      {"failing", std::make_shared<PieceReader>(logo, true)},
      {"first half", std::make_shared<PieceReader>(logo.substr(0, logo.size() / 2), false)},
  };
  for (const auto& c : refused) {
    std::string reason;
    EXPECT_FALSE(MovieDecoder::open(c.reader, kRate, kChannels, &reason)) << c.what;
    EXPECT_FALSE(reason.empty()) << c.what;
  }
  // An empty pointer is refused like a bad movie.
  EXPECT_FALSE(MovieDecoder::open(std::shared_ptr<MovieDecoder::Reader>(), kRate, kChannels, &error));
}
