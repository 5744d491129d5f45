// The town's edge buttons: bag, pets, sign-in, the fish arrow, the offers column and the task arrow.
#include "town/TownsRootLayer.h"

#include "actors/Hero.h"
#include "bag/BagOpeners.h"
#include "battle/SkillManager.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/events/EventDialogEvents.h"
#include "hero/HeroManager.h"
#include "hero/NagaSkillManager.h"
#include "hero/ZevuziDodOrazeru.h"
#include "items/EquipmentManager.h"
#include "pets/PetManager.h"
#include "state/GameController.h"
#include "town/TownGuidepost.h"
#include "town/TownScreens.h"
#include "ui/GuideHooks.h"
#include "ui/IapShopPresenter.h"
#include "ui/LabelFit.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"
#include "shop/GiftPackPurchase.h"
#include "shop/ShopWiring.h"

#include "cocos2d/spine/SkeletonAnimation.h"

#include <cmath>

USING_NS_CC;

namespace {

constexpr int kNagaRace = 6;
// The licence, the turntable and the second refill pack wait for this floor over all difficulties.
constexpr int kOffersFloor = 31;
constexpr int kFundText = 521196;
constexpr int kSecondRefillText = 5010154;
constexpr int kActivityText = 5193147;
constexpr int kRefillPackOne = 11;
constexpr int kRefillPackTwo = 12;
// The second refill pack's item; owning it ends that offer.
constexpr int kSecondRefillItem = 93026;
// The column's captions are drawn over its pictures.
constexpr int kCaptionZ = 1;
// The column's pictures keep a clear band this high at their foot for the caption.
constexpr float kCaptionBand = 32;
// A caption may be wider than its button, up to the screen's edge.
constexpr float kCaptionWidth = 120;
constexpr float kCaptionScale = 0.7f;
const Color3B kCaptionColour(189, 181, 163);

bool ownsSecondRefillItem()
{
  return EquipmentManager::getInstance()->findItemData(1, kSecondRefillItem, false) != nullptr;
}

// A button whose pressed image is its frame grown to 1.1 around the same centre.
MenuItemSprite* frameButton(const char* frame, const std::function<void()>& onTap)
{
  auto* normal = Sprite::createWithSpriteFrameName(frame);
  auto* selected = Sprite::createWithSpriteFrameName(frame);
  selected->setScale(1.1f);
  const Size size = normal->getContentSize();
  selected->setAnchorPoint(Vec2::ZERO);
  selected->setPosition((size.width - size.width * 1.1f) / 2, (size.height - size.height * 1.1f) / 2);
  return MenuItemSprite::create(normal, selected, [onTap](Ref*) { onTap(); });
}

// The largest scale up to the given one at which the caption, wrapped at its words to the box's
// width, fits the box; its top stays where a single line's top would be at the full scale, so a
// second line goes down, away from the button.
Label* buttonLabel(int textId, float scale, const Vec2& at, const Size& box)
{
  auto* label = Label::createWithBMFont("font_title.fnt", LocalString::getLocalString(std::to_string(textId)),
                                        TextHAlignment::CENTER);
  label->setAnchorPoint(Vec2(0.5f, 1));
  label->setColor(kCaptionColour);
  label->setPosition(at.x, at.y + label->getLineHeight() * scale);
  LabelFit::wrapInto(label, box, scale);
  return label;
}

// A column entry's caption fills the clear band at its button's foot down to the top of the next
// entry: a long one wraps at its words and shrinks, so that no letter lies on the button below.
Label* columnCaption(int textId, float y, float buttonHeight)
{
  const float top = y - buttonHeight / 2 + kCaptionBand;
  const float bottom = y - TownsRootLayer::kColumnStep + buttonHeight / 2;
  auto* label = Label::createWithBMFont("font_title.fnt", LocalString::getLocalString(std::to_string(textId)),
                                        TextHAlignment::CENTER);
  label->setColor(kCaptionColour);
  label->setPosition(0, (top + bottom) / 2);
  LabelFit::wrapInto(label, Size(kCaptionWidth, top - bottom), kCaptionScale);
  return label;
}

TownsRootLayer::SignInSource& signInSource()
{
  static TownsRootLayer::SignInSource installed;
  return installed;
}

std::function<bool()>& licenceHint()
{
  static std::function<bool()> installed;
  return installed;
}

TownsRootLayer::ActivityEntry& activityEntry()
{
  static TownsRootLayer::ActivityEntry installed;
  return installed;
}

TownsRootLayer::FishPondSource& fishPondSource()
{
  static TownsRootLayer::FishPondSource installed;
  return installed;
}

}  // namespace

