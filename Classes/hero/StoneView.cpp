/*
 * Draws a stone's icon from stacked sprites and labels and turns touches on it into taps. The
 * constructor loads the sprite sheets, init builds the children, and the setters later only show,
 * hide or retext them. A touch has to pass the hit test in touchBegan and stay near its start
 * before touchEnded acts on it. That tap then goes either to the callback or to the detail box,
 * never to both.
 */
#include "hero/StoneView.h"

#include "data/GameSettings.h"
#include "hero/AttributeStoneData.h"
#include "hero/StoneDetailBox.h"
#include "ui/SoundController.h"

#include "cocos2d/extension/ScrollView.h"

#include <array>
#include <cstdio>
#include <new>

USING_NS_CC;

namespace {

constexpr int kTapSound = 140;
const Color3B kLabelColour(244, 244, 244);
constexpr std::array<const char*, 5> kSheets{"general_icon_item.plist", "ui_racetrain.plist", "box_quality_sheet.plist",
                                            "ui_btn_racehangup.plist", "general_icon_misc.plist"};

// Gives null for an empty or unknown frame name, so a missing picture costs one child and not the
// whole view; callers test the result before using it.
Sprite* frameSprite(const std::string& name)
{
  if (name.empty() || !SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) return nullptr;
  return Sprite::createWithSpriteFrameName(name);
}

}  // namespace

StoneView::StoneView()
{
  setAnchorPoint(Vec2(0.5f, 0.5f));
  setContentSize(Size(kSize, kSize));
  // The sheets must be in the cache before init runs, because frameSprite only finds frames
  // already loaded.
  for (const char* sheet : kSheets) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
}

StoneView* StoneView::create(AttributeStoneData* stone, Callback callback, extension::ScrollView* clipView)
{
  return autoreleaseIfInit(new (std::nothrow) StoneView(),
                           [&](StoneView* view) { return view->init(stone, std::move(callback), clipView); });
}

std::string StoneView::qualityFrameName(int rare)
{
  // The picture numbers skip 5: rarity 5 reads frames[4], which is box_quality_6.png, and rarity 6
  // gets box_quality_7.png.
  static const std::array<const char*, 6> frames{"box_quality_1.png", "box_quality_2.png", "box_quality_3.png",
                                                 "box_quality_4.png", "box_quality_6.png", "box_quality_7.png"};
  return rare >= 1 && rare <= 6 ? frames[rare - 1] : std::string();
}

bool StoneView::isChinese() { return GameSettings::language() == 1; }

std::string StoneView::levelText(int level)
{
  char text[32];
  std::snprintf(text, sizeof text, isChinese() ? "等级.%d" : "Lv.%d", level);
  return text;
}

bool StoneView::init(AttributeStoneData* shown, Callback tap, extension::ScrollView* clip)
{
  if (!Node::init()) return false;
  stone = shown;
  callback = std::move(tap);
  clipView = clip;
  // Without a stone the view stays empty and unlistened even if a callback was given. Its sprites
  // and labels remain null, which is why the setters check them.
  if (!stone) return true;
  if ((qualityFrame = frameSprite(qualityFrameName(stone->rare)))) addChild(qualityFrame);
  if (Sprite* icon = frameSprite(stone->icon)) addChild(icon);
  if ((selectFrame = frameSprite("ui_race_training_banner_selects.png"))) {
    selectFrame->setVisible(false);
    addChild(selectFrame, 10);
  }
  const bool chinese = isChinese();
  levelLabel = Label::createWithBMFont("font_title.fnt", levelText(stone->level));
  levelLabel->setScale(chinese ? 0.5f : 0.6f);
  levelLabel->setColor(kLabelColour);
  // Anchored by its upper left corner, the level grows inwards as digits are added; the count does
  // the same from the lower right.
  levelLabel->setAnchorPoint(Vec2(0, 1));
  levelLabel->setPosition(-33, 33);
  levelLabel->setVisible(stone->stoneType != AttributeStoneData::kNoLevelShown);
  addChild(levelLabel, 11);
  countLabel = Label::createWithBMFont("font_title.fnt", std::to_string(count));
  countLabel->setScale(0.6f);
  countLabel->setColor(kLabelColour);
  countLabel->setAnchorPoint(Vec2(1, 0));
  countLabel->setPosition(33, -33);
  countLabel->setVisible(false);
  addChild(countLabel, 11);
  for (auto [mark, frame] : {std::pair{&probabilityMark, "ui_label_race_probability.png"},
                             std::pair{&addedMark, "ui_label_race_added.png"}}) {
    if ((*mark = frameSprite(frame))) {
      (*mark)->setPosition(22, 22);
      (*mark)->setVisible(false);
      addChild(*mark, 12);
    }
  }
  // Read once here: the mark does not follow a later change of the stone's pos.
  if (stone->pos > 0) {
    if (Sprite* slotted = frameSprite("ui_banner_itemlist_mark.png")) {
      slotted->setPosition(26, 26);
      addChild(slotted, 12);
    }
  }
  if (callback) listen();
  return true;
}

