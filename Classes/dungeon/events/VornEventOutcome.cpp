// The outcome of an event option: a weighted draw over the option's results, then the dialog's
// reaction to the drawn result.
#include "dungeon/events/VornEventManager.h"

#include "data/DataController.h"
#include "data/ValueLookup.h"
#include "dungeon/events/EventDialogEvents.h"
#include "dungeon/events/PlotStepHost.h"
#include "dungeon/model/TileData.h"

#include "cocos2d/base/Log.h"

#include <string>

namespace {

// Keeps the order of the column, so one index into two lists read from the same row names a
// matching pair.
std::vector<int> intList(const cocos2d::ValueMap& row, const char* key)
{
  std::vector<int> list;
  for (const cocos2d::Value& value : ValueLookup::findList(&row, key)) list.push_back(ValueLookup::toInt(value));
  return list;
}

}  // namespace

// Draws one result of the option and decides when its steps run. Ids up to kReactionResults, and
// ids without a result row, go straight to analysisPlotResult; above that, refresh_type decides
// whether they run now or wait while the dialog shows their text.
void VornEventManager::applyEventResult(const cocos2d::Vec2& cell, int optionId)
{
  buttonType = -1;
  const cocos2d::ValueMap* option = ValueLookup::findMap(&plotTrendMap, std::to_string(optionId));
  if (!option) return;
  const std::vector<int> weights = intList(*option, "probability_list");
  const std::vector<int> results = intList(*option, "result_list");
  if (weights.size() < results.size()) {
    cocos2d::log("event: option %d has fewer weights than results", optionId);
    return;
  }
  // Every weight counts in the draw; one past the last result ends the option.
  const int index = drawWeighted(weights, draws());
  if (index < 0) {
    cocos2d::log("event: option %d has no result with a weight", optionId);
    return;
  }
  // With weights 50, 30, 20 and two results, a draw of 81 to 100 gives index 2, which has no
  // result, so the option ends here.
  if (static_cast<size_t>(index) >= results.size()) {
    cocos2d::log("event: option %d drew weight %d, its result is not found", optionId, index + 1);
    return;
  }
  const int resultId = results[static_cast<size_t>(index)];
  const cocos2d::ValueMap* result = ValueLookup::findMap(&plotResultMap, std::to_string(resultId));
  // An event id needs no result row: analysisPlotResult handles that span before it looks for one.
  if (!result) {
    analysisPlotResult(cell, resultId);
    return;
  }
  const cocos2d::Value* refresh = ValueLookup::find(result, "refresh_type");
  const cocos2d::Value* description = ValueLookup::find(result, "description");
  const cocos2d::Value* buttons = ValueLookup::find(result, "button_type");
  if (!refresh || !description || !buttons) {
    cocos2d::log("event: result %d lacks its dialog keys", resultId);
    return;
  }
  // Set before the events below go out, so a listener can already read it through getButtonType.
  // analysisPlotResult resets it and reads it again from the row.
  buttonType = ValueLookup::toInt(*buttons);
  if (resultId <= kReactionResults) {
    analysisPlotResult(cell, resultId);
    return;
  }
  const int refreshType = ValueLookup::toInt(*refresh);
  std::string text = description->asString();
  int pending = resultId;
  // The events carry pointers to locals of this call, so a listener must copy what it wants to
  // keep.
  const auto announce = [&](int clickControl) {
    dispatch(EventDialogEvents::kRefreshDescription, &text);
    dispatch(EventDialogEvents::kSetResultId, &pending);
    dispatch(EventDialogEvents::kClickControl, &clickControl);
  };
  switch (refreshType) {
    case 0:
      dispatch(EventDialogEvents::kExit);
      analysisPlotResult(cell, resultId);
      break;
    case 1:
      announce(1);
      recordPendingResult(cell, resultId);
      break;
    // Unlike 1, 3 and 5, this shows the text and passes the id on without recording a pending
    // result.
    case 2:
      announce(2);
      break;
    case 3:
      announce(1);
      recordPendingResult(cell, resultId);
      host().shakeView();
      break;
    case 4:
      dispatch(EventDialogEvents::kExit);
      playNpcTrigger(cell);
      analysisPlotResult(cell, resultId);
      break;
    case 5:
      announce(1);
      recordPendingResult(cell, resultId);
      playNpcTrigger(cell);
      break;
    case 6:
    case 7:
    case 8: {
      bool visible = false;
      dispatch(EventDialogEvents::kSetVisible, &visible);
      if (!host().openMiniGame(refreshType)) {
        // Without the game the dialog comes back, so the player is not left without controls.
        visible = true;
        dispatch(EventDialogEvents::kSetVisible, &visible);
      }
      break;
    }
    default:
      analysisPlotResult(cell, resultId);
      break;
  }
}

// Leaves the steps unrun. In the dungeon the tile keeps its objectID and only notes the waiting
// result, which analysisPlotResult sets back to 0; in the camp the result id itself becomes the
// camp's event.
void VornEventManager::recordPendingResult(const cocos2d::Vec2& cell, int resultId)
{
  PlotStepHost& services = host();
  if (services.inDungeon()) {
    TileData* tile = services.tileAt(cell);
    if (!tile) return;
    tile->pendingEventResult = resultId;
    services.replaceFloorEventId(tile->objectID, resultId);
    return;
  }
  if (!isCampExcluded(resultId)) DataController::setTownsEventObjectID(resultId);
}
