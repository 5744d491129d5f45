/*
 * Shows a card for one item that slides in from the left edge of the screen. showInScreen replaces
 * the card already there, and myInit stores the goods, builds the view and may schedule the
 * hiding. createView places everything relative to the banner inside _container, so moving that
 * one node moves the whole card. When the slide ends triggerGuide runs, and hideAnim later slides
 * the card back and removes it.
 */
#include "ui/GetGoodsLayer.h"

#include "ui/AttackSpeedGrade.h"
#include "ui/GuideHooks.h"
#include "ui/IconSprite.h"
#include "ui/LocalString.h"

USING_NS_CC;

namespace {

const char* kFont = "font_text_content.fnt";

Label* cardLabel(const std::string& text, float scale, int lineWidth = 0)
{
  auto* label = Label::createWithBMFont(kFont, text, TextHAlignment::LEFT, lineWidth);
  label->setScale(scale);
  return label;
}

// The height above the safe area: a window 1136 high with a safe area from 34 to 1092 gives 44.
float topInset()
{
  Director* director = Director::getInstance();
  const Rect safe = director->getSafeAreaRect();
  return director->getWinSize().height - (safe.origin.y + safe.size.height);
}

std::string caption(const char* id) { return LocalString::getLocalString(id); }

std::string attackLine(const GoodsInfo& goods)
{
  // No attack at all reads as a single 0, not as "0-0".
  if (goods.atkMin == 0 && goods.atkMax == 0) return caption("511001") + " 0";
  return caption("511001") + " " + std::to_string(goods.atkMin) + "-" + std::to_string(goods.atkMax);
}

std::string defenceLine(const GoodsInfo& goods) { return caption("511003") + " " + std::to_string(goods.defence); }

std::string lifeLine(const GoodsInfo& goods) { return caption("511002") + " " + std::to_string(goods.hp); }

}  // namespace

GetGoodsLayer* GetGoodsLayer::createWithGoods(const GoodsInfo& goods, bool autoHide)
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) GetGoodsLayer(), [&](GetGoodsLayer* object) { return object->myInit(goods, autoHide); });
}

GetGoodsLayer* GetGoodsLayer::showInScreen(Node* screen, const GoodsInfo& goods, bool autoHide)
{
  // The fixed name is how an earlier card is found, so a screen shows one card at a time through
  // this method.
  if (Node* previous = screen->getChildByName(kName)) previous->removeFromParentAndCleanup(true);
  GetGoodsLayer* card = createWithGoods(goods, autoHide);
  if (card) {
    card->setName(kName);
    screen->addChild(card, kZOrder);
  }
  return card;
}

bool GetGoodsLayer::myInit(const GoodsInfo& goods, bool autoHide)
{
  if (!Node::init()) return false;
  _goods = goods;
  createView();
  // The 1.6 seconds include the 0.2 second slide in. Without autoHide the card stays until
  // something else removes it.
  if (autoHide) scheduleOnce([this](float dt) { hideAnim(dt); }, 1.6f, "hideAnim");
  return true;
}

