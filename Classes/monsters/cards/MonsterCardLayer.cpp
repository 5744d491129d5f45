/*
 * Shows the player's cards and the decks on two tabs that share one scrolling list. A tab tap sets
 * _mode and calls refreshView, which throws the old list away and builds the new one: prepareList
 * makes the empty scroll view, the section methods fill it, and sizeList fits it to its content.
 * The section methods pass on a depth, the distance from the top of the list, and place children
 * at negative y, so each starts where the one before it ended. sizeList has to come last, since
 * only then is the total depth known.
 */
#include "monsters/cards/MonsterCardLayer.h"

#include "monsters/cards/CardUi.h"
#include "monsters/cards/MonsterCardDeckCell.h"
#include "monsters/cards/MonsterCardDetailsCell.h"
#include "monsters/cards/MonsterCardManager.h"
#include "net/ScreenKind.h"

#include <algorithm>

USING_NS_CC;

namespace {
constexpr float kPanelWidth = 612;
constexpr float kCardListWidth = 494;
constexpr float kDeckListWidth = 540;
constexpr float kCellPitchX = 246;
constexpr float kCellPitchY = 310;
constexpr float kDeckPitch = 229;
constexpr float kDesignHeight = 1136;
constexpr int kListGuide = 1000071;
constexpr int kCardTabGuide = 1000066;

// Keys are compared as numbers, as text order would put "10" before "9".
int keyValue(const std::string& key) { return std::atoi(key.c_str()); }
}  // namespace

MonsterCardLayer* MonsterCardLayer::create(float heightScale)
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) MonsterCardLayer(), [&](MonsterCardLayer* object) { return object->init(heightScale); });
}

bool MonsterCardLayer::init(float heightScale)
{
  if (!Node::init()) return false;
  cardui::loadSheets();
  _heightScale = heightScale;
  createView();
  return true;
}

// New cards come first, then higher level, elite, higher quality and lower id. Equal cards give
// false both ways, as the sort demands.
bool MonsterCardLayer::ownedBefore(const CardData& a, const CardData& b)
{
  if (a.isNew != b.isNew) return a.isNew;
  if (a.level != b.level) return a.level > b.level;
  if (a.isElite != b.isElite) return a.isElite;
  if (a.quality != b.quality) return a.quality > b.quality;
  return a.cardId < b.cardId;
}

bool MonsterCardLayer::missingBefore(const CardData& a, const CardData& b)
{
  if (a.isElite != b.isElite) return a.isElite;
  if (a.quality != b.quality) return a.quality > b.quality;
  return a.cardId < b.cardId;
}

void MonsterCardLayer::createView()
{
  _panel = Node::create();
  _panel->setContentSize(Size(kPanelWidth, 940 * _heightScale));
  setContentSize(_panel->getContentSize());
  // A tablet's window shorter than the design height shrinks the panel to fit.
  const float windowHeight = Director::getInstance()->getWinSize().height;
  if (isIPadScreen() && windowHeight < kDesignHeight) _panel->setScale(windowHeight / kDesignHeight);
  addChild(_panel);
  // The disabled picture is the lit one: the tab in use is the disabled item, so setEnabled in
  // refreshView both changes the picture and blocks a second tap.
  auto makeTab = [](const char* normal, const char* shown, std::function<void()> onTap) {
    auto* item = MenuItemSprite::create(cardui::sprite(normal), cardui::sprite(normal), cardui::sprite(shown),
                                        [onTap](Ref*) { onTap(); });
    return item;
  };
  _cardTabButton = makeTab("ui_card_label_card_normal.png", "ui_card_label_card.png", [this] { onCardTab(); });
  _cardTabButton->setName("cardTab");
  _deckTabButton = makeTab("ui_card_label_deck_normal.png", "ui_card_label_deck.png", [this] { onDeckTab(); });
  _deckTabButton->setName("deckTab");
  const Size tab = _cardTabButton->getContentSize();
  auto* cardMenu = Menu::createWithItem(_cardTabButton);
  cardMenu->setPosition(6 + tab.width / 2, _panel->getContentSize().height - tab.height / 2);
  // Added to the layer, not to _panel, because refreshView empties the panel and would take the
  // tabs with it.
  addChild(cardMenu, 2);
  auto* deckMenu = Menu::createWithItem(_deckTabButton);
  deckMenu->setPosition(cardMenu->getPositionX() + 151, cardMenu->getPositionY());
  addChild(deckMenu, 2);
  refreshView();
}

