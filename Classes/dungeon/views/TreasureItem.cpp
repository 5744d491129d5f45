/*
 * Shows one dungeon reward, rolls what it holds and moves the resulting goods into the bag. openIt
 * reaches openContents directly or through the paid box's dialog; from there giveGoods makes the
 * goods and addGoodsToBagIfNotFull tries to store them. The goods pointer is the state these steps
 * share: while it is set the award still waits, and the full-bag dialog, the closing of the bag
 * and a further openIt all work from it. Goods that fit send an icon flying to the hero. Set the
 * kind, ids and look before initShow, and call initShow before openIt, since it also sets the rune
 * index and the opened flag.
 */
#include "dungeon/views/TreasureItem.h"
#include "services/EventAnalytics.h"

#include "actors/Hero.h"
#include "data/HeaderStringConstants.h"
#include "data/RandomSource.h"
#include "data/SaveAction.h"
#include "dungeon/runtime/TreasureItemManager.h"
#include "dungeon/runtime/FloorBag.h"
#include "dungeon/views/FloorPlaceholders.h"
#include "dungeon/views/GameItemLayer.h"
#include "dungeon/views/GameLayer.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/views/GameUiLayer.h"
#include "hero/HeroManager.h"
#include "items/EquipmentManager.h"
#include "items/GoodsData.h"
#include "items/GoodsIds.h"
#include "state/GameController.h"
#include "ui/IapShopPresenter.h"
#include "ui/LocalString.h"
#include "ui/MyUtil.h"
#include "ui/SafeFormat.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"

#include "cocos2d/action/CallFunc.h"
#include "cocos2d/action/MoveTo.h"
#include "cocos2d/action/RemoveSelf.h"
#include "cocos2d/action/ScaleTo.h"
#include "cocos2d/action/Sequence.h"
#include "cocos2d/base/Director.h"
#include "cocos2d/base/Log.h"
#include "cocos2d/io/FileUtils.h"
#include "cocos2d/scene/Scene.h"
#include "cocos2d/spine/SkeletonAnimation.h"
#include "cocos2d/sprite/Sprite.h"
#include "cocos2d/sprite/SpriteFrameCache.h"

#include <cstdlib>
#include <new>

namespace {

constexpr int kIconZ = 100000;
constexpr float kIconScale = 0.62f;
// The icon starts 50 points above the treasure and rises to 80, so the first leg covers 30 points
// in 1.6 seconds.
constexpr float kIconRise = 50;
constexpr float kIconTop = 80;
constexpr float kIconSeconds = 1.6f;
constexpr float kHeroChest = 30;
// Distance on each axis at which the icon counts as arrived.
constexpr float kArrival = 10;
// Added to the flight speed on each scheduled call, not per second: from 5.0 the first step uses
// 5.4 and the second 5.8.
constexpr float kFlyStepGrowth = 0.4f;
constexpr int kPaidBoxLogCode = 21;
// Outside modes 1 and 3 the key box gives its item on 5 of 1000 remainders, about 0.5 percent.
constexpr int kKeyBoxOdds = 1000;
constexpr int kKeyBoxChances = 5;
// Remainders 0 to 48 of 100 hold the key item back while another key box on the floor is still
// closed.
constexpr int kOtherKeyBoxCut = 49;

// The dungeon screen shows the card of goods a treasure gave.
void showGoodsCard(const GoodsData* goods, bool autoHide)
{
  if (GameLayer* screen = GameLayer::getInstance()) screen->showGoodsLayerWithGoods(goods, autoHide);
}

// The sheets have to be loaded before the flying icon is made, because that sprite is looked up by
// frame name.
const std::vector<const char*> kItemSheets{"general_icon_item.plist", "general_icon_misc.plist"};
const std::vector<const char*> kEquipmentSheets{"general_icon_equipment.plist", "general_icon_equipment_2.plist",
                                                "pet_icon_equipment.plist"};
const std::vector<const char*> kAllSheets{"general_icon_item.plist", "general_icon_misc.plist", "general_icon_equipment.plist",
                                          "general_icon_equipment_2.plist", "pet_icon_equipment.plist"};

// Both skin tables start at rune index 1, so index 3 reads entry 2, "rune-atk" or "3".
const char* const kRuneSkins[] = {"rune-life", "rune-mp", "rune-atk", "rune-def", "rune-int"};
const char* const kRuneEffectSkins[] = {"1", "2", "3", "4", "5"};

void loadSheets(const std::vector<const char*>& sheets)
{
  for (const char* sheet : sheets) {
    cocos2d::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
  }
}

// Checks both files first, so missing art gives null, which the callers handle, rather than an
// attempt to load it.
spine::SkeletonAnimation* loadSkeleton(const std::string& json, const std::string& atlas, float scale)
{
  auto* files = cocos2d::FileUtils::getInstance();
  if (!files->isFileExist(json) || !files->isFileExist(atlas)) {
    cocos2d::log("treasure: no skeleton %s", json.c_str());
    return nullptr;
  }
  return spine::SkeletonAnimation::createWithFile(json, atlas, scale);
}

int currentMode() { return GameController::getInstance()->getChooseVornMode(); }

// Sound ids of 0 or less are silent.
void playSound(int sound)
{
  if (sound > 0) SoundController::PlaySoundWithType(sound);
}

}  // namespace

