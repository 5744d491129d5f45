/*
 * Builds the casting page and keeps its slot rows up to date. init only makes an empty container
 * of the right size and asks for the server time; createView fills it when the answer arrives, and
 * without an answer the page stays empty. From then on each casting event leads to refreshSlots,
 * which throws all rows away and makes new ones from the card manager's records. The rows send
 * that event themselves after a successful action, which closes the circle.
 */
#include "monsters/cards/MonsterCastingCardLayer.h"

#include "monsters/cards/CardUi.h"
#include "monsters/cards/MonsterCardBookRefineLayer.h"
#include "monsters/cards/MonsterCardManager.h"
#include "monsters/cards/MonsterCastingCardCell.h"
#include "net/ScreenKind.h"
#include "state/GameController.h"

#include "cocos2d/spine/SkeletonAnimation.h"
#include "ui/LabelFit.h"

#include <algorithm>

USING_NS_CC;

namespace {
constexpr float kWidth = 612;
constexpr float kListWidth = 500;
constexpr float kListHeight = 480;
constexpr float kRowPitch = 152;
constexpr float kDesignHeight = 1136;
constexpr int kRefineGuide = 1000069;
constexpr int kSlotsGuide = 1000070;

std::string bookTitle()
{
  const int level = MonsterCardManager::getInstance()->getLevel();
  const char* format = GameController::getInstance()->getIsChinese() ? "%s 等级.%d" : "%s Lv.%d";
  return StringUtils::format(format, cardui::text("560001").c_str(), level);
}
}  // namespace

MonsterCastingCardLayer* MonsterCastingCardLayer::create(float heightFactor)
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) MonsterCastingCardLayer(), [&](MonsterCastingCardLayer* object) { return object->init(heightFactor); });
}

MonsterCastingCardLayer::~MonsterCastingCardLayer()
{
  // The listener's callback holds this page, so it must not outlive it. It is null when the view
  // was never built.
  if (_listener) Director::getInstance()->getEventDispatcher()->removeEventListener(_listener);
  // Balances the retain in init.
  if (_container) _container->release();
}

bool MonsterCastingCardLayer::init(float heightFactor)
{
  if (!Node::init()) return false;
  cardui::loadSheets();
  _heightFactor = heightFactor;
  _container = Node::create();
  // The container gets its parent only in createView, which may run frames later. Without the
  // retain the autorelease pool would free it before then.
  _container->retain();
  _container->setContentSize(Size(kWidth, 940 * heightFactor));
  // The size is set at once, so the page can be placed before its content is there.
  setContentSize(_container->getContentSize());
  cardui::askServerTime(this, [this](bool succeeded) {
    if (succeeded) {
      createView();
    } else {
      // Without the server's time the castings cannot be timed: the page stays empty.
      log("casting page: the server time is not available");
    }
  });
  return true;
}

void MonsterCastingCardLayer::createView()
{
  const Size size = _container->getContentSize();
  // A tablet's window shorter than the design height shrinks the page to fit.
  const float windowHeight = Director::getInstance()->getWinSize().height;
  // A window 1024 high gives a scale of about 0.9.
  if (isIPadScreen() && windowHeight < kDesignHeight) _container->setScale(windowHeight / kDesignHeight);
  addChild(_container);
  // Added first, so the title strip, the book and the footer are drawn over the slot list.
  _slotHolder = Node::create();
  _slotHolder->setAnchorPoint(Vec2::ZERO);
  _container->addChild(_slotHolder);
  Sprite* strip = cardui::sprite("ui_card_title_02.png");
  strip->setPosition(size.width / 2, size.height - 72);
  _container->addChild(strip);
  _bookTitleLabel = cardui::label("font_title.fnt", bookTitle(), 0.85f, cardui::kLight);
  _bookTitleLabel->setName("bookTitle");
  _bookTitleLabel->setPosition(strip->getContentSize().width / 2, strip->getContentSize().height / 2);
  strip->addChild(_bookTitleLabel);
  const Vec2 bookAt(size.width / 2, size.height - 240);
  _bookSpine = spine::SkeletonAnimation::createWithFile("mostercard_bookclose.json", "mostercard_bookclose.atlas", 1.0f);
  // If the animation cannot be loaded, the page goes on without the book.
  if (_bookSpine) {
    _bookSpine->setPosition(bookAt);
    _bookSpine->setAnimation(0, "idle", true);
    _container->addChild(_bookSpine);
  }
  Sprite* line = cardui::sprite("ui_card_line_02.png");
  line->setAnchorPoint(Vec2(0.5f, 0));
  line->setPosition(size.width / 2, 0);
  _container->addChild(line);
  Sprite* footer = cardui::sprite("ui_card_titlebg.png");
  footer->setPosition(size.width / 2, line->getContentSize().height - 10);
  _container->addChild(footer);
  Label* rule = cardui::label("font_text_content.fnt", cardui::text("560020"), 0.85f, Color3B(255, 240, 204));
  LabelFit::shrinkInto(rule, cocos2d::Size(footer->getContentSize().width - 10, footer->getContentSize().height), 0.85f);
  rule->setPosition(footer->getContentSize().width / 2, footer->getContentSize().height / 2);
  footer->addChild(rule);
  _refineMenu = cardui::button("ui_card_btn_refine.png", "refine", [this] { clickRefine(); });
  _refineMenu->setPosition(bookAt.x + 186, bookAt.y);
  _container->addChild(_refineMenu);
  // Registered only after the slot holder exists, since refreshSlots uses it unchecked. isBuilt
  // turns true here.
  _listener = Director::getInstance()->getEventDispatcher()->addCustomEventListener(
      MonsterCardManager::kCastingEvent, [this](EventCustom*) { refreshSlots(); });
  // The event reports later changes only, so the first filling is done by hand.
  refreshSlots();
  checkGuide();
}