void MonsterCardLayer::onCardTab()
{
  _mode = kCards;
  cardui::playTap();
  refreshView();
}

void MonsterCardLayer::onDeckTab()
{
  _mode = kDecks;
  cardui::playTap();
  refreshView();
}

// Drops the list and rebuilds it for the current _mode. The pointers and the deck vectors are
// cleared because they refer to nodes that removeAllChildren lets go.
void MonsterCardLayer::refreshView()
{
  _listContainer = nullptr;
  _listView = nullptr;
  _panel->removeAllChildren();
  _threeCardDecks.clear();
  _fourCardDecks.clear();
  _fiveCardDecks.clear();
  if (_mode == kCards) {
    _cardTabButton->setEnabled(false);
    _deckTabButton->setEnabled(true);
    showCardList();
  } else if (_mode == kDecks) {
    _cardTabButton->setEnabled(true);
    _deckTabButton->setEnabled(false);
    showDeckList();
  }
  checkGuide();
}

void MonsterCardLayer::checkGuide()
{
  // First the middle of the list, 374 below its top; then the card tab.
  cardui::checkGuideSteps(
      this, kListGuide,
      [this] {
        if (!_listView) return Vec2::ZERO;
        const Vec2 at = _listView->getPosition() +
                        Vec2(_listView->getViewSize().width / 2, _listView->getViewSize().height - 374);
        return _panel->convertToWorldSpace(at);
      },
      kCardTabGuide, [this] { return convertToWorldSpace(_cardTabButton->getParent()->getPosition() + Vec2(76, 0)); });
}

void MonsterCardLayer::prepareList(float width, float x)
{
  const Size size(width, 850 * _heightScale);
  _listContainer = Layer::create();
  _listContainer->setName("list");
  // Only a first size; sizeList replaces it once the content's depth is known.
  _listContainer->setContentSize(size);
  _listContainer->setAnchorPoint(Vec2(0, 1));
  _listView = extension::ScrollView::create(size);
  _listView->addChild(_listContainer);
  _listView->setDirection(extension::ScrollView::Direction::VERTICAL);
  _listView->setAnchorPoint(Vec2::ZERO);
  _listView->setPosition(x, 2);
  _listView->setDelegate(this);
  _panel->addChild(_listView);
}

// Adds a header and a two-column grid of cards and returns the depth below them. The vector is
// taken by value, so sorting it leaves the caller's order alone. From depth 10 the header is
// centred at 31 and the cards start at 52; five cards fill three rows and return 52 + 930 = 982.
float MonsterCardLayer::addCardSection(std::vector<CardPtr> cards, const std::string& headerId, bool owned, float depth)
{
  if (cards.empty()) return depth;
  const float width = _listContainer->getContentSize().width;
  Sprite* divider = cardui::sprite("ui_card_line.png");
  depth += 21;
  divider->setPosition(width / 2, -depth);
  divider->setName(owned ? "ownedHeader" : "missingHeader");
  _listContainer->addChild(divider);
  depth += 21;
  Label* header = cardui::label("font_text_content.fnt", cardui::text(headerId), 0.85f, cardui::kDark);
  header->setPosition(divider->getContentSize().width / 2, divider->getContentSize().height / 2);
  divider->addChild(header);
  if (cards.size() >= 2) {
    std::stable_sort(cards.begin(), cards.end(), [owned](const CardPtr& a, const CardPtr& b) {
      return owned ? ownedBefore(*a, *b) : missingBefore(*a, *b);
    });
  }
  for (size_t i = 0; i < cards.size(); ++i) {
    // No callback, hence no touch listener: these cells are only looked at.
    auto* cell = MonsterCardDetailsCell::create(cards[i], nullptr, nullptr, false);
    const Size size = cell->getContentSize();
    // Even indexes go left and odd ones right, with a new row after two: index 3 is in the second
    // column of the second row.
    cell->setPosition(3 + size.width / 2 + static_cast<float>(i % 2) * kCellPitchX,
                      -depth - size.height / 2 - static_cast<float>(i / 2) * kCellPitchY);
    _listContainer->addChild(cell);
  }
  // Rounds the row count up. An empty list would wrap the unsigned subtraction, which the early
  // return above prevents.
  return depth + static_cast<float>((cards.size() - 1) / 2 + 1) * kCellPitchY;
}