TreasureItem* TreasureItem::create()
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) TreasureItem(), [](TreasureItem* object) { return object->init(); });
}

// The cover and the flying icon hang on other parents and are retained here, so they must be taken
// down by hand. Removing the icon also stops its action, whose callback uses this object. The main
// skeleton is a plain child and goes with the node.
TreasureItem::~TreasureItem()
{
  releaseGoods();
  if (coverSkeleton) {
    coverSkeleton->removeFromParent();
    coverSkeleton->release();
  }
  if (flyIcon) {
    flyIcon->removeFromParent();
    flyIcon->release();
  }
}

bool TreasureItem::init()
{
  if (!Node::init()) {
    return false;
  }
  // Lets a fade of this node reach the skeleton below it.
  setCascadeOpacityEnabled(true);
  return true;
}

std::string TreasureItem::skeletonNameFor(int kind, const std::string& look)
{
  switch (kind) {
    case BOX: {
      static const char* const kLooks[] = {"treasure_jar",        "treasure_bone",        "treasure_woodbox", "treasure_goldbox",
                                           "treasure_crystalbox", "treasure_crystalbox", "treasure_petgoldbox"};
      // The look is a number from 1 to 7: "4" reads entry 3, the gold box. Text that is no number
      // becomes 0 and gives an empty name, as does anything out of range.
      const int index = std::atoi(look.c_str());
      return index >= 1 && index <= 7 ? kLooks[index - 1] : std::string();
    }
    case COIN_BAG:
      return "treasure_bag";
    case RUNE:
      return "fx_rune";
    case SECOND_RUNE:
      return "fx_rune2";
    default:
      return {};
  }
}

int TreasureItem::runeGain(int index)
{
  if (index == 1) return 5;
  if (index == 2) return 2;
  return index >= 3 && index <= 5 ? 1 : 0;
}

