// The game's entry point: command line options, then the application's main loop.
#include "AppController.h"
#include "InputScript.h"
#include "app/AppDelegate.h"
#include "app/GameEngineSettings.h"
#include "cocos2d/app/GLView.h"
#include "cocos2d/app/Utils.h"
#include "dungeon/views/FloorViewScene.h"
#include "pets/PetRun.h"
#include "app/WidgetGalleryScene.h"
#include "cocos2d/base/Director.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// Turns the command line into an Options value, then either ends with an exit status or starts the
// application and runs its loop. Parsing collects faults instead of exiting, and main answers them
// in a fixed order: help, error, unbuildable request, missing display. The scheduler callbacks
// registered in main work on its locals (script, options, floorMissing, saved), which outlive
// app.run(). The status is 1 for a run that failed or could not be built, 2 for bad options or an
// input script that does not load, 3 without a display, and otherwise the loop's own code.
constexpr int kNoDisplayExit = 3;

// The defaults describe a plain game run. Both --gallery and --floor set demo as well, so testing
// demo alone tells main whether AppController takes part.
struct Options {
  bool headless = false;
  bool demo = false;
  bool gallery = false;
  int galleryPage = 0;
  bool floorView = false;
  FloorViewRequest floor;
  bool help = false;
  int frames = 0;
  std::string screenshot;
  std::string input;
  std::string openUrl;
  std::string error;
  // A request that is well formed but cannot be built (exit status 1).
  std::string unbuildable;
};

void printUsage(FILE* out)
{
  std::fputs(
      "usage: vorn [--headless] [--demo] [--gallery [PAGE]] [--floor M:D:F:S] [--frames N] [--screenshot FILE] [--input FILE]\n"
      "            [--pet ID] [--open-url URL] [--help]\n"
      "  --headless         no window: offscreen video and silent audio\n"
      "  --demo             the engine demo scene in place of the game\n"
      "  --gallery [PAGE]   the widget gallery in place of the game, at page PAGE (1..N or its name)\n"
      "  --floor M:D:F:S    a generated floor (mode, difficulty, floor, seed) under its fog (3 frames)\n"
      "  --frames N         exit after N frames\n"
      "  --screenshot FILE  save the last frame as PNG (needs --frames)\n"
      "  --input FILE       replay a script of taps, presses, keys and waits (see README)\n"
      "  --pet ID           a save without pets obtains pet ID when its tables are opened\n"
      "  --open-url URL     hand URL to the game as the platform would (a chat-app answer)\n"
      "  --help             show this text\n",
      out);
}