void MonsterCardLayer::showCardList()
{
  prepareList(kCardListWidth, 59);
  MonsterCardManager* manager = MonsterCardManager::getInstance();
  float depth = addCardSection(manager->getCardDataVec(), "512009", true, 10);
  depth = addCardSection(manager->getNotOwnedCards(), "513077", false, depth);
  sizeList(depth);
}

// Takes up 54 of depth, with the title's centre in the middle.
float MonsterCardLayer::addDeckTitle(const std::string& headerId, float depth)
{
  Sprite* title = cardui::sprite("ui_card_title.png");
  depth += 27;
  title->setPosition(kDeckListWidth / 2, -depth);
  title->setName("title" + headerId);
  _listContainer->addChild(title);
  Label* header = cardui::label("font_text_content.fnt", cardui::text(headerId), 0.8f, cardui::kDark);
  header->setPosition(title->getContentSize().width / 2, title->getContentSize().height / 2);
  title->addChild(header);
  return depth + 27;
}

float MonsterCardLayer::layoutDeckGroup(std::vector<MonsterCardDeckCell*>& rows, const std::string& headerId,
                                        float depth)
{
  if (rows.empty()) return depth;
  depth = addDeckTitle(headerId, depth);
  std::stable_sort(rows.begin(), rows.end(), [](const MonsterCardDeckCell* a, const MonsterCardDeckCell* b) {
    return keyValue(a->getDeckKey()) < keyValue(b->getDeckKey());
  });
  for (size_t i = 0; i < rows.size(); ++i) {
    rows[i]->setPosition(kDeckListWidth / 2, -(depth + kDeckPitch * static_cast<float>(i)) - rows[i]->getContentSize().height / 2);
    _listContainer->addChild(rows[i]);
  }
  return depth + kDeckPitch * static_cast<float>(rows.size());
}

// Active decks come first under their own title, whatever their size; the others follow in groups
// of three, four and five cards.
void MonsterCardLayer::showDeckList()
{
  prepareList(kDeckListWidth, 36);
  MonsterCardManager* manager = MonsterCardManager::getInstance();
  std::vector<std::string> active = manager->getActiveDeckKeys();
  std::sort(active.begin(), active.end(),
            [](const std::string& a, const std::string& b) { return keyValue(a) < keyValue(b); });
  float depth = 10;
  if (!active.empty()) {
    depth = addDeckTitle("560003", depth);
    for (size_t i = 0; i < active.size(); ++i) {
      auto* row = MonsterCardDeckCell::create(active[i]);
      row->setPosition(kDeckListWidth / 2, -(depth + kDeckPitch * static_cast<float>(i)) - row->getContentSize().height / 2);
      _listContainer->addChild(row);
    }
    depth += kDeckPitch * static_cast<float>(active.size());
  }
  // Rows are only dealt into groups here; layoutDeckGroup orders and places them.
  for (const auto& entry : manager->deckMap) {
    if (std::find(active.begin(), active.end(), entry.first) != active.end()) continue;
    auto* row = MonsterCardDeckCell::create(entry.first);
    switch (row->getCardCount()) {
      case 3: _threeCardDecks.push_back(row); break;
      case 4: _fourCardDecks.push_back(row); break;
      case 5: _fiveCardDecks.push_back(row); break;
      // Not added to a parent, the autoreleased row goes away by itself, and the deck isn't
      // listed.
      default: break;
    }
  }
  depth = layoutDeckGroup(_threeCardDecks, "560004", depth);
  depth = layoutDeckGroup(_fourCardDecks, "560005", depth);
  depth = layoutDeckGroup(_fiveCardDecks, "560006", depth);
  sizeList(depth);
}

void MonsterCardLayer::sizeList(float depth)
{
  const float width = _listContainer->getContentSize().width;
  _listContainer->setContentSize(Size(width, depth));
  const float view = _listView->getViewSize().height;
  const float height = std::max(depth, view);
  // Children lie at negative y, so the container's origin goes to the top of the content. Content
  // shorter than the view still counts as view-high, which keeps it at the top and not at the
  // bottom.
  _listContainer->setPosition(0, height);
  _listView->setContentSize(Size(width, height));
  // Offset 0 would show the list's lower end. With a view of 850 and a depth of 1470 the offset is
  // -620, which brings the top into view.
  if (height > view) _listView->setContentOffset(Vec2(0, view - height), false);
}