void TreasureItem::initShow(bool isOpened)
{
  // Both flags are set before the early return, so a further call updates them even when the
  // skeleton is already built. createdOpened keeps the starting state, while opened changes later.
  opened = isOpened;
  createdOpened = isOpened;
  const std::string name = skeletonNameFor(type, imgId);
  if (name.empty() || skeleton) {
    return;
  }
  jsonFile = name + ".json";
  atlasFile = name + ".atlas";
  skeleton = loadSkeleton(jsonFile, atlasFile, skeletonScale);
  if (!skeleton) {
    // A box whose art is missing still shows where it stands.
    if (auto* look = FloorPlaceholders::makeLook(type == COIN_BAG ? FloorPlaceholders::kCoinBagFrame : FloorPlaceholders::kTreasureFrame)) {
      look->setAnchorPoint(cocos2d::Vec2(0.5f, 0.2f));
      addChild(look);
    }
    return;
  }
  addChild(skeleton);
  if (type == RUNE) {
    // The index is the distance from the first id: object 4003 is rune 3. The same index later
    // picks the gain in openContents, not just the skin here.
    runeIndex = objectId - kFirstRuneId;
    const char* skin = runeIndex >= 1 && runeIndex <= 5 ? kRuneSkins[runeIndex - 1] : "rune-atk";
    skeleton->setSkin(skin);
    setUpRuneCover(skin);
  } else if (type == SECOND_RUNE) {
    runeEffectIndex = objectId - kFirstRuneEffectId;
    const char* skin = runeEffectIndex >= 1 && runeEffectIndex <= 5 ? kRuneEffectSkins[runeEffectIndex - 1] : "1";
    skeleton->setSkin(skin);
    setUpRuneCover(skin);
  } else if (type == BOX && imgId == "2") {
    skeleton->setSkin(GameController::getLanguage() == 1 ? "2" : "1");
  }
  skeleton->setAnimation(0, "idle", true);
  if (opened) {
    skeleton->setAnimation(0, "open", false);
    skeleton->setAnimation(0, "open1", false);
  }
}

// The cover is a second copy of the rune's skeleton, placed beside the hero in the hero's parent
// so that it can play at the hero's depth. Without a hero in the scene there is none, and
// playRuneCover does nothing.
void TreasureItem::setUpRuneCover(const std::string& skin)
{
  Hero* hero = GameLogic::getInstance()->getHero();
  if (!hero || !hero->getParent()) {
    return;
  }
  coverSkeleton = loadSkeleton(jsonFile, atlasFile, skeletonScale);
  if (!coverSkeleton) {
    return;
  }
  // Held because the cover belongs to another parent, while this object keeps a pointer to it.
  coverSkeleton->retain();
  hero->getParent()->addChild(coverSkeleton, hero->getLocalZOrder());
  coverSkeleton->setSkin(skin);
  coverSkeleton->setVisible(false);
  // Runs when the cover's animation ends. The removal is left to an action, so the skeleton is not
  // taken out of the tree inside its own callback; its parent keeps it alive until then. Clearing
  // the pointer keeps the destructor from releasing it twice.
  coverSkeleton->setCompleteListener([this](int track, int) {
    if (track == 0 && coverSkeleton) {
      coverSkeleton->runAction(cocos2d::RemoveSelf::create());
      coverSkeleton->release();
      coverSkeleton = nullptr;
    }
  });
}

// Entering the scene starts the skeleton's updates, so a treasure hidden beforehand has to stop
// them again here.
void TreasureItem::onEnter()
{
  Node::onEnter();
  if (!isVisible()) {
    if (skeleton) skeleton->unscheduleUpdate();
    if (coverSkeleton) coverSkeleton->unscheduleUpdate();
  }
}

// A hidden treasure stops animating. Updates resume just for skeletons already running in the
// scene; the others start theirs on entering it.
void TreasureItem::setVisible(bool visible)
{
  Node::setVisible(visible);
  for (spine::SkeletonAnimation* look : {skeleton, coverSkeleton}) {
    if (!look) continue;
    if (visible && look->isRunning()) {
      look->scheduleUpdate();
    } else if (!visible) {
      look->unscheduleUpdate();
    }
  }
}

void TreasureItem::playOnce(const char* animation)
{
  if (skeleton) skeleton->setAnimation(0, animation, false);
}

// Does nothing when there is no dungeon screen or no HUD.
void TreasureItem::enableHudControl(bool enabled)
{
  GameLayer* layer = GameLayer::getInstance();
  GameUiLayer* hud = layer ? layer->getUiLayer() : nullptr;
  if (!hud) return;
  if (enabled) {
    hud->enableControl();
  } else {
    hud->disableControl();
  }
}

