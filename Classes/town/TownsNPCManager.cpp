/*
 * Opens town features: sets their saved flags, pays the award of the linked mission and announces
 * each in a popup that drops in from above. unlockFeature does the first two under one SaveAction,
 * then puts the feature in a queue. unlockShowView takes one feature at a time from that queue,
 * and endPopup calls it again until the queue is empty. The queue and the showing flag live in
 * memory only, so they say nothing about which features are open.
 */
#include "town/TownsNPCManager.h"

#include "data/SaveAction.h"
#include "items/ItemEffects.h"
#include "state/GameController.h"
#include "town/TownsRootLayer.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"

#include "cocos2d.h"
#include "cocos2d/spine/SkeletonAnimation.h"

USING_NS_CC;

namespace {

struct FeatureRow {
  int textId;
  const char* npc;
  const char* mission;
};

// Row n belongs to feature n + 1, so the order must follow UNLOCK_FEATURES. Rows with null keys
// have no mission award and must not reach missionEntry, which builds strings from the keys.
const FeatureRow kFeatures[] = {
    {700125, "1", "1001"}, {700124, "1", "1002"}, {700128, "2", "1003"}, {731049, "2", "1009"},
    {514030, nullptr, nullptr}, {560032, nullptr, nullptr}, {5193321, nullptr, nullptr},
};

constexpr int kItemUseSound = 111;
constexpr float kMaxTextWidth = 340;
constexpr const char* kAwardTitleText = "700067";

}  // namespace

TownsNPCManager* TownsNPCManager::getInstance()
{
  static TownsNPCManager instance;
  return &instance;
}

// Feature 3 reads row 2 and gives 700128. The upper limit has to grow with the table.
int TownsNPCManager::popupTextId(int feature)
{
  return feature >= 1 && feature <= 7 ? kFeatures[feature - 1].textId : 0;
}

// An entry pays into one slot at most: coin_type 1 with num 50 gives 0, 50, 0, 0, 0, 0. A missing
// key, a slot outside 0 to 5 or an amount of 0 or less leaves all six at 0.
std::array<int, 6> TownsNPCManager::awardAmounts(const ValueMap& entry)
{
  std::array<int, 6> amounts{};
  const auto type = entry.find("coin_type");
  const auto num = entry.find("num");
  if (type == entry.end() || num == entry.end()) return amounts;
  const int slot = type->second.asInt();
  if (slot >= 0 && slot < 6 && num->second.asInt() > 0) amounts[slot] = num->second.asInt();
  return amounts;
}

// Clears memory only; the saved unlock flags stay as they are.
void TownsNPCManager::reset()
{
  _unlockQueue.clear();
  _showingUnlock = false;
  _taskGuideposts.clear();
}

// The result points into the mission index itself, so it must not be kept across setMissionIndex.
// Types are checked first because asValueMap may only be used on a map.
const ValueMap* TownsNPCManager::missionEntry(const char* npc, const char* mission)
{
  const ValueMap& index = missionIndex();
  const auto npcEntry = index.find(npc);
  if (npcEntry == index.end() || npcEntry->second.getType() != Value::Type::MAP) return nullptr;
  const ValueMap& missions = npcEntry->second.asValueMap();
  const auto found = missions.find(mission);
  if (found == missions.end() || found->second.getType() != Value::Type::MAP) return nullptr;
  return &found->second.asValueMap();
}

void TownsNPCManager::unlockFeature(int feature)
{
  GameController* game = GameController::getInstance();
  SaveAction unlock;  // the feature's flag and its award: one commit
  switch (feature) {
    case UNLOCK_DAILY_DUPLICATE:
    case UNLOCK_RUNES: {
      const bool open = feature == UNLOCK_RUNES ? game->getUnlockRunes() : game->getUnlockDailyDuplicate();
      // For these two features the award is tied to the flag changing, so a second unlock pays
      // nothing, though it still queues a popup.
      if (!open) {
        feature == UNLOCK_RUNES ? game->setUnlockRunes(true) : game->setUnlockDailyDuplicate(true);
        if (const ValueMap* entry = missionEntry(kFeatures[feature - 1].npc, kFeatures[feature - 1].mission)) {
          grantMissionAward(*entry);
        }
      }
      break;
    }
    case UNLOCK_PET:
    case UNLOCK_PET_EXPLORE:
      // The award comes again even when the flag was already set.
      if (feature == UNLOCK_PET && !game->getUnlockPet()) game->setUnlockPet(true);
      if (feature == UNLOCK_PET_EXPLORE && !game->getUnlockPetExplore()) game->setUnlockPetExplore(true);
      if (const ValueMap* entry = missionEntry(kFeatures[feature - 1].npc, kFeatures[feature - 1].mission)) {
        grantMissionAward(*entry);
      }
      break;
    case UNLOCK_HOME:
      if (!game->getUnlockHome()) game->setUnlockHome(true);
      break;
    case UNLOCK_CARD:
      if (!game->getUnlockCard()) game->setUnlockCard(true);
      break;
    case UNLOCK_TETRIS:
      if (!game->getUnlockTetris()) game->setUnlockTetris(true);
      break;
    default: break;
  }
  // A failed save is only logged; the popup is queued all the same.
  if (!unlock.commit()) cocos2d::log("town: the unlocked feature was not saved");
  // A number beyond the known features is queued too, and its popup has no text because
  // popupTextId gives 0.
  if (feature != UNLOCK_NONE) _unlockQueue.push_back(feature);
  unlockShowView();
  if (TownsRootLayer* town = TownsRootLayer::getInstance()) town->createRightTopNode();
}

