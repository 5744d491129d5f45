/*
 * Builds one race's card and turns taps on it into actions. The init method finds the race's
 * record, draws the box, glow and figure, then adds the button or state text that fits the card's
 * type and the race's state. The touch handlers share touchStart and tap to tell a tap from a
 * drag, and act sends a tap to the one target it hit. The card doesn't redraw itself after an
 * action: it calls notify, and the owner may then drop and rebuild it, so the longer actions hold
 * a reference to the card meanwhile.
 */
#include "hero/BarCell.h"

#include "hero/HeroFigure.h"
#include "hero/HeroManager.h"
#include "hero/RaceFigurePanel.h"
#include "hero/RecruitHeroLayer.h"
#include "hero/ZevuziDodOrazeru.h"
#include "items/EquipmentManager.h"
#include "ui/LabelFit.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"

#include "cocos2d/spine/SkeletonAnimation.h"

#include <array>
#include <new>

USING_NS_CC;

namespace {

constexpr const char* kFont = "font_text_content.fnt";
const Color3B kText(57, 42, 4);
const Color3B kGrey(102, 102, 102);
constexpr int kPetEquipment = 1008;
constexpr int kGoblinRace = 3;
// Room for a locked card's unlock text between the name and the card's foot.
constexpr float kLockedTextHeight = 70;

// A bounding box is in its parent's space, so the world point is converted there first. A null
// node counts as missed, which lets act test all the buttons although init makes at most one.
bool hits(Node* node, const Vec2& point)
{
  return node && node->getParent() && node->getBoundingBox().containsPoint(node->getParent()->convertToNodeSpace(point));
}

}  // namespace

BarCell::BarCell()
{
  setContentSize(Size(243, 316));
  setAnchorPoint(Vec2(0.5f, 0.5f));
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("race.plist");
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("race_btn.plist");
}

// Defined here because deleting tableRecord needs the full RaceData, which the header only
// declares.
BarCell::~BarCell() = default;

BarCell* BarCell::create(int type, int raceId, Notify notify, extension::ScrollView* scrollView)
{
  return autoreleaseIfInit(new (std::nothrow) BarCell(),
                           [&](BarCell* cell) { return cell->init(type, raceId, std::move(notify), scrollView); });
}

std::string BarCell::boxFrame(int quality)
{
  static const std::array<const char*, 5> boxes{"ui_tavern_box_01.png", "ui_tavern_box_02.png", "ui_tavern_box_03.png",
                                                "ui_tavern_box_04.png", "ui_tavern_box_05.png"};
  return quality >= 0 && quality <= 4 ? boxes[static_cast<size_t>(quality)] : boxes[0];
}

std::pair<std::string, std::string> BarCell::glowAnimations(int quality)
{
  if (quality == 3) return {"chengse_di", "chengse_shang"};
  if (quality == 4) return {"red_di", "red_shang"};
  return {};
}

// Needs box to exist, as both glows become its children. A child with a negative z-order is drawn
// before its parent, so for quality 3 chengse_di at -1 lies behind the box and chengse_shang at 10
// over it.
void BarCell::addGlow(int quality)
{
  const auto [behind, front] = glowAnimations(quality);
  if (behind.empty()) return;
  const Vec2 centre(box->getContentSize().width / 2, box->getContentSize().height / 2);
  for (const auto& [animation, zOrder] : {std::pair{behind, kGlowBehindZ}, std::pair{front, kGlowFrontZ}}) {
    auto* glow = spine::SkeletonAnimation::createWithFile(kGlowSkeleton + std::string(".json"), kGlowSkeleton + std::string(".atlas"), 1);
    if (!glow) continue;
    glow->setAnimation(0, animation, true);
    glow->setPosition(centre);
    box->addChild(glow, zOrder);
  }
}

// A setOff of 2 sorts before 1, and 1 before 0, whatever the ids. Recruitable counts only between
// two cards that are both not owned.
bool BarCell::showsBefore(const BarCell& a, const BarCell& b)
{
  const int offA = a.race ? a.race->setOff : 0;
  const int offB = b.race ? b.race->setOff : 0;
  if (offA != offB) return offA > offB;
  if (a.owned != b.owned) return a.owned;
  if (!a.owned && a.recruitable != b.recruitable) return a.recruitable;
  return a.raceId < b.raceId;
}