void TownsRootLayer::setSignInSource(SignInSource source) { signInSource() = std::move(source); }

void TownsRootLayer::setLicenceHint(std::function<bool()> hint) { licenceHint() = std::move(hint); }

void TownsRootLayer::setActivityEntry(ActivityEntry entry) { activityEntry() = std::move(entry); }

void TownsRootLayer::setFishPondSource(FishPondSource source) { fishPondSource() = std::move(source); }

const TownsRootLayer::FishPondSource& TownsRootLayer::fishPond() { return fishPondSource(); }

bool TownsRootLayer::noFishCaughtToday()
{
  const std::function<bool()>& full = fishPondSource().allCatchesLeft;
  return !full || full();
}


void TownsRootLayer::openBag()
{
  if (!BagOpeners::openFromTown(this)) log("town: the bag could not be opened");
}

void TownsRootLayer::onBagRootLayerClosed()
{
  createBagMenu();
  // The mode whose worn list is loaded: the dream mode keeps its own.
  EquipmentManager* goods = EquipmentManager::getInstance();
  if (!goods->saveWornEquipment(goods->getCurrentMode())) log("town: the worn equipment was not saved");
  Hero* hero = GameLogic::getInstance()->getHero();
  if (!hero) return;
  hero->updateAttributes(false);
  hero->updateEquipView(goods->getGoodsVec(1001));
  const HeroManager* heroes = HeroManager::getInstance();
  hero->setAppearance(heroes->modelEye, heroes->modelMouth, heroes->modelHelm, heroes->equipSwitch);
  hero->reloadEquipSkills();
}

void TownsRootLayer::createBagMenu()
{
  if (_bagMenu) {
    _bagMenu->removeFromParent();
    _bagMenu = nullptr;
  }
  MenuItemSprite* item = frameButton("ui_icon_package.png", [this] {
    SoundController::PlaySoundWithType(140);
    openBag();
  });
  item->setName("TownBagButton");
  RaceData* race = ZevuziDodOrazeru::getInstance()->getSetOffRace();
  const bool hint = (race && race->race == kNagaRace) ? NagaSkillManager::getInstance()->hasUpgradableSkill()
                                                       : SkillManager::getInstance()->hasSkillPoints();
  if (hint) {
    for (Node* image : {item->getNormalImage(), item->getSelectedImage()}) {
      if (auto* glow = spine::SkeletonAnimation::createWithFile("fx_package_skillpoint.json", "fx_package_skillpoint.atlas", 1)) {
        glow->setName("SkillPointHint");
        glow->setAnimation(0, "animation", true);
        glow->setPosition(image->getContentSize().width / 2, image->getContentSize().height / 2);
        image->addChild(glow);
      }
    }
  }
  const Size size = Director::getInstance()->getWinSize();
  const float bottom = Director::getInstance()->getVisibleOrigin().y;
  const Size button = item->getContentSize();
  _bagMenu = Menu::createWithItem(item);
  _bagMenu->setName("TownBagMenu");
  _bagMenu->setPosition(size.width - button.width / 2 - 20, button.height / 2 + 10 + bottom);
  addChild(_bagMenu, kHudZ);
  // One registration however often the button is rebuilt.
  if (_bagGuideListener) _eventDispatcher->removeEventListener(_bagGuideListener);
  _bagGuideListener = _eventDispatcher->addCustomEventListener(EventDialogEvents::kRefreshGuide, [](EventCustom*) {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return;
    scene->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([] {
                                        if (!GameController::getInstance()->getUnlockRunes()) return;
                                        const Size win = Director::getInstance()->getWinSize();
                                        const float low = Director::getInstance()->getSafeAreaRect().origin.y;
                                        GuideHooks::showNoviceGuide(kBagGuide, Vec2(win.width - 53 - 20, 70 + low));
                                      }),
                                      nullptr));
  });
}