void TownsNPCManager::installUnlockItems()
{
  const auto always = [](ItemData*) { return std::string(); };
  for (const auto& [itemType, feature] : {std::pair{12, UNLOCK_DAILY_DUPLICATE}, std::pair{13, UNLOCK_RUNES}}) {
    // The feature is copied under its own name because a lambda cannot portably capture a
    // structured binding directly in C++17. The copy also outlives the loop.
    ItemEffects::install(itemType, {always, [feature = feature](ItemData*) {
                                      SoundController::PlaySoundWithType(kItemUseSound);
                                      getInstance()->unlockFeature(feature);
                                      TipsLayer* note =
                                          TipsLayer::createSingle(LocalString::getLocalString("513078"), "", nullptr, "CENTER");
                                      // The feature is already unlocked by now; only the note is
                                      // dropped.
                                      if (!note) return;
                                      note->setName("UnlockItemNote");
                                      note->show();
                                    }});
  }
}

void TownsNPCManager::unlockFunction(int feature)
{
  // Stops an already open puzzle from queueing its popup again; other features go on to
  // unlockFeature each time.
  if (feature == UNLOCK_TETRIS && GameController::getInstance()->getUnlockTetris()) return;
  unlockFeature(feature);
}

// Credits the currency first and then shows the amounts, so a dialog that cannot be made does not
// cost the player the award. An entry that grants nothing shows no dialog.
void TownsNPCManager::grantMissionAward(const ValueMap& entry)
{
  const std::array<int, 6> amounts = awardAmounts(entry);
  GameController* game = GameController::getInstance();
  bool added = false;
  for (int slot = 0; slot < 6; ++slot) {
    const int amount = amounts[slot];
    if (amount <= 0) continue;
    added = true;
    switch (slot) {
      case 0: game->addGold(1, amount); break;
      case 1: game->addDiamond(amount); break;
      case 2: game->addErmn(1, amount); break;
      case 3: game->addErms(1, amount); break;
      case 4: game->addEndlessScore(amount); break;
      // Only slot 5 gets here.
      default: game->addRunesScore(1, amount); break;
    }
  }
  if (!added) return;
  TipsLayer* dialog = TipsLayer::createSingle("", LocalString::getLocalString(kAwardTitleText), nullptr, "CENTER");
  if (!dialog) return;
  dialog->setName("MissionAwardDialog");
  dialog->layoutKind = 2;
  for (int slot = 0; slot < 6; ++slot) dialog->goodsContent.amounts[slot] = amounts[slot];
  dialog->goodsContent.hasCancel = false;
  dialog->show();
}

// Safe to call at any time: it does nothing while a popup is showing, the queue is empty or no
// scene runs, and in the last case the feature stays queued for a later call.
void TownsNPCManager::unlockShowView()
{
  if (_unlockQueue.empty() || _showingUnlock) return;
  Scene* running = Director::getInstance()->getRunningScene();
  if (!running) return;
  _showingUnlock = true;
  const int feature = _unlockQueue.front();
  const Size size = Director::getInstance()->getWinSize();
  // Starts 250 above the top edge and rests at four fifths of the height: in a window 960 high,
  // from 1210 down to 768.
  const Vec2 start(size.width / 2, size.height + 250);
  const Vec2 rest(size.width / 2, size.height * 0.8f);

  auto* popup = spine::SkeletonAnimation::createWithFile("function_unlock.json", "function_unlock.atlas", 1);
  // If the skeleton cannot be loaded, a plain node carries the text through the same moves, so the
  // queue still advances.
  Node* holder = popup ? static_cast<Node*>(popup) : Node::create();
  if (popup) popup->setAnimation(0, "idle", true);
  holder->setName(kPopupName);
  // A popup that goes with its scene before it flew out lets the next one show.
  holder->setOnExitCallback([this] { _showingUnlock = false; });
  holder->setPosition(start);
  running->addChild(holder);

  const int textId = popupTextId(feature);
  const std::string text = textId ? LocalString::getLocalString(std::to_string(textId)) : "";
  auto* label = Label::createWithBMFont("font_text_content.fnt", text, TextHAlignment::LEFT);
  label->setName("UnlockText");
  holder->addChild(label);
  label->setAnchorPoint(Vec2(0.5f, 0.5f));
  label->setPosition(Vec2::ZERO);
  label->setColor(Color3B(55, 37, 4));
  // Only long text is given a fixed width to wrap at; shorter text keeps its natural width.
  if (label->getContentSize().width > kMaxTextWidth) label->setWidth(kMaxTextWidth);

  // Overshoots by 15, springs back by 10, settles, waits 2 seconds and leaves the way it came. The
  // steps add up to 3.5 seconds, the value of kPopupSeconds.
  holder->runAction(Sequence::create(MoveTo::create(0.45f, rest + Vec2(0, -15)), MoveTo::create(0.2f, rest + Vec2(0, 10)),
                                     MoveTo::create(0.2f, rest), DelayTime::create(2), MoveTo::create(0.2f, rest + Vec2(0, -15)),
                                     MoveTo::create(0.45f, start), CallFunc::create([this, holder] { endPopup(holder); }),
                                     nullptr));
  // Taken out as soon as it is on show, so the queue holds only waiting features and a popup cut
  // short by a scene change is not repeated.
  _unlockQueue.pop_front();
}

// The popup may be destroyed by its removal and is not touched afterwards. The flag must be down
// before the next call, or unlockShowView would return at once and the waiting features would stay
// queued.
void TownsNPCManager::endPopup(Node* popup)
{
  popup->removeFromParent();
  _showingUnlock = false;
  unlockShowView();
}
