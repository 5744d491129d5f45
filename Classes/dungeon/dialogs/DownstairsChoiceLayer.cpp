/*
 * Offers two reward cards before the hero goes down and gives what was picked. offer() takes the
 * stored or newly drawn card text, init() splits it into _cards and builds the nodes, and
 * toggleCard() keeps the selection that decides which bottom button shows. giveReward() turns the
 * selection into a Grant through collect(), applies buffs, then goods, then currencies, and ends
 * its pass early when the bag is full; closeBagCallback() starts another pass. The exits meet in
 * leave(), where _left lets just the first call through, while _granted marks the cards as
 * settled.
 */
#include "dungeon/dialogs/DownstairsChoiceLayer.h"

#include "battle/BuffData.h"
#include "battle/VornBuffManager.h"
#include "data/DataController.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/runtime/RewardVideoPort.h"
#include "dungeon/views/GameLayer.h"
#include "items/EquipmentManager.h"
#include "items/GoodsData.h"
#include "items/GoodsView.h"
#include "state/DropListManager.h"
#include "state/GameController.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"
#include "ui/TipsFlutterManager.h"
#include "ui/TipsLayer.h"

#include "cocos2d.h"
#include "cocos2d/label/BMFontPages.h"
#include "cocos2d/render/TextureLoader.h"

#include <algorithm>
#include <cstdlib>
#include <new>

USING_NS_CC;

namespace {

// The destructor unloads entries 0 and 1 by position, so the dialog's own two sheets must stay in
// front of the shared ones.
constexpr const char* kSheets[] = {"ui_downstairs.plist", "ui_downstairs_btn.plist", "general_icon_effect.plist", "general_ui_symbol.plist"};
// The pictures of the sheets the dialog lets go when it closes (the shared ones stay loaded).
constexpr const char* kSheetPictures[] = {"ui_downstairs.png", "ui_downstairs_btn.png"};
// The position in this list is the currency slot, so its order must match kCurrencySymbols, the
// name texts and Grant::currencies. It is not the numeric order: 93004 sits in slot 2, 93003 in
// slot 4.
constexpr int kCurrencyIds[] = {DownstairsChoiceLayer::kGold,  DownstairsChoiceLayer::kDiamond,      DownstairsChoiceLayer::kErmn,
                                DownstairsChoiceLayer::kErms,  DownstairsChoiceLayer::kEndlessScore, DownstairsChoiceLayer::kRunesScore,
                                DownstairsChoiceLayer::kPetBook};

// The reward dialog's symbol of each currency slot, and the name of the currency.
constexpr const char* kCurrencySymbols[] = {"symbol_gaming_money.png",  "symbol_gaming_diamond.png", "symbol_gaming_ordinary.png",
                                            "symbol_gaming_senior.png", "symbol_gaming_daily.png",   "symbol_gaming_rune.png",
                                            "symbol_gaming_upgrade.png"};
// The text id of a currency's name is this number plus its slot, so slot 2 reads text 902008.
constexpr int kFirstCurrencyName = 902006;
// The cards' goods and currencies always belong to the main game's mode, whatever the run's mode.
constexpr int kCardMode = 1;

// Holds the one opener shared by all dialogs. The static is built on first use, so it can be set
// before any dialog exists, and it starts empty, which showBagFull() tests for.
DownstairsChoiceLayer::BagOpener& bagOpener()
{
  static DownstairsChoiceLayer::BagOpener opener;
  return opener;
}

// The leading whole number of a field, 0 when it starts with none.
int leadingInt(const std::string& field) { return static_cast<int>(std::strtol(field.c_str(), nullptr, 10)); }

// An id and a count joined by ","; each reads as its leading whole number.
bool parseCard(const std::string& text, int& id, int& count)
{
  // Anything but two fields returns false and leaves id and count untouched, so callers start them
  // at 0. "0,0" does parse, and callers recognise the empty card by its id of 0.
  const auto fields = GameController::split(text, ",");
  if (fields.size() != 2) return false;
  id = leadingInt(fields[0]);
  count = leadingInt(fields[1]);
  return true;
}

// Both button states use the same frame, so a press does not change the picture.
MenuItemSprite* frameButton(const std::string& frame, const ccMenuCallback& callback)
{
  return MenuItemSprite::create(Sprite::createWithSpriteFrameName(frame), Sprite::createWithSpriteFrameName(frame), callback);
}

// Leaving a special floor keeps an archive point of it. Taken before the descent's one commit opens:
// a save file is not copied in the middle of a transaction, so the point is the floor before the choice.
void takeArchivePoint()
{
  // The getter is called for its effect and its result is dropped. When giveReward() has already
  // opened the floor change, the second call from leave() does nothing here.
  if (!GameLogic::getInstance()->isFloorChangeOpen()) (void)GameController::getInstance()->getRealCurrentFloor();
}

}  // namespace

