// The logo movie decoded and drawn by the video player at its frame rate, against the same
// pictures uploaded from memory into a texture drawn the same way; the two take turns in one run.
#include "MoviePattern.h"

#include "cocos2d.h"
#include "cocos2d/testing/TestDriver.h"
#include "cocos2d/video/MovieDecoder.h"
#include "cocos2d/video/VideoPlayer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <vector>

USING_NS_CC;
using experimental::ui::VideoPlayer;

namespace {

using Clock = std::chrono::steady_clock;

// Without the environment variable the path is relative, so the benchmark must then be started
// from the directory that holds build/Resources.
std::string moviePath()
{
  const char* dir = std::getenv("VORN_GENERATED_RESOURCES");
  return std::string(dir ? dir : "build/Resources") + "/" + moviegen::kLogoMovie.fileName;
}

// Asks for picture i at i / frameRate seconds until the decoder returns none; at 25 frames a
// second, picture 3 is asked for at 0.12 s. A movie that does not open gives an empty list.
std::vector<std::vector<uint8_t>> decodeAll(const std::string& path)
{
  std::vector<std::vector<uint8_t>> pictures;
  auto decoder = MovieDecoder::open(path, 0, 0, nullptr);
  if (!decoder) {
    return pictures;
  }
  for (int i = 0;; ++i) {
    auto picture = decoder->pictureAt(double(i) / decoder->info().frameRate, std::chrono::seconds(2));
    if (!picture) {
      break;
    }
    pictures.push_back(std::move(picture->rgba));
  }
  return pictures;
}

void BM_LogoMovieAgainstFramesFromMemory(benchmark::State& state)
{
  cocos2d::testing::TestDriver driver;
  const moviegen::MovieSpec& spec = moviegen::kLogoMovie;
  const float frame = 1.0f / float(spec.fps);
  const std::vector<std::vector<uint8_t>> pictures = decodeAll(moviePath());
  // A short decode would compare unequal sets of pictures, and pictures[0] below needs at least
  // one, so the run ends before anything is timed.
  if (pictures.size() != size_t(spec.frames)) {
    state.SkipWithError("the generated logo movie cannot be decoded");
    return;
  }
  Scene* scene = Scene::create();
  driver.runWithScene(scene);
  const Size win = Director::getInstance()->getWinSize();

  // From memory: one texture, updated with each picture, drawn over black at the player's fit.
  auto* memory = Node::create();
  memory->addChild(LayerColor::create(Color4B::BLACK, win.width, win.height));
  auto* texture = new Texture2D();
  texture->initWithData(pictures[0].data(), ssize_t(pictures[0].size()), Texture2D::PixelFormat::RGBA8888, spec.width,
                        spec.height, Size(float(spec.width), float(spec.height)));
  auto* sprite = Sprite::createWithTexture(texture);
  // The sprite holds its own reference, so this drops the one from new; the raw pointer stays
  // usable while the sprite is in the scene.
  texture->release();
  // The smaller ratio keeps the whole picture in the window: 1280x720 in 960x640 gives min(0.75,
  // 0.89), drawn at 960x540.
  sprite->setScale(std::min(win.width / spec.width, win.height / spec.height));
  sprite->setPosition(win.width / 2, win.height / 2);
  memory->addChild(sprite);
  // Hidden while the movie plays, so that its drawing does not add to the movie's time.
  memory->setVisible(false);
  scene->addChild(memory);

  double movieSeconds = 0.0;
  double memorySeconds = 0.0;
  int64_t movieFrames = 0;
  int64_t memoryFrames = 0;
  for (auto _ : state) {
    auto* player = VideoPlayer::create();
    player->setFileName(moviePath());
    scene->addChild(player);
    // Creating and adding the player stay outside the timing; play() is inside it.
    Clock::time_point start = Clock::now();
    player->play();
    while (player->isPlaying()) {
      // Game time moves on by one movie frame per step, however long the step really takes.
      driver.step(1, frame);
      ++movieFrames;
    }
    movieSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    player->removeFromParent();

    memory->setVisible(true);
    start = Clock::now();
    for (const std::vector<uint8_t>& picture : pictures) {
      if (!texture->updateWithData(picture.data(), 0, 0, spec.width, spec.height)) {
        state.SkipWithError("cannot upload a picture");
        return;
      }
      driver.step(1, frame);
      ++memoryFrames;
    }
    memorySeconds += std::chrono::duration<double>(Clock::now() - start).count();
    memory->setVisible(false);
  }
  // Each side is divided by its own count of steps, since the player may need a different number
  // than there are pictures. A ratio above 1 means that the movie costs more.
  const double movie = movieSeconds / double(movieFrames);
  const double fromMemory = memorySeconds / double(memoryFrames);
  state.counters["movie_ms_per_frame"] = movie * 1e3;
  state.counters["memory_ms_per_frame"] = fromMemory * 1e3;
  state.counters["ratio"] = movie / fromMemory;
}
BENCHMARK(BM_LogoMovieAgainstFramesFromMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