bool BarCell::init(int cellType, int id, Notify onChange, extension::ScrollView* list)
{
  if (!Node::init()) return false;
  type = cellType;
  notify = std::move(onChange);
  raceId = id;
  scrollView = list;
  ZevuziDodOrazeru* races = ZevuziDodOrazeru::getInstance();
  // Null means that no race is set off, which the code below takes as race 1 being in use.
  const RaceData* inUse = races->getSetOffRace();
  race = races->getRaceById(id);
  owned = race != nullptr;
  if (!race) {
    // The card owns this record, built from the race table; one found by getRaceById is only
    // pointed at.
    tableRecord.reset(races->initRaceData(id, nullptr));
    race = tableRecord.get();
  }
  // Race 1 counts as owned even without a record from getRaceById, so it never gets the unlock
  // text or a recruit button.
  if (race->race == 1) owned = true;
  box = Sprite::createWithSpriteFrameName(boxFrame(race->quality));
  setContentSize(box->getContentSize());
  box->setPosition(getContentSize().width / 2, getContentSize().height / 2);
  const Size size = box->getContentSize();
  addGlow(race->quality);

  HeroFigure* figure = HeroFigure::createForDisplay(race->race == 1 ? nullptr : race, 1.2f);
  if (figure) {
    figure->initSide(true, false);
    HeroManager* heroes = HeroManager::getInstance();
    // Race 1 shows the hero's current eye, mouth and helm only while no race is set off; otherwise
    // it gets the fixed parts, still with the hero's equipSwitch.
    if (race->race == 1 && !inUse) {
      figure->setAppearance(heroes->modelEye, heroes->modelMouth, heroes->modelHelm, heroes->equipSwitch);
    } else if (race->race == 1) {
      figure->setAppearance(1001, 2001, 2983, heroes->equipSwitch);
    } else {
      figure->setFaceParts(1001, 2001, 2983);
    }
    figure->figureNode()->setPosition(size.width / 2, 150);
    box->addChild(figure->figureNode());
  }
  if (type == kTavern || type == kSelection) {
    Label* name = Label::createWithBMFont(kFont, races->getRaceShowName(race));
    name->setColor(kText);
    name->setScale(0.75f);
    name->setPosition(size.width / 2, 113);
    box->addChild(name);
  }
  const auto label = [&](const std::string& textId) {
    stateLabel = Label::createWithBMFont(kFont, LocalString::getLocalString(textId) + "...");
    stateLabel->setColor(kText);
    stateLabel->setScale(0.75f);
    stateLabel->setPosition(size.width / 2, 62);
    box->addChild(stateLabel);
  };
  const auto button = [&](const char* frame) {
    Sprite* made = Sprite::createWithSpriteFrameName(frame);
    made->setPosition(size.width / 2, 64);
    box->addChild(made);
    return made;
  };
  if (type == kTavern) {
    if (!owned) {
      recruitable = races->isUnlockConditionMet(*race);
      if (recruitable) {
        recruitButton = button("ui_arrow_btn_recruit_02.png");
      } else {
        stateLabel = Label::createWithBMFont(kFont, LocalString::getLocalString(race->unlockDes), TextHAlignment::CENTER);
        stateLabel->setColor(Color3B(75, 20, 10));
        // Wrapped at 140 on the card, at 0.65 unless a long word needs a smaller scale to stay whole.
        LabelFit::wrapInto(stateLabel, Size(140, kLockedTextHeight), 0.65f);
        stateLabel->setPosition(size.width / 2, 62);
        box->addChild(stateLabel);
        // Cascading passes the grey on to the name and the unlock text; the figure's skeleton is
        // tinted by its own call.
        box->setCascadeColorEnabled(true);
        box->setColor(kGrey);
        if (figure) figure->setSkeletonColor(kGrey);
      }
    } else if (race->race == 1) {
      // Race 1 takes its state from the manager, not from its own setOff as the other races do
      // below.
      if (!inUse) {
        label("540002");
      } else if (ZevuziDodOrazeru::defaultRacePerforms()) {
        label("5193005");
      } else {
        setOffButton = button("ui_arrow_btn_setoff.png");
      }
    } else if (race->setOff == 0) {
      setOffButton = button("ui_arrow_btn_setoff.png");
    } else if (race->setOff == 1) {
      label("540002");
    } else if (race->setOff == 2) {
      label("5193005");
    }
  } else if (type == kSelection) {
    chooseButton = button(selected ? "ui_btn_race_cancel1.png" : "ui_btn_race_choose1.png");
  }
  addChild(box);
  auto* listener = EventListenerTouchOneByOne::create();
  // Left unswallowed, the touch also reaches other listeners, so a drag that starts on a card can
  // still scroll the list.
  listener->setSwallowTouches(false);
  listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
  listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
  listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
  return true;
}

