/*
 * Builds a panel of one monster's figures and slides it in from the left edge. create runs init,
 * which retains the monster and calls buildPanel; the destructor releases it. Everything visible
 * hangs under one container node, so a single move action carries the whole box. The figures are
 * read once while building, so later changes to the monster do not show.
 */
#include "ghost/MonsterBoxLayer.h"

#include "actors/MonsterBase.h"
#include "items/GoodsDetailBox.h"
#include "monsters/MonsterElementRow.h"
#include "state/GameController.h"
#include "ui/LocalString.h"

#include <array>

USING_NS_CC;

namespace {

constexpr const char* kFont = "font_text_content.fnt";
constexpr float kFigureScale = 0.57f;
constexpr float kValueScale = 0.6f;
// Compared with GameController::getLanguage to choose between the experience picture and the text
// mark.
constexpr int kSimplifiedChinese = 1;
const Color3B kWhite(255, 255, 255);
const Color3B kGrey(76, 76, 76);
const Color3B kXpColour(252, 179, 0);
constexpr const char* kXpText = "511093";  // the short experience mark

std::string text(int id) { return LocalString::getLocalString(std::to_string(id)); }


// Building a std::string from a null pointer is undefined, so a missing name becomes empty text.
std::string nameOf(const __String* value) { return value ? value->getCString() : std::string(); }

}  // namespace

MonsterBoxLayer* MonsterBoxLayer::create(MonsterBase* monster)
{
  auto* layer = new (std::nothrow) MonsterBoxLayer();
  if (layer && layer->init(monster)) {
    layer->autorelease();
    return layer;
  }
  // When init fails in the base class the monster is not yet stored, so the destructor has nothing
  // to release here.
  delete layer;
  return nullptr;
}

MonsterBoxLayer::~MonsterBoxLayer()
{
  // Balances the retain in init; without it the monster would leak.
  if (_monster) _monster->release();
}

const char* MonsterBoxLayer::elementWord(int element) { return MonsterElementRow::elementWord(element); }

// Takes the label's unscaled width. A width of 200 takes 120 points at 0.6 and keeps that scale;
// 300 would take 180, so the scale becomes 0.6 * 150 / 180 = 0.5 and the name fills exactly 150.
// Width 0 never reaches the division.
float MonsterBoxLayer::nameScale(float widthAtScaleOne)
{
  const float width = widthAtScaleOne * kValueScale;
  return width >= kNameWidth ? kValueScale * kNameWidth / width : kValueScale;
}

bool MonsterBoxLayer::init(MonsterBase* monster)
{
  if (!Layer::init()) return false;
  _monster = monster;
  // The box keeps its own reference, so the monster outlives any release elsewhere while the box
  // exists. A null monster is allowed and gives a bare panel.
  if (_monster) _monster->retain();
  buildPanel();
  return true;
}

Node* MonsterBoxLayer::createElementRow(int element, const MonsterBase* monster, const std::string& font, const Color3B& valueColour,
                                        const Color3B& mutedColour, bool notMet, int mutedOpacity)
{
  return MonsterElementRow::create(element, monster, font, valueColour, mutedColour, notMet, mutedOpacity);
}

