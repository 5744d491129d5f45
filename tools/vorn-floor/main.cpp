// vorn-floor: generates (or restores) one dungeon floor headless and prints it as text.
//   vorn-floor [--mode M] [--difficulty D] [--floor F] [--seed S] [--save] [--restore] [--picture] [--help]
// --save writes the floor to the save database of the writable folder; --restore prints the floor
// saved there instead of generating one.
#include "app/GameEngineSettings.h"
#include "data/DataController.h"
#include "data/RandomSource.h"
#include "dungeon/model/FloorDump.h"
#include "dungeon/views/FloorViewScene.h"
#include "dungeon/model/MapManager.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>

namespace {

// Reads the command line into one options record, has a map manager generate a floor or restore
// the saved one, optionally saves it, then prints it as text. Requests that can be refused early
// are refused before the random source is seeded and the manager is created. Errors go to stderr
// and the floor to stdout, so a caller can pipe the output and rely on the exit status.
struct Options {
  int mode = 1;
  int difficulty = 1;
  int floor = 1;
  unsigned long long seed = 1;
  bool save = false;
  bool restore = false;
  bool pictureOnly = false;
  bool help = false;
};

// Printed to stdout for --help and to stderr after a bad option. The defaults and ranges quoted
// here are plain text, so they must be changed together with the initializers in Options and the
// limits in parse.
const char* const kUsage =
    "usage: vorn-floor [--mode M] [--difficulty D] [--floor F] [--seed S] [--save] [--restore] [--picture] [--help]\n"
    "Generates one dungeon floor headless (or restores the one saved) and prints it as text: a first line\n"
    "\"mode M difficulty D floor F seed S\", then the floor's dump (its records and the picture of its cells).\n"
    "  --mode M        game mode 1 to 5 (default 1)\n"
    "  --difficulty D  difficulty from 1 to the last one the mode's tables have (default 1)\n"
    "  --floor F       floor number from 1 (default 1)\n"
    "  --seed S        seed of the random source, 0 to 18446744073709551615 (default 1)\n"
    "  --save          also write the floor to the save database of the writable folder\n"
    "  --restore       print the floor saved there instead of generating one\n"
    "  --picture       print only the picture of the cells\n"
    "  --help          show this text\n"
    "Exit status: 0 printed, 1 no such floor or the save failed, 2 bad options.\n";

// Every value is checked whole; the message names the option and the value refused.
bool parse(int argc, char** argv, Options& options, std::string& error)
{
  // Returns false every time, so a caller can set the message and leave parse in one statement.
  const auto bad = [&error](const std::string& option, const std::string& value, const char* wanted) {
    error = option + " '" + value + "': " + wanted;
    return false;
  };
  constexpr int kMax = std::numeric_limits<int>::max();
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    const bool numeric = arg == "--mode" || arg == "--difficulty" || arg == "--floor" || arg == "--seed";
    // Checking here, once for all four numeric options, is what makes each argv[++i] below stay
    // inside the arguments. With "--floor" as the last word the message is "--floor needs a
    // value".
    if (numeric && !hasValue) {
      error = arg + " needs a value";
      return false;
    }
    if (arg == "--mode") {
      // The increment consumes the value, so the loop's own step lands on the next option.
      const std::string value = argv[++i];
      if (!FloorViewRequest::parseNumber(value, 1, FloorViewRequest::kModes, options.mode)) {
        return bad(arg, value, "needs a whole number from 1 to 5");
      }
    } else if (arg == "--difficulty") {
      const std::string value = argv[++i];
      if (!FloorViewRequest::parseNumber(value, 1, kMax, options.difficulty)) {
        return bad(arg, value, "needs a whole number from 1 to 2147483647");
      }
    } else if (arg == "--floor") {
      const std::string value = argv[++i];
      if (!FloorViewRequest::parseNumber(value, 1, kMax, options.floor)) {
        return bad(arg, value, "needs a whole number from 1 to 2147483647");
      }
    } else if (arg == "--seed") {
      const std::string value = argv[++i];
      if (!FloorViewRequest::parseSeed(value, options.seed)) {
        return bad(arg, value, "needs a whole number from 0 to 18446744073709551615");
      }
    } else if (arg == "--save") {
      options.save = true;
    } else if (arg == "--restore") {
      options.restore = true;
    } else if (arg == "--picture") {
      options.pictureOnly = true;
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else {
      error = "unknown option '" + arg + "'";
      return false;
    }
  }
  // A mode without tables is no bad value: its floors cannot be built (status 1, told by main).
  const std::string fault = FloorViewRequest::difficultyFault(options.mode, options.difficulty);
  // Checked after the loop because the limit depends on the mode, and --mode may follow
  // --difficulty on the command line. A request for help skips the check.
  if (!fault.empty() && !options.help && FloorViewRequest::hasFloorTables(options.mode)) {
    error = "--difficulty '" + std::to_string(options.difficulty) + "': " + fault;
    return false;
  }
  return true;
}

// A save holds a floor when its database file is there with every table the restore reads.
bool hasSavedFloor()
{
  // The tables are asked about only once the file is known to exist.
  if (!std::filesystem::exists(DataController::getSavePath())) return false;
  for (const char* table : {"map_config", "map", "tile_data", "open_shadow"}) {
    if (!DataController::tableIsExist(table)) return false;
  }
  return true;
}

} // namespace