void GetGoodsLayer::createView()
{
  const Size win = Director::getInstance()->getWinSize();
  _container = Node::create();
  addChild(_container);
  auto* cache = SpriteFrameCache::getInstance();
  // The sheets must be loaded before the sprites below are made from their frame names.
  cache->addSpriteFramesWithFile("box_quality_sheet.plist");
  cache->addSpriteFramesWithFile("game_ui_ItemMonsterInfo.plist");
  IconSprite::loadGoodsSheets();  // the goods' icons

  _banner = Sprite::createWithSpriteFrameName("ui_banner_gaming_iteminfo.png");
  _banner->setName("Banner");
  _container->addChild(_banner);
  const Size bannerSize = _banner->getContentSize();
  const float bannerX = _banner->getPositionX();
  const float bannerY = _banner->getPositionY();
  // The banner is centred on the container's origin, so this start puts its right edge at x = 0,
  // just out of view. Its top edge lies 145 below the top of the safe area.
  _container->setPosition(-bannerSize.width / 2, win.height - bannerSize.height / 2 - 145 - topInset());

  auto* frame = Sprite::createWithSpriteFrameName("box_quality_" + std::to_string(_goods.rarity) + ".png");
  frame->setName("QualityFrame");
  frame->setPosition(bannerX, bannerY + 42);
  _container->addChild(frame);
  auto* icon = IconSprite::create(_goods.iconFrame);
  icon->setPosition(frame->getContentSize().width / 2, frame->getContentSize().height / 2);
  frame->addChild(icon);

  auto* rankIcon = Sprite::createWithSpriteFrameName("symbol_rank_equipmentlevel.png");
  rankIcon->setName("ScoreIcon");
  auto* score = cardLabel(std::to_string(_goods.score), 0.5f);
  _score = score;
  const float iconWidth = rankIcon->getContentSize().width;
  const float iconHeight = rankIcon->getContentSize().height;
  const float scoreWidth = score->getBoundingBox().size.width;
  // Icon and score are centred as a pair: with widths 30 and 50 and bannerX 0, the icon's centre
  // is at -25 and the score's at 15, so together they span -40 to 40. The score is measured by its
  // bounding box because that includes its 0.5 scale.
  const float pairWidth = iconWidth + scoreWidth;
  rankIcon->setPosition(bannerX + iconWidth / 2 - pairWidth / 2, bannerY + bannerSize.height / 2 - iconHeight / 2 - 36);
  score->setPosition(rankIcon->getPositionX() + iconWidth / 2 + scoreWidth / 2, rankIcon->getPositionY());
  _container->addChild(rankIcon);
  _container->addChild(score);

  auto* name = cardLabel(_goods.name, 0.7f);
  name->setName("GoodsName");
  name->setPosition(frame->getPositionX(),
                    frame->getPositionY() - frame->getContentSize().height / 2 - name->getBoundingBox().size.height / 2 + 8);
  _container->addChild(name);

  if (_goods.goodsType == 0 && _goods.equipmentPart >= 11 && _goods.equipmentPart <= 14) {
    IconSprite::addClawMark(frame);
  }
  buildKindLines(bannerX, bannerY);

  // The card stops with 10 units of its left side off screen: a banner 400 wide moves from x =
  // -200 to 190. The guide waits for the end of the move because it may point at the container's
  // position.
  _container->runAction(Sequence::create(MoveTo::create(0.2f, Vec2(bannerSize.width / 2 - 10, _container->getPositionY())),
                                         CallFunc::create([this]() { triggerGuide(); }), nullptr));
}

void GetGoodsLayer::buildKindLines(float bannerX, float bannerY)
{
  if (_goods.goodsType == 1 || _goods.goodsType == 2) {
    // The line width applies before the 0.7 scale: a banner 400 wide wraps at 350, which is 245 on
    // screen.
    auto* description = cardLabel(_goods.description, 0.7f, static_cast<int>(_banner->getContentSize().width - 50));
    description->setName("Description");
    description->setPosition(bannerX, bannerY - 70);
    _container->addChild(description);
    return;
  }
  if (_goods.goodsType != 0) return;

  // The text "0" gives both labels the height of one line, which the placing below needs before
  // the real texts are set.
  _lines[0] = cardLabel("0", 0.7f);
  _lines[1] = cardLabel("0", 0.7f);
  _lines[0]->setPosition(bannerX, bannerY - 53);
  _lines[1]->setPosition(bannerX, bannerY - 53 - _lines[0]->getBoundingBox().size.height / 2 -
                                      _lines[1]->getBoundingBox().size.height / 2);
  _container->addChild(_lines[0]);
  _container->addChild(_lines[1]);

  std::string first;
  std::string second;
  // Part 1 shows attack and speed, part 11 attack alone, and the listed armour-like cases defence
  // and life. For other parts both lines become empty.
  switch (_goods.equipmentPart) {
    case 1:
      first = attackLine(_goods);
      second = AttackSpeedGrade::text(_goods.speed);
      break;
    case 11: first = attackLine(_goods); break;
    case 2: case 3: case 4: case 5: case 6: case 12: case 13:
      first = defenceLine(_goods);
      second = lifeLine(_goods);
      break;
    default: break;
  }
  _lines[0]->setString(first);
  _lines[1]->setString(second);
}

void GetGoodsLayer::triggerGuide()
{
  // This test comes first and returns, so such goods start guide 5 whatever their goodsType is.
  if (_goods.itemTableType == 2) {
    GuideHooks::triggerItemBarGuide(5);
    return;
  }
  if (_goods.goodsType == 0) GuideHooks::triggerItemBarGuide(2);
  if (_goods.goodsType == 1) GuideHooks::triggerItemBarGuide(1);
  if (_goods.goodsType == 2) {
    // The container's position is in its parent's space, so the parent does the conversion to
    // world space.
    GuideHooks::showNoviceGuide(1000025, _container->getParent()->convertToWorldSpace(_container->getPosition()));
  }
}

void GetGoodsLayer::hideAnim(float /*delay*/)
{
  const float bannerWidth = _banner->getContentSize().width;
  // Returns to the x where the slide in began. The removal comes last in the sequence, so the card
  // is gone only once it is out of view.
  _container->runAction(Sequence::create(MoveTo::create(0.2f, Vec2(-bannerWidth / 2, _container->getPositionY())),
                                         CallFunc::create([this]() { removeFromParentAndCleanup(true); }), nullptr));
}