void MonsterBoxLayer::buildPanel()
{
  SpriteFrameCache* frames = SpriteFrameCache::getInstance();
  for (const char* sheet : {"ghostisland_ui.plist", "box_quality_sheet.plist", "game_ui_ItemMonsterInfo.plist", "icon_monsterhead_sheet.plist",
                            "general_ui_symbol.plist", "general_icon_monster.plist"}) {
    // The sprites below are looked up by frame name, so their sheets must be in the cache first.
    frames->addSpriteFramesWithFile(sheet);
  }
  const Size win = Director::getInstance()->getWinSize();
  _container = Node::create();
  _container->setName("MonsterBoxContainer");
  addChild(_container);
  _panel = Sprite::createWithSpriteFrameName("ui_banner_gaming_monsterinfo.png");
  _panel->setName("MonsterBoxPanel");
  _container->addChild(_panel);
  const Size panel = _panel->getContentSize();
  // The desktop window has no unsafe band at its top.
  const float topBand = 0;
  // The panel is centred on the container, hence the half height: its top edge ends up kTopGap
  // below the top of the window.
  const float y = win.height - panel.height / 2 - kTopGap - topBand;
  // Half a panel width left of zero puts the panel's right edge at x = 0, just out of view, ready
  // to slide in.
  _container->setPosition(-panel.width / 2, y);
  // Without a monster the panel stays out of view, because the slide is started further down.
  if (!_monster) return;

  // Positions from here on are relative to the panel's centre, which is the container's origin.
  const float left = -panel.width / 2;
  const float top = panel.height / 2;
  const bool elite = _monster->grade > 0;
  Sprite* head = Sprite::createWithSpriteFrameName(elite ? "icon_monsterhead_banner_elite.png" : "icon_monsterhead_banner_normal.png");
  head->setName("MonsterBoxHead");
  head->setAnchorPoint(Vec2(0, 1));
  head->setPosition(left + 18, top - 25);
  _container->addChild(head);
  // The head is anchored at its top left corner, so its centre lies half a width right and half a
  // height down. The icon and the elite cover share this point.
  const Vec2 headCentre(head->getPositionX() + head->getContentSize().width / 2, head->getPositionY() - head->getContentSize().height / 2);
  Sprite* icon = Sprite::createWithSpriteFrameName(nameOf(_monster->getMonsterIcon()));
  icon->setName("MonsterBoxIcon");
  icon->setPosition(headCentre);
  _container->addChild(icon);
  if (elite) {
    Sprite* cover = Sprite::createWithSpriteFrameName("icon_monsterhead_cover_elite.png");
    cover->setName("MonsterBoxEliteCover");
    cover->setPosition(headCentre);
    _container->addChild(cover);
  }
  const float headRight = head->getPositionX() + head->getContentSize().width;
  Label* name = Label::createWithBMFont(kFont, nameOf(_monster->getMonsterName()));
  name->setName("MonsterBoxName");
  name->setAnchorPoint(Vec2(0, 0));
  // getContentSize ignores the node's scale, so the width measured here is the one at scale one
  // that nameScale expects.
  name->setScale(nameScale(name->getContentSize().width));
  name->setPosition(headRight, headCentre.y + 3);
  _container->addChild(name);
  Sprite* coin = Sprite::createWithSpriteFrameName("symbol_gaming_money.png");
  coin->setScale(kValueScale);
  coin->setAnchorPoint(Vec2(0, 1));
  coin->setPosition(headRight - 2, headCentre.y);
  _container->addChild(coin);
  // The content size is unscaled, so the coin's drawn width and height need the factor.
  const float coinRight = coin->getPositionX() + coin->getContentSize().width * kValueScale;
  // The coin hangs by its top edge from the head's centre line; half its drawn height below is the
  // middle line for gold and experience.
  const float rowY = headCentre.y - coin->getContentSize().height * kValueScale / 2;
  Label* gold = Label::createWithBMFont(kFont, std::to_string(_monster->gold));
  gold->setName("MonsterBoxGold");
  gold->setScale(kValueScale);
  gold->setAnchorPoint(Vec2(0, 0.5f));
  gold->setPosition(coinRight + 2, rowY);
  _container->addChild(gold);
  // Picture and text mark differ in type and scale, so both end up in one Node pointer and share
  // the placement below.
  Node* xp = nullptr;
  if (GameController::getLanguage() == kSimplifiedChinese) {
    auto* mark = Sprite::createWithSpriteFrameName("symbol_gaming_xp_cn.png");
    mark->setScale(0.8f);
    xp = mark;
  } else {
    Label* mark = Label::createWithBMFont(kFont, LocalString::getLocalString(kXpText));
    mark->setScale(kValueScale);
    mark->setColor(kXpColour);
    xp = mark;
  }
  xp->setName("MonsterBoxXpMark");
  xp->setAnchorPoint(Vec2(0, 0.5f));
  // Measured from the coin and not from the gold label, so the experience column stays put
  // whatever the gold's number of digits.
  xp->setPosition(coin->getPositionX() + 80, rowY);
  _container->addChild(xp);
  Label* exp = Label::createWithBMFont(kFont, std::to_string(_monster->exp));
  exp->setName("MonsterBoxExp");
  exp->setScale(kValueScale);
  exp->setAnchorPoint(Vec2(0, 0.5f));
  // The mark's scale is 0.8 or 0.6 depending on the language, so it is read back from the node.
  exp->setPosition(xp->getPositionX() + xp->getContentSize().width * xp->getScale() + 2, rowY);
  _container->addChild(exp);

  // Ends with the panel's left edge 10 points outside the window. Children added after this line
  // move along, as the action runs on the container.
  _container->runAction(MoveTo::create(kSlideSeconds, Vec2(panel.width / 2 - 10, y)));

  // Makes one figure label; the anchor decides the side it grows from, left for attack and health,
  // right for speed and defence, so long values extend inwards.
  const auto figure = [this](const std::string& shown, const char* labelName, const Vec2& anchor, const Vec2& at) {
    Label* label = Label::createWithBMFont(kFont, shown);
    label->setName(labelName);
    label->setScale(kFigureScale);
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    _container->addChild(label);
    return label;
  };
  const float right = panel.width / 2 - 40;
  Label* attack = figure(text(kAttackText) + " " + std::to_string(_monster->atkMin) + "-" + std::to_string(_monster->atkMax),
                         "MonsterBoxAttack", Vec2(0, 0.5f), Vec2(left + 28, 95));
  figure(GoodsDetailBox::getRateGradeText(_monster->speed), "MonsterBoxSpeed", Vec2(1, 0.5f), Vec2(right, 95));
  // The second line of figures sits one drawn attack label lower, so it follows the font's height.
  const float below = 95 - attack->getContentSize().height * kFigureScale;
  figure(text(kHealthText) + " " + std::to_string(_monster->maxHp), "MonsterBoxHealth", Vec2(0, 0.5f), Vec2(left + 28, below));
  figure(text(kDefenceText) + " " + std::to_string(_monster->defence), "MonsterBoxDefence", Vec2(1, 0.5f), Vec2(right, below));

  for (int element = 1; element <= 5; ++element) {
    Node* row = createElementRow(element, _monster, kFont, kWhite, kGrey, false, 255);
    row->setTag(element - 1);
    // Rows are 38 points apart, going down from 27 for element 1 to -125 for element 5. Tags count
    // from 0, one less than the element.
    row->setPosition(0, 27 - 38 * (element - 1));
    _container->addChild(row);
  }

  const int weak = _monster->weakPoint;
  // Weak point 0 means none and shows "--". A value outside 0 to 5 gets the label without dashes
  // or icon.
  Label* weakLabel = Label::createWithBMFont(kFont, weak == 0 ? text(kWeakText) + "--" : text(kWeakText));
  weakLabel->setName("MonsterBoxWeak");
  weakLabel->setAnchorPoint(Vec2(0.5f, 0));
  weakLabel->setPosition(-15, -panel.height / 2 + 37);
  _container->addChild(weakLabel);
  if (weak >= 1 && weak <= 5) {
    Sprite* mark = Sprite::createWithSpriteFrameName(std::string("symbol_monsterattribute_") + elementWord(weak) + "_0.png");
    mark->setName("MonsterBoxWeakIcon");
    mark->setAnchorPoint(Vec2(0, 0.5f));
    // The label is centred on x = -15 and unscaled, so half its width further is its right edge,
    // where the icon begins.
    mark->setPosition(-15 + weakLabel->getContentSize().width / 2,
                      weakLabel->getPositionY() + weakLabel->getContentSize().height / 2);
    _container->addChild(mark);
  }
}
