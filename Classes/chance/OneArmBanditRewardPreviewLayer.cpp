/*
 * Shows a popup for one weekly box: the pulls made this week, the pulls still needed, and a
 * scrolling grid of the rewards. The figures are read from OneArmBanditManager once, in init, so
 * an open popup does not follow later pulls. The grid is laid out at once, but its icons appear
 * one after another through delayed actions. Three touch handlers share _closeArmed and
 * _touchStart to close the popup on a tap outside the paper.
 */
#include "chance/OneArmBanditRewardPreviewLayer.h"

#include "chance/OneArmBanditManager.h"
#include "data/ValueLookup.h"
#include "items/EquipmentManager.h"
#include "items/GoodsData.h"
#include "items/MultifunctionControlManager.h"
#include "chance/PrizeIcon.h"
#include "ui/BackKey.h"
#include "ui/LocalString.h"

#include "cocos2d/extension/ScrollView.h"
#include "cocos2d/ui/RichElementText.h"
#include "cocos2d/ui/RichText.h"

#include <cmath>
#include <cstdlib>

USING_NS_CC;

namespace {

// Finger travel from the starting point at which a touch stops being a tap.
constexpr float kTapSlop = 10.0f;
const Color3B kBlack(0, 0, 0);
const Color3B kRed(201, 0, 0);

std::string text(int id) { return LocalString::getLocalString(std::to_string(id)); }

ui::RichText* line(int before, int number, int after)
{
  auto* rich = ui::RichText::create();
  rich->pushBackElement(ui::RichElementText::create(0, kBlack, 255, text(before), "Helvetica", 24));
  rich->pushBackElement(ui::RichElementText::create(0, kRed, 255, std::to_string(number), "Helvetica", 24));
  rich->pushBackElement(ui::RichElementText::create(0, kBlack, 255, text(after), "Helvetica", 24));
  return rich;
}

}  // namespace