void DownstairsChoiceLayer::setBagOpener(BagOpener opener) { bagOpener() = std::move(opener); }

DownstairsChoiceLayer::DownstairsChoiceLayer(const std::string& choices, int price, Callback onDescend, Callback onClose)
    : _onDescend(std::move(onDescend)), _onClose(std::move(onClose)), _choices(choices), _price(price)
{
  // The frames must be in the cache before init() runs, because it creates its sprites by frame
  // name.
  for (const char* sheet : kSheets) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
}

// Flips the flag that a waiting video callback shares, so the callback can tell the dialog is gone
// without touching it.
DownstairsChoiceLayer::~DownstairsChoiceLayer()
{
  *_alive = false;
  SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheets[0]);
  SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheets[1]);
}

DownstairsChoiceLayer* DownstairsChoiceLayer::create(const std::string& choices, int price, Callback onDescend, Callback onClose)
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) DownstairsChoiceLayer(choices, price, std::move(onDescend), std::move(onClose)), [](DownstairsChoiceLayer* object) { return object->init(); });
}

// Unlike offer(), this neither asks for a reward draw nor stores a choice. True is no promise that
// offer() will succeed, since that also needs a running scene and a draw that is not empty.
bool DownstairsChoiceLayer::hasChoices()
{
  return !DataController::getNextVornRewardIDs().empty() ||
         !DropListManager::getInstance()->getDownstairsChoiceConsume("dropListID").empty();
}

bool DownstairsChoiceLayer::offer(Callback onDescend, Callback onClose)
{
  std::string choices = DataController::getNextVornRewardIDs();
  if (choices.empty()) choices = DropListManager::getInstance()->getDownstairsChoiceReward();
  Scene* running = Director::getInstance()->getRunningScene();
  if (choices.empty() || !running) return false;
  const int price = priceOf(DropListManager::getInstance()->getDownstairsChoiceConsume("consume"));
  // Kept until the hero goes down: closing the dialog meets the same cards next time.
  if (choices != DataController::getNextVornRewardIDs()) DataController::setNextVornRewardIDs(choices);
  // The choice is stored before the layer is created, so if creation fails the next call still
  // finds the same cards.
  auto* layer = create(
      choices, price,
      [onDescend] {
        // If the stored text outlived the descent, the next offer() would show these cards again
        // instead of drawing new ones.
        DataController::forgetNextVornRewardIDs();
        if (onDescend) onDescend();
      },
      std::move(onClose));
  if (!layer) return false;
  // From here the scene's child list keeps the dialog alive. The z order 999 draws it above
  // siblings with a lower one.
  running->addChild(layer, 999);
  return true;
}

void DownstairsChoiceLayer::prefetchTextures(TextureLoader& loader)
{
  for (const char* picture : kSheetPictures) (void)loader.prefetch(picture);
  // These are the title and the two hints that toggleCard() switches between. A further fixed text
  // in this font belongs here too, or its font page may load only when it is shown.
  const std::string titles = LocalString::getLocalString("700141") + LocalString::getLocalString("700142") +
                             LocalString::getLocalString("700146");
  const std::pair<const char*, std::string> fonts[] = {
      {"font_title.fnt", titles}, {"font_itemnumber.fnt", "0123456789"}, {"font-gaming.fnt", "0123456789"}};
  for (const auto& [font, text] : fonts) {
    for (const std::string& page : BMFontPages::pathsFor(font, text)) (void)loader.prefetch(page);
  }
}

