/*
 * Opens the event dialog of a floor cell through the installed maker and keeps the dungeon
 * controls off until the dialog reports its closing.
 */
#include "dungeon/events/EventDialogOpener.h"

#include "dungeon/views/GameLayer.h"
#include "dungeon/views/GameUiLayer.h"
#include "dungeon/model/MapManager.h"
#include "dungeon/events/VornEventManager.h"
#include "ui/SlideInUILayer.h"

#include "cocos2d/base/Log.h"

namespace {

EventDialogOpener::Maker& installedMaker()
{
  static EventDialogOpener::Maker maker;
  return maker;
}

}  // namespace

void EventDialogOpener::installMaker(Maker maker) { installedMaker() = std::move(maker); }

bool EventDialogOpener::openAtCell(const cocos2d::Vec2& cell)
{
  GameLayer* screen = GameLayer::getInstance();
  const TileData* tile = MapManager::getInstance()->getTileData(cell);
  if (!screen || !tile) return false;
  // A pending result goes before the tile's own object: result 0 shows objectID, any other value
  // shows the result.
  const int shown = tile->pendingEventResult != 0 ? tile->pendingEventResult : tile->objectID;
  if (shown < VornEventManager::kFirstEventId || screen->getChildByName(kDialogName)) return false;
  if (!installedMaker()) {
    cocos2d::log("dungeon: no event dialog maker is installed; event %d shows nothing", shown);
    return false;
  }
  SlideInUILayer* dialog = installedMaker()(cell);
  if (!dialog) return false;
  dialog->setRemoveOnHide(true);
  GameUiLayer* ui = screen->getUiLayer();
  // Done only once a dialog exists, so a maker that returns null does not leave the controls off.
  if (ui) ui->disableControl();
  dialog->setCloseCallback([]() {
    // Looked up again on closing, since the screen that opened the dialog may be gone.
    GameLayer* layer = GameLayer::getInstance();
    if (layer && layer->getUiLayer()) layer->getUiLayer()->enableControl();
  });
  screen->addChild(dialog, kZOrder);
  return true;
}