// The layer comes back autoreleased, so the caller must add it to a parent or retain it. A failed
// init gives nullptr.
OneArmBanditRewardPreviewLayer* OneArmBanditRewardPreviewLayer::create(const std::string& boxId)
{
  auto* layer = new (std::nothrow) OneArmBanditRewardPreviewLayer();
  if (layer && layer->init(boxId)) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

// The sheets are loaded here because init takes the paper sprite from the frame cache by name.
OneArmBanditRewardPreviewLayer::OneArmBanditRewardPreviewLayer()
{
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_tips.plist");
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("box_quality_sheet.plist");
}

float OneArmBanditRewardPreviewLayer::gridHeight(int rewards)
{
  // Rounds up: kColumns rewards fill one row and one more starts a second. The result is never
  // below the view height, so a short grid still fills the scroll area.
  const int rows = (rewards + kColumns - 1) / kColumns;
  return std::max(kCell * static_cast<float>(rows) + 6, kViewHeight);
}

bool OneArmBanditRewardPreviewLayer::init(const std::string& boxId)
{
  if (!Layer::init()) return false;
  setName("OneArmBanditRewardPreviewLayer");
  OneArmBanditManager* bandit = OneArmBanditManager::getInstance();
  const ValueMap& boxes = bandit->getWeeklyRewardList();
  const ValueMap* row = ValueLookup::findMap(&boxes, boxId);
  // An unknown box is only logged; the popup still opens, with its two lines and no grid.
  if (!row) cocos2d::log("bandit preview: weekly box %s not found", boxId.c_str());
  const Value* rewardsValue = ValueLookup::find(row, "Rewards");
  const std::string rewards = rewardsValue ? rewardsValue->asString() : std::string();
  const int week = bandit->getRecord()->weekOrder;
  // For a box that asks for 50 pulls, after 20 this week, the lines show 20 and 30.
  const int need = (row ? ValueLookup::intAt(*row, "amount") : 0) - week;

  auto* listener = EventListenerTouchOneByOne::create();
  // Together with onTouchBegan returning true, this keeps touches from reaching the layers
  // underneath.
  listener->setSwallowTouches(true);
  listener->onTouchBegan = CC_CALLBACK_2(OneArmBanditRewardPreviewLayer::onTouchBegan, this);
  listener->onTouchMoved = CC_CALLBACK_2(OneArmBanditRewardPreviewLayer::onTouchMoved, this);
  listener->onTouchEnded = CC_CALLBACK_2(OneArmBanditRewardPreviewLayer::onTouchEnded, this);
  _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
  BackKey::bind(this, [this] { removeFromParent(); });
  const Size win = Director::getInstance()->getWinSize();
  addChild(LayerColor::create(Color4B(0, 0, 0, 150), win.width, win.height));
  _paper = Sprite::createWithSpriteFrameName("ui_tips_paper_01.png");
  _paper->setPosition(win / 2);
  addChild(_paper);
  const Size paper = _paper->getContentSize();
  ui::RichText* first = line(513097, week, 513098);
  first->setName("weekLine");
  first->setPosition(Vec2(paper.width / 2, paper.height - 47));
  _paper->addChild(first);
  ui::RichText* second = line(513099, need, 513100);
  second->setName("needLine");
  second->setPosition(Vec2(paper.width / 2, paper.height - 78));
  _paper->addChild(second);
  if (!rewards.empty()) buildGrid(rewards);
  return true;
}

void OneArmBanditRewardPreviewLayer::buildGrid(const std::string& rewards)
{
  auto* grid = Layer::create();
  grid->setContentSize(Size(kViewWidth, kViewHeight));
  grid->setAnchorPoint(Vec2(0, 1));
  _grid = grid;
  auto* scroll = extension::ScrollView::create(Size(kViewWidth, kViewHeight));
  scroll->setName("rewardScroll");
  scroll->getContainer()->addChild(grid);
  scroll->setDirection(extension::ScrollView::Direction::VERTICAL);
  scroll->setAnchorPoint(Vec2::ZERO);
  scroll->setPosition(72, 107);
  scroll->setDelegate(this);
  _paper->addChild(scroll);

  int placed = 0;
  for (const std::string& entry : ValueLookup::fields(rewards, ';')) {
    const std::vector<std::string> pair = ValueLookup::fields(entry, ',');
    // An entry needs both an id and a count; one without them is skipped.
    if (pair.size() < 2) continue;
    const int id = std::atoi(pair[0].c_str());
    const int count = std::atoi(pair[1].c_str());
    GoodsData* goods = EquipmentManager::getInstance()->createGoodsData(1, id, false, false);
    const bool equipment = goods && goods->isEquipment();
    // Ids that are neither goods nor known to viewIndexOf are dropped before a place is taken, so
    // they leave no gap in the grid.
    if (!goods && MultifunctionControlManager::viewIndexOf(id) < 0) continue;
    const int i = placed++;
    // Places fill from left to right, then downwards. The y values are negative because the grid's
    // origin is later moved to the top of the scroll content.
    const Vec2 at(kCell * static_cast<float>(i % kColumns) + kMargin + kCell / 2,
                  -(kCell * static_cast<float>(i / kColumns) + kMargin + kCell / 2));
    // Each icon has its own sequence, all started together, so icon i appears i times kStep
    // seconds from now. The actions run on the grid itself, so removing the grid with cleanup
    // stops them before the captured pointer could go stale.
    grid->runAction(Sequence::create(DelayTime::create(kStep * static_cast<float>(i)), CallFunc::create([grid, id, count, at, equipment] {
                                       Node* view = PrizeIcon::create(id, count);
                                       // The position was fixed when the action was made, so an
                                       // icon that cannot be created leaves its place empty and
                                       // the others stay put.
                                       if (!view) return;
                                       view->setPosition(at);
                                       grid->addChild(view);
                                       if (equipment && count >= 2) {
                                         Label* number = Label::createWithBMFont("font-gaming.fnt", std::to_string(count),
                                                                                 TextHAlignment::RIGHT);
                                         number->setName("count");
                                         number->setScale(0.7f);
                                         number->setAnchorPoint(Vec2(1, 0));
                                         number->setPosition(34, -34);
                                         view->addChild(number, 20);
                                       }
                                     }),
                                     nullptr));
  }
  // Uses the number of places taken, not the number of entries, so skipped rewards add no empty
  // rows.
  const float height = gridHeight(placed);
  grid->setPosition(0, height);
  scroll->setContentSize(Size(kViewWidth, height));
  // Offset 0 would show the bottom of the content. The negative offset, view height minus content
  // height, brings the first row into view.
  if (height > kViewHeight) scroll->setContentOffset(Vec2(0, kViewHeight - height), false);
}

// In layer coordinates, which is why the touch handlers convert their points first. The width is
// fixed at 565 around the window's centre, so a 960-wide window gives x from 197.5 to 762.5; the
// height follows the sprite.
Rect OneArmBanditRewardPreviewLayer::paperRect() const
{
  const Size win = Director::getInstance()->getWinSize();
  const float height = _paper->getContentSize().height;
  return Rect(win.width / 2 - 282.5f, win.height / 2 - height / 2, 565, height);
}

bool OneArmBanditRewardPreviewLayer::onTouchBegan(Touch* touch, Event*)
{
  _touchStart = touch->getLocation();
  if (!paperRect().containsPoint(convertToNodeSpace(touch->getLocation()))) _closeArmed = true;
  // Touches on the paper are claimed too, though they do not arm closing.
  return true;
}

void OneArmBanditRewardPreviewLayer::onTouchMoved(Touch* touch, Event*)
{
  // Distance is measured from where the touch began, and moving back does not arm closing again.
  if (touch->getLocation().distance(_touchStart) >= kTapSlop) _closeArmed = false;
}

void OneArmBanditRewardPreviewLayer::onTouchEnded(Touch* touch, Event*)
{
  // Closing takes a touch that is still armed and also ends outside the paper. Removal may destroy
  // the layer, so nothing follows it.
  if (_closeArmed && !paperRect().containsPoint(convertToNodeSpace(touch->getLocation()))) removeFromParent();
}