// The default stands in for an empty text only: "25" gives 25, but a text that does not start with
// a number gives 0.
int DownstairsChoiceLayer::priceOf(const std::string& consume)
{
  return consume.empty() ? kDefaultPrice : std::atoi(consume.c_str());
}

// A card keeps its place even when its neighbour is malformed: "bad;93002,3" gives "0,0" and
// "93002,3". Entries after the second are ignored, and a count such as "7x" becomes 7.
std::array<std::string, 2> DownstairsChoiceLayer::parseChoices(const std::string& choices)
{
  std::array<std::string, 2> cards{"0,0", "0,0"};
  int index = 0;
  for (const std::string& entry : GameController::split(choices, ";")) {
    const auto fields = GameController::split(entry, ",");
    // The id as written, the count as a number.
    if (index < 2 && fields.size() == 2) cards[index] = fields[0] + "," + std::to_string(leadingInt(fields[1]));
    ++index;  // a malformed entry still takes its index
  }
  return cards;
}

// createCardIcon() dereferences the row without a check of its own, so this may return true only
// when the row exists.
bool DownstairsChoiceLayer::isBuffId(int id) { return id != 0 && BuffTables::findRow(id) != nullptr; }

// Gives the position in kCurrencyIds, so 93004 returns 2. The bound of 7 has to follow the length
// of that list and of Grant::currencies.
int DownstairsChoiceLayer::currencySlot(int id)
{
  for (int slot = 0; slot < 7; ++slot) {
    if (kCurrencyIds[slot] == id) return slot;
  }
  return -1;
}

// Works out the grant without giving anything, so it can be run again on each pass. Unselected,
// malformed and empty cards are skipped. Two currency cards of one id add up: "93001,50" and
// "93001,30" put 80 in slot 0.
DownstairsChoiceLayer::Grant DownstairsChoiceLayer::collect(const std::array<std::string, 2>& cards, bool first, bool second)
{
  Grant grant;
  const bool selected[2] = {first, second};
  for (int i = 0; i < 2; ++i) {
    int id = 0;
    int count = 0;
    if (!selected[i] || !parseCard(cards[i], id, count) || id == 0) continue;
    if (isBuffId(id)) {
      // The count is not used: a buff card adds its buff once, whatever number it carries.
      grant.buffs.push_back(id);
      continue;
    }
    // A pick of buffs alone leaves this false, and giveReward() then opens no reward dialog.
    grant.hasGoodsOrCurrency = true;
    if (const int slot = currencySlot(id); slot >= 0) {
      grant.currencies[slot] += count;
    } else {
      grant.goods.emplace(id, count);
    }
  }
  return grant;
}