void TreasureItem::openIt(const std::function<void(bool)>& callback)
{
  // An opened treasure is not rolled again; at most its waiting goods are offered once more.
  if (opened) {
    // The grant waits: bumping the box again offers its goods again.
    if (goods) {
      // A null callback leaves the earlier one in place, so the first caller still hears when the
      // goods go in.
      if (callback) openCallback = callback;
      // Going into the bag lets go of the goods: they are held until the card is built.
      GoodsData* granted = goods;
      granted->retain();
      // A false result means the goods went in. With the bag still full, the full-bag dialog
      // appears instead and no new card is shown.
      if (!addGoodsToBagIfNotFull()) showGoodsCard(granted, true);
      granted->release();
    }
    return;
  }
  // Kept in a member, because the goods may reach the bag long after this call, once the player
  // has made room.
  openCallback = callback;
  // The paid box returns before the save action below is created; its opening is settled in
  // confirmPaidBox.
  if (objectId == kPaidBox) {
    askPaidBox();
    return;
  }
  // What the roll spends (the key flag), the goods in the bag and the opened mark: one commit.
  SaveAction opening;
  openContents();
  if (!opening.commit()) {
    cocos2d::log("treasure: the opened box was not saved");
  }
}

void TreasureItem::askPaidBox()
{
  // The HUD stays off while the dialog is up. Each way out, including a dialog that could not be
  // made, must turn it on again and give back the retain below.
  enableHudControl(false);
  const int price = HeroManager::getInstance()->getCrystalBoxValue();
  const std::string text = SafeFormat::fill(LocalString::getLocalString(kPaidBoxText), {std::to_string(price)});
  retain();  // the dialog outlives a floor change only with its treasure
  TipsLayer* dialog = TipsLayer::createNormal(
      text, "",
      [this, price] {
        confirmPaidBox(price);
        enableHudControl(true);
        release();
      },
      [this] {
        if (openCallback) openCallback(false);
        enableHudControl(true);
        release();
      },
      "CENTER");
  if (!dialog) {
    release();
    enableHudControl(true);
    return;
  }
  dialog->setName("PaidBoxDialog");
  dialog->show();
}

void TreasureItem::confirmPaidBox(int price)
{
  // The dialog leaves time for the box to be opened some other way; a second confirmation must
  // neither roll nor charge.
  if (opened) {
    return;
  }
  GameController* game = GameController::getInstance();
  // The balance as it stands now, not as it was when the dialog opened.
  const int diamonds = game->getDiamond(kSaveDatabaseName);
  // A balance equal to the price is enough. With less, the shop is offered and the box stays shut.
  if (diamonds < price) {
    TipsLayer* shop = TipsLayer::createNormal(LocalString::getLocalString(kNoDiamondsText), "", [] { IapShopPresenter::open(nullptr); },
                                              nullptr, "CENTER");
    if (shop) {
      shop->setName("NoDiamondsDialog");
      shop->show();
    }
    return;
  }
  // A full bag keeps the paid box shut and costs nothing.
  if (!EquipmentManager::getInstance()->hasBagSpace(1)) {
    showBagFullDialog();
    return;
  }
  SaveAction purchase;  // the box's goods, when it gives them at once, and its price: one commit
  // While set, addGoodsToBagIfNotFull leaves out its own reloadAllData, because the one below has
  // to come after the price is taken.
  paidPending = true;
  openContents();
  if (paidPending) {
    paidPending = false;
    game->addDiamond(-price);
    logPropBuy(kPaidBoxLogCode, 1, price);
    if (!GameLogic::getInstance()->reloadAllData(1)) {
      cocos2d::log("treasure: the paid box's run data was not saved");
    }
  }
}

int TreasureItem::rollPlain(int mode, bool useLuck)
{
  return TreasureItemManager::getInstance()->rollGoodsId(mode, probabilityPlistId, useLuck);
}

