// Update + draw of 100 animated skeletons (20 bones, 20 region slots each) against 2,000 static
// sprites of the same size and texture: the same number of quads, in the same run. Wall time
// includes the software rasteriser, which has a fast path for unrotated textured quads; the sprites
// are also measured at fixed random angles, and the main thread's CPU time is reported apart.
// Then 30 skeletons on the screen with and without 70 more that nothing shows (35 under a hidden
// parent, as monsters under the fog, and 35 off the screen), taking turns in one scene.
#include "cocos2d.h"
#include "cocos2d/spine/spine-cocos2dx.h"
#include "cocos2d/testing/TestDriver.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <random>
#include <string>
#include <vector>

// Writes a small texture, an atlas and skeleton JSON into the writable folder, then times frames
// of scenes built from them. Both benchmarks load through the same path, step a TestDriver by hand
// and report times they measure themselves through SetIterationTime. Scenes are filled from fixed
// random seeds, so a run can be repeated with the same layout. The skeletons of a benchmark are
// built from one skeleton data object, so an empty scene replaces the last one before the data is
// disposed, and the atlas goes after the data.
USING_NS_CC;

namespace {

constexpr int kSkeletons = 100;
constexpr int kBones = 20;
constexpr int kSprites = kSkeletons * kBones;
// Must stay equal to the 24 written out in the atlas text and in the region attachments, or
// sprites and skeleton quads no longer cover the same area.
constexpr int kCell = 24;
constexpr int kFrames = 300;
constexpr float kFrame = 1.0f / 60.0f;

using Clock = std::chrono::steady_clock;

// The file name must match the page line of the atlas text, which is written to the same folder.
std::string writePage()
{
  const int size = 32;
  std::vector<unsigned char> pixels(size_t(size) * size * 4, 255);
  auto* image = new Image();
  image->initWithRawData(pixels.data(), ssize_t(pixels.size()), size, size, 8, true);
  const std::string path = FileUtils::getInstance()->getWritablePath() + "bench_spine.png";
  image->saveToFile(path, false);
  image->release();
  return path;
}

// A root and 19 bones in four chains, a slot and a region per bone, one looping animation that
// turns every bone and moves the root.
std::string skeletonJson()
{
  std::string bones = R"({"name":"b0"})";
  std::string slots;
  std::string skin;
  // Starting with b0 lets the loop put a comma before each later bone's entry without a test.
  std::string timelines =
      R"("b0":{"translate":[{"time":0,"x":0,"y":0},{"time":0.5,"x":10,"y":5},{"time":1,"x":0,"y":0}]})";
  for (int i = 0; i < kBones; ++i) {
    const std::string name = "b" + std::to_string(i);
    if (i > 0) {
      // Bones 1 to 4 hang from the root and each later one from the bone four before it, so bone 9
      // follows 5, which follows 1. A parent therefore always precedes its child in the list, as
      // the Spine reader needs.
      const int parent = i <= 4 ? 0 : i - 4;
      bones += R"(,{"name":")" + name + R"(","parent":"b)" + std::to_string(parent) + R"(","x":12,"rotation":)" +
               std::to_string(i <= 4 ? i * 90 : 10) + "}";
      timelines += ",\"" + name +
                   R"(":{"rotate":[{"time":0,"angle":0,"curve":[0.25,0,0.75,1]},{"time":0.5,"angle":30},)"
                   R"({"time":1,"angle":0}]})";
    }
    slots += std::string(i ? "," : "") + R"({"name":")" + name + R"(","bone":")" + name + R"(","attachment":"quad"})";
    skin += std::string(i ? "," : "") + "\"" + name + R"(":{"quad":{"width":24,"height":24}})";
  }
  return R"({"bones":[)" + bones + R"(],"slots":[)" + slots + R"(],"skins":{"default":{)" + skin +
         R"(}},"animations":{"wave":{"bones":{)" + timelines + "}}}}";
}

// Null, and the benchmark skipped, when the data cannot be read.
spine::spSkeletonData* loadSkeletonData(benchmark::State& state, spine::spAtlas** atlas)
{
  // The page goes to disk first, because creating the atlas loads its texture.
  const std::string page = writePage();
  const std::string atlasFile = FileUtils::getInstance()->getWritablePath() + "bench_spine.atlas";
  FileUtils::getInstance()->writeStringToFile(
      "\nbench_spine.png\nsize: 32,32\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\nquad\n"
      "  rotate: false\n  xy: 0, 0\n  size: 24, 24\n  orig: 24, 24\n  offset: 0, 0\n  index: -1\n",
      atlasFile);
  *atlas = spine::spAtlas_createFromFile(atlasFile.c_str(), nullptr);
  spine::spSkeletonJson* json = spine::spSkeletonJson_create(*atlas);
  spine::spSkeletonData* data = spine::spSkeletonJson_readSkeletonData(json, skeletonJson());
  // The reader is needed only while parsing; the data lives on and is the caller's to dispose,
  // before the atlas its regions come from.
  spine::spSkeletonJson_dispose(json);
  if (!data) state.SkipWithError("skeleton data not read");
  return data;
}

Scene* skeletonScene(spine::spSkeletonData* data)
{
  std::mt19937 random(11);
  std::uniform_real_distribution<float> x(60, 580);
  std::uniform_real_distribution<float> y(60, 1076);
  std::uniform_real_distribution<float> start(0, 1);
  auto* scene = Scene::create();
  for (int i = 0; i < kSkeletons; ++i) {
    auto* skeleton = spine::SkeletonAnimation::createWithData(data);
    skeleton->setPosition(x(random), y(random));
    // The wave lasts one second, so a start between 0 and 1 spreads the skeletons over the whole
    // loop instead of posing them all alike.
    skeleton->setAnimation(0, "wave", true)->time = start(random);
    scene->addChild(skeleton);
  }
  return scene;
}

Scene* spriteScene(Texture2D* texture, bool rotated)
{
  std::mt19937 random(11);
  std::uniform_real_distribution<float> x(0, 640);
  std::uniform_real_distribution<float> y(0, 1136);
  std::uniform_real_distribution<float> angle(0, 360);
  auto* scene = Scene::create();
  for (int i = 0; i < kSprites; ++i) {
    // The top left 24 x 24 of the page is the same area the atlas names as quad.
    auto* sprite = Sprite::createWithTexture(texture, Rect(0, 0, kCell, kCell));
    sprite->setPosition(x(random), y(random));
    // An angle is drawn from the generator only when rotated, so the two sprite scenes share their
    // first position but not the later ones.
    sprite->setRotation(rotated ? angle(random) : 0);
    scene->addChild(sprite);
  }
  return scene;
}

// CPU time of the calling thread alone, in seconds; only the difference between two readings means
// anything.
double threadSeconds()
{
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Seconds, for one frame or summed over many.
struct FrameTimes {
  double wall = 0;
  double cpu = 0;
};

// One frame's wall time (GPU work finished) and main-thread CPU time.
FrameTimes frame(testing::TestDriver& driver)
{
  const auto start = Clock::now();
  const double cpuStart = threadSeconds();
  driver.step(1, kFrame);
  // Read before glFinish, so waiting for the drawing to end counts as wall time and not as this
  // CPU time.
  const double cpu = threadSeconds() - cpuStart;
  glFinish();
  return {std::chrono::duration<double>(Clock::now() - start).count(), cpu};
}

// Returns sums, not means, over the given frames; ten untimed frames come first so that setting up
// the scene stays out of them.
FrameTimes spriteFrames(testing::TestDriver& driver, Texture2D* texture, bool rotated, int frames)
{
  driver.runWithScene(spriteScene(texture, rotated));
  driver.step(10, kFrame);
  FrameTimes total;
  for (int i = 0; i < frames; ++i) {
    const FrameTimes times = frame(driver);
    total.wall += times.wall;
    total.cpu += times.cpu;
  }
  return total;
}

void BM_SkeletonsAgainstStaticSprites(benchmark::State& state)
{
  testing::TestDriver driver;
  spine::spAtlas* atlas = nullptr;
  spine::spSkeletonData* data = loadSkeletonData(state, &atlas);
  if (!data) return;
  // The sprites borrow the atlas page's own texture, so the atlas must outlive their scenes.
  auto* texture = static_cast<Texture2D*>(atlas->pages[0]->rendererObject);

  driver.runWithScene(skeletonScene(data));
  driver.step(10, kFrame);
  FrameTimes skeletons;
  for (auto _ : state) {
    const FrameTimes times = frame(driver);
    skeletons.wall += times.wall;
    skeletons.cpu += times.cpu;
    state.SetIterationTime(times.wall);
  }
  const int frames = int(state.iterations());
  // The sprite passes run after the benchmark loop, for as many frames as it had, so they affect
  // the counters but not the reported time.
  const FrameTimes sprites = spriteFrames(driver, texture, false, frames);
  const FrameTimes rotated = spriteFrames(driver, texture, true, frames);

  // Turns summed seconds into mean milliseconds: 3 s over 300 frames gives 10.
  const auto perFrame = [frames](double seconds) { return seconds / frames * 1000; };
  state.counters["skeletons_ms"] = perFrame(skeletons.wall);
  state.counters["sprites_ms"] = perFrame(sprites.wall);
  state.counters["rotated_sprites_ms"] = perFrame(rotated.wall);
  state.counters["ratio"] = skeletons.wall / sprites.wall;
  state.counters["ratio_rotated"] = skeletons.wall / rotated.wall;
  state.counters["skeletons_cpu_ms"] = perFrame(skeletons.cpu);
  state.counters["sprites_cpu_ms"] = perFrame(sprites.cpu);
  state.counters["cpu_ratio"] = skeletons.cpu / sprites.cpu;
  state.counters["quads"] = kSprites;
  driver.runWithScene(Scene::create());
  spine::spSkeletonData_dispose(data);
  spine::spAtlas_dispose(atlas);
}

constexpr int kShown = 30;
constexpr int kUnseen = 70;
constexpr int kBlock = 4;

// Sorts its own copy, so the caller's order stays. An even count gives the upper middle value: 1,
// 2, 3, 4 gives 3. Empty gives 0.
double median(std::vector<double> values)
{
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

void BM_SkeletonsNobodySees(benchmark::State& state)
{
  testing::TestDriver driver;
  spine::spAtlas* atlas = nullptr;
  spine::spSkeletonData* data = loadSkeletonData(state, &atlas);
  if (!data) return;
  std::mt19937 random(5);
  std::uniform_real_distribution<float> x(60, 580);
  std::uniform_real_distribution<float> y(60, 1076);
  std::uniform_real_distribution<float> start(0, 1);
  const auto add = [&](Node* parent, float dx) {
    auto* skeleton = spine::SkeletonAnimation::createWithData(data);
    skeleton->setPosition(x(random) + dx, y(random));
    skeleton->setAnimation(0, "wave", true)->time = start(random);
    parent->addChild(skeleton);
  };
  auto* scene = Scene::create();
  for (int i = 0; i < kShown; ++i) add(scene, 0);
  auto* unseen = Node::create();
  // Keeps the node alive while it is out of the scene, since removal drops the parent's reference.
  unseen->retain();
  auto* hidden = Node::create();
  hidden->setVisible(false);
  unseen->addChild(hidden);
  // Odd ones are shifted by 2000 to x 2060 to 2580, past the right edge; even ones keep on-screen
  // positions but sit under the invisible node.
  for (int i = 0; i < kUnseen; ++i) add(i % 2 ? unseen : hidden, i % 2 ? 2000.0f : 0.0f);
  driver.runWithScene(scene);
  driver.step(10, kFrame);

  // Blocks of frames with and without the unseen ones; the first frame of a block is not timed.
  std::vector<double> withCpu;
  std::vector<double> withoutCpu;
  bool with = false;
  for (auto _ : state) {
    // Flipped before use, so the first block has the unseen ones and 200 blocks split into 100 of
    // each kind.
    with = !with;
    if (with) {
      scene->addChild(unseen);
    } else {
      unseen->removeFromParent();
    }
    // Takes the cost of the scene change, leaving three timed frames in each block.
    driver.step(1, kFrame);
    double wall = 0;
    for (int i = 1; i < kBlock; ++i) {
      const FrameTimes times = frame(driver);
      (with ? withCpu : withoutCpu).push_back(times.cpu);
      wall += times.wall;
    }
    // The reported time is the sum of a block's three timed frames and mixes both kinds of block;
    // the comparison is in the counters.
    state.SetIterationTime(wall);
  }
  state.counters["shown_cpu_ms"] = median(withoutCpu) * 1000;
  state.counters["with_unseen_cpu_ms"] = median(withCpu) * 1000;
  // The floor keeps the division defined when the median is zero.
  state.counters["cpu_ratio"] = median(withCpu) / std::max(1e-9, median(withoutCpu));
  driver.runWithScene(Scene::create());
  driver.step(1, kFrame);
  // Balances the retain above, and comes before the data its skeletons use is disposed.
  unseen->release();
  spine::spSkeletonData_dispose(data);
  spine::spAtlas_dispose(atlas);
}

}  // namespace

BENCHMARK(BM_SkeletonsNobodySees)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_SkeletonsAgainstStaticSprites)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kFrames);