bool DownstairsChoiceLayer::init()
{
  if (!BaseLayer::init()) return false;
  setName("DownstairsChoiceLayer");
  // Must come before the buildCard() calls, which read their id and count from _cards.
  _cards = parseChoices(_choices);
  const Size win = Director::getInstance()->getWinSize();
  addChild(LayerColor::create(Color4B(0, 0, 0, 180), win.width, win.height));
  _background = Sprite::createWithSpriteFrameName("ui_downstairs_bg.png");
  _background->setPosition(win.width / 2, win.height / 2);
  addChild(_background);
  // The positions below are in the background's own space, measured from its lower left corner,
  // because the nodes are its children.
  const Size size = _background->getContentSize();

  auto* title = Label::createWithBMFont("font_title.fnt", LocalString::getLocalString("700141"));
  title->setColor(Color3B(255, 245, 208));
  title->setPosition(size.width / 2, size.height - 37);
  _background->addChild(title);
  _hintLabel = Label::createWithBMFont("font_title.fnt", LocalString::getLocalString("700142"));
  _hintLabel->setName("DownstairsHint");
  _hintLabel->setScale(0.8f);
  _hintLabel->setPosition(size.width / 2, title->getPositionY() - 65);
  _background->addChild(_hintLabel);

  buildCard(0, 0.32f * size.width, _hintLabel->getPositionY());
  buildCard(1, 0.68f * size.width, _hintLabel->getPositionY());

  auto* descend = frameButton("ui_btn_godownstairs.png", [this](Ref*) { goDownClicked(); });
  descend->setName("DownstairsGoDown");
  _descendMenu = Menu::create(descend, nullptr);
  _descendMenu->setPosition(size.width / 2, 84);
  _background->addChild(_descendMenu);
  auto* video = frameButton("ui_btn_godownstairs1.png", [this](Ref*) { videoClicked(); });
  video->setName("DownstairsVideo");
  _adMenu = Menu::create(video, nullptr);
  // Same spot as the descend menu: toggleCard() keeps one of the two visible, and a hidden menu
  // takes no touches.
  _adMenu->setPosition(size.width / 2, 84);
  _background->addChild(_adMenu);
  auto* close = frameButton("ui_btn_downstairs_close.png", [this](Ref*) { closeClicked(); });
  close->setName("DownstairsClose");
  auto* closeMenu = Menu::create(close, nullptr);
  closeMenu->setPosition(size.width - 40, size.height - 55);
  _background->addChild(closeMenu);

  // Claims and swallows the touches that the buttons leave, so nothing beneath the dialog reacts.
  // Scene graph priority lets the menus, drawn above this layer, get a touch first.
  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
  listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
  listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);

  // Both flags start false, so this selects the first card and sets frames, hooks, hint and
  // buttons in one go. It has to come last, once those nodes exist.
  toggleCard(1);
  return true;
}

void DownstairsChoiceLayer::buildCard(int index, float x, float hintY)
{
  int id = 0;
  int count = 0;
  (void)parseCard(_cards[index], id, count);
  auto* title = Label::createWithBMFont("font_title.fnt", getCardTitle(id));
  title->setName("DownstairsCardTitle" + std::to_string(index));
  title->setColor(Color3B(210, 171, 86));
  title->setAnchorPoint(Vec2(0.5f, 0.0f));
  // Fitted into 160 x 32, at most 0.7 of its size.
  const Size text = title->getContentSize();
  // The smallest of the three limits wins: a title of 400 x 40 gets min(0.7, 0.4, 0.8) = 0.4. An
  // empty title may measure 0, hence the tests before dividing.
  float scale = 0.7f;
  if (text.width > 0) scale = std::min(scale, 160.0f / text.width);
  if (text.height > 0) scale = std::min(scale, 32.0f / text.height);
  title->setScale(scale);
  _background->addChild(title);

  // The frame stays at z order 0, beneath the card button at 2, the icon at 3 and the hook at 5.
  _frames[index] = Sprite::createWithSpriteFrameName("ui_downstairs_card_02.png");
  _frames[index]->setName("DownstairsCardFrame" + std::to_string(index));
  _frames[index]->setPosition(x, 200);
  title->setPosition(x + 8, hintY - 76);
  _background->addChild(_frames[index]);
  _hooks[index] = Sprite::createWithSpriteFrameName("ui_downstairs_hook.png");
  _hooks[index]->setPosition(x + 2, 155);
  _background->addChild(_hooks[index], 5);
  // Cards are indexed from 0 here, while toggleCard() counts them from 1.
  auto* card = frameButton("ui_downstairs_card_01.png", [this, index](Ref*) {
    SoundController::PlaySoundWithType(140);
    toggleCard(index + 1);
  });
  card->setName("DownstairsCard" + std::to_string(index));
  auto* menu = Menu::create(card, nullptr);
  menu->setPosition(x, 200);
  _background->addChild(menu, 2);
  Node* icon = createCardIcon(id, count);
  icon->setScale(0.9f);
  icon->setPosition(x, 210);
  _background->addChild(icon, 3);
}