int main(int argc, char** argv)
{
  applyGameEngineSettings();
  Options options;
  std::string error;
  if (!parse(argc, argv, options, error)) {
    std::fprintf(stderr, "vorn-floor: %s\n%s", error.c_str(), kUsage);
    return 2;
  }
  // Help is answered only after the whole line has parsed, so an unknown option next to --help
  // still ends with status 2.
  if (options.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (!FloorViewRequest::hasFloorTables(options.mode)) {
    std::fprintf(stderr, "vorn-floor: %s\n", FloorViewRequest::difficultyFault(options.mode, options.difficulty).c_str());
    return 1;
  }
  // Tested before the manager exists, so a missing save is reported with its path and no restore
  // is attempted.
  if (options.restore && !hasSavedFloor()) {
    std::fprintf(stderr, "vorn-floor: no floor is saved in %s (save one with --save)\n", DataController::getSavePath().c_str());
    return 1;
  }
  // Seeding comes before the manager is constructed, so whatever is drawn from this source from
  // here on follows from --seed.
  RandomSource::getInstance()->seed(options.seed);
  FloorStateValues state;
  state.mode = options.mode;
  state.difficulty = options.difficulty;
  state.currentFloor = options.floor;
  // The manager is given the address of state, which is declared first and therefore destroyed
  // after it. Keep that order.
  MapManager manager(&state);
  if (options.restore) {
    manager.restoreFloor();
  } else {
    manager.enterFloor(options.floor);
  }
  // A null map means there is no floor to print, whichever branch ran above.
  MapData* floorData = manager.getMapData();
  if (!floorData) {
    std::fprintf(stderr, "no floor %d in mode %d\n", options.floor, options.mode);
    return 1;
  }
  if (options.save) {
    // The hero is put on the entrance before the save call. Saving also precedes printing, so a
    // failed save leaves stdout empty. Combined with --restore, this writes the restored floor
    // back.
    manager.setHeroCoord(manager.getEntrance());
    if (!manager.saveMapData(false)) {
      std::fprintf(stderr, "save failed\n");
      return 1;
    }
  }
  // The floor number is asked of the manager, since a restored floor need not be the one named by
  // --floor.
  std::printf("mode %d difficulty %d floor %d seed %llu\n", options.mode, options.difficulty, manager.getCurrentFloor(), options.seed);
  const std::string text = options.pictureOnly ? FloorDump::picture(*floorData) : FloorDump::dump(*floorData);
  std::fputs(text.c_str(), stdout);
  return 0;
}
