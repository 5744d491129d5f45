/*
 * Shows the cards that fit one select type as a two-column scrolling grid and hands the tapped one
 * to a callback. init loads the sprite sheets and builds the panel before it calls showView, which
 * hangs the list on that panel. showView may run again: it throws the old list away, makes new
 * tiles from the manager's cards and orders them with ranksBefore. A tile tap, a tap outside the
 * panel and the back key all end with the layer removing itself from its parent.
 */
#include "monsters/cards/MonsterCardMosaicSelectLayer.h"

#include "monsters/cards/CardUi.h"
#include "monsters/cards/MonsterCardCell.h"
#include "monsters/cards/MonsterCardDetailsCell.h"
#include "monsters/cards/MonsterCardManager.h"
#include "ui/BackKey.h"
#include "ui/ModalFrameLayer.h"

#include <algorithm>

USING_NS_CC;

namespace {
constexpr float kViewWidth = 444;
constexpr float kViewHeight = 594;
constexpr float kTileScale = 0.798f;
}  // namespace

MonsterCardMosaicSelectLayer* MonsterCardMosaicSelectLayer::create(MONSTER_CARD_MOSAIC_SELECT_TYPE type,
                                                                   Chosen onChosen, bool showDeckCompletion)
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) MonsterCardMosaicSelectLayer(), [&](MonsterCardMosaicSelectLayer* object) { return object->init(type, std::move(onChosen), showDeckCompletion); });
}

bool MonsterCardMosaicSelectLayer::init(MONSTER_CARD_MOSAIC_SELECT_TYPE type, Chosen onChosen, bool showDeckCompletion)
{
  if (!Layer::init()) return false;
  cardui::loadSheets();
  // Kept loaded after the picker closes.
  auto* frames = SpriteFrameCache::getInstance();
  for (const char* sheet : {"record_ui.plist", "record_btn_ui.plist"}) {
    if (!frames->isSpriteFramesWithFileLoaded(sheet)) frames->addSpriteFramesWithFile(sheet);
  }
  _type = type;
  _onChosen = std::move(onChosen);
  _showDeckCompletion = showDeckCompletion;
  ModalFrameLayer* frame = ModalFrameLayer::addTo(this, Color4B(0, 0, 0, 150));
  const Size win = Director::getInstance()->getWinSize();
  _panel = cardui::sprite("ui_card_bg_03.png");
  _panel->setPosition(win.width / 2, win.height / 2);
  addChild(_panel);
  const Size panel = _panel->getContentSize();
  Label* title = cardui::label("font_text_content.fnt", cardui::text("560011"), 0.85f, cardui::kDark);
  title->setName("title");
  // The measured width is the unscaled one, so 310 / width is the scale at which the title is 310
  // wide: a width of 400 gives 0.775, while 300 stays at 0.85. A title without width is left out,
  // as it would divide by zero.
  if (title->getContentSize().width > 0) title->setScale(std::min(0.85f, 310 / title->getContentSize().width));
  title->setPosition(panel.width / 2, panel.height - 48);
  _panel->addChild(title);
  showView();
  const auto close = [this] { removeFromParent(); };
  frame->closeOnTapEndingOutside(
      [this](const Vec2& world) {
        const Vec2 point = _panel->getParent()->convertToNodeSpace(world);
        const Size size = _panel->getContentSize();
        return Rect(_panel->getPositionX() - size.width / 2, _panel->getPositionY() - size.height / 2, size.width, size.height)
            .containsPoint(point);
      },
      close);
  BackKey::bind(this, close);
  return true;
}

// Highest level first, then the later tests break ties, so a level 3 card of quality 2 comes
// before a level 2 card of quality 5. Equal tiles give false both ways, which the sort requires.
// Both tiles must have a card; a missing card cell just counts as not elite.
bool MonsterCardMosaicSelectLayer::ranksBefore(const MonsterCardDetailsCell* a, const MonsterCardDetailsCell* b)
{
  const CardData& x = *a->getCard();
  const CardData& y = *b->getCard();
  if (x.level != y.level) return x.level > y.level;
  if (a->isActivationShown() != b->isActivationShown()) return a->isActivationShown();
  const bool eliteX = a->getCardCell() && a->getCardCell()->isEliteLook();
  const bool eliteY = b->getCardCell() && b->getCardCell()->isEliteLook();
  if (eliteX != eliteY) return eliteX;
  if (x.quality != y.quality) return x.quality > y.quality;
  return x.cardId > y.cardId;
}

void MonsterCardMosaicSelectLayer::showView()
{
  if (_scrollView) {
    _scrollView->removeFromParent();
    _scrollView = nullptr;
    // The tiles are held as raw pointers and go away with the list that owned them.
    _tiles.clear();
  }
  auto* container = Layer::create();
  container->setContentSize(Size(kViewWidth, kViewHeight));
  container->setAnchorPoint(Vec2(0, 1));
  _scrollView = extension::ScrollView::create(Size(kViewWidth, kViewHeight));
  _scrollView->addChild(container);
  _scrollView->setName("cardList");
  _scrollView->setDirection(extension::ScrollView::Direction::VERTICAL);
  _scrollView->setAnchorPoint(Vec2::ZERO);
  _scrollView->setPosition(67, 52);
  _scrollView->setDelegate(this);
  _panel->addChild(_scrollView);
  for (const CardPtr& card : MonsterCardManager::getInstance()->getSelectableCards(_type)) {
    auto* tile = MonsterCardDetailsCell::create(
        card,
        [this, card](MonsterCardDetailsCell*) {
          // The callback or removeFromParent may drop the last reference to this layer. The extra
          // one keeps it alive up to release, which therefore has to stay the last statement.
          retain();
          if (_onChosen) _onChosen(card.get());
          removeFromParent();
          release();
        },
        _scrollView, _showDeckCompletion);
    container->addChild(tile);
    _tiles.push_back(tile);
  }
  // Sorted only once all tiles exist, because the ranking also reads what a tile shows, not just
  // its card.
  if (_tiles.size() >= 2) std::stable_sort(_tiles.begin(), _tiles.end(), ranksBefore);
  for (size_t i = 0; i < _tiles.size(); ++i) {
    MonsterCardDetailsCell* tile = _tiles[i];
    tile->setScale(kTileScale);
    const Size size = tile->getContentSize();
    // Tile 3 lands in the right column of the second row: 207 to the right of tile 0 and 247 below
    // it.
    tile->setPosition(size.width * kTileScale / 2 + 15 + static_cast<float>(i % 2) * 207,
                      -(size.height * kTileScale / 2) - 10 - static_cast<float>(i / 2) * 247);
  }
  const size_t n = _tiles.size();
  // Rows are rounded up: 5 tiles take 3 rows, so the height is 10 + 3 * 247 = 751. No tiles is a
  // case of its own because n is unsigned and n - 1 would wrap around.
  float height = n > 0 ? 10 + static_cast<float>((n - 1) / 2 + 1) * 247 : 10;
  height = std::max(height, kViewHeight);
  container->setContentSize(Size(kViewWidth, height));
  // The tiles have negative y, so the container's origin goes to the top of the content.
  container->setPosition(0, height);
  _scrollView->setContentSize(Size(kViewWidth, height));
  // The offset counts from the bottom; for a height of 751 it is -157, which brings the first row
  // into view.
  if (height > kViewHeight) _scrollView->setContentOffset(Vec2(0, kViewHeight - height), false);
}
