/*
 * Shows one mosaic page at a time: five page tabs, five slots, a panel of active decks and a panel
 * of bonuses. The title, book and tabs are built once on _root, while everything that depends on
 * the page or the cards lives in _slotContainer. A tab tap or the manager's mosaic event leads to
 * refreshView, which empties that container and fills it again from the manager's current records.
 * _currentPage and _cardsByPosition carry the state between those steps.
 */
#include "monsters/cards/MonsterCardMosaicLayer.h"

#include "monsters/cards/CardTableValues.h"
#include "monsters/cards/CardUi.h"
#include "monsters/cards/MonsterCardManager.h"
#include "monsters/cards/MonsterCardMosaicCell.h"
#include "net/ScreenKind.h"
#include "ui/LabelFit.h"

#include "cocos2d/spine/SkeletonAnimation.h"

#include <algorithm>

USING_NS_CC;

namespace {
constexpr float kListWidth = 200;
constexpr float kListHeight = 226;
// The empty panel's words keep this far from the paper's sides.
const Color3B kRowColour(105, 84, 49);
constexpr float kSlotY = 426;
constexpr float kDesignHeight = 1136;
constexpr int kTabGuide = 1000067;
constexpr int kSlotGuide = 1000068;
}  // namespace

MonsterCardMosaicLayer* MonsterCardMosaicLayer::create(float heightScale)
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) MonsterCardMosaicLayer(), [&](MonsterCardMosaicLayer* object) { return object->init(heightScale); });
}

// The custom event listener is not tied to this node's lifetime and its callback holds this, so it
// must be removed here or a later event would call into a destroyed layer. It is unset if init
// stopped before createView.
MonsterCardMosaicLayer::~MonsterCardMosaicLayer()
{
  if (_listener) Director::getInstance()->getEventDispatcher()->removeEventListener(_listener);
}

bool MonsterCardMosaicLayer::init(float heightScale)
{
  if (!Node::init()) return false;
  cardui::loadSheets();
  _heightScale = heightScale;
  createView();
  return true;
}

void MonsterCardMosaicLayer::createView()
{
  const float height = 940 * _heightScale;
  _root = Node::create();
  _root->setContentSize(Size(kWidth, height));
  // Taken before any shrinking, so this layer keeps the unscaled size and only _root is scaled.
  setContentSize(_root->getContentSize());
  // A short iPad window shrinks the page to fit.
  const float winHeight = Director::getInstance()->getWinSize().height;
  // A window 1024 high gives 1024 / 1136, a scale of about 0.9.
  if (isIPadScreen() && winHeight < kDesignHeight) _root->setScale(winHeight / kDesignHeight);
  addChild(_root);
  // Holds only what refreshView rebuilds. A node added here is removed at the next refresh, so
  // lasting parts belong on _root.
  _slotContainer = Node::create();
  _slotContainer->setAnchorPoint(Vec2::ZERO);
  _root->addChild(_slotContainer);

  Sprite* title = cardui::sprite("ui_card_title_02.png");
  title->setPosition(kWidth / 2, height - 72);
  _root->addChild(title);
  Label* words = cardui::label("font_title.fnt", cardui::text("560008"), 0.85f, cardui::kLight);
  words->setPosition(title->getContentSize().width / 2, title->getContentSize().height / 2);
  title->addChild(words);
  // The page still works without the book if the animation cannot be created.
  if (auto* book = spine::SkeletonAnimation::createWithFile("mostercard_bookopen.json", "mostercard_bookopen.atlas", 1.0f)) {
    book->setName("book");
    book->setPosition(kWidth / 2, height - 240);
    book->setAnimation(0, "idle", true);
    _root->addChild(book);
  }
  Sprite* line = cardui::sprite("ui_card_line_02.png");
  line->setAnchorPoint(Vec2(0.5f, 0));
  line->setPosition(kWidth / 2, 0);
  _root->addChild(line);
  Sprite* band = cardui::sprite("ui_card_titlebg.png");
  band->setPosition(kWidth / 2, line->getContentSize().height - 10);
  _root->addChild(band);

  MonsterCardManager* cards = MonsterCardManager::getInstance();
  // The open or locked pictures are chosen once, here; later refreshes only change which tab is
  // enabled. A locked tab can still be tapped, and each cell decides for itself whether it is
  // locked.
  for (int page = 1; page <= 5; ++page) {
    const bool open = cards->isMosaicPageUnlocked(page);
    const std::string normal = open ? StringUtils::format("ui_btn_equipment_page%d_0.png", page)
                                    : std::string("ui_btn_equipment_pagelock_0.png");
    const std::string current = open ? StringUtils::format("ui_btn_equipment_page%d_2.png", page)
                                     : std::string("ui_btn_equipment_pagelock_1.png");
    // The third picture is the disabled one. Disabling the current page's tab therefore both
    // highlights it and stops it being tapped again.
    auto* item = MenuItemSprite::create(cardui::sprite(normal), cardui::sprite(normal), cardui::sprite(current),
                                        [this, page](Ref*) { clickPage(page); });
    item->setName(StringUtils::format("page%d", page));
    _tabItems[page - 1] = item;
    auto* menu = Menu::createWithItem(item);
    const float halfWidth = item->getContentSize().width / 2;
    // Adding half the width lines the tabs up by their left edges, 60.5 apart: page 1 starts at
    // 156 and page 3 at 156 + 121 = 277.
    menu->setPosition(156 + halfWidth + 60.5f * static_cast<float>(page - 1), 527);
    _root->addChild(menu, 2);
  }
  // Needs all five entries of _tabItems, and also builds the page's content for the first time.
  refreshPageButtons();
  _listener = Director::getInstance()->getEventDispatcher()->addCustomEventListener(
      MonsterCardManager::kMosaicEvent, [this](EventCustom*) { refreshView(); });
  checkGuide();
}

