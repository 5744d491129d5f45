/*
 * Answers the floor model's questions by asking the game's managers on the spot, keeping no copy
 * of their values. Three kinds of answer come instead through installed readers: test integers,
 * ghost rows and story papers. The readers are static and shared by all instances, and a getter
 * that finds none installed falls back to a default.
 */
#include "dungeon/model/GameControllerFloorState.h"

#include "dungeon/events/VornEventManager.h"

#include "hero/HeroManager.h"
#include "monsters/MonsterManager.h"
#include "state/GameController.h"

namespace {

// A static inside a function exists from the first call on, so a reader can be installed before
// shared is called or during static initialisation elsewhere.
GameControllerFloorState::TestConfigReader& testConfigReader()
{
  static GameControllerFloorState::TestConfigReader reader;
  return reader;
}

GameControllerFloorState::GhostRowsReader& ghostRowsReader()
{
  static GameControllerFloorState::GhostRowsReader reader;
  return reader;
}

GameControllerFloorState::SubDramaReader& subDramaReader()
{
  static GameControllerFloorState::SubDramaReader reader;
  return reader;
}

}  // namespace

GameControllerFloorState* GameControllerFloorState::shared()
{
  static GameControllerFloorState state;
  return &state;
}

int GameControllerFloorState::getChooseVornMode() const { return GameController::getInstance()->getChooseVornMode(); }

int GameControllerFloorState::getChooseDifficulty(int mode) const { return GameController::getInstance()->getChooseDifficulty(mode); }

int GameControllerFloorState::getCurrentFloor() const { return GameController::getInstance()->getCurrentFloor(); }

int GameControllerFloorState::getDailyDungeonStyleIndex() const { return GameController::getInstance()->getDailyDungeonStyleIndex(); }

int GameControllerFloorState::getLanguage() const { return GameController::getLanguage(); }

int GameControllerFloorState::getHeroLevel() const { return HeroManager::getInstance()->nowLevel; }

bool GameControllerFloorState::inTavernScene() const { return GameController::getInstance()->getIsBarFloor(); }

bool GameControllerFloorState::inSpecialFloorScene() const { return GameController::getInstance()->getIsSpecialFloor(); }

// An empty function is stored like any other and reads as none installed.
void GameControllerFloorState::setTestConfigReader(TestConfigReader reader) { testConfigReader() = std::move(reader); }

int GameControllerFloorState::getTestConfigInt(const std::string& key) const
{
  return testConfigReader() ? testConfigReader()(key) : 0;
}

std::vector<int> GameControllerFloorState::getEventIntList(const std::string& key) const
{
  // The names are matched exactly; an unknown key gives an empty list, not an error.
  const VornEventManager* events = VornEventManager::getInstance();
  if (key == "chain_map_key") return events->getChainKeys();
  if (key == "chain_map_value") return events->getChainValues();
  if (key == "event_condition") return events->getEventConditions();
  return {};
}

void GameControllerFloorState::setSubDramaReader(SubDramaReader reader) { subDramaReader() = std::move(reader); }

bool GameControllerFloorState::hasSubDrama(int dramaId) const
{
  // Presence counts, not the flag inside: a reader result of false still means the paper exists.
  // Without a reader the id is checked against the story ids of FloorTables.
  return subDramaReader() ? subDramaReader()(dramaId).has_value() : FloorTables::isStoryId(dramaId);
}

bool GameControllerFloorState::isSubDramaCollected(int dramaId) const
{
  // A missing reader and an id the reader does not hold both give false, so false alone does not
  // tell whether the paper exists; hasSubDrama does.
  return subDramaReader() && subDramaReader()(dramaId).value_or(false);
}

void GameControllerFloorState::setGhostRowsReader(GhostRowsReader reader) { ghostRowsReader() = std::move(reader); }

std::vector<std::pair<int, std::string>> GameControllerFloorState::getGhostDungeonRows() const
{
  return ghostRowsReader() ? ghostRowsReader()() : std::vector<std::pair<int, std::string>>();
}

int GameControllerFloorState::getGhostLevelMapId(const std::string& levelId) const
{
  return MonsterManager::getInstance()->getGhostLevelMapId(levelId);
}