// Tests the id as buff, then currency, then goods, as createCardIcon() and collect() do. The order
// must stay the same in all three, or a card could show one thing and grant another.
std::string DownstairsChoiceLayer::getCardTitle(int id) const
{
  if (id == 0) return {};
  // A buff's one-line description, as the game state words it.
  if (isBuffId(id)) return DropListManager::getInstance()->getItemOrBuffName(id);
  if (const int slot = currencySlot(id); slot >= 0) return LocalString::getLocalString(std::to_string(kFirstCurrencyName + slot));
  // Shown only: no have id is taken, so showing the cards writes nothing.
  GoodsData* goods = EquipmentManager::getInstance()->createGoodsData(kCardMode, id, false, true);
  return goods ? goods->getName() : std::string();
}

// Returns a node in every case, so buildCard() can scale and place it unchecked. The holder stays
// empty for an empty card, a count of 0, a buff row without an icon or goods that could not be
// created.
Node* DownstairsChoiceLayer::createCardIcon(int id, int count) const
{
  Node* holder = Node::create();
  if (id == 0 || count == 0) return holder;
  if (isBuffId(id)) {
    const ValueMap& row = *BuffTables::findRow(id);
    const auto icon = row.find("icon");
    if (icon != row.end()) holder->addChild(Sprite::createWithSpriteFrameName(icon->second.asString()));
    return holder;
  }
  if (const int slot = currencySlot(id); slot >= 0) {
    // A currency is no goods: its symbol and the amount.
    auto* symbol = Sprite::createWithSpriteFrameName(kCurrencySymbols[slot]);
    symbol->setScale(1.5f);
    holder->addChild(symbol);
    auto* amount = Label::createWithBMFont("font-gaming.fnt", std::to_string(count));
    amount->setName("DownstairsCardAmount");
    amount->setPosition(0, 48);
    holder->addChild(amount);
    return holder;
  }
  GoodsData* goods = EquipmentManager::getInstance()->createGoodsData(kCardMode, id, false, false);
  if (!goods) return holder;
  goods->changeHaveNum(count);
  if (GoodsView* view = GoodsView::create(goods, nullptr)) holder->addChild(view);
  return holder;
}

// Flips one card and redraws both, so it serves the first display as well as later taps. The null
// tests let it run before the nodes are built.
void DownstairsChoiceLayer::toggleCard(int which)
{
  if (which == 1) _firstSelected = !_firstSelected;
  if (which == 2) _secondSelected = !_secondSelected;
  const bool selected[2] = {_firstSelected, _secondSelected};
  for (int i = 0; i < 2; ++i) {
    if (_frames[i]) _frames[i]->setVisible(selected[i]);
    if (_hooks[i]) _hooks[i]->setVisible(selected[i]);
  }
  // With no card or one card the free descend button shows; with two, the video button replaces
  // it, which is what ties taking both to a video.
  const bool both = _firstSelected && _secondSelected;
  if (_hintLabel) _hintLabel->setString(LocalString::getLocalString(both ? "700146" : "700142"));
  if (_descendMenu) _descendMenu->setVisible(!both);
  if (_adMenu) _adMenu->setVisible(both);
}

void DownstairsChoiceLayer::goDownClicked()
{
  SoundController::PlaySoundWithType(140);
  if (_left) return;
  if (_firstSelected || _secondSelected) {
    giveReward();
    return;
  }
  // Held while the question is up: the dialog may be closed under it.
  retain();
  // Each of the two buttons releases once, matching the single retain() above. A further way to
  // close the question would need its own release().
  auto* confirm = TipsLayer::createNormal(
      LocalString::getLocalString("700144"), "",
      [this] {
        leave(true);
        // Comes last because it may drop the final reference and delete the dialog.
        release();
      },
      [this] { release(); }, "CENTER");
  confirm->setName("DownstairsNoRewardDialog");
  confirm->show();
}

void DownstairsChoiceLayer::videoClicked()
{
  SoundController::PlaySoundWithType(140);
  // The callback gets its own share of the flag, which stays readable after the dialog is
  // destroyed, when reading the member through this would not be valid.
  auto alive = _alive;
  RewardVideoPort::get().play(kVideoAdType, "ad_video_packs", [this, alive] {
    if (!*alive) return;
    // The delay runs as an action of the dialog, so removing the dialog in the meantime cancels
    // it. The selection is read when giveReward() runs, not when the video was started.
    runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([this] { giveReward(); }), nullptr));
  });
}