// Decides whether the key box gives its special item, and falls back to the plain roll when it
// does not. Modes 1 and 3 depend on flags and on what is owned; other modes go by chance alone.
int TreasureItem::rollKeyBox(int mode)
{
  TreasureItemManager* treasures = TreasureItemManager::getInstance();
  RandomSource* random = RandomSource::getInstance();
  bool gives = false;
  if (mode == 1 || mode == 3) {
    // Ownership is looked up first but tested second: the first-play flag gives the item even to a
    // player who has it.
    const bool owned = EquipmentManager::getInstance()->findItemData(mode, kKeyItem, false) != nullptr;
    if (treasures->getIsFirstPlayGetWings()) {
      gives = true;
    } else if (!owned) {
      if (mode == 3) {
        gives = true;
      } else {
        bool otherClosed = false;
        for (TreasureItem* other : GameLogic::getInstance()->getTreasureVec()) {
          // Looks for another key box of the floor that is still closed. This box is left out of
          // the search, although openContents has already marked it opened.
          otherClosed = otherClosed || (other != this && other->objectId == kKeyBox && !other->opened);
        }
        const uint32_t r = random->nextUInt32();
        // With another box closed, r = 148 leaves 48, below 49, so the item is held back and the
        // plain roll follows; r = 149 leaves 49 and goes on to isWingsBox. When this is the last
        // closed key box, the draw does not matter and the floor's answer decides.
        if (r % 100 >= kOtherKeyBoxCut || !otherClosed) {
          gives = treasures->isWingsBox(GameController::getInstance()->getCurrentFloor());
        }
      }
    }
  } else {
    gives = random->nextUInt32() % kKeyBoxOdds < kKeyBoxChances;
  }
  if (!gives) {
    return rollPlain(mode, true);
  }
  // Giving the item uses up both flags, so the first-play rule does not apply to the next key box.
  if (mode == 1 || mode == 3) {
    treasures->setIsFirstPlayGetWings(false);
    treasures->setCanGetWings(false);
  }
  return kKeyItem;
}

// Looks other than 1 and 2 share sound 124, but of those just 3 and 4 count towards an
// achievement.
void TreasureItem::countAndSound()
{
  TreasureItemManager* achievements = TreasureItemManager::getInstance();
  switch (type) {
    case BOX:
      if (imgId == "1") {
        achievements->countAchievement(208011);
        playSound(125);
      } else if (imgId == "2") {
        achievements->countAchievement(208016);
        playSound(126);
      } else {
        if (imgId == "3") achievements->countAchievement(208006);
        if (imgId == "4") achievements->countAchievement(208001);
        playSound(124);
      }
      break;
    case COIN_BAG:
      achievements->countAchievement(208021);
      playSound(128);
      break;
    case RUNE:
      achievements->countAchievement(208026);
      playSound(123);
      break;
    case SECOND_RUNE:
      playSound(123);
      break;
    default:
      break;
  }
}

