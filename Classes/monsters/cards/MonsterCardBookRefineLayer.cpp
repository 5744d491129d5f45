/*
 * Draws the card book's level, progress and next-level gains, and offers a gold and a diamond
 * refine side by side. A button calls refine, which leaves the decision to MonsterCardManager and
 * acts on the result code; a success rebuilds the whole panel through refreshView. Nothing on the
 * panel is updated in place, so the manager's current values are read again at each rebuild.
 * _shownLevel carries the earlier level into an animated rebuild, which is how a level-up is told
 * from a plain gain.
 */
#include "monsters/cards/MonsterCardBookRefineLayer.h"

#include "ui/FilterSprite.h"
#include "monsters/cards/CardTableValues.h"
#include "monsters/cards/CardUi.h"
#include "monsters/cards/MonsterCardManager.h"
#include "state/GameController.h"
#include "ui/BackKey.h"
#include "ui/IapShopPresenter.h"
#include "ui/ModalFrameLayer.h"

#include "cocos2d/spine/SkeletonAnimation.h"

#include <algorithm>

USING_NS_CC;

namespace {
const Color3B kText(82, 67, 28);
const Color3B kRed(255, 20, 20);
// Handed unchanged to refineCardBook, so these numbers have to agree with the manager's.
constexpr int kGold = 1;
constexpr int kDiamond = 2;
constexpr const char* kLevelUpJson = "mostercard_jinglian_levelup.json";
constexpr const char* kLevelUpAtlas = "mostercard_jinglian_levelup.atlas";
constexpr const char* kBookLightJson = "mostercard_jinglian_booklight.json";
constexpr const char* kBookLightAtlas = "mostercard_jinglian_booklight.atlas";
}  // namespace

MonsterCardBookRefineLayer* MonsterCardBookRefineLayer::create()
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) MonsterCardBookRefineLayer(), [](MonsterCardBookRefineLayer* object) { return object->initView(); });
}

bool MonsterCardBookRefineLayer::initView()
{
  if (!Layer::init()) return false;
  cardui::loadSheets();
  ModalFrameLayer* frame = ModalFrameLayer::addTo(this, Color4B(0, 0, 0, 150));
  const Size win = Director::getInstance()->getWinSize();
  _panel = cardui::sprite("ui_card_bg_05.png");
  _panel->setPosition(win.width / 2, win.height / 2);
  addChild(_panel);
  _shownLevel = MonsterCardManager::getInstance()->getLevel();
  refreshView(false);
  const auto close = [this] { removeFromParent(); };
  frame->closeOnReleaseOutside(ModalFrameLayer::centredInWindow(_panel), close);
  BackKey::bind(this, close);
  return true;
}

// Runs one refine of the given kind. Diamonds give the tap sound at once, while gold gives it only
// together with the message that gold is short. Result codes other than the three handled here
// leave the panel as it is.
void MonsterCardBookRefineLayer::refine(int kind)
{
  MonsterCardManager* cards = MonsterCardManager::getInstance();
  if (kind == kDiamond) cardui::playTap();
  const int result = cards->refineCardBook(kind);
  if (result == CardResult::kDone) {
    refreshView(true);
  } else if (result == CardResult::kNoGold) {
    cardui::playTap();
    cardui::showMessage("700019");
  } else if (result == CardResult::kNoDiamond) {
    cardui::askQuestion(cardui::text("700028"), [] { IapShopPresenter::open(nullptr); });
  }
}