void DownstairsChoiceLayer::closeClicked()
{
  SoundController::PlaySoundWithType(140);
  // Leaving without a descent opens no floor change and keeps the stored choice.
  leave(false);
}

void DownstairsChoiceLayer::onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event)
{
  // The back key closes the dialog as its close button does: the hero stays on the floor.
  if (keyCode != EventKeyboard::KeyCode::KEY_BACK) return;
  // Stops other key listeners from handling the same press. This happens even while the bag is
  // open, when the dialog itself must stay because its grant is still pending.
  if (event) event->stopPropagation();
  if (_waitingForBag) return;
  closeClicked();
}

bool DownstairsChoiceLayer::onTouchBegan(Touch*, Event*) { return true; }
void DownstairsChoiceLayer::onTouchMoved(Touch*, Event*) {}
void DownstairsChoiceLayer::onTouchEnded(Touch*, Event*) {}

void DownstairsChoiceLayer::closeBagCallback()
{
  // Cleared before the retry, so that the back key works again if the bag still turns out to be
  // full.
  _waitingForBag = false;
  giveReward();
}

void DownstairsChoiceLayer::grantBuffs(const Grant& grant)
{
  for (int buff : grant.buffs) {
    VornBuffManager::getInstance()->addBuff(buff);
    TipsFlutterManager::getInstance()->addNormal(TipsFlutterType::BUFF, buff, 0, "");
  }
}

// Slots at 0 or below add nothing, so a card "93001,-5" gives no gold and takes none. The index
// order is that of kCurrencyIds.
void DownstairsChoiceLayer::grantCurrencies(const Grant& grant)
{
  GameController* game = GameController::getInstance();
  const int mode = kCardMode;
  const auto& c = grant.currencies;
  if (c[0] > 0) game->addGold(mode, c[0]);
  if (c[1] > 0) game->addDiamond(c[1]);
  if (c[2] > 0) game->addErmn(mode, c[2]);
  if (c[3] > 0) game->addErms(mode, c[3]);
  if (c[4] > 0) game->addEndlessScore(c[4]);
  if (c[5] > 0) game->addRunesScore(mode, c[5]);
  if (c[6] > 0) game->addPetBook(mode, c[6]);
}

void DownstairsChoiceLayer::giveReward()
{
  // The descend button, the video and the closing bag can each lead here, so a repeated call has
  // to end before anything is given.
  if (_granted || _left) return;
  takeArchivePoint();
  // The grant and the descent are saved as one: the next floor's save commits both.
  GameLogic::getInstance()->beginFloorChange();
  const Grant grant = collect(_cards, _firstSelected, _secondSelected);
  // Every pass applies the buff cards first, a pass after the bag screen again.
  grantBuffs(grant);
  const int mode = kCardMode;
  EquipmentManager* equipment = EquipmentManager::getInstance();
  Vector<GoodsData*> goodsList;
  std::vector<int> goodsIds;
  for (const auto& [id, count] : grant.goods) {
    GoodsData* goods = equipment->createGoodsData(mode, id, true, false);
    if (!goods) continue;
    // Goods of kind 0 take one list entry per piece, other kinds one entry that carries the count.
    // A count of 3 gives three entries, the first reusing the object already created, or a single
    // entry holding 3. goodsIds grows in step, so the dialogs list the same entries.
    if (goods->getGoodsKind() == 0) {
      for (int n = 0; n < count; ++n) {
        goodsList.pushBack(n == 0 ? goods : equipment->createGoodsData(mode, id, true, false));
        goodsIds.push_back(id);
      }
    } else {
      goods->changeHaveNum(count);
      goodsList.pushBack(goods);
      goodsIds.push_back(id);
    }
  }
  // Space is asked for the whole list before any of it is added. A list without goods skips both
  // bag steps, so currency and buff cards do not depend on the bag.
  if (!goodsList.empty() && !equipment->hasBagSpaceFor(goodsList)) {
    (void)GameLogic::getInstance()->endFloorChange();  // the player clears the bag first
    showBagFull(grant, goodsIds);
    return;
  }
  // _granted is still false here, so after this early return the player can try again.
  if (!goodsList.empty() && !equipment->addGoodsList(mode, goodsList, true)) {
    cocos2d::log("stairs: the card goods could not be added; the dialog stays");
    (void)GameLogic::getInstance()->endFloorChange();
    return;
  }
  // Has to be set before leave(), which writes the run's data only when this is true. From here on
  // another giveReward() returns at its first line.
  _granted = true;
  grantCurrencies(grant);
  if (grant.hasGoodsOrCurrency) {
    SoundController::PlaySoundWithType(148);
    auto* tips = TipsLayer::createSingle("", LocalString::getLocalString("700067"), nullptr, "CENTER");
    tips->setName("DownstairsRewardDialog");
    tips->layoutKind = 2;
    tips->goodsContent.goods = goodsIds;
    tips->goodsContent.title = LocalString::getLocalString("700067");
    tips->goodsContent.hasCancel = false;
    for (int slot = 0; slot < 7; ++slot) tips->goodsContent.amounts[slot] = grant.currencies[slot];
    tips->show();
  }
  leave(true);
}

