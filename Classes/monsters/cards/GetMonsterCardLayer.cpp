/*
 * Shows one card on a banner over a dimmed screen, with its attribute rows, an OK button and a
 * hint. The build runs once: init stores the id and the callback and places the banner, then
 * showView fills it, so the banner has to exist first. The card and its rows come from
 * MonsterCardManager. OK leads to close, which reports to the caller and then takes the layer out
 * of the scene.
 */
#include "monsters/cards/GetMonsterCardLayer.h"

#include "monsters/cards/CardUi.h"
#include "monsters/cards/MonsterCardCell.h"
#include "monsters/cards/MonsterCardManager.h"

USING_NS_CC;

namespace {
constexpr float kCardScale = 0.785f;
const Color3B kTitle(251, 249, 226);
const Color3B kHint(154, 128, 70);
}  // namespace

GetMonsterCardLayer* GetMonsterCardLayer::create(int cardId, std::function<void()> onClose)
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) GetMonsterCardLayer(), [&](GetMonsterCardLayer* object) { return object->init(cardId, std::move(onClose)); });
}

bool GetMonsterCardLayer::init(int cardId, std::function<void()> onClose)
{
  if (!Layer::init()) return false;
  cardui::loadSheets();
  setName("GetMonsterCardLayer");
  _cardId = cardId;
  _onClose = std::move(onClose);
  addChild(LayerColor::create(Color4B(0, 0, 0, 150)));
  const Size win = Director::getInstance()->getWinSize();
  // The card popup's own banner: the dialogs' banner is too small for a card.
  _banner = cardui::sprite("ui_card_bg_04.png");
  _banner->setPosition(win.width / 2, win.height / 2);
  addChild(_banner);
  showView();
  cardui::swallowTouches(this);
  return true;
}

void GetMonsterCardLayer::showView()
{
  const Size size = _banner->getContentSize();
  Label* title = cardui::label("font_text_content.fnt", cardui::text("560021"), 0.8f, kTitle);
  title->setPosition(size.width / 2, size.height - 65);
  _banner->addChild(title);
  const CardPtr card = MonsterCardManager::getInstance()->getCardById(_cardId);
  // An id without a card still gives a popup with title, button and hint, so it can still be
  // closed.
  if (card) {
    auto* cell = MonsterCardCell::create(card.get(), false, false);
    cell->setScale(kCardScale);
    const float height = cell->getContentSize().height * kCardScale;
    // The card's top edge ends up 32 below the title's centre; the scaled height is used because
    // getContentSize ignores the scale.
    cell->setPosition(size.width / 2, title->getPositionY() - 32 - height / 2);
    _banner->addChild(cell);
    std::vector<Node*> rows;
    MonsterCardManager::getInstance()->createCardAttrLabels(rows, card.get(), false);
    for (size_t i = 0; i < rows.size(); ++i) {
      rows[i]->setPosition(size.width / 2 - 68, cell->getPositionY() - height / 2 - 23 - 25 * static_cast<float>(i));
      for (const char* name : {"desLabel", "attrLabel"}) {
        if (Node* label = rows[i]->getChildByName(name)) label->setColor(kTitle);
      }
      _banner->addChild(rows[i]);
    }
  }
  Menu* ok = cardui::button("ui_tips_btn_ok.png", "ok", [this] { close(); });
  ok->setPosition(size.width / 2, 105);
  _banner->addChild(ok);
  Label* hint = cardui::label("font_text_content.fnt", cardui::text("560022"), 0.6f, kHint);
  hint->setPosition(size.width / 2, 52);
  _banner->addChild(hint);
}

void GetMonsterCardLayer::close()
{
  cardui::playTap();
  // The callback may drop the last other reference to this layer, so the extra retain keeps it
  // alive until removeFromParent has returned.
  retain();
  if (_onClose) _onClose();
  removeFromParent();
  release();
}