// Rebuilds everything on the panel's picture. With animate it also plays the effects of a refine
// that has just succeeded, which take their positions from the new bar and book and so come last.
void MonsterCardBookRefineLayer::refreshView(bool animate)
{
  _panel->stopAllActions();
  _panel->removeAllChildren();
  MonsterCardManager* cards = MonsterCardManager::getInstance();
  const int level = cards->getLevel();
  // At the top level there is no next level to describe, so the panel stays bare; the old children
  // are gone by then.
  if (level >= CardLimits::kMaxBookLevel) return;
  const Size size = _panel->getContentSize();
  const float pw = size.width;
  const float ph = size.height;
  const int need = cards->expToNextLevel();
  const int exp = cards->getExp();
  // The float casts keep the division from cutting to zero: 30 of 120 gives 25. The cap holds the
  // bar at full when exp exceeds the need, and a need of zero or less counts as full.
  const float percent = need > 0 ? std::min(100.0f, static_cast<float>(exp) / static_cast<float>(need) * 100) : 100;

  Sprite* book = cardui::sprite("ui_card_book_02.png");
  book->setScale(0.6f);
  book->setPosition(pw / 2, ph - 97);
  _panel->addChild(book);
  Sprite* badge = cardui::sprite("ui_card_grade_01.png");
  badge->setPosition(63, ph - 190);
  _panel->addChild(badge, 2);
  Label* levelLabel = cardui::label("font-gaming.fnt", std::to_string(level), 0.6f, cardui::kLight);
  levelLabel->setPosition(badge->getContentSize().width / 2 + 1, badge->getContentSize().height / 2);
  badge->addChild(levelLabel);
  Sprite* barBack = cardui::sprite("ui_card_splitline_03.png");
  barBack->setAnchorPoint(Vec2(0, 0.5f));
  barBack->setPosition(badge->getPositionX() - 15, badge->getPositionY());
  _panel->addChild(barBack);
  // Filled from the left by the share of the level's need.
  auto* bar = ProgressTimer::create(cardui::sprite("ui_card_splitline_05.png"));
  bar->setName("expBar");
  bar->setType(ProgressTimer::Type::BAR);
  bar->setAnchorPoint(Vec2(0, 0.5f));
  bar->setMidpoint(Vec2::ZERO);
  bar->setBarChangeRate(Vec2(1.0f, 0.0f));
  bar->setPercentage(percent);
  // Both sprites are placed by their left edge, so half the difference in width centres the bar on
  // its back: widths of 400 and 380 shift it by 10.
  bar->setPosition(barBack->getPositionX() + barBack->getContentSize().width / 2 - bar->getContentSize().width / 2,
                   barBack->getPositionY() - 1.5f);
  _panel->addChild(bar);
  Label* expText = cardui::label("font-gaming.fnt", StringUtils::format("%d/%d", exp, need), 0.55f, cardui::kLight);
  expText->setName("expText");
  expText->setPosition(pw / 2 + 20, badge->getPositionY() - 2);
  _panel->addChild(expText, 3);
  Label* about = cardui::label("font_text_content.fnt", cardui::text("560023"), 0.6f, kText);
  about->setAlignment(TextHAlignment::CENTER);
  about->setName("about");
  about->setMaxLineWidth(350);
  about->setPosition(pw / 2, 304);
  _panel->addChild(about);
  Sprite* strip = cardui::sprite("ui_card_line_03.png");
  strip->setPosition(pw / 2, 258);
  _panel->addChild(strip);
  Label* gains = cardui::label("font_text_content.fnt", cardui::text("560024"), 0.75f, kText);
  gains->setName("gainsCaption");
  // The caption shrinks to at most 120 wide and never grows past 0.75: a width of 240 gives 0.5,
  // one of 100 stays at 0.75. Empty text has no width and would divide by zero.
  if (gains->getContentSize().width > 0) gains->setScale(std::min(0.75f, 120 / gains->getContentSize().width));
  gains->setPosition(strip->getContentSize().width / 2, 8);
  strip->addChild(gains);
  std::vector<std::string> lines{cardui::formatText("560025", level + 1)};
  const int barsNow = cardtables::intOf(cardtables::rowOf(cards->bookMap, level), "castingBar");
  const int barsNext = cardtables::intOf(cardtables::rowOf(cards->bookMap, level + 1), "castingBar");
  if (barsNow < barsNext) lines.push_back(cardui::formatText("560026", barsNext - barsNow));
  int opening = 0;
  for (const auto& entry : cards->mosaicMap) {
    // The type is tested first because asValueMap is only valid on a map. At level 4 this counts
    // the entries whose cardbookLevel is 5.
    if (entry.second.getType() == Value::Type::MAP &&
        cardtables::intOf(&entry.second.asValueMap(), "cardbookLevel") == level + 1) {
      ++opening;
    }
  }
  if (opening > 0) lines.push_back(cardui::formatText("560027", opening));
  for (size_t i = 0; i < lines.size(); ++i) {
    Label* line = cardui::label("font_text_content.fnt", lines[i], 0.6f, kText);
    line->setName(StringUtils::format("gain%zu", i));
    line->setPosition(pw / 2, 232 - 24 * static_cast<float>(i));
    _panel->addChild(line);
  }
  // One column of the panel per kind, with its table fields and text, so that the loop below
  // builds both the same way.
  struct Side {
    int kind;
    int done;
    float x;
    const char* frame;
    const char* price;
    const char* exp;
    const char* expText;
  };
  // The counts are capped at 10 so that the remainder below can't turn negative: 12 done shows
  // 0/10.
  const Side sides[] = {
      {kGold, std::min(cards->getOrdinaryNumber(), 10), 132, "ui_card_btn_1_refine_02.png", "goldconsume", "goldexp", "560033"},
      {kDiamond, std::min(cards->getSpecialNumber(), 10), pw - 122, "ui_card_btn_1_refine_01.png", "diamondconsume",
       "diamondexp", "560034"}};
  for (const Side& side : sides) {
    const bool available = side.done < CardLimits::kRefinesPerDay;
    // The price and gain are those of the next refine: after 3 done, row 4 is read. Once the day's
    // refines are used up the index stays on the last row, so the grey button still shows figures.
    const ValueMap* row = cardtables::rowOf(cards->refineMap, std::min(side.done + 1, CardLimits::kRefinesPerDay));
    Sprite* countStrip = cardui::sprite("ui_card_title_05.png");
    countStrip->setPosition(side.x, 125);
    _panel->addChild(countStrip);
    Label* count = cardui::label("font_text_content.fnt", StringUtils::format("%d/%d", 10 - side.done, 10), 0.6f,
                                 available ? cardui::kBrown : kRed);
    count->setName(side.kind == kGold ? "goldCount" : "diamondCount");
    count->setPosition(countStrip->getContentSize().width / 2, countStrip->getContentSize().height / 2);
    countStrip->addChild(count);
    Node* buttonNode = nullptr;
    if (available) {
      // A copy for the lambda, which runs after side and the array are gone.
      const int kind = side.kind;
      buttonNode = cardui::button(side.frame, side.kind == kGold ? "goldRefine" : "diamondRefine",
                                  [this, kind] { refine(kind); });
    } else {
      auto* grey = cardui::filterSprite(side.frame);
      grey->setName(side.kind == kGold ? "goldRefineGrey" : "diamondRefineGrey");
      grey->setFilterMat(GameController::getInstance()->getColorMatrix());
      buttonNode = grey;
    }
    buttonNode->setPosition(side.x, 86);
    _panel->addChild(buttonNode);
    Label* price = cardui::label("font-gaming.fnt", std::to_string(cardtables::intOf(row, side.price)), 0.7f,
                                 available ? cardui::kLight : Color3B(180, 180, 180));
    price->setName(side.kind == kGold ? "goldPrice" : "diamondPrice");
    // Left of the currency the button's picture carries.
    price->setPosition(side.x - 13, 86);
    _panel->addChild(price, 1);
    Label* gain = cardui::label("font_text_content.fnt", cardui::formatText(side.expText, cardtables::intOf(row, side.exp)),
                                0.55f, Color3B(78, 61, 22));
    gain->setAlignment(TextHAlignment::CENTER);
    gain->setName(side.kind == kGold ? "goldGain" : "diamondGain");
    gain->setMaxLineWidth(160);
    gain->setPosition(side.x, 43);
    _panel->addChild(gain);
  }
  if (animate) {
    // The bar's flare, the bigger one with the book's light on a level-up.
    const bool levelUp = _shownLevel < level;
    if (auto* flare = spine::SkeletonAnimation::createWithFile(kLevelUpJson, kLevelUpAtlas, 1.0f)) {
      flare->setName("refineBarEffect");
      flare->setPosition(barBack->getPositionX() + barBack->getContentSize().width / 2, barBack->getPositionY());
      flare->setAnimation(0, levelUp ? "trigger_2" : "trigger_1", false);
      _panel->addChild(flare, 5);
    }
    if (levelUp) {
      if (auto* light = spine::SkeletonAnimation::createWithFile(kBookLightJson, kBookLightAtlas, 1.0f)) {
        light->setName("refineBookLight");
        light->setPosition(book->getPosition());
        light->setAnimation(0, "trigger", false);
        _panel->addChild(light, 5);
      }
    }
    // Must follow the test above; the next refine within this level then plays the small flare.
    _shownLevel = level;
  }
}