void TownsRootLayer::createPetsMenu()
{
  if (_petsMenu) {
    _petsMenu->removeFromParent();
    _petsMenu = nullptr;
  }
  // The pets' button stands once the player owns a pet.
  if (PetManager::getInstance()->getPetCount() == 0) return;
  MenuItemSprite* item = frameButton("ui_icon_pets.png", [] {
    SoundController::PlaySoundWithType(140);
    TownScreens::open(TownScreen::Pets);
  });
  item->setName("TownPetsButton");
  const Size size = Director::getInstance()->getWinSize();
  const float bottom = Director::getInstance()->getVisibleOrigin().y;
  const Size button = item->getContentSize();
  _petsMenu = Menu::createWithItem(item);
  _petsMenu->setName("TownPetsMenu");
  _petsMenu->setPosition(size.width - button.width / 2 - 20, button.height / 2 + 100 + 20 + bottom);
  addChild(_petsMenu, kHudZ);
}

void TownsRootLayer::signActivityNode()
{
  const Size size = Director::getInstance()->getWinSize();
  const Rect visible(Director::getInstance()->getVisibleOrigin(), Director::getInstance()->getVisibleSize());
  const float topInset = size.height - (visible.origin.y + visible.size.height);
  if (_signNode) {
    _signNode->removeAllChildren();
  } else {
    _signNode = Node::create();
    _signNode->setName("TownSignNode");
    _signNode->setPosition(233, size.height - 120 - topInset);
    addChild(_signNode, kHudZ);
  }
  const SignInSource& source = signInSource();
  if (!source.listed || !source.listed()) return;
  MenuItemSprite* item = frameButton("ui_signin_btn_01.png", [] {
    SoundController::PlaySoundWithType(140);
    TownScreens::open(TownScreen::SignIn);
  });
  if (!item) return;
  item->setName("TownSignInButton");
  Menu* menu = Menu::createWithItem(item);
  menu->setName("TownSignInMenu");
  menu->setPosition(Vec2::ZERO);
  _signNode->addChild(menu);
  const Size button = item->getContentSize();
  Label* label = buttonLabel(kSignInText, 0.6f, Vec2(0, -button.height / 2 - 5), Size(90, 50));
  label->setName("TownSignInLabel");
  // The button's picture is opaque to its foot: the caption stands below it, not on it.
  label->setPositionY(-button.height / 2 - 2);
  _signNode->addChild(label);
  if (source.claimable && source.claimable()) {
    if (Sprite* hint = Sprite::createWithSpriteFrameName("fx-firstchargeget-hint2.png")) {
      hint->setName("TownSignInHint");
      hint->setScale(0.75f);
      hint->setPosition(button.width / 2 - 5, button.height / 2 - 5);
      _signNode->addChild(hint);
    }
  }
}

bool TownsRootLayer::fishingActivityRuns()
{
  const std::function<bool()>& activity = fishPondSource().activityRuns;
  return activity && activity();
}

const char* TownsRootLayer::fishArrowFrame(bool pier)
{
  return pier ? "ui_fish_btn_arrow2.png" : fishingActivityRuns() ? "ui_fish_btn_arrow1.png" : "ui_fish_btn_arrow.png";
}