void MonsterCardMosaicLayer::checkGuide()
{
  // First the third page tab, then the middle of the slot row.
  Node* thirdTab = _tabItems[2]->getParent();
  cardui::checkGuideSteps(
      this, kTabGuide, [thirdTab] { return thirdTab->getParent()->convertToWorldSpace(thirdTab->getPosition()); },
      kSlotGuide, [this] { return _slotContainer->convertToWorldSpace(Vec2(kWidth / 2, kSlotY)); });
}

void MonsterCardMosaicLayer::clickPage(int page)
{
  _currentPage = page;
  cardui::playTap();
  refreshPageButtons();
}

void MonsterCardMosaicLayer::refreshPageButtons()
{
  // Only a page from 1 to 5 changes the tabs, but the content is refreshed in either case.
  if (_currentPage >= 1 && _currentPage <= 5) {
    for (int page = 1; page <= 5; ++page) _tabItems[page - 1]->setEnabled(page != _currentPage);
  }
  refreshView();
}

// loadPageCards must come first: it clears the container and collects the cards the cells need.
// Running the other steps without it would stack new nodes on the old ones.
void MonsterCardMosaicLayer::refreshView()
{
  loadPageCards();
  createMosaicCells();
  createDeckPanel();
  createAttributePanel();
}

void MonsterCardMosaicLayer::loadPageCards()
{
  _cardsByPosition.clear();
  // Every position gets an entry, and one that stays null becomes a slot with a plus.
  for (int position = 1; position <= 5; ++position) _cardsByPosition[position] = nullptr;
  // Both pointers are cleared along with the views they point to, which the next removal takes off
  // the page.
  _deckList = nullptr;
  _bonusList = nullptr;
  _slotContainer->removeAllChildren();
  for (const CardPtr& card : MonsterCardManager::getInstance()->getCardDataVec()) {
    if (card->mosaicPage > 0 && card->mosaicPosition > 0 && card->mosaicPage == _currentPage &&
        card->mosaicPosition <= 5) {
      _cardsByPosition[card->mosaicPosition] = card;
    }
  }
}

void MonsterCardMosaicLayer::createMosaicCells()
{
  for (int i = 0; i < 5; ++i) {
    // The key formula matches mosaicRow: page 3 with i = 1 gives 15 + 1 - 4 = 12, which is
    // position 2 and takes the card stored under 2.
    auto* cell = MonsterCardMosaicCell::create(std::to_string(_currentPage * 5 + i - 4), _cardsByPosition[i + 1]);
    cell->setName(StringUtils::format("slot%d", i + 1));
    // The centres lie at -196, -97, 2, 101 and 200 from the middle of the page.
    cell->setPosition(kWidth / 2 - 196 + 99 * static_cast<float>(i), kSlotY);
    _slotContainer->addChild(cell);
  }
}

