/*
 * Fills the tavern board with its title, overlay and a scrolling two-column list of race cards.
 * showView does all the work and can run again at any time: it clears the board, makes a card for
 * each entry of the race table, sorts the cards, and only then places them and sizes the content.
 * Each card is given showView as its callback, so a change to one race refreshes the state and
 * order of them all.
 */
#include "hero/BarLayer.h"

#include "hero/BarCell.h"
#include "hero/ZevuziDodOrazeru.h"
#include "ui/LocalString.h"

#include <algorithm>
#include <cstdlib>
#include <new>

USING_NS_CC;

namespace {

constexpr float kListWidth = 466;
constexpr float kListHeight = 777;
constexpr float kRowHeight = 326;
const Color3B kTitleColour(255, 244, 208);

}  // namespace

BarLayer::BarLayer()
{
  setName("BarLayer");
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("race.plist");
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("race_btn.plist");
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_tips.plist");
}

BarLayer::~BarLayer()
{
  SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("race.plist");
  SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("race_btn.plist");
}

BarLayer* BarLayer::create(std::function<void()> onClose)
{
  return autoreleaseIfInit(new (std::nothrow) BarLayer(), [&](BarLayer* layer) { return layer->initBoard(std::move(onClose), nullptr); });
}

// An odd last card takes a row of its own, and the result is never lower than the window. Five
// cards make 3 rows and 14 + 3 * 326 = 992; four make 666, which is raised to 777.
float BarLayer::contentHeight(size_t count)
{
  const size_t rows = (count + 1) / 2;
  return std::max(14 + kRowHeight * static_cast<float>(rows), kListHeight);
}

void BarLayer::showView()
{
  if (scrollView) scrollView->removeFromParent();
  scrollView = nullptr;
  board->removeAllChildren();
  const Size size = board->getContentSize();
  Sprite* shade = Sprite::createWithSpriteFrameName("ui_tavern_black.png");
  shade->setAnchorPoint(Vec2(0.5f, 1));
  shade->setPosition(size.width / 2, size.height);
  board->addChild(shade, -1);
  Label* title = Label::createWithBMFont("font_title.fnt", LocalString::getLocalString("540001"));
  title->setColor(kTitleColour);
  title->setPosition(size.width / 2, size.height - 208);
  board->addChild(title);
  Sprite* overlay = Sprite::create(kOverlayPicture);
  overlay->setName(kOverlayPicture);
  overlay->setAnchorPoint(Vec2::ZERO);
  overlay->setPosition(54, 90);
  // Z-order 10 keeps the overlay above the scroll view, which is added later at the default 0.
  board->addChild(overlay, 10);
  Label* subtitle = Label::createWithBMFont("font_title.fnt", LocalString::getLocalString("540010"));
  subtitle->setColor(kTitleColour);
  subtitle->setPosition(size.width / 2, size.height - 286);
  board->addChild(subtitle);

  // The old cards left with the old scroll view, so their pointers must go before new ones are
  // added.
  cards.clear();
  Layer* container = Layer::create();
  container->setContentSize(Size(kListWidth, kListHeight));
  scrollView = extension::ScrollView::create(Size(kListWidth, kListHeight), container);
  scrollView->setDirection(extension::ScrollView::Direction::VERTICAL);
  scrollView->setAnchorPoint(Vec2::ZERO);
  scrollView->setPosition(size.width / 2 - kListWidth / 2, 91);
  scrollView->setDelegate(this);
  board->addChild(scrollView);
  for (const auto& [key, entry] : ZevuziDodOrazeru::getInstance()->getRaceTable()) {
    (void)entry;
    BarCell* card = BarCell::create(BarCell::kTavern, std::atoi(key.c_str()), [this](BarCell*) { showView(); }, scrollView);
    if (!card) {
      cocos2d::log("tavern: no card for race %s", key.c_str());
      continue;
    }
    container->addChild(card);
    cards.push_back(card);
  }
  if (cards.size() >= 2) {
    std::stable_sort(cards.begin(), cards.end(), [](BarCell* a, BarCell* b) { return BarCell::showsBefore(*a, *b); });
  }
  const float height = contentHeight(cards.size());
  for (size_t i = 0; i < cards.size(); ++i) {
    const float column = static_cast<float>(i % 2);
    const float row = static_cast<float>(i / 2);
    // Depth is measured down from the top of the content, while y runs upwards, hence height -
    // depth. With five cards, each 316 high, index 3 is in column 1, row 1: depth is 7 + 158 + 326
    // = 491, so it sits at (355, 501).
    const float depth = 7 + cards[i]->getContentSize().height / 2 + kRowHeight * row;
    cards[i]->setPosition(111 + 244 * column, height - depth);
  }
  container->setContentSize(Size(kListWidth, height));
  scrollView->setContentSize(Size(kListWidth, height));
  // Offset 0 would show the bottom of a tall list. For a height of 992, 777 - 992 = -215 brings
  // the first row into view.
  if (height > kListHeight) scrollView->setContentOffset(Vec2(0, kListHeight - height), false);

  addHelpButton(kHelpType, Vec2(size.width - 70, size.height - 260));
}