// Rolls and hands out the contents by kind. Goods may be in the bag, or waiting behind the
// full-bag dialog, by the time the switch ends.
void TreasureItem::openContents()
{
  // Set before anything is granted, so a call to openIt made from a callback below finds the
  // treasure opened and cannot roll it twice.
  opened = true;
  countAndSound();
  const int mode = currentMode();
  Hero* hero = GameLogic::getInstance()->getHero();
  // Stays true for the kinds that stand on a floor cell; monster, wall and event awards are not
  // marked on the floor.
  bool floorTreasure = true;
  switch (type) {
    case BOX: {
      // These two boxes use the item sheets and play "open" whether or not they hold something.
      // Other boxes play "open1" when empty and "open2" with goods, and load the equipment sheets.
      const bool special = objectId == kKeyBox || objectId == kPlainRollBox;
      const int award = objectId == kKeyBox ? rollKeyBox(mode) : rollPlain(mode, true);
      if (award == 0) {
        playOnce(special ? "open" : "open1");
      } else if (special) {
        giveGoods(mode, award, kItemSheets, "open");
      } else {
        giveGoods(mode, award, kEquipmentSheets, "open2");
      }
      break;
    }
    case COIN_BAG: {
      const int amount = RandomSource::getInstance()->getRandomNum(coinMin, coinMax);
      // With a hero the coins go through the hero; without one they are added straight to the
      // mode's gold.
      if (hero) {
        (void)hero->addGold(amount, 1);
      } else {
        GameController::getInstance()->addGold(mode, amount);
      }
      playOnce("open");
      break;
    }
    case RUNE:
    case SECOND_RUNE:
      if (type == RUNE) {
        if (hero) {
          (void)hero->gainRuneAttribute(runeIndex, runeGain(runeIndex));
        } else {
          (void)HeroManager::getInstance()->addHeroPlus(runeIndex, runeGain(runeIndex));
        }
      } else if (hero) {
        (void)hero->addDreamEssence(runeEffectIndex);
      }
      playOnce("open");
      playRuneCover();
      break;
    case MONSTER:
    case WALL: {
      floorTreasure = false;
      const int award = rollPlain(mode, true);
      if (award != 0) giveGoods(mode, award, kAllSheets, nullptr);
      break;
    }
    case EVENT_AWARD: {
      floorTreasure = false;
      // Luck counts for the equipment event source alone; the same source also selects the
      // equipment sheets below.
      const bool luck = sourceType == kEquipmentEventSource;
      const int award = rollPlain(mode, luck);
      if (award != 0) {
        giveGoods(mode, award, sourceType == kEquipmentEventSource ? kEquipmentSheets : sourceType == kMonsterEventSource ? kAllSheets : kItemSheets,
                  nullptr);
      }
      break;
    }
    default:
      floorTreasure = false;
      break;
  }
  // The floor remembers the opened treasure, unless its goods still wait for room: a resume then
  // offers the box again rather than losing what it held.
  if (floorTreasure && !goods) {
    (void)GameLogic::getInstance()->markTreasureOpened(this);
  }
  // When the goods fitted, the pointer is already null and the floor was marked just above. When
  // they wait, the mark is left to addGoodsToBagIfNotFull or discardGoods.
  awaitingMark = floorTreasure && goods;
}

void TreasureItem::playRuneCover()
{
  if (!coverSkeleton) {
    return;
  }
  // Placed only now, at the treasure's current position, since the cover is not its child and does
  // not follow it.
  coverSkeleton->setPosition(getPosition());
  coverSkeleton->setAnimation(0, "open_cover", false);
  coverSkeleton->setVisible(true);
}

// Any goods held before are let go first. A null animation is for awards without a skeleton of
// their own, such as those of monsters and walls.
void TreasureItem::giveGoods(int mode, int goodsId, const std::vector<const char*>& sheets, const char* animation)
{
  releaseGoods();
  goods = EquipmentManager::getInstance()->createGoodsData(mode, goodsId, true, false);
  // Remembered with the goods, so a later retry uses the bag they were made for even if the chosen
  // mode has changed.
  goodsMode = mode;
  if (!goods) {
    cocos2d::log("treasure: award %d makes no goods", goodsId);
    if (animation) playOnce(animation);
    return;
  }
  goods->retain();
  loadSheets(sheets);
  if (animation) playOnce(animation);
  GoodsData* granted = goods;
  // A second hold for the card: when the goods fit, addGoodsToBagIfNotFull drops the treasure's
  // own reference and clears the pointer.
  granted->retain();
  const bool inBag = !addGoodsToBagIfNotFull();
  // The card hides by itself when the goods are in the bag. Otherwise it stays until
  // closeBagCallback or discardGoods hides it.
  showGoodsCard(granted, inBag);
  granted->release();
}

