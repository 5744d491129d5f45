// vorn-floor: generates (or restores) one dungeon floor headless and prints it as text.
//   vorn-floor [--mode M] [--difficulty D] [--floor F] [--seed S] [--save] [--restore] [--picture]
// --save writes the floor to the save database of the writable folder; --restore prints the floor
// saved there instead of generating one.
#include "app/GameEngineSettings.h"
#include "data/RandomSource.h"
#include "dungeon/FloorDump.h"
#include "dungeon/MapManager.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct Options {
  int mode = 1;
  int difficulty = 1;
  int floor = 1;
  unsigned long long seed = 1;
  bool save = false;
  bool restore = false;
  bool pictureOnly = false;
};

bool parse(int argc, char** argv, Options& options)
{
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--mode" && hasValue) {
      options.mode = std::atoi(argv[++i]);
    } else if (arg == "--difficulty" && hasValue) {
      options.difficulty = std::atoi(argv[++i]);
    } else if (arg == "--floor" && hasValue) {
      options.floor = std::atoi(argv[++i]);
    } else if (arg == "--seed" && hasValue) {
      options.seed = std::strtoull(argv[++i], nullptr, 10);
    } else if (arg == "--save") {
      options.save = true;
    } else if (arg == "--restore") {
      options.restore = true;
    } else if (arg == "--picture") {
      options.pictureOnly = true;
    } else {
      return false;
    }
  }
  return true;
}

} // namespace

int main(int argc, char** argv)
{
  applyGameEngineSettings();
  Options options;
  if (!parse(argc, argv, options)) {
    std::fprintf(stderr, "usage: vorn-floor [--mode M] [--difficulty D] [--floor F] [--seed S] [--save] [--restore] [--picture]\n");
    return 2;
  }
  RandomSource::getInstance()->seed(options.seed);
  FloorStateValues state;
  state.mode = options.mode;
  state.difficulty = options.difficulty;
  state.currentFloor = options.floor;
  MapManager manager(&state);
  if (options.restore) {
    manager.restoreFloor();
  } else {
    manager.enterFloor(options.floor);
  }
  MapData* floorData = manager.mapData.get();
  if (!floorData) {
    std::fprintf(stderr, "no floor %d in mode %d\n", options.floor, options.mode);
    return 1;
  }
  if (options.save) {
    manager.setHeroCoord(manager.getEntrance());
    if (!manager.saveMapData(false)) {
      std::fprintf(stderr, "save failed\n");
      return 1;
    }
  }
  std::printf("mode %d difficulty %d floor %d seed %llu\n", options.mode, options.difficulty, manager.currentFloor, options.seed);
  const std::string text = options.pictureOnly ? FloorDump::picture(*floorData) : FloorDump::dump(*floorData);
  std::fputs(text.c_str(), stdout);
  return 0;
}
