/*
 * Supplies the town, leaderboard and notice board with functions that build the game-mode panels.
 * install stores the openers once, and each looks up its host node when it is called, so a town
 * rebuilt later is still found. Most panels go on the town layer; the settlement falls back to the
 * running scene, and the endless entry uses that scene directly. A missing host or a failed create
 * ends the call quietly.
 */
#include "app/ModeWiring.h"

#include "app/LeaderboardPlayerFill.h"
#include "hero/GamePlayer.h"
#include "modes/ClientLeaderboardLayer.h"
#include "modes/DreamGameOverLayerM.h"
#include "modes/EndlessGameOverLayer.h"
#include "modes/EndlessLoginInformLayer.h"
#include "modes/LoginInformLayer.h"
#include "net/NetworkManager.h"
#include "quests/NotesRootLayer.h"
#include "modes/SelectModeLayer.h"
#include "state/GameController.h"
#include "town/TownScreens.h"
#include "town/TownsDreamVornLayer.h"
#include "town/TownsRootLayer.h"
#include "town/TownsVornLayer.h"

#include "cocos2d.h"

namespace ModeWiring {

void install()
{
  // The mode choice is passed straight through to the panel. The dream entrance below registers
  // the same behaviour, so a change here usually belongs in both.
  TownsVornLayer::setModeSelectOpener([](GameModeInfer* infer) {
    TownsRootLayer* hub = TownsRootLayer::getInstance();
    if (!hub) return;
    if (SelectModeLayer* panel = SelectModeLayer::create(infer)) hub->addChild(panel, SelectModeLayer::kZOrder);
  });
  TownsDreamVornLayer::setModeSelectOpener([](GameModeInfer* infer) {
    TownsRootLayer* hub = TownsRootLayer::getInstance();
    if (!hub) return;
    if (SelectModeLayer* panel = SelectModeLayer::create(infer)) hub->addChild(panel, SelectModeLayer::kZOrder);
  });
  TownsDreamVornLayer::setStageSelectOpener([] {
    TownsRootLayer* hub = TownsRootLayer::getInstance();
    // A child already carrying this name means the panel is open, so a repeated tap does not stack
    // a second one.
    if (!hub || hub->getChildByName(LoginInformLayer::kName)) return;
    if (LoginInformLayer* panel = LoginInformLayer::create()) hub->addChild(panel, LoginInformLayer::kZOrder);
  });
  TownScreens::setOpener(TownScreen::GameOver, openGameOver);
  // Refreshes the record on each request: the id is set and the fill applied before it is handed
  // over. Without a record the result is null, which the leaderboard has to accept.
  ClientLeaderboardLayer::setCurrentPlayerSource([]() -> GamePlayer* {
    NetworkManager* session = NetworkManager::getInstance();
    GamePlayer* record = LeaderboardPlayerFill::shared().getCurrentPlayer(false);
    if (!record) return nullptr;
    record->setPlayerId(session->getPlayerUniqueId());
    LeaderboardPlayerFill::fill(*record, session->hasLoginAccount());
    return record;
  });
  NotesRootLayer::setRankPageMaker([]() -> cocos2d::Node* { return ClientLeaderboardLayer::create(); });
}

// Shows at most one settlement, chosen by the current mode together with that mode's own flag. The
// flags are only read here, not cleared, so the name checks are what keep a second call from
// adding a duplicate while the panel is up.
void openGameOver()
{
  GameController* game = GameController::getInstance();
  // The town opens it while it is built, before its scene runs.
  cocos2d::Node* host = TownsRootLayer::getInstance();
  if (!host) host = cocos2d::Director::getInstance()->getRunningScene();
  // Both conditions sit in one test, so dream mode with its flag down does not return here but
  // goes on to the endless test below.
  if (game->getChooseVornMode() == DreamGameOverLayerM::kDreamMode && game->getNeedShowDreamModeGameOver()) {
    if (!host || host->getChildByName(DreamGameOverLayerM::kName)) return;
    if (DreamGameOverLayerM* over = DreamGameOverLayerM::create()) host->addChild(over, DreamGameOverLayerM::kZOrder);
    return;
  }
  if (game->getChooseVornMode() != 3 || !game->getNeedShowEndlessModeGameOver()) return;
  if (!host || host->getChildByName(EndlessGameOverLayer::kName)) return;
  if (EndlessGameOverLayer* over = EndlessGameOverLayer::create()) host->addChild(over, EndlessGameOverLayer::kZOrder);
}

// Not registered by install; callers invoke it directly. It needs a running scene but no town.
void openEndlessEntry()
{
  cocos2d::Scene* scene = cocos2d::Director::getInstance()->getRunningScene();
  if (!scene) return;
  if (EndlessLoginInformLayer* entry = EndlessLoginInformLayer::create()) {
    scene->addChild(entry, EndlessLoginInformLayer::kZOrder);
  }
}

}  // namespace ModeWiring