// The positions are passed as functions and converted to world space when called, which takes the
// container's scale into account.
void MonsterCastingCardLayer::checkGuide()
{
  // First the refine button, then the slot list.
  cardui::checkGuideSteps(
      this, kRefineGuide, [this] { return _refineMenu->getParent()->convertToWorldSpace(_refineMenu->getPosition()); },
      kSlotsGuide, [this] { return _container->convertToWorldSpace(Vec2(_container->getContentSize().width / 2, 268.5f)); });
}

void MonsterCastingCardLayer::refreshSlots()
{
  MonsterCardManager* cards = MonsterCardManager::getInstance();
  if (_bookTitleLabel) _bookTitleLabel->setString(bookTitle());
  if (_slotScrollView) _slotScrollView->removeFromParent();
  // The old scroll view went with its rows, so the pointer is cleared before the new one is made.
  // The list starts at its top again after each rebuild.
  _slotScrollView = nullptr;
  _slotHolder->removeAllChildren();
  _slotMap.clear();
  // Gives every slot a place even if it has no record. The map also sorts the rows by slot number.
  for (int slot = 1; slot <= CardLimits::kCastingSlots; ++slot) _slotMap[slot] = nullptr;
  // Must run before the records are read, so that the rows show its outcome.
  cards->repairCasting();
  for (const CastingPtr& casting : cards->getCastingDataVec()) _slotMap[casting->slot] = casting;
  auto* content = Layer::create();
  content->setContentSize(Size(kListWidth, kListHeight));
  content->setAnchorPoint(Vec2(0, 1));
  _slotList = content;
  _slotScrollView = extension::ScrollView::create(Size(kListWidth, kListHeight));
  _slotScrollView->addChild(content);
  _slotScrollView->setDirection(extension::ScrollView::Direction::VERTICAL);
  _slotScrollView->setAnchorPoint(Vec2::ZERO);
  _slotScrollView->setPosition(65, 10);
  _slotScrollView->setDelegate(this);
  _slotHolder->addChild(_slotScrollView);
  float y = 5;
  for (const auto& [slot, casting] : _slotMap) {
    auto* cell = MonsterCastingCardCell::create(slot, casting);
    cell->setName(StringUtils::format("slot%d", slot));
    const Size size = cell->getContentSize();
    // The rows hang below the content's origin: the top of the first is at -5, that of the second
    // at -157.
    cell->setPosition(1 + size.width / 2, -y - size.height / 2);
    content->addChild(cell);
    y += kRowPitch;
  }
  const float height = std::max(y, kListHeight);
  // Lifts the origin to the upper edge, which brings the rows with their negative heights into the
  // visible area.
  content->setPosition(0, height);
  _slotScrollView->setContentSize(Size(content->getBoundingBox().size.width, height));
  // Offset 0 would show the lower end. Five rows give a height of 765, and the offset of 480 - 765
  // = -285 shows the first row.
  if (height > kListHeight) _slotScrollView->setContentOffset(Vec2(0, kListHeight - height), false);
}

void MonsterCastingCardLayer::clickRefine()
{
  cardui::playTap();
  // At the highest book level there is nothing left to refine, so a message takes the place of the
  // refine window.
  if (MonsterCardManager::getInstance()->getLevel() < CardLimits::kMaxBookLevel) {
    cardui::addToRunningScene(MonsterCardBookRefineLayer::create());
  } else {
    cardui::showMessage("5192252");
  }
}
