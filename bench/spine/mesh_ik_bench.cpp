// Update + draw of 100 character-sized skeletons (128 x 128), each a weighted mesh of 100 vertices
// bent by one two-bone IK chain, against 100 region-only skeletons covering the same area with the
// same bones (a 64 x 128 region on each), in the same run. Both sets stay in one scene and take
// turns in short blocks (the first frame of a block untimed), so a loaded machine weighs on both
// alike; the figures are medians of the frames. Wall time includes the software rasteriser, whose
// cost per triangle grows as triangles shrink; the main thread's CPU time is reported apart.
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

USING_NS_CC;

namespace {

constexpr int kSkeletons = 100;
constexpr int kGrid = 10;  // 10 x 10 vertices
constexpr int kFrames = 300;  // timed frames of each set
constexpr int kBlock = 4;     // frames a set draws in turn, the first one untimed
constexpr double kGoal = 1.5;  // mesh frame against region frame
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kLength = 64;
constexpr float kHalfHeight = 64;

using Clock = std::chrono::steady_clock;

const char* const kBones =
    R"("bones":[{"name":"root"},{"name":"upper","parent":"root","length":64},)"
    R"({"name":"lower","parent":"upper","x":64,"length":64},{"name":"target","parent":"root","x":100,"y":40}])";

std::string number(float value)
{
  return std::to_string(value);
}

// A grid over both bones: each vertex weighted between them by how far along it lies.
std::string meshSkeletonJson()
{
  std::string uvs;
  std::string vertices;
  std::string triangles;
  for (int row = 0; row < kGrid; ++row) {
    for (int column = 0; column < kGrid; ++column) {
      const float u = float(column) / (kGrid - 1);
      const float v = float(row) / (kGrid - 1);
      const float x = u * 2 * kLength;
      const float y = kHalfHeight - v * 2 * kHalfHeight;
      const float w = std::clamp(u, 0.0f, 1.0f);
      const std::string sep = uvs.empty() ? "" : ",";
      uvs += sep + number(u) + "," + number(v);
      vertices += sep + "2,1," + number(x) + "," + number(y) + "," + number(1 - w) + ",2," + number(x - kLength) + "," +
                  number(y) + "," + number(w);
      if (row + 1 < kGrid && column + 1 < kGrid) {
        const int a = row * kGrid + column;
        const int b = a + 1;
        const int c = a + kGrid;
        const int d = c + 1;
        triangles += std::string(triangles.empty() ? "" : ",") + std::to_string(a) + "," + std::to_string(c) + "," +
                     std::to_string(b) + "," + std::to_string(b) + "," + std::to_string(c) + "," + std::to_string(d);
      }
    }
  }
  return std::string(R"({"skeleton":{"spine":"3.6.53"},)") + kBones +
         R"(,"ik":[{"name":"arm","bones":["upper","lower"],"target":"target"}],)"
         R"("slots":[{"name":"skin","bone":"root","attachment":"skin"}],)"
         R"("skins":{"default":{"skin":{"skin":{"type":"mesh","path":"quad","uvs":[)" +
         uvs + R"(],"triangles":[)" + triangles + R"(],"vertices":[)" + vertices + R"(]}}}},)"
         R"("animations":{"wave":{"bones":{"target":{"translate":[{"time":0,"x":0,"y":0},)"
         R"({"time":0.5,"x":-25,"y":-50},{"time":1,"x":0,"y":0}]}}}}})";
}

// The same bones, a region on each, turned by keys instead of the IK chain.
std::string regionSkeletonJson()
{
  const std::string region = R"({"quad":{"x":32,"width":64,"height":128}})";
  return std::string("{") + kBones +
         R"(,"slots":[{"name":"upper","bone":"upper","attachment":"quad"},)"
         R"({"name":"lower","bone":"lower","attachment":"quad"}],)"
         R"("skins":{"default":{"upper":)" + region + R"(,"lower":)" + region + R"(}},)"
         R"("animations":{"wave":{"bones":{"upper":{"rotate":[{"time":0,"angle":0},{"time":0.5,"angle":30},)"
         R"({"time":1,"angle":0}]},"lower":{"rotate":[{"time":0,"angle":0},{"time":0.5,"angle":60},)"
         R"({"time":1,"angle":0}]}}}}})";
}

spine::spAtlas* loadAtlas()
{
  const int width = 64;
  const int height = 32;
  std::vector<unsigned char> pixels(size_t(width) * height * 4, 255);
  auto* image = new Image();
  image->initWithRawData(pixels.data(), ssize_t(pixels.size()), width, height, 8, true);
  const std::string folder = FileUtils::getInstance()->getWritablePath();
  image->saveToFile(folder + "bench_mesh.png", false);
  image->release();
  const std::string atlasFile = folder + "bench_mesh.atlas";
  FileUtils::getInstance()->writeStringToFile(
      "bench_mesh.png\nsize: 64,32\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\nquad\n"
      "  rotate: false\n  xy: 0, 0\n  size: 48, 24\n  orig: 48, 24\n  offset: 0, 0\n  index: -1\n",
      atlasFile);
  return spine::spAtlas_createFromFile(atlasFile.c_str(), nullptr);
}

spine::spSkeletonData* readSkeleton(spine::spAtlas* atlas, const std::string& text)
{
  spine::spSkeletonJson* json = spine::spSkeletonJson_create(atlas);
  spine::spSkeletonData* data = spine::spSkeletonJson_readSkeletonData(json, text);
  spine::spSkeletonJson_dispose(json);
  return data;
}

// 100 skeletons of the data, seeded alike for both sets.
Node* skeletonLayer(spine::spSkeletonData* data)
{
  std::mt19937 random(11);
  std::uniform_real_distribution<float> x(40, 500);
  std::uniform_real_distribution<float> y(60, 1076);
  std::uniform_real_distribution<float> start(0, 1);
  auto* layer = Node::create();
  for (int i = 0; i < kSkeletons; ++i) {
    auto* skeleton = spine::SkeletonAnimation::createWithData(data);
    skeleton->setPosition(x(random), y(random));
    skeleton->setAnimation(0, "wave", true)->time = start(random);
    layer->addChild(skeleton);
  }
  return layer;
}

double threadSeconds()
{
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

struct FrameTimes {
  std::vector<double> wall;
  std::vector<double> cpu;
};

// One frame's wall time (GPU work finished) and main-thread CPU time, in ms.
void timeFrame(testing::TestDriver& driver, FrameTimes& times)
{
  const auto start = Clock::now();
  const double cpuStart = threadSeconds();
  driver.step(1, kFrame);
  const double cpu = threadSeconds() - cpuStart;
  glFinish();
  times.wall.push_back(std::chrono::duration<double>(Clock::now() - start).count() * 1000);
  times.cpu.push_back(cpu * 1000);
}

double median(std::vector<double> values)
{
  if (values.empty()) {
    return 0;
  }
  const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

// Puts the layer in the scene in place of the other one; its skeletons animate only while in it.
void show(Scene* scene, Node* shown, Node* hidden)
{
  if (hidden->getParent()) {
    hidden->removeFromParentAndCleanup(false);
  }
  if (!shown->getParent()) {
    scene->addChild(shown);
  }
}

// The skeleton layer's own work without drawing: keys applied, bones and constraints posed and
// every attachment's vertices placed, for 100 skeletons over the frames; seconds a frame.
double poseSeconds(spine::spSkeletonData* data, int frames)
{
  using namespace spine;
  std::vector<spSkeleton*> skeletons;
  for (int i = 0; i < kSkeletons; ++i) {
    skeletons.push_back(spSkeleton_create(data));
  }
  const spAnimation* wave = spSkeletonData_findAnimation(data, "wave");
  std::vector<float> vertices(size_t(kGrid) * kGrid * 2);
  const double start = threadSeconds();
  for (int frame = 0; frame < frames; ++frame) {
    const float time = float(frame) * kFrame;
    for (spSkeleton* skeleton : skeletons) {
      spAnimation_apply(wave, skeleton, time - kFrame, time, true, nullptr);
      spSkeleton_updateWorldTransform(skeleton);
      for (const auto& slot : skeleton->slots) {
        if (slot->attachment && slot->attachment->type == SP_ATTACHMENT_MESH) {
          spVertexAttachment_computeWorldVertices(static_cast<const spMeshAttachment*>(slot->attachment), slot.get(),
                                                  vertices.data());
        } else if (slot->attachment && slot->attachment->type == SP_ATTACHMENT_REGION) {
          spRegionAttachment_computeWorldVertices(static_cast<const spRegionAttachment*>(slot->attachment),
                                                  slot->bone, vertices.data());
        }
      }
      benchmark::DoNotOptimize(vertices.data());
    }
  }
  const double seconds = (threadSeconds() - start) / frames;
  for (spSkeleton* skeleton : skeletons) {
    spSkeleton_dispose(skeleton);
  }
  return seconds;
}

void BM_MeshIkSkeletonsAgainstRegionSkeletons(benchmark::State& state)
{
  testing::TestDriver driver;
  spine::spAtlas* atlas = loadAtlas();
  spine::spSkeletonData* meshes = atlas ? readSkeleton(atlas, meshSkeletonJson()) : nullptr;
  spine::spSkeletonData* regions = atlas ? readSkeleton(atlas, regionSkeletonJson()) : nullptr;
  if (!meshes || !regions) {
    state.SkipWithError("skeleton data not read");
    return;
  }
  auto* scene = Scene::create();
  Node* meshLayer = skeletonLayer(meshes);
  Node* regionLayer = skeletonLayer(regions);
  meshLayer->retain();
  regionLayer->retain();
  driver.runWithScene(scene);
  for (Node* layer : {regionLayer, meshLayer}) {
    show(scene, layer, layer == meshLayer ? regionLayer : meshLayer);
    driver.step(10, kFrame);
  }
  FrameTimes mesh;
  FrameTimes region;
  // Each iteration is one timed mesh frame; the region frames are timed in the same turns.
  int inBlock = kBlock;
  for (auto _ : state) {
    if (inBlock == kBlock) {
      state.PauseTiming();
      show(scene, regionLayer, meshLayer);
      driver.step(1, kFrame);
      for (int i = 1; i < kBlock; ++i) {
        timeFrame(driver, region);
      }
      show(scene, meshLayer, regionLayer);
      driver.step(1, kFrame);
      inBlock = 1;
      state.ResumeTiming();
    }
    timeFrame(driver, mesh);
    state.SetIterationTime(mesh.wall.back() / 1000);
    ++inBlock;
  }
  const int frames = int(state.iterations());
  const double meshWall = median(mesh.wall);
  const double regionWall = median(region.wall);
  state.counters["mesh_ms"] = meshWall;
  state.counters["region_ms"] = regionWall;
  state.counters["ratio"] = meshWall / regionWall;
  state.counters["goal"] = kGoal;
  // At most 1 meets the goal.
  state.counters["ratio_to_goal"] = meshWall / regionWall / kGoal;
  state.counters["mesh_cpu_ms"] = median(mesh.cpu);
  state.counters["region_cpu_ms"] = median(region.cpu);
  state.counters["cpu_ratio"] = median(mesh.cpu) / median(region.cpu);
  state.counters["timed_region_frames"] = double(region.wall.size());
  state.counters["pose_mesh_ms"] = poseSeconds(meshes, frames) * 1000;
  state.counters["pose_region_ms"] = poseSeconds(regions, frames) * 1000;
  state.counters["mesh_vertices"] = kGrid * kGrid;
  driver.runWithScene(Scene::create());
  meshLayer->release();
  regionLayer->release();
  spine::spSkeletonData_dispose(meshes);
  spine::spSkeletonData_dispose(regions);
  spine::spAtlas_dispose(atlas);
}

}  // namespace

BENCHMARK(BM_MeshIkSkeletonsAgainstRegionSkeletons)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kFrames);