bool BarCell::onTouchBegan(Touch* touch, Event*)
{
  touchStart = touch->getLocation();
  tap = false;
  if (!getParent()) return false;
  // A card scrolled out of the list's window still has a position on screen, so the touch must
  // also fall inside the window; without a scroll view the whole screen counts.
  Rect visible(Vec2::ZERO, Director::getInstance()->getWinSize());
  if (scrollView && scrollView->getParent()) {
    visible = Rect(scrollView->getParent()->convertToWorldSpace(scrollView->getPosition()), scrollView->getViewSize());
  }
  if (!hits(this, touchStart) || !visible.containsPoint(touchStart)) return false;
  tap = true;
  return true;
}

void BarCell::onTouchMoved(Touch* touch, Event*)
{
  // Moving 10 or more from the start ends the tap for good, even if the finger comes back, since
  // only onTouchBegan sets it again.
  if (touch->getLocation().distance(touchStart) >= kTapSlop) tap = false;
}

void BarCell::onTouchEnded(Touch* touch, Event*)
{
  if (!tap) return;
  tap = false;
  act(touch->getLocation());
}

void BarCell::tell()
{
  if (notify) notify(this);
}

void BarCell::act(const Vec2& point)
{
  // The buttons lie on the box, so the box is tested last; tested first, it would take their taps
  // and open the recruit view.
  if (hits(setOffButton, point)) {
    SoundController::PlaySoundWithType(RaceFigurePanel::kTapSound);
    setOff();
  } else if (hits(recruitButton, point)) {
    SoundController::PlaySoundWithType(RaceFigurePanel::kTapSound);
    // If the callback runs during this call, the owner may remove the card while its code is still
    // running. The extra reference prevents its deletion, and autorelease gives it back later,
    // when the pool is drained.
    retain();
    ZevuziDodOrazeru::getInstance()->checkRaceUnlock(race, [this] { tell(); });
    autorelease();
  } else if (hits(chooseButton, point)) {
    SoundController::PlaySoundWithType(RaceFigurePanel::kTapSound);
    tell();
  } else if (hits(box, point)) {
    SoundController::PlaySoundWithType(RaceFigurePanel::kTapSound);
    Scene* running = Director::getInstance()->getRunningScene();
    // The view keeps the card (and so its race record) until it closes.
    retain();
    RecruitHeroLayer* view = RecruitHeroLayer::create(race, [this] { tell(); });
    // One autorelease must balance the retain on either path: when a shown view exits, or at once
    // if nothing is shown.
    if (running && view) {
      running->addChild(view, kScreenZOrder);
      view->setOnExitCallback([this] { autorelease(); });
    } else {
      autorelease();
    }
  }
}

void BarCell::setOff()
{
  const HeroFigure* hero = HeroFigure::playHero();
  const RaceData* heroRace = hero ? hero->getRaceData() : nullptr;
  // With a hero of race 3 and any goods of type 1008, the switch is refused with a tip, before
  // anything is retained or changed.
  if (heroRace && heroRace->race == kGoblinRace && !EquipmentManager::getInstance()->getGoodsVec(kPetEquipment).empty()) {
    if (TipsLayer* tips = TipsLayer::createSingle(LocalString::getLocalString("521258"), "", nullptr, "CENTER")) tips->show();
    return;
  }
  const int id = raceId;
  // Held until the dialog exits, because its confirm callback uses the card after this method has
  // returned, and tell may make the owner drop it.
  retain();
  TipsLayer* confirm = TipsLayer::createNormal(LocalString::getLocalString("521259"), "", [this, id] {
    ZevuziDodOrazeru::getInstance()->setRaceInUse(id);
    tell();
  }, [] {}, "CENTER");
  if (confirm) {
    confirm->setOnExitCallback([this] { autorelease(); });
    confirm->show();
  } else {
    autorelease();
  }
}
