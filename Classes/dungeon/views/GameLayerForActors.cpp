/*
 * Passes requests from the fighting actors to the dungeon screen and its parts: touch control,
 * item bar, notes panel, minimaps, haze and camera. Each call looks its target up afresh through a
 * singleton and keeps no pointer, so a call made after the screen has been replaced reaches the
 * new one. When the screen or the part asked for is absent, the request is dropped and the caller
 * is not told. install() must run first, since it registers the one shared object under both
 * interfaces.
 */
#include "dungeon/views/GameLayerForActors.h"

#include "dungeon/model/FloorConstants.h"
#include "dungeon/views/CameraLayer.h"
#include "dungeon/views/DungeonNotesPanel.h"
#include "dungeon/views/GameHazeLayer.h"
#include "dungeon/views/GameItemLayer.h"
#include "dungeon/views/GameLayer.h"
#include "dungeon/views/GameUiLayer.h"
#include "state/GameController.h"

#include "cocos2d/menu/Menu.h"

namespace {

// Null both when no dungeon screen exists and when the screen has no touch control yet, so callers
// need just one test.
GameUiLayer* hud()
{
  GameLayer* layer = GameLayer::getInstance();
  return layer ? layer->getUiLayer() : nullptr;
}

}  // namespace

void GameLayerForActors::showTouchControls()
{
  if (GameUiLayer* ui = hud()) ui->showTouchControls();
}

void GameLayerForActors::resetTouchControls()
{
  if (GameUiLayer* ui = hud()) ui->resetTouchControls();
}

void GameLayerForActors::clearMovePath()
{
  if (GameUiLayer* ui = hud()) ui->clearMovePath();
}

void GameLayerForActors::enableControl()
{
  if (GameUiLayer* ui = hud()) ui->enableControl();
}

void GameLayerForActors::disableControl()
{
  if (GameUiLayer* ui = hud()) ui->disableControl();
}

void GameLayerForActors::refreshItemBar()
{
  GameLayer* layer = GameLayer::getInstance();
  // The conditional turns a missing screen into a null bar, so this one test covers both cases.
  if (GameItemLayer* bar = layer ? layer->getGameItemLayer() : nullptr) bar->refreshItems();
}

void GameLayerForActors::reloadItemBar()
{
  GameLayer* layer = GameLayer::getInstance();
  if (GameItemLayer* bar = layer ? layer->getGameItemLayer() : nullptr) bar->reloadItems();
}

void GameLayerForActors::showItemBarMenu(bool shown)
{
  GameLayer* layer = GameLayer::getInstance();
  GameItemLayer* bar = layer ? layer->getGameItemLayer() : nullptr;
  // Three links can be missing here: the screen, its item bar and the bar's bag menu. Just that
  // menu is shown or hidden, not the whole bar.
  if (cocos2d::Menu* menu = bar ? bar->getBagMenu() : nullptr) menu->setVisible(shown);
}

void GameLayerForActors::showPetButton(bool shown)
{
  GameLayer* layer = GameLayer::getInstance();
  if (GameItemLayer* bar = layer ? layer->getGameItemLayer() : nullptr) bar->setPetButtonVisible(shown);
}

void GameLayerForActors::showExitButton(bool shown)
{
  if (GameLayer* layer = GameLayer::getInstance()) layer->showExitButton(shown);
}

void GameLayerForActors::unfoldTaskNotes()
{
  GameLayer* layer = GameLayer::getInstance();
  if (DungeonNotesPanel* notes = layer ? layer->getNotesPanel() : nullptr) notes->unfoldPanel();
}

void GameLayerForActors::foldTaskNotes()
{
  GameLayer* layer = GameLayer::getInstance();
  if (DungeonNotesPanel* notes = layer ? layer->getNotesPanel() : nullptr) notes->foldPanel();
}

void GameLayerForActors::setMiniMapsShowAll(bool force)
{
  if (GameLayer* layer = GameLayer::getInstance()) layer->setMiniMapsShowAll(force);
}

void GameLayerForActors::heroStartedWalking()
{
  const int floor = GameController::getInstance()->getCurrentFloor();
  // NPC options are closed on the tavern and ghost island floors alone; on another floor, say an
  // ordinary descent floor, the step leaves the touch control untouched.
  if (floor != FloorConstants::kTavernFloor && floor != FloorConstants::kGhostIslandFloor) return;
  if (GameUiLayer* ui = hud()) ui->closeNpcOptions();
}

void GameLayerForActors::followHero()
{
  if (GameLayer* layer = GameLayer::getInstance()) layer->moveMaps();
}

void GameLayerForActors::focusOnCell(const cocos2d::Vec2& cell, const cocos2d::Vec2& offset)
{
  if (GameLayer* layer = GameLayer::getInstance()) layer->focusOnCell(cell, offset);
}

void GameLayerForActors::flashHaze()
{
  GameLayer* layer = GameLayer::getInstance();
  // Despite its name, this local is the haze layer, not the fog that getFogLayer() returns.
  if (GameHazeLayer* fog = layer ? layer->getHazeLayer() : nullptr) fog->flashHaze();
}

void GameLayerForActors::shakeCamera(float seconds, float amplitude)
{
  // The camera is found through its own singleton, so this works without asking the dungeon screen
  // for it.
  if (CameraLayer* camera = CameraLayer::getInstance()) camera->shake(seconds, amplitude);
}

void GameLayerForActors::showCinemaBars()
{
  if (CameraLayer* camera = CameraLayer::getInstance()) camera->showUpBottomBlackBar();
}

void GameLayerForActors::dismissCinemaBars()
{
  if (CameraLayer* camera = CameraLayer::getInstance()) camera->dismissUpBottomBlackBar();
}

void GameLayerForActors::showSceneSwitch()
{
  if (GameLayer* layer = GameLayer::getInstance()) layer->showSceneSwitch();
}

void GameLayerForActors::updateMiniMap()
{
  if (GameLayer* layer = GameLayer::getInstance()) layer->updateMiniMap();
}

void GameLayerForActors::leaveScreen()
{
  if (GameLayer* layer = GameLayer::getInstance()) {
    // Keep this order: cocos2d announces the start of the exit transition to a node before
    // onExit() stops it.
    layer->onExitTransitionDidStart();
    layer->onExit();
  }
}

void GameLayerForActors::install()
{
  // A function static outlives every screen, so the pointers handed out below stay valid across
  // floor and scene changes; calling install() again passes the same object.
  static GameLayerForActors views;
  DungeonHud::install(&views);
  FloorView::install(&views);
}