void DownstairsChoiceLayer::showBagFull(const Grant& grant, const std::vector<int>& goodsIds)
{
  auto* dialog = TipsLayer::createNormal(
      "", LocalString::getLocalString("700050"),
      [this] {
        // Clean up: the bag opens over the dialog, and the grant is tried again when it closes.
        const BagOpener& opener = bagOpener();
        retain();
        // A missing opener and one that returns false end the same way: the flag stays false and
        // the reference taken above is released at once. Otherwise the bag's closing callback
        // releases it, after the retry has finished with the dialog.
        _waitingForBag = opener && opener([this] {
          closeBagCallback();
          release();
        });
        if (!_waitingForBag) {
          cocos2d::log("stairs: the bag screen is not available yet; the cards wait");
          release();
        }
      },
      [this] {
        // Discarded on purpose: the goods and the currency cards are given up; the buffs came with the pass.
        if (_granted || _left) return;
        // Settles the cards although no goods are given: a later pass is refused, and leave()
        // still writes the run's data.
        _granted = true;
        if (GameLayer* game = GameLayer::getInstance()) game->hideAnimGoodsLayer();
        takeArchivePoint();
        // giveReward() ended its floor change before showing this dialog, so a new one is opened
        // for the descent.
        GameLogic::getInstance()->beginFloorChange();
        leave(true);
      },
      "CENTER");
  dialog->setName("DownstairsBagFullDialog");
  dialog->layoutKind = 2;
  dialog->goodsContent.goods = goodsIds;
  dialog->goodsContent.title = LocalString::getLocalString("700050");
  dialog->goodsContent.showWarning = true;
  for (int slot = 0; slot < 7; ++slot) dialog->goodsContent.amounts[slot] = grant.currencies[slot];
  dialog->show();
}

void DownstairsChoiceLayer::leave(bool descend)
{
  if (_left) return;
  // Set before the callbacks run, so that one which leads back here returns at once.
  _left = true;
  if (descend) {
    takeArchivePoint();
    // Written with the run's data; the descent's commit makes it durable with the new floor.
    GameLogic::getInstance()->beginFloorChange();
    // A descent without a card skips this write. A failed write is logged and the descent goes on.
    if (_granted && !GameLogic::getInstance()->reloadAllData(2)) cocos2d::log("stairs: the cards' grant was not written");
  }
  // The callbacks or removeFromParent() may drop the last outside reference. This one keeps the
  // members valid until the closing release(), after which nothing may touch the dialog.
  retain();
  if (descend && _onDescend) _onDescend();
  if (!descend && _onClose) _onClose();
  removeFromParent();
  release();
}
