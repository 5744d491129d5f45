/*
 * Shows one relic as a list row and turns taps on it into a selection, a tips request or a reward
 * claim. init builds all the pieces once, and refreshState then picks the visible ones from the
 * relic's saved flags. A touch must start inside both the row and the list's rectangle and stay
 * nearly still; where it ends decides between the reward icon and the rest of the row. A claim
 * changes the relic only after the reward was granted, then announces it by an event, so the
 * redraw is left to whoever listens for that event.
 */
#include "ghost/GhostRelicBossCell.h"

#include "ghost/GhostBossCell.h"
#include "ghost/GhostRelicData.h"
#include "ghost/GhostRelicManager.h"
#include "items/MultifunctionControlManager.h"
#include "ui/LocalString.h"
#include "ui/SafeFormat.h"
#include "ui/SoundController.h"

#include "cocos2d/spine/SkeletonAnimation.h"

USING_NS_CC;

namespace {

const Color3B kNumberColour(55, 33, 16);
const Color3B kTextColour(91, 65, 49);
constexpr float kLockInset = 3;

}  // namespace

// init creates sprites by frame name, so both sheets must be in the cache before it runs. Nothing
// here removes them again.
GhostRelicBossCell::GhostRelicBossCell()
{
  SpriteFrameCache* frames = SpriteFrameCache::getInstance();
  frames->addSpriteFramesWithFile("camp_ghostislandrelic.plist");
  frames->addSpriteFramesWithFile("ghostisland_ui.plist");
}

GhostRelicBossCell::~GhostRelicBossCell() = default;

GhostRelicBossCell* GhostRelicBossCell::create(GhostRelicData* relic, extension::ScrollView* list, SelectCallback onSelect,
                                               TipsCallback onTips)
{
  auto* cell = new (std::nothrow) GhostRelicBossCell();
  if (cell && cell->init(relic, list, std::move(onSelect), std::move(onTips))) {
    cell->autorelease();
    return cell;
  }
  delete cell;
  return nullptr;
}

// Fails on a null relic, and create then returns null. The relic and the list are kept as plain
// pointers that the cell does not own, so both must outlive it.
bool GhostRelicBossCell::init(GhostRelicData* relic, extension::ScrollView* list, SelectCallback onSelect, TipsCallback onTips)
{
  if (!relic || !Node::init()) return false;
  _relic = relic;
  _list = list;
  _onSelect = std::move(onSelect);
  _onTips = std::move(onTips);
  setContentSize(Size(kWidth, kHeight));
  // The position marks the row's centre. The touch area in onTouchBegan is computed from the same
  // assumption, so the two must change together.
  setAnchorPoint(Vec2(0.5f, 0.5f));
  _background = Sprite::createWithSpriteFrameName("ui_ghostislandrelic_list.png");
  _background->setName("GhostRelicCellBackground");
  _background->setPosition(kWidth / 2, kHeight / 2);
  addChild(_background);
  const Size bg = _background->getContentSize();

  Label* number = Label::createWithBMFont("font_text_content.fnt", SafeFormat::fill(LocalString::getLocalString(std::to_string(kNumberText)), {std::to_string(relic->id)}));
  number->setName("GhostRelicNumber");
  number->setColor(kNumberColour);
  number->setScale(0.733f);
  number->setPosition(bg.width / 2, bg.height - 38);
  _background->addChild(number);

  Sprite* head = Sprite::createWithSpriteFrameName("ui_ghostislandrelic_headbox.png");
  head->setPosition(68, bg.height / 2);
  _background->addChild(head);
  Sprite* boss = Sprite::createWithSpriteFrameName(relic->bossIcon);
  boss->setName("GhostRelicBoss");
  boss->setScale(0.96f);
  boss->setPosition(head->getContentSize().width / 2, head->getContentSize().height / 2);
  head->addChild(boss);

  // Lines wrap at 220 before scaling, so at 0.6 the text takes up at most 132 units of the row.
  // Its top left corner is fixed and longer texts grow downwards.
  Label* des = Label::createWithBMFont("font_text_content.fnt", relic->des, TextHAlignment::LEFT, 220);
  des->setName("GhostRelicDescription");
  des->setColor(kTextColour);
  des->setScale(0.6f);
  des->setAnchorPoint(Vec2(0, 1));
  des->setPosition(134, 65);
  _background->addChild(des);

  _box = Sprite::createWithSpriteFrameName("ui_ghostislandrelic_box.png");
  _box->setName("GhostRelicRewardBox");
  _box->setPosition(bg.width - 55, 55);
  _background->addChild(_box);
  const Vec2 boxCentre(_box->getContentSize().width / 2, _box->getContentSize().height / 2);
  _rewardIcon = Sprite::createWithSpriteFrameName("ui_ghostislandrelic_icon.png");
  _rewardIcon->setName("GhostRelicRewardIcon");
  _rewardIcon->setPosition(boxCentre);
  // The higher z order keeps the icon above the glow and the stamp, which are added to the box
  // later.
  _box->addChild(_rewardIcon, 10);
  auto* glow = spine::SkeletonAnimation::createWithFile("effect_remains.json", "effect_remains.atlas", 1);
  // The glow is optional. Without its skeleton the row still works, and _glow stays null, which is
  // why later uses test it.
  if (glow) {
    glow->setName("GhostRelicGlow");
    glow->setAnimation(1, "idle", true);
    glow->setPosition(boxCentre);
    _box->addChild(glow);
    _glow = glow;
  } else {
    log("GhostRelicBossCell: skeleton effect_remains not found");
  }
  _received = Sprite::createWithSpriteFrameName("ui_ghostislandrelic_received.png");
  _received->setName("GhostRelicReceived");
  _received->setPosition(boxCentre);
  _box->addChild(_received);

  _lockCover = Sprite::createWithSpriteFrameName("ui_ghostislandrelic_list_up.png");
  _lockCover->setName("GhostRelicLockCover");
  _lockCover->setPosition(bg.width / 2, bg.height / 2);
  _background->addChild(_lockCover);
  Sprite* lock = Sprite::createWithSpriteFrameName("ui_ghostislandrelic_lock.png");
  lock->setAnchorPoint(Vec2(1, 1));
  lock->setPosition(_lockCover->getContentSize().width - kLockInset, _lockCover->getContentSize().height - kLockInset);
  _lockCover->addChild(lock);
  // The casts give the list one element type, Node*. Everything that depends on the relic's state
  // starts hidden until refreshState runs below.
  for (Node* piece : {static_cast<Node*>(_rewardIcon), _glow, static_cast<Node*>(_received), static_cast<Node*>(_lockCover)}) {
    if (piece) piece->setVisible(false);
  }
  _selection = Sprite::createWithSpriteFrameName("ui_ghostislandrelic_selected.png");
  _selection->setName("GhostRelicSelection");
  _selection->setPosition(bg.width / 2, bg.height / 2);
  _selection->setVisible(false);
  // The frame is drawn above the lock cover, so a closed relic can show its selection too.
  _background->addChild(_selection, 10);

  auto* listener = EventListenerTouchOneByOne::create();
  // Touches are passed on so that the list can still scroll when a drag starts on a row.
  listener->setSwallowTouches(false);
  listener->onTouchBegan = CC_CALLBACK_2(GhostRelicBossCell::onTouchBegan, this);
  listener->onTouchMoved = CC_CALLBACK_2(GhostRelicBossCell::onTouchMoved, this);
  listener->onTouchEnded = CC_CALLBACK_2(GhostRelicBossCell::onTouchEnded, this);
  _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
  // This has to follow the creation of the pieces, since refreshState uses the cover, icon and
  // stamp without testing them.
  refreshState();
  return true;
}

