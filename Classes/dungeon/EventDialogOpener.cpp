/*
 * Opens the event dialog for a map cell and disables the dungeon controls until it closes. A false
 * result means no dialog was added and the controls were left as they were.
 */
#include "dungeon/EventDialogOpener.h"

#include "dungeon/GameLayer.h"
#include "dungeon/GameUiLayer.h"
#include "dungeon/MapManager.h"
#include "dungeon/VornEventManager.h"
#include "town/EventLayer.h"

bool EventDialogOpener::openAtCell(const cocos2d::Vec2& cell)
{
  GameLayer* screen = GameLayer::getInstance();
  const TileData* tile = MapManager::getInstance()->getTileData(cell);
  if (!screen || !tile) return false;
  // A pending result takes precedence; only when it is 0 does the tile's own object id decide.
  const int shown = tile->pendingEventResult != 0 ? tile->pendingEventResult : tile->objectID;
  if (shown < VornEventManager::kFirstEventId || screen->getChildByName(EventLayer::kName)) return false;
  EventLayer* dialog = EventLayer::create(cell, 0);
  if (!dialog) return false;
  dialog->setRemoveOnHide(true);
  GameUiLayer* ui = screen->getUiLayer();
  if (ui) ui->disableControl();
  // The screen is looked up again on closing instead of being captured, so a screen that is gone
  // by then is simply skipped.
  dialog->setCloseCallback([]() {
    GameLayer* layer = GameLayer::getInstance();
    if (layer && layer->getUiLayer()) layer->getUiLayer()->enableControl();
  });
  screen->addChild(dialog, kZOrder);
  return true;
}