// Parsing stops at the first error: "--bogus --help" ends as an error, while "--help --bogus" has
// already noted the help and prints it. An option whose value is missing fails its hasValue test
// and falls through to the last branch, which reports it as incomplete.
Options parseOptions(int argc, char** argv)
{
  Options options;
  for (int i = 1; i < argc && options.error.empty(); ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--demo") {
      options.demo = true;
    } else if (arg == "--gallery") {
      options.demo = options.gallery = true;
      // The page is optional, so the next argument is taken only if it does not start with "--";
      // in "--gallery --headless" the page stays 0 and --headless is parsed in its own turn.
      if (hasValue && std::strncmp(argv[i + 1], "--", 2) != 0) {
        options.galleryPage = WidgetGalleryScene::pageForName(argv[++i]);
        if (options.galleryPage < 0) {
          options.error = "--gallery PAGE is 1.." + std::to_string(int(WidgetGalleryScene::PAGE_COUNT)) + " or a page name";
        }
      }
    } else if (arg == "--floor" && hasValue) {
      options.demo = options.floorView = true;
      const std::string value = argv[++i];
      std::string fault = FloorViewRequest::parseFault(value, options.floor);
      // A well-formed request for a mode without floor tables is kept apart from a faulty one: it
      // ends with status 1 and no usage text, and parsing goes on. A wrong difficulty in a mode
      // that has tables is an error with status 2.
      if (fault.empty() && !FloorViewRequest::hasFloorTables(options.floor.mode)) {
        options.unbuildable = "--floor '" + value + "': " + FloorViewRequest::difficultyFault(options.floor.mode, options.floor.difficulty);
      } else if (fault.empty()) {
        fault = FloorViewRequest::difficultyFault(options.floor.mode, options.floor.difficulty);
        if (!fault.empty()) fault = "DIFFICULTY '" + std::to_string(options.floor.difficulty) + "': " + fault;
      }
      if (!fault.empty()) options.error = "--floor '" + value + "': " + fault;
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--frames" && hasValue) {
      char* end = nullptr;
      const long frames = std::strtol(argv[++i], &end, 10);
      // An empty value also ends at '\0', but it parses as 0 and is refused by the range test. The
      // upper bound keeps the later cast to int within range.
      if (*end != '\0' || frames <= 0 || frames > 100000000) {
        options.error = "--frames needs a positive number";
      }
      options.frames = int(frames);
    } else if (arg == "--screenshot" && hasValue) {
      const std::string file = argv[++i];
      std::error_code failed;
      const std::filesystem::path whole = file.empty() ? std::filesystem::path() : std::filesystem::absolute(file, failed);
      if (file.empty() || failed) {
        options.error = "--screenshot '" + file + "' needs a file name";
      } else {
        // The path is made absolute while parsing, so it names the same file even if the working
        // directory changes before the last frame.
        options.screenshot = whole.string();
      }
    } else if (arg == "--input" && hasValue) {
      options.input = argv[++i];
    } else if (arg == "--open-url" && hasValue) {
      options.openUrl = argv[++i];
    } else if (arg == "--pet" && hasValue) {
      char* end = nullptr;
      const long pet = std::strtol(argv[++i], &end, 10);
      if (!end || *end != '\0' || pet < 1 || pet > 999) options.error = std::string("--pet '") + argv[i] + "': needs a pet id";
      else petrun::setStartPet(static_cast<int>(pet));
    } else {
      options.error = "unknown or incomplete option '" + arg + "'";
    }
  }
  // Checked after the loop, so the two options may come in either order. It also runs before the
  // default of 3 frames is filled in below, so --floor with --screenshot still needs an explicit
  // --frames.
  if (options.error.empty() && !options.screenshot.empty() && options.frames == 0) {
    options.error = "--screenshot needs --frames";
  }
  if (options.floorView && options.frames == 0) {
    options.frames = 3;  // the floor is built on the first frame and shown from the next
  }
  return options;
}

// Offscreen surfaces keep the last frame; a window's back buffer is undefined after the swap,
// so there the frame is drawn once more (zero time) and captured before it is presented.
bool saveLastFrame(const std::string& path)
{
  cocos2d::Director* director = cocos2d::Director::getInstance();
  cocos2d::GLView* view = director->getOpenGLView();
  if (!view || view->isHeadless()) {
    return cocos2d::utils::saveFrameToFile(path);
  }
  bool saved = false;
  cocos2d::utils::captureScreen([&](bool succeeded, const std::string&) { saved = succeeded; }, path);
  // This extra pass draws the frame that the capture reads and is what lets the callback set
  // saved; if the callback does not run, the result stays false.
  director->mainLoop(0.0f);
  return saved;
}

// A window needs a display; SDL's offscreen and dummy drivers are none.
bool displayAvailable()
{
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    return false;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  // The driver name and the display count are read while the subsystem is up; the matching quit
  // below balances the init, so the application later starts video by itself.
  const bool real = driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0 &&
                    SDL_GetNumVideoDisplays() > 0;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return real;
}

}  // namespace