void TownsRootLayer::createFishMenu()
{
  if (_fishMenu) {
    _fishMenu->removeFromParent();
    _fishMenu = nullptr;
    _fishMenuItem = nullptr;
  }
  const bool pier = _ring.index() == 0;
  const bool festival = fishingActivityRuns();
  MenuItemSprite* item = frameButton(fishArrowFrame(pier), [this] { clickFishArrow(); });
  item->setName("TownFishButton");
  _fishMenuItem = item;
  const Size size = Director::getInstance()->getWinSize();
  const float bottom = Director::getInstance()->getVisibleOrigin().y;
  const Size button = item->getContentSize();
  _fishMenu = Menu::createWithItem(item);
  _fishMenu->setName("TownFishMenu");
  _fishMenu->setPosition(size.width / 2, button.height / 2 + 33 + bottom);
  _fishMenu->setCascadeOpacityEnabled(true);
  addChild(_fishMenu, kHudZ);
  GameController* game = GameController::getInstance();
  _fishMenu->setVisible(HeroManager::getInstance()->nowLevel >= 2 && game->getChooseVornMode() != 2);
  const char* skeleton = festival ? "fish_act_arrow.json" : "fish_arrows.json";
  const char* atlas = festival ? "fish_act_arrow.atlas" : "fish_arrows.atlas";
  if (auto* arrows = spine::SkeletonAnimation::createWithFile(skeleton, atlas, 1)) {
    arrows->setName("spine");
    arrows->setPosition(button.width / 2, button.height / 2);
    arrows->setAnimation(0, pier ? "idle2" : "idle", true);
    arrows->setVisible(noFishCaughtToday());
    item->addChild(arrows);
  }
}

void TownsRootLayer::addColumnEntry(const char* frame, int textId, bool badge, float& y, int& count,
                                    const std::function<void()>& onTap, Node* holder)
{
  MenuItemSprite* item = frameButton(frame, [onTap] {
    SoundController::PlaySoundWithType(140);
    onTap();
  });
  addColumnItem(item, frame, item->getContentSize(), 0, textId, badge, y, count, holder);
}

void TownsRootLayer::addGiftEntry(int textId, bool badge, float& y, int& count, const std::function<void()>& onTap)
{
  const auto pack = [] {
    auto* skeleton = spine::SkeletonAnimation::createWithFile(std::string(kGiftSkeleton) + ".json",
                                                              std::string(kGiftSkeleton) + ".atlas", 1);
    if (skeleton) {
      skeleton->setAnimation(0, "idle", true);
      skeleton->update(0);
    }
    return skeleton;
  };
  spine::SkeletonAnimation* normal = pack();
  spine::SkeletonAnimation* selected = pack();
  if (!normal || !selected) {
    log("town: no gift pack skeleton; the entry stands as a picture");
    addColumnEntry(kGiftFrame, textId, badge, y, count, onTap, _rightTopNode);
    return;
  }
  const Size box = normal->getAttachmentBoundingBox("clickbox").size;
  auto* item = MenuItemSprite::create(normal, selected, [onTap](Ref*) {
    SoundController::PlaySoundWithType(140);
    onTap();
  });
  // The pack stands at the centre of its tap area, pressed or not.
  item->setContentSize(box);
  normal->setPosition(box.width / 2, box.height / 2);
  selected->setPosition(box.width / 2, box.height / 2);
  addColumnItem(item, kGiftFrame, box, kGiftBadgeShift, textId, badge, y, count, _rightTopNode);
}

void TownsRootLayer::addColumnItem(MenuItemSprite* item, const char* name, const Size& button, float badgeShift,
                                   int textId, bool badge, float& y, int& count, Node* holder)
{
  item->setName(name);
  auto* menu = Menu::createWithItem(item);
  menu->setPosition(0, y);
  holder->addChild(menu);
  holder->addChild(columnCaption(textId, y, button.height), kCaptionZ);
  if (badge) {
    auto* hint = Sprite::createWithSpriteFrameName("fx-firstchargeget-hint2.png");
    hint->setName(std::string(name) + kBadgeSuffix);
    hint->setPosition(button.width / 2 - hint->getContentSize().width / 2 + badgeShift,
                      y + button.height / 2 - hint->getContentSize().height / 2 + badgeShift);
    holder->addChild(hint);
  }
  y -= kColumnStep;
  ++count;
}