// Mind the result: true stands for nothing stored, false for success. On failure the goods stay in
// the member, ready for another try.
bool TreasureItem::addGoodsToBagIfNotFull()
{
  if (!goods) {
    return true;
  }
  EquipmentManager* bag = EquipmentManager::getInstance();
  cocos2d::Vector<GoodsData*> one;
  one.pushBack(goods);
  // Room is checked for these very goods, and a refused add is treated like a full bag: the dialog
  // opens and nothing is let go.
  if (!bag->hasBagSpaceFor(one) || !bag->addGoods(goodsMode, goods, true)) {
    showBagFullDialog();
    return true;
  }
  if (GameLayer* layer = GameLayer::getInstance()) {
    if (GameItemLayer* items = layer->getGameItemLayer()) items->refreshItems();
  }
  // Applies when a paid box's goods had to wait and go in later; during the purchase itself
  // confirmPaidBox does this step.
  if (objectId == kPaidBox && !paidPending) {
    if (!GameLogic::getInstance()->reloadAllData(1)) cocos2d::log("treasure: the paid box's run data was not saved");
  }
  // The icon name is copied first, because the goods may be gone after the release.
  const std::string icon = goods->getIcon();
  releaseGoods();
  // A box whose goods waited is remembered as opened once they are in the bag.
  if (awaitingMark) {
    awaitingMark = false;
    (void)GameLogic::getInstance()->markTreasureOpened(this);
  }
  if (auto* sprite = cocos2d::Sprite::createWithSpriteFrameName(icon)) {
    showingIcon(sprite, kIconSeconds);
  }
  // Comes last, so the callback sees the goods settled and the floor already marked.
  if (openCallback) openCallback(true);
  return false;
}

void TreasureItem::showBagFullDialog()
{
  if (cocos2d::Scene* scene = cocos2d::Director::getInstance()->getRunningScene()) {
    // One dialog at a time: a repeated bump or retry while it is shown adds neither a second
    // dialog nor a second retain.
    if (scene->getChildByName("BagFullDialog")) return;
  }
  // Keeps the treasure alive for the dialog's callbacks, each of which gives the reference back.
  // If no dialog is made, the release below does so.
  retain();
  TipsLayer::Callback makeRoom = [this] {
    if (!FloorBag::get().openBag([this] { closeBagCallback(); })) {
      cocos2d::log("treasure: the goods wait until the bag has room");
    }
    release();
  };
  // For the paid box asked before its roll there are no goods, so discarding changes nothing and
  // the box stays shut.
  TipsLayer::Callback discard = [this] {
    discardGoods();
    release();
  };
  // The goods wait in the goods dialog, to make room for or to discard. The paid box asks before
  // its roll: no goods to leave behind yet, only room to make.
  TipsLayer* dialog = goods ? TipsLayer::createNormal("", LocalString::getLocalString(kBagFullGoodsTitle), makeRoom, discard, "CENTER")
                            : TipsLayer::createNormal(LocalString::getLocalString(kBagFullPaidText),
                                                      LocalString::getLocalString(kBagFullTitle), makeRoom, discard, "CENTER");
  if (!dialog) {
    release();
    return;
  }
  if (goods) {
    dialog->switchBtImage(TipsLayer::kStyleClean);
    dialog->layoutKind = 2;
    dialog->goodsContent.goods = {goods->getGoodsId()};
    dialog->goodsContent.title = LocalString::getLocalString(kBagFullGoodsTitle);
  } else {
    dialog->setBtVisible(1);
  }
  // The back key neither discards nor makes room: the goods wait.
  dialog->setShieldBackStatus(true);
  dialog->setName("BagFullDialog");
  dialog->show();
}

void TreasureItem::closeBagCallback()
{
  // Nothing waits when the bag was opened from the paid box's question, or when the goods were
  // settled in the meantime.
  if (!goods) {
    return;
  }
  // Hides the card that stayed up for the waiting goods. If they still do not fit, the full-bag
  // dialog has been asked for again and the card remains.
  if (!addGoodsToBagIfNotFull()) {
    if (GameLayer* screen = GameLayer::getInstance()) screen->hideAnimGoodsLayer();
  }
}