// Each state requires the one before it: a relic counts as won only if open, and as claimed only
// if won. With flags open 1, success 1 and claimed 0, the cover is hidden, the glow and icon show
// and the stamp does not.
void GhostRelicBossCell::refreshState()
{
  const bool open = _relic->isActivation != 0;
  const bool won = open && _relic->isSuccess != 0;
  const bool claimed = won && _relic->receiveFirstReward != 0;
  _lockCover->setVisible(!open);
  if (_glow) _glow->setVisible(won && !claimed);
  _rewardIcon->setVisible(!claimed);
  _received->setVisible(claimed);
}

void GhostRelicBossCell::setSelected(bool selected) { _selection->setVisible(selected); }

bool GhostRelicBossCell::isSelected() const { return _selection->isVisible(); }

bool GhostRelicBossCell::onTouchBegan(Touch* touch, Event* /*event*/)
{
  _touchStart = touch->getLocation();
  _tap = false;
  // The cell's position is in its parent's space, so the touch is converted to that space before
  // the comparison. This keeps the test right while the list is scrolled.
  const Vec2 inParent = getParent() ? getParent()->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
  const Rect area(getPositionX() - kWidth / 2, getPositionY() - kHeight / 2, kWidth, kHeight);
  // The second test uses world coordinates and refuses a touch on a part of the row outside the
  // list's rectangle. After false, this touch brings no move or end call.
  if (!area.containsPoint(inParent) || !GhostBossCell::visibleRectOf(_list).containsPoint(touch->getLocation())) return false;
  _tap = true;
  return true;
}

void GhostRelicBossCell::onTouchMoved(Touch* touch, Event* /*event*/)
{
  // A drag of 10 units or more cancels the tap for good, so scrolling the list neither selects nor
  // claims.
  if (touch->getLocation().distance(_touchStart) >= kTapSlop) _tap = false;
}

void GhostRelicBossCell::onTouchEnded(Touch* touch, Event* /*event*/)
{
  if (!_tap) return;
  _tap = false;
  SoundController::PlaySoundWithType(kTapSound);
  const Vec2 inBox = _box->convertToNodeSpace(touch->getLocation());
  // The icon's bounding box is in the space of its parent, the box, hence the conversion above. A
  // hidden icon takes no taps, so a claimed row reacts as a whole.
  if (_rewardIcon->isVisible() && _rewardIcon->getBoundingBox().containsPoint(inBox)) {
    // The claimed flag is tested again because the icon's visibility dates from the last
    // refreshState, and the relic may have been marked since.
    if (_relic->receiveFirstReward != 0 || _relic->isSuccess == 0) {
      if (_onTips) _onTips(this, touch->getLocation());
    } else {
      claim();
    }
    // A tap on the reward never selects the row as well.
    return;
  }
  if (_onSelect) _onSelect(this);
}

void GhostRelicBossCell::claim()
{
  // The claimed mark is set on a copy, which supplies the SQL sent along with the reward. The
  // shared relic stays unclaimed until the answer says granted, so a refusal needs no undoing.
  GhostRelicData claimed = *_relic;
  claimed.receiveFirstReward = 1;
  const int relicId = _relic->id;
  // The answer may come after the list was rebuilt: it finds the relic by its id.
  MultifunctionControlManager::getInstance()->getRewardAndViewWith(
      _relic->firstPassReward,
      [relicId](bool granted) {
        if (!granted) return;
        if (GhostRelicData* relic = GhostRelicManager::getInstance()->getRelic(relicId)) relic->receiveFirstReward = 1;
        // The callback captures only the id and no cell, so the event is its one way to get the
        // rows redrawn.
        Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kRefreshEvent);
      },
      false, MultifunctionControlManager::kGrantAndView, false, {claimed.getUpdateSql()});
}
