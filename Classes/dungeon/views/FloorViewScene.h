#pragma once

#include "dungeon/model/FloorServices.h"
#include "dungeon/runtime/FloorSight.h"

#include "cocos2d/scene/Scene.h"

#include <memory>
#include <string>

class MapBackgroundLayer;
class MapLayer;
class MapManager;
class WarShadowLayer;

// Which floor the viewer builds: "MODE:DIFFICULTY:FLOOR:SEED".
struct FloorViewRequest {
  int mode = 1;
  int difficulty = 1;
  int floor = 1;
  unsigned long long seed = 1;

  static constexpr int kModes = 5;

  // False (and the request unchanged) for text that is not four whole numbers in range.
  static bool parse(const std::string& text, FloorViewRequest& request);
  // The same parse; what is wrong names the part and its range ("" when the text is good).
  static std::string parseFault(const std::string& text, FloorViewRequest& request);
  // "" when the mode's tables have the difficulty, else "mode M has difficulties 1 to N" (or none).
  static std::string difficultyFault(int mode, int difficulty);
  // Whether the mode has floor tables at all; without them no floor of it can be built.
  static bool hasFloorTables(int mode);
  // Whole decimal text only: no sign, space, fraction or trailing character, nothing out of range.
  static bool parseNumber(const std::string& text, int lowest, int highest, int& out);
  static bool parseSeed(const std::string& text, unsigned long long& out);
};

// A generated floor drawn whole, scaled to the screen, under the fog the hero sees from the entrance.
class FloorViewScene : public cocos2d::Scene {
 public:
  static FloorViewScene* create(const FloorViewRequest& request);
  ~FloorViewScene() override;

  bool init(const FloorViewRequest& request);
  MapManager* getFloorModel() const { return manager.get(); }
  MapLayer* getMapLayer() const { return mapLayer; }
  WarShadowLayer* getFogLayer() const { return fogLayer; }
  MapBackgroundLayer* getBackground() const { return background; }

 private:
  class FogForwarder;

  // The animated backdrop, behind the map and scaled like it, its centre on the map's lower-left corner.
  void addBackground(int style, float scale);

  FloorStateValues state;
  std::unique_ptr<MapManager> manager;
  std::unique_ptr<FogForwarder> forwarder;
  FloorSight sight;
  MapLayer* mapLayer = nullptr;
  MapBackgroundLayer* background = nullptr;
  WarShadowLayer* fogLayer = nullptr;
};
