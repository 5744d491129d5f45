// The game as the vorn binary starts it, headless, that writes to the file descriptor given as
// its argument, once the start screen takes touches:
//   ready <frames> <wall s since the first frame> <paced s since the first frame> <longest frame s>
//         <s from main() to the start screen's first drawn frame> <STEP=ms>...
// and quits. "Paced" counts every frame as at least 1/60 s, as a 60 Hz display shows them.
// The steps split the work from main() to the start screen's first drawn frame: "engine" (main()
// to the first frame), each screen's updates ("logo", "loading<N>" for the frame that ran the
// loading screen's step N, "start"), and their draws ("draw_logo", "draw_loading", "draw_start").
// bench_process starts it and times process start to that line.
#include "AppController.h"
#include "app/GameEngineSettings.h"
#include "app/AppDelegate.h"
#include "app/LoadingLayer.h"
#include "app/LogoVideoLayer.h"
#include "app/MainScene.h"

#include "cocos2d.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <unistd.h>

USING_NS_CC;

namespace {

MainScene* startScreen()
{
  Scene* scene = Director::getInstance()->getRunningScene();
  return scene ? dynamic_cast<MainScene*>(scene->getChildByName("MainScene")) : nullptr;
}

// What the running scene is, for the launch steps: "logo", "loading", "start" or "other".
std::string screenKind(int* loadingStep)
{
  Scene* scene = Director::getInstance()->getRunningScene();
  if (!scene) return "other";
  if (scene->getChildByName("LogoVideoLayer")) return "logo";
  if (scene->getChildByName("MainScene")) return "start";
  for (Node* child : scene->getChildren()) {
    if (auto* loading = dynamic_cast<LoadingLayer*>(child)) {
      *loadingStep = loading->getStep();
      return "loading";
    }
  }
  return "other";
}

}  // namespace

int main(int argc, char** argv)
{
  if (argc != 2) {
    std::fprintf(stderr, "usage: vorn_launch_probe FD\n");
    return 2;
  }
  const int reportFd = std::atoi(argv[1]);
  const auto mainStart = std::chrono::steady_clock::now();
  applyGameEngineSettings();
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);

  using Clock = std::chrono::steady_clock;
  constexpr double kFrameSeconds = 1.0 / 60.0;
  constexpr int kGiveUpFrames = 60 * 60;  // a minute of game time without a start screen
  AppDelegate app;
  bool reported = false;
  bool started = false;
  Clock::time_point firstFrame;
  Clock::time_point lastFrame;
  double paced = 0;
  double longest = 0;
  // The launch steps, in seconds, until the start screen's first frame is drawn.
  std::map<std::string, double> steps;
  bool startDrawn = false;
  double startFrameSeconds = 0;
  Clock::time_point beforeUpdate;
  Clock::time_point afterUpdate;
  std::string drawnScreen;
  auto seconds = [](Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
  };
  EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
  dispatcher->addCustomEventListener(Director::EVENT_BEFORE_UPDATE, [&](EventCustom*) {
    beforeUpdate = Clock::now();
    if (startDrawn) return;
    if (drawnScreen.empty()) {
      steps["engine"] += seconds(mainStart, beforeUpdate);
    } else {
      steps["draw_" + drawnScreen] += seconds(afterUpdate, beforeUpdate);
      if (drawnScreen == "start") {
        startDrawn = true;
        startFrameSeconds = seconds(mainStart, beforeUpdate);
      }
    }
  });
  dispatcher->addCustomEventListener(Director::EVENT_AFTER_UPDATE, [&](EventCustom*) {
    afterUpdate = Clock::now();
    if (startDrawn) return;
    int loadingStep = -1;
    drawnScreen = screenKind(&loadingStep);
    const std::string step = drawnScreen == "loading" ? "loading" + std::to_string(loadingStep) : drawnScreen;
    steps[step] += seconds(beforeUpdate, afterUpdate);
  });
  Director::getInstance()->getScheduler()->schedule(
      [&](float) {
        const auto now = Clock::now();
        if (!started) {
          started = true;
          firstFrame = lastFrame = now;
        }
        const double frame = std::chrono::duration<double>(now - lastFrame).count();
        lastFrame = now;
        paced += std::max(frame, kFrameSeconds);
        longest = std::max(longest, frame);
        MainScene* screen = startScreen();
        if (reported || !startDrawn || !screen || !screen->isRunning() || !screen->isStartEnabled()) {
          return;
        }
        reported = true;
        const double wall = std::chrono::duration<double>(now - firstFrame).count();
        char head[160];
        std::snprintf(head, sizeof(head), "ready %u %.6f %.6f %.6f %.6f", Director::getInstance()->getTotalFrames(),
                      wall, paced, longest, startFrameSeconds);
        std::string line = head;
        for (const auto& [step, spent] : steps) {
          char field[96];
          std::snprintf(field, sizeof(field), " %s=%.3f", step.c_str(), spent * 1000.0);
          line += field;
        }
        line += "\n";
        const auto length = static_cast<ssize_t>(line.size());
        if (write(reportFd, line.data(), line.size()) != length) {
          std::perror("vorn_launch_probe: report");
        }
        Director::getInstance()->end();
      },
      &app, 0.f, false, "launch-probe");
  app.setFrameLimit(kGiveUpFrames, [] { std::fprintf(stderr, "vorn_launch_probe: no start screen\n"); });
  AppController::getInstance()->didFinishLaunching();
  const int code = app.run();
  AppController::getInstance()->willTerminate();
  return reported ? code : 1;
}