void TownsRootLayer::createRightTopNode()
{
  const Size size = Director::getInstance()->getWinSize();
  if (_rightTopNode) {
    _rightTopNode->removeAllChildren();
  } else {
    _rightTopNode = Node::create();
    _rightTopNode->setName("TownRightTopNode");
    _rightTopNode->setPosition(size.width - 65, size.height - 65);
    addChild(_rightTopNode, kHudZ);
  }
  GameController* game = GameController::getInstance();
  const int maxFloor = game->getCompleteMaxVornLevel();
  float y = 0;
  int count = 0;
  auto* background = ui::Scale9Sprite::createWithSpriteFrameName("ui_left_btn_bg.png");
  // The rim stays whole as the column grows: 10 points each side, 24 on top, the middle 268 high.
  background->setCapInsets(Rect(10, 24, background->getOriginalSize().width - 20, 268));
  background->setName("scBg");
  background->setAnchorPoint(Vec2(0.5f, 1));
  background->setPosition(0, 15);
  _rightTopNode->addChild(background);

  auto* market = Node::create();
  market->setName("marketAgain");
  _rightTopNode->addChild(market);
  addColumnEntry("ui_left_btn_iapshop.png", 521195, game->isRedMarket(), y, count, [] {
    IapShopPresenter::openTab(IapShopPresenter::kCouponTab, nullptr, IapShopPresenter::kBannerZOrder);
  }, market);
  if (ShopWiring::supplyOffered()) {
    addColumnEntry("ui_left_btn_fund.png", kFundText, ShopWiring::supplyHasClaimable(), y, count,
                   [] { TownScreens::open(TownScreen::ExplorerFund); }, _rightTopNode);
  }
  y -= 10;
  if (!game->getIsGivenIsFirstPayGift()) {
    addGiftEntry(240001, !game->getIsFirstPay(), y, count, [] { TownScreens::open(TownScreen::FirstPurchaseGift); });
  } else if (!game->getIsRefillGiftPack() && game->getUnlockPet()) {
    addGiftEntry(560031, GiftPackPurchase::canClaimRefill(kRefillPackOne), y, count,
                 [] { TownScreens::open(TownScreen::RefillGiftPack); });
  } else if (!game->getIsRefillGiftPackTwo() && maxFloor >= kOffersFloor && game->getUnlockPet() &&
             !ownsSecondRefillItem()) {
    addGiftEntry(kSecondRefillText, GiftPackPurchase::canClaimRefill(kRefillPackTwo), y, count, [] {
      // Its item already came with another purchase: the entry only goes away.
      if (ownsSecondRefillItem()) {
        if (TownsRootLayer* town = TownsRootLayer::getInstance()) town->createRightTopNode();
        return;
      }
      TownScreens::open(TownScreen::SecondRefillGiftPack);
    });
  }
  if (maxFloor >= kOffersFloor) {
    const std::function<bool()>& licenceBadge = licenceHint();
    addColumnEntry("ui_left_btn_license.png", 521213, licenceBadge && licenceBadge(), y, count,
                   [] { TownScreens::open(TownScreen::AdventureLicence); }, _rightTopNode);
    addColumnEntry("ui_left_btn_Turntable.png", 513103, false, y, count, [] { TownScreens::open(TownScreen::Turntable); },
                   _rightTopNode);
  }
  const ActivityEntry& activity = activityEntry();
  if (activity.shown && activity.shown()) {
    addColumnEntry("ui_left_btn_activity.png", kActivityText, activity.badge && activity.badge(), y, count,
                   [] { TownScreens::open(TownScreen::Activity); }, _rightTopNode);
  }
  background->setContentSize(Size(60, std::fabs(y) + 20));

  const auto makeArrow = [this](const char* name, bool flipped, bool fold) {
    MenuItemSprite* item = frameButton("ui_left_btn_arrow.png", [this, fold] {
      SoundController::PlaySoundWithType(140);
      foldColumn(fold);
    });
    item->setName(std::string(name) + "Button");
    if (flipped) {
      static_cast<Sprite*>(item->getNormalImage())->setFlippedY(true);
      static_cast<Sprite*>(item->getSelectedImage())->setFlippedY(true);
    }
    auto* menu = Menu::createWithItem(item);
    menu->setName(name);
    _rightTopNode->addChild(menu);
    return menu;
  };
  Menu* shrink = makeArrow("isShrinkAgain", true, true);
  Menu* put = makeArrow("putAgain", false, false);
  for (Node* child : _rightTopNode->getChildren()) {
    const std::string& name = child->getName();
    child->setVisible(_columnCollapsed ? (name == "scBg" || name == "marketAgain" || name == "putAgain") : name != "putAgain");
  }
  if (_columnCollapsed) background->setContentSize(Size(60, kFoldedHeight));
  const float arrowY = 24 - background->getContentSize().height;
  shrink->setPosition(0, arrowY);
  put->setPosition(0, arrowY);
  if (count < 2) {
    shrink->setVisible(false);
    put->setVisible(false);
  }
  _columnBottom = y;
}