int main(int argc, char** argv)
{
  applyGameEngineSettings();
  const Options options = parseOptions(argc, argv);
  if (options.help) {
    printUsage(stdout);
    return 0;
  }
  if (!options.error.empty()) {
    std::fprintf(stderr, "vorn: %s\n", options.error.c_str());
    printUsage(stderr);
    return 2;
  }
  if (!options.unbuildable.empty()) {
    std::fprintf(stderr, "vorn: %s\n", options.unbuildable.c_str());
    return 1;
  }
  if (options.headless) {
    // SDL reads these variables when its video and audio start, so they have to be set before the
    // application runs. The last argument replaces a value already in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  } else if (!displayAvailable()) {
    std::fputs("vorn: no display found; use --headless to run without a window\n", stderr);
    return kNoDisplayExit;
  }

  // Loaded before the application exists, so a bad script ends the program without starting it.
  // Being declared before app, it is also destroyed after it.
  InputScript script;
  if (!options.input.empty()) {
    std::string scriptError;
    if (!script.load(options.input, scriptError)) {
      std::fprintf(stderr, "vorn: %s\n", scriptError.c_str());
      return 2;
    }
  }

  AppDelegate app;
  app.setDemoMode(options.demo);
  if (!options.input.empty()) {
    // Interval 0 with endless repeat ticks the script once per frame.
    cocos2d::Director::getInstance()->getScheduler()->schedule([&script](float) { script.tick(); }, &app, 0.f, CC_REPEAT_FOREVER, 0.f,
                                                                false, "input");
  }
  if (options.gallery) {
    // The demo start prepares the view; the gallery replaces the demo scene on the first frame.
    cocos2d::Director::getInstance()->getScheduler()->schedule(
        [&options](float) {
          AppDelegate::setResourceSearchPaths();
          WidgetGalleryScene* gallery = WidgetGalleryScene::create();
          gallery->showPage(WidgetGalleryScene::Page(options.galleryPage));
          cocos2d::Director::getInstance()->replaceScene(gallery);
        },
        &app, 0.f, 0, 0.f, false, "gallery");
  }
  bool floorMissing = false;
  if (options.floorView) {
    // Repeat 0 runs the callback a single time, on the first frame; that is why a floor run needs
    // more than one frame to show anything.
    cocos2d::Director::getInstance()->getScheduler()->schedule(
        [&options, &floorMissing](float) {
          AppDelegate::setResourceSearchPaths();
          if (FloorViewScene* scene = FloorViewScene::create(options.floor)) {
            cocos2d::Director::getInstance()->replaceScene(scene);
            return;
          }
          // Nothing to show: no demo scene in its place, and no screenshot.
          std::fprintf(stderr, "vorn: there is no floor %d at difficulty %d in mode %d (seed %llu)\n", options.floor.floor,
                       options.floor.difficulty, options.floor.mode, options.floor.seed);
          // Read twice later: the frame limit callback then skips the screenshot, and main returns
          // 1.
          floorMissing = true;
          cocos2d::Director::getInstance()->end();
        },
        &app, 0.f, 0, 0.f, false, "floor");
  }
  // Starts as true so that a run without a screenshot does not count as a failed save.
  bool saved = true;
  if (options.frames > 0) {
    app.setFrameLimit(options.frames, [&] {
      if (!options.screenshot.empty() && !floorMissing) {
        saved = saveLastFrame(options.screenshot);
      }
    });
  }
  // Only the game itself goes through AppController; launch and termination are paired around
  // app.run() under the same condition.
  if (!options.demo) {
    AppController::getInstance()->didFinishLaunching();
    if (!options.openUrl.empty()) {
      // The platform hands the URL over once the game runs.
      const std::string url = options.openUrl;
      // Queued rather than called, so that the URL is opened from inside the main loop; the lambda
      // holds its own copy of the string.
      cocos2d::Director::getInstance()->getScheduler()->performFunctionInCocosThread(
          [url] { (void)AppController::getInstance()->openUrl(url); });
    }
  }
  const int code = app.run();
  if (!options.demo) {
    AppController::getInstance()->willTerminate();
  }
  if (floorMissing || script.hasFailed()) {
    return 1;
  }
  if (!options.input.empty() && !script.isFinished()) {
    std::fprintf(stderr, "vorn: the frames ran out before the input script finished: %s\n", script.describeStop().c_str());
    return 1;
  }
  // A loop that ended with 0 still gives status 1 when the screenshot could not be written.
  return code != 0 ? code : (saved ? 0 : 1);
}