void TreasureItem::discardGoods()
{
  if (!goods) {
    return;
  }
  releaseGoods();
  if (GameLayer* screen = GameLayer::getInstance()) screen->hideAnimGoodsLayer();
  // Goods given up count as settled too: the floor now marks the box opened, so a resume does not
  // offer them again.
  if (awaitingMark) {
    awaitingMark = false;
    (void)GameLogic::getInstance()->markTreasureOpened(this);
  }
}

// Clearing the pointer is what ends the waiting state, as hasPendingGoods and openIt both test it.
void TreasureItem::releaseGoods()
{
  if (goods) {
    goods->release();
    goods = nullptr;
  }
}

void TreasureItem::showingIcon(cocos2d::Sprite* icon, float duration)
{
  // The icon is a sibling of the treasure, so without a parent there is nowhere to show it.
  cocos2d::Node* parent = getParent();
  if (!parent) {
    return;
  }
  // A new icon replaces one still in flight, whose reference must be given back first.
  if (flyIcon) {
    flyIcon->removeFromParent();
    flyIcon->release();
  }
  flyIcon = icon;
  flyIcon->retain();
  flyIcon->setScale(kIconScale);
  flyIcon->setPosition(getPosition() + cocos2d::Vec2(0, kIconRise));
  parent->addChild(flyIcon, kIconZ);
  flySpeed = 5.0f;
  flyIcon->runAction(cocos2d::Sequence::create(cocos2d::MoveTo::create(duration, getPosition() + cocos2d::Vec2(0, kIconTop)),
                                               cocos2d::CallFunc::create([this] {
                                                 // The second leg runs on the treasure's own
                                                 // scheduler, with interval 0 for a call each frame,
                                                 // since its target moves with the hero.
                                                 schedule([this](float dt) { threadFlyToPocket(dt); }, 0.0f, "TreasureIconFlight");
                                               }),
                                               nullptr));
}

void TreasureItem::threadFlyToPocket(float /*dt*/)
{
  Hero* hero = GameLogic::getInstance()->getHero();
  if (!flyIcon) {
    unscheduleAllCallbacks();
    return;
  }
  if (!hero) {
    finishFlight();
    return;
  }
  // Read anew on each call, so the icon follows a walking hero; it aims 30 points above the hero's
  // position.
  const cocos2d::Vec2 target = hero->getPosition() + cocos2d::Vec2(0, kHeroChest);
  flySpeed += kFlyStepGrowth;
  const cocos2d::Vec2 next = MyUtil::trackingMath(flyIcon->getPosition(), target, flySpeed);
  // Both axes must be within 10 points: a next position 8 across and 12 up is not there yet, so
  // the icon moves on.
  if (std::abs(next.x - target.x) < kArrival && std::abs(next.y - target.y) < kArrival) {
    finishFlight();
    return;
  }
  flyIcon->setPosition(next);
}

void TreasureItem::finishFlight()
{
  unscheduleAllCallbacks();
  cocos2d::Sprite* icon = flyIcon;
  // Ownership passes to the callback below. With the member cleared, neither the destructor nor a
  // new showingIcon releases this icon as well.
  flyIcon = nullptr;
  const bool leaves = type == MONSTER || type == WALL;
  // The treasure must outlast the 0.1 second shrink, because the callback uses it and may take it
  // out of its parent. Its release therefore comes last.
  retain();
  icon->runAction(cocos2d::Sequence::create(cocos2d::ScaleTo::create(0.1f, 0.1f), cocos2d::CallFunc::create([this, icon, leaves] {
                                              icon->removeFromParentAndCleanup(true);
                                              icon->release();
                                              if (leaves) removeFromParentAndCleanup(true);
                                              release();
                                            }),
                                            nullptr));
}