void TownsRootLayer::foldColumn(bool fold)
{
  if (!_rightTopNode) return;
  _columnCollapsed = fold;
  _columnAnimating = true;
  for (Node* child : _rightTopNode->getChildren()) {
    const std::string& name = child->getName();
    if (fold && name != "scBg" && name != "marketAgain" && name != "putAgain") child->setVisible(false);
  }
  if (Node* put = _rightTopNode->getChildByName("putAgain")) put->setVisible(fold);
  if (Node* shrink = _rightTopNode->getChildByName("isShrinkAgain")) shrink->setVisible(!fold);
}

void TownsRootLayer::updateRightTopColumn(float dt)
{
  if (!_columnAnimating || !_rightTopNode) return;
  auto* background = _rightTopNode->getChildByName("scBg");
  if (!background) {
    _columnAnimating = false;
    return;
  }
  const float rate = std::fabs(_columnBottom * 3.5f) * dt;
  Size bg = background->getContentSize();
  // The edge is checked before the step, so the slide passes it for one tick before it settles.
  if (_columnCollapsed) {
    if (bg.height < kFoldedHeight) {
      bg.height = kFoldedHeight;
      for (Node* child : _rightTopNode->getChildren()) {
        const std::string& name = child->getName();
        child->setVisible(name == "scBg" || name == "marketAgain" || name == "putAgain");
      }
      _columnAnimating = false;
    } else {
      bg.height -= rate;
    }
  } else {
    const float full = std::fabs(_columnBottom) + 30;
    if (bg.height > full) {
      bg.height = full;
      for (Node* child : _rightTopNode->getChildren()) child->setVisible(child->getName() != "putAgain");
      _columnAnimating = false;
    } else {
      bg.height += rate;
    }
  }
  background->setContentSize(bg);
  for (const char* name : {"isShrinkAgain", "putAgain"}) {
    if (Node* arrow = _rightTopNode->getChildByName(name)) arrow->setPosition(0, 24 - bg.height);
  }
}

void TownsRootLayer::updateGuidepost()
{
  if (!_taskArrow) return;
  const TownGuidepost::Pick pick =
      TownGuidepost::pick(TownGuidepost::entries(), _ring.index(), GameController::getInstance()->getChooseVornMode());
  _taskArrow->setVisible(pick.shown);
  if (!pick.shown) return;
  const Size size = Director::getInstance()->getWinSize();
  const Size arrow = _taskArrow->getContentSize();
  _taskArrow->removeAllChildren();
  if (!pick.icon.empty()) {
    auto* icon = Sprite::createWithSpriteFrameName(pick.icon);
    icon->setName("TaskIcon");
    icon->setScale(0.55f);
    icon->setPosition(pick.right ? 44 : 66, arrow.height / 2);
    _taskArrow->addChild(icon);
  }
  _taskArrow->setFlippedX(pick.right);
  _taskArrow->setPosition(pick.right ? size.width - arrow.width / 2 : arrow.width / 2, size.height / 2);
}
