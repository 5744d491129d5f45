// The game as the vorn binary starts it, headless, that writes to the file descriptor given as
// its argument, once the start screen takes touches:
//   ready <frames> <wall s since the first frame> <paced s since the first frame> <longest frame s>
// and quits. "Paced" counts every frame as at least 1/60 s, as a 60 Hz display shows them.
// bench_process starts it and times process start to that line.
#include "AppController.h"
#include "app/GameEngineSettings.h"
#include "app/AppDelegate.h"
#include "app/MainScene.h"

#include "cocos2d.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

USING_NS_CC;

namespace {

MainScene* startScreen()
{
  Scene* scene = Director::getInstance()->getRunningScene();
  return scene ? dynamic_cast<MainScene*>(scene->getChildByName("MainScene")) : nullptr;
}

}  // namespace

int main(int argc, char** argv)
{
  if (argc != 2) {
    std::fprintf(stderr, "usage: vorn_launch_probe FD\n");
    return 2;
  }
  const int reportFd = std::atoi(argv[1]);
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
        if (reported || !screen || !screen->isRunning() || !screen->isStartEnabled()) {
          return;
        }
        reported = true;
        const double wall = std::chrono::duration<double>(now - firstFrame).count();
        char line[160];
        std::snprintf(line, sizeof(line), "ready %u %.6f %.6f %.6f\n", Director::getInstance()->getTotalFrames(),
                      wall, paced, longest);
        const auto length = static_cast<ssize_t>(std::strlen(line));
        if (write(reportFd, line, static_cast<size_t>(length)) != length) {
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