void StoneView::addTouchListener()
{
  // A callback given at creation wins: its listener is already running and the detail box is not
  // used.
  if (callback) return;
  detailOnTap = true;
  listen();
}

void StoneView::listen()
{
  // A second listener would handle the same touch twice.
  if (listening) return;
  listening = true;
  auto* listener = EventListenerTouchOneByOne::create();
  // Touches pass on, so that a scroll view holding the icon can still be dragged.
  listener->setSwallowTouches(false);
  listener->onTouchBegan = [this](Touch* touch, Event*) { return touchBegan(touch); };
  listener->onTouchMoved = [this](Touch* touch, Event*) {
    // Once the finger has been 10 or more away from its start the tap is lost, even if it comes
    // back.
    if (touch->getLocation().distance(touchStart) >= kTapSlop) tapPending = false;
  };
  listener->onTouchEnded = [this](Touch*, Event*) { touchEnded(); };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

bool StoneView::touchBegan(Touch* touch)
{
  touchStart = touch->getLocation();
  tapPending = false;
  if (!getParent() || !isVisible()) return false;
  Rect hit = getBoundingBox();
  // The children are drawn around the node's own origin, which is the lower left corner of its
  // box, so the hit area moves there too. At position (100, 100) and scale 1 the box spans 56 to
  // 144, the icon is centred on 56, and the shifted area spans 12 to 100.
  hit.origin -= Vec2(hit.size.width / 2, hit.size.height / 2);
  if (!hit.containsPoint(getParent()->convertToNodeSpace(touchStart))) return false;
  Rect visible(Vec2::ZERO, Director::getInstance()->getWinSize());
  // An icon scrolled out of the clip view's window still has its place in the scene, so the touch
  // must also lie inside that window.
  if (clipView && clipView->getParent()) {
    visible = Rect(clipView->getParent()->convertToWorldSpace(clipView->getPosition()), clipView->getViewSize());
  }
  if (!visible.containsPoint(touchStart)) return false;
  tapPending = true;
  return true;
}

void StoneView::touchEnded()
{
  if (!tapPending) return;
  tapPending = false;
  SoundController::PlaySoundWithType(kTapSound);
  if (detailOnTap) {
    openDetail();
  } else if (callback) {
    // The callback may rebuild what holds this view.
    retain();
    callback(this);
    // The matching release waits for the autorelease pool, so the view still exists while this
    // handler returns.
    autorelease();
  }
}

void StoneView::openDetail()
{
  Scene* running = Director::getInstance()->getRunningScene();
  StoneDetailBox* box = StoneDetailBox::create(stone);
  if (!running || !box) return;
  const Size win = Director::getInstance()->getWinSize();
  const float w = box->getContentSize().width;
  const float worldX = getParent()->convertToWorldSpace(getPosition()).x;
  // The box goes to the half of the window the icon is not in. With a window 640 wide and a box
  // 300 wide, an icon at x 200 puts the box's x at 640 - 150 - 25 = 465, and one at 500 puts it at
  // 175.
  box->setPosition(worldX <= win.width / 2 ? Vec2(win.width - w / 2 - 25, win.height / 2) : Vec2(25 + w / 2, win.height / 2));
  box->addTouchListener();
  running->addChild(box, kDetailZOrder);
}

void StoneView::setSelected(bool selected)
{
  if (selectFrame) selectFrame->setVisible(selected);
}

// The frame's visibility is the only record of the selection, so a view without that sprite
// reports false even after setSelected(true).
bool StoneView::isSelected() const { return selectFrame && selectFrame->isVisible(); }

void StoneView::setLabelVisible(bool visible)
{
  // This overrides the choice init made from the stone type.
  if (levelLabel) levelLabel->setVisible(visible);
}

void StoneView::setCountVisible(bool visible)
{
  if (countLabel) countLabel->setVisible(visible);
}

void StoneView::setCount(int value)
{
  count = value;
  if (countLabel) countLabel->setString(std::to_string(value));
}

void StoneView::setProbabilityVisible(bool visible)
{
  if (probabilityMark) probabilityMark->setVisible(visible);
}

void StoneView::setAddedVisible(bool visible)
{
  if (addedMark) addedMark->setVisible(visible);
}