// Needs one height for each row, as heights is read by the row's index without a check. The rows
// become children of the list, and the returned view belongs to the paper.
extension::ScrollView* MonsterCardMosaicLayer::createPanel(bool left, const std::string& titleId,
                                                           const std::vector<Node*>& rows,
                                                           const std::vector<float>& heights)
{
  Sprite* paper = cardui::sprite("ui_card_paper.png");
  const Size size = paper->getContentSize();
  // The half width plus 5 leaves a gap of 10 between the two papers, and both have their lower
  // edge at 30.
  paper->setPosition(kWidth / 2 + (left ? -1.0f : 1.0f) * (size.width / 2 + 5), 30 + size.height / 2);
  paper->setName(left ? "deckPaper" : "bonusPaper");
  _slotContainer->addChild(paper);
  Sprite* strip = cardui::sprite("ui_card_title_03.png");
  strip->setPosition(size.width / 2, size.height - 38);
  paper->addChild(strip);
  Label* title = cardui::label("font_text_content.fnt", cardui::text(titleId), 0.7f, cardui::kBrown);
  // Only the right title shrinks. A width of 320 gives 160 / 320 = 0.5, while 200 would give 0.8
  // and is held at 0.7. The width test avoids a division by zero.
  if (!left && title->getContentSize().width > 0) title->setScale(std::min(0.7f, 160 / title->getContentSize().width));
  title->setPosition(strip->getContentSize().width / 2, strip->getContentSize().height / 2);
  strip->addChild(title);
  auto* holder = Layer::create();
  holder->setContentSize(Size(kListWidth, kListHeight));
  holder->setAnchorPoint(Vec2(0, 1));
  auto* view = extension::ScrollView::create(Size(kListWidth, kListHeight));
  view->addChild(holder);
  view->setDirection(extension::ScrollView::Direction::VERTICAL);
  view->setAnchorPoint(Vec2::ZERO);
  view->setPosition(19, 23);
  view->setDelegate(this);
  paper->addChild(view);
  // Rows hang downwards from the holder's origin at negative heights. With heights of 25 they sit
  // at -20, -45 and -70, each shifted by its own starting height, and y ends at 95.
  float y = 20;
  for (size_t i = 0; i < rows.size(); ++i) {
    Node* row = rows[i];
    row->setPositionY(row->getPositionY() - y);
    holder->addChild(row);
    y += heights[i];
  }
  // The words go on the paper, not in the list, so an empty panel still returns a valid scroll
  // view.
  if (rows.empty()) {
    Label* none = cardui::label("font_text_content.fnt", cardui::text("540004"), 2.0f, kRowColour);
    none->setName("none");
    none->setPosition(size.width / 2, size.height / 2 - 24);
    // Scale 2 where the words fit the paper; longer words shrink to its width.
    LabelFit::shrinkInto(none, size, 2.0f);
    paper->addChild(none);
  }
  holder->setContentSize(Size(kListWidth, y));
  // A short list is raised to the full view height so that its rows start at the top and not at
  // the bottom.
  y = std::max(y, kListHeight);
  // A Layer ignores its anchor point when placed, so its origin lands at the top of the content
  // and the rows hang below it.
  holder->setPosition(0, y);
  view->setContentSize(Size(holder->getBoundingBox().size.width, y));
  // Offset 0 shows the bottom of the content. For ten rows of 25, y is 270 and the offset 226 -
  // 270 = -44 brings the first row into view.
  if (y > kListHeight) view->setContentOffset(Vec2(0, kListHeight - y), false);
  return view;
}

void MonsterCardMosaicLayer::createDeckPanel()
{
  MonsterCardManager* cards = MonsterCardManager::getInstance();
  std::vector<std::string> keys = cards->getActiveDeckKeys();
  // The keys are text, where "10" would come before "9", so they are compared as numbers.
  std::sort(keys.begin(), keys.end(),
            [](const std::string& a, const std::string& b) { return std::atoi(a.c_str()) < std::atoi(b.c_str()); });
  std::vector<Node*> rows;
  std::vector<float> heights;
  for (const std::string& key : keys) {
    Node* row = Node::create();
    row->setName("deck" + key);
    Sprite* bullet = cardui::sprite("ui_iteminfo_icon_point.png");
    const float bw = bullet->getContentSize().width;
    bullet->setPosition(1 + bw / 2, 0);
    row->addChild(bullet);
    Label* name = cardui::label("font_text_content.fnt",
                                cardui::text(cardtables::textOf(cardtables::rowOf(cards->deckMap, key), "name")), 0.6f,
                                kRowColour);
    name->setAnchorPoint(Vec2(0, 1));
    name->setMaxLineWidth(kListWidth - 8 - bw);
    // With its top anchor the name starts 9 above the row's line and grows downwards when it
    // wraps.
    name->setPosition(bullet->getPositionX() + bw / 2 + 3, 9);
    row->addChild(name);
    rows.push_back(row);
    // The real height is used because names may wrap: 50 high at scale 0.6 takes 50 * 0.6 + 5 =
    // 35.
    heights.push_back(name->getContentSize().height * name->getScale() + 5);
  }
  _deckList = createPanel(true, "560009", rows, heights);
}

void MonsterCardMosaicLayer::createAttributePanel()
{
  std::vector<Node*> rows;
  // The rows arrive autoreleased, so they must get a parent before the pool is emptied;
  // createPanel adds them right away.
  MonsterCardManager::getInstance()->createMosaicAttrLabels(rows);
  for (Node* row : rows) row->setPositionX(30);
  _bonusList = createPanel(false, "560010", rows, std::vector<float>(rows.size(), 25.0f));
}
