/*
 * One shared layer object does two jobs: it is the dialog that sends a redeem code, and it keeps a
 * queue that shows granted rewards one at a time. In the dialog the edit box fills _code, a signed
 * request carries it, and the reply becomes a reward text that is saved as due before it is
 * granted. In the queue grantRewards() credits the currencies and appends to _pending; the reward
 * on show is also held in _current until finish() moves on. Closing the dialog takes the layer out
 * of the scene without destroying it, so the queue survives.
 */
#include "shop/RedeemManageLayer.h"

#include "data/DataController.h"
#include "dungeon/views/GameLayer.h"
#include "items/EquipmentManager.h"
#include "items/GoodsData.h"
#include "items/MultifunctionControlManager.h"
#include "services/EventAnalytics.h"
#include "state/GameController.h"
#include "ui/LocalString.h"
#include "ui/TipsLayer.h"
#include "web/MD5.h"
#include "web/WebJsonWriter.h"
#include "web/WebReply.h"
#include "web/WebRequestFrame.h"

#include "cocos2d/base/Log.h"
#include "cocos2d/io/FileUtils.h"
#include "cocos2d/ui/Scale9Sprite.h"

#include <cstdlib>

USING_NS_CC;

namespace {

constexpr int kGrantMode = 1;
constexpr const char* kPanelFrame = "ui_redeemcode_panel.png";
constexpr const char* kButtonFrame = "ui_redeemcode_btn.png";
constexpr const char* kFieldFrame = "ui_redeemcode_field.png";

// Reward ids of the seven currencies and the reply members that carry them, in the reward text's order.
struct CurrencyMember {
  int id;
  const char* member;
};
constexpr CurrencyMember kReplyCurrencies[] = {
    {93001, "_goldNum"},           {93002, "_crystalNum"},         {93003, "_ticketNum"}, {93004, "_normalMaterialNum"},
    {93005, "_specialMaterialNum"}, {93006, "_bookNum"},           {93007, "_petBookNum"},
};

// In the dungeon by the game's location: a hub floor keeps its dungeon screen but is not the dungeon.
bool inDungeon() { return EquipmentManager::inDungeon(); }

// Copies what the dialog shows out of the reward. The amounts go by position, and the order is not
// that of kReplyCurrencies: the ticket is fifth here and third there.
GoodsDialogContent contentOf(const Struct_ZembraReward& reward)
{
  GoodsDialogContent content;
  for (GoodsData* goods : reward.goods) content.goods.push_back(goods->getGoodsId());
  const int amounts[] = {reward.gold,           reward.crystal, reward.normalMaterial, reward.specialMaterial,
                         reward.ticket,         reward.book,    reward.petBook};
  for (size_t i = 0; i < 7; ++i) content.amounts[i] = amounts[i];
  return content;
}

}  // namespace

namespace {
RedeemManageLayer*& single()
{
  static RedeemManageLayer* instance = nullptr;
  return instance;
}
}  // namespace

RedeemManageLayer* RedeemManageLayer::getInstance()
{
  // new leaves one reference that the static keeps, so the layer outlives its dialog. init() is
  // not run here; it has to be called before the dialog is shown.
  if (!single()) single() = new RedeemManageLayer();
  return single();
}

void RedeemManageLayer::resetInstance()
{
  RedeemManageLayer* old = single();
  single() = nullptr;
  if (!old) return;
  old->removeFromParent();
  old->release();
}

RedeemManageLayer::~RedeemManageLayer() { CC_SAFE_RELEASE(_current); }

// --- The reward queue ---

void RedeemManageLayer::grantRewards(Struct_ZembraReward* reward)
{
  if (!reward) return;
  GameController* game = GameController::getInstance();
  // Currencies are credited at once, goods only when their turn in the queue comes; that is why
  // discarding a reward later gives up its goods alone.
  if (reward->crystal > 0) {
    logReward(AnalyticsCodes::kRewardRedeemCode, reward->crystal);
    game->addDiamond(reward->crystal);
  }
  if (reward->gold > 0) game->addGold(kGrantMode, reward->gold);
  if (reward->ticket > 0) game->addEndlessScore(reward->ticket);
  if (reward->book > 0) game->addRunesScore(kGrantMode, reward->book);
  if (reward->normalMaterial > 0) game->addErmn(kGrantMode, reward->normalMaterial);
  if (reward->specialMaterial > 0) game->addErms(kGrantMode, reward->specialMaterial);
  if (reward->petBook > 0) game->addPetBook(kGrantMode, reward->petBook);
  _pending.pushBack(reward);
  // Only a reward that finds the queue empty is shown here; a later one waits until finish()
  // reaches it.
  if (_pending.size() == 1) showReward(_pending.front());
}

void RedeemManageLayer::showReward(Struct_ZembraReward* reward)
{
  if (!reward) return;
  // Retained before the old one is released: were both the same reward, releasing first could
  // destroy it.
  reward->retain();
  CC_SAFE_RELEASE(_current);
  _current = reward;
  checkBagIsFull(_current);
}

// Puts the goods in the bag when they fit and asks the player when they do not. closeBagCallback()
// runs it again for the same reward, so the path without room must leave the bag and the queue
// unchanged.
void RedeemManageLayer::checkBagIsFull(Struct_ZembraReward* reward)
{
  if (!reward) return;
  EquipmentManager* bag = EquipmentManager::getInstance();
  const GoodsDialogContent content = contentOf(*reward);
  if (reward->goods.empty() || bag->hasBagSpaceFor(reward->goods)) {
    for (GoodsData* goods : reward->goods) {
      if (!goods->isEquipment() && !inDungeon()) goods->setGoldPoint(true);
      (void)bag->addGoods(kGrantMode, goods, true);
    }
    // The goods are already in the bag here; confirming the dialog only moves the queue on. The
    // raw pointer stays valid because _pending and _current each hold a reference.
    TipsLayer* dialog = TipsLayer::createSingle("", LocalString::getLocalString(std::to_string(MultifunctionControlManager::kRewardTitleText)),
                                                [this, reward] { finish(reward); }, "CENTER");
    if (!dialog) return;
    dialog->setName(kRewardDialogName);
    dialog->layoutKind = 2;
    dialog->goodsContent = content;
    dialog->goodsContent.hasCancel = false;
    // The queue's dialogs leave the dungeon controls as they found them.
    dialog->restoreControlOnClose = false;
    dialog->show();
    return;
  }
  // One choice opens the bag screen and keeps the reward, the other gives up the goods. Nothing
  // has been added to the bag on this path.
  TipsLayer* dialog = TipsLayer::createNormal(
      "", LocalString::getLocalString(std::to_string(MultifunctionControlManager::kConfirmTitleText)), [this] { cleanUp(); },
      [this, reward] { discard(reward); }, "CENTER");
  if (!dialog) return;
  dialog->setName(kBagFullDialogName);
  dialog->layoutKind = 2;
  dialog->goodsContent = content;
  dialog->restoreControlOnClose = false;
  dialog->show();
}

void RedeemManageLayer::closeBagCallback() { checkBagIsFull(_current); }

RedeemManageLayer::BagOpener& RedeemManageLayer::bagOpener()
{
  static BagOpener opener;
  return opener;
}

void RedeemManageLayer::setBagOpener(BagOpener opener) { bagOpener() = std::move(opener); }

void RedeemManageLayer::cleanUp()
{
  if (bagOpener()) {
    // The bag screen gets the way back as a callback, which checks the same reward again.
    bagOpener()([this] { closeBagCallback(); });
  } else {
    cocos2d::log("reward queue: no bag screen to make room in; the reward waits");
  }
}

// Finished or discarded: the next reward follows.
void RedeemManageLayer::finish(Struct_ZembraReward* reward)
{
  if (_pending.empty()) return;
  // The queue's reference goes here; _current still holds the reward until showReward() replaces
  // it.
  _pending.eraseObject(reward);
  if (!_pending.empty()) showReward(_pending.front());
}

// The goods are given up (the currencies stay); over the dungeon its obtained-goods card goes too.
void RedeemManageLayer::discard(Struct_ZembraReward* reward)
{
  if (GameLayer* game = GameLayer::getInstance(); game && inDungeon()) game->hideAnimGoodsLayer();
  finish(reward);
}

// --- The redeem dialog ---

bool RedeemManageLayer::init()
{
  if (!Layer::init()) return false;
  // The single instance may be offered again: it is built anew.
  removeAllChildren();
  // Listeners outlive removeAllChildren(), so without this each new init() would add another touch
  // listener.
  _eventDispatcher->removeEventListenersForTarget(this);
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_redeemcode.plist");
  const Size size = Director::getInstance()->getWinSize();
  addChild(LayerColor::create(Color4B(0, 0, 0, 120), size.width, size.height));
  _panel = Sprite::createWithSpriteFrameName(kPanelFrame);
  if (!_panel) return false;
  _panel->setAnchorPoint(Vec2(0.5f, 0.5f));
  _panel->setPosition(Vec2(size.width / 2, size.height / 2));
  addChild(_panel);
  const Size panel = _panel->getContentSize();

  auto* touches = EventListenerTouchOneByOne::create();
  touches->setSwallowTouches(true);
  touches->onTouchBegan = [](Touch*, Event*) { return true; };
  touches->onTouchEnded = [this](Touch* touch, Event*) {
    // The panel's box is in this layer's coordinates, so the touch is converted before the test. A
    // touch that ends outside the panel closes the dialog.
    if (!_panel->getBoundingBox().containsPoint(convertToNodeSpace(touch->getLocation()))) removeFromParent();
  };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(touches, this);

  Label* hint = Label::createWithBMFont("font_text_content.fnt", LocalString::getLocalString(std::to_string(kHintText)));
  if (hint) {
    hint->setAlignment(TextHAlignment::LEFT);
    hint->setColor(Color3B(0, 0, 0));
    hint->setAdditionalKerning(1);
    hint->setPosition(Vec2(panel.width * 0.5f, panel.height * 0.8f));
    _panel->addChild(hint);
  }
  Sprite* normal = Sprite::createWithSpriteFrameName(kButtonFrame);
  Sprite* selected = Sprite::createWithSpriteFrameName(kButtonFrame);
  if (normal && selected) {
    selected->setScale(1.1f);
    // Scaled first, since the bounding box includes the scale. A button 100 wide grows to 110, and
    // (100 - 110) * 0.5 moves it 5 to the left to stay centred.
    selected->setPosition((Vec2(normal->getContentSize()) - Vec2(selected->getBoundingBox().size)) * 0.5f);
    auto* button = MenuItemSprite::create(normal, selected, [this](Ref*) { sendRedeemRequest(); });
    button->setName("RedeemButton");
    button->setAnchorPoint(Vec2(0.5f, 0.5f));
    button->setPosition(Vec2(panel.width * 0.5f, panel.height * 0.25f));
    Menu* menu = Menu::create(button, nullptr);
    menu->ignoreAnchorPointForPosition(false);
    menu->setAnchorPoint(Vec2::ZERO);
    menu->setPosition(Vec2::ZERO);
    _panel->addChild(menu);
  }
  _field = ui::EditBox::create(Size(314, 45), ui::Scale9Sprite::createWithSpriteFrameName(kFieldFrame));
  if (_field) {
    _field->setPosition(Vec2(panel.width * 0.5f, panel.height * 0.5f));
    _field->setDelegate(this);
    _field->setMaxLength(kMaxCodeLength);
    _field->setFontSize(1);
    _field->setFontColor(Color3B(166, 166, 166));
    _field->setInputMode(ui::EditBox::InputMode::SINGLE_LINE);
    _field->setName("RedeemField");
    _panel->addChild(_field);
  }
  return true;
}

void RedeemManageLayer::editBoxEditingDidEnd(ui::EditBox* editBox)
{
  _field = editBox;
  // The request reads _code, not the field, so typed text counts once its editing has ended.
  _code = editBox->getText();
}

std::string RedeemManageLayer::channelName(int channelId)
{
  cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
  if (!files->isFileExist(kChannelTable)) return "";
  const cocos2d::ValueMap table = files->getValueMapFromFile(kChannelTable);
  const auto found = table.find(std::to_string(channelId));
  if (found == table.end() || found->second.getType() != cocos2d::Value::Type::STRING) return "";
  return found->second.asString();
}

std::string RedeemManageLayer::makeRequestBody() const
{
  const char* suffix = std::getenv(kSuffixSetting);
  WebJsonWriter body;
  body.number("CHANNEL-ID", kChannelId);
  const std::string channel = channelName(kChannelId);
  if (!channel.empty()) body.text("CHANNEL-NAME", channel);
  body.text("USER-ID", DataController::getWebUserID());
  body.text("CD-KEY", _code);
  body.text("GAME-NAME", kGameName);
  // The token is the MD5 of the code with the suffix directly behind it: a code of 12 characters
  // and the suffix of 8 are hashed as 20.
  body.text("TOKEN", MD5(_code + (suffix ? suffix : "")).toString());
  return body.finish();
}

void RedeemManageLayer::sendRedeemRequest()
{
  const char* suffix = std::getenv(kSuffixSetting);
  // Checked before the body is built, because makeRequestBody() itself takes a missing suffix as
  // empty text.
  if (!suffix || std::string(suffix).size() != 8) {
    // The signing suffix is a setting; none is built in.
    cocos2d::log("redeem: %s is not set to eight characters; nothing is sent", kSuffixSetting);
    removeFromParent();
    errorNotice();
    return;
  }
  WebRequestParams params;
  params.server = WebServer::Manage;
  params.type = cocos2d::network::HttpRequest::Type::POST;
  params.path = kRedeemPath;
  params.headers = {WebRequestFrame::kJsonContentType};
  params.body = makeRequestBody();
  // The dialog leaves the scene right after sending; the reference held by single() keeps the
  // layer there for the reply.
  WebRequestFrame::send(params, [this](const WebReply& reply) { onRedeemReply(reply); });
  removeFromParent();
}

void RedeemManageLayer::errorNotice()
{
  if (TipsLayer* tips = TipsLayer::createSingle(LocalString::getLocalString(std::to_string(kErrorText)), "", nullptr, "CENTER")) {
    tips->setName("RedeemErrorNotice");
    tips->restoreControlOnClose = false;
    tips->show();
  }
}

void RedeemManageLayer::onRedeemReply(const WebReply& reply)
{
  if (!reply.isOk()) {
    errorNotice();
    return;
  }
  const rapidjson::Value* root = reply.object();
  const rapidjson::Value* json = root ? web_json::member(*root, "json") : nullptr;
  if (!json || !json->IsObject()) return;
  const rapidjson::Value* success = web_json::member(*json, "success");
  if (!success) return;
  if (!success->IsBool() || !success->GetBool()) {
    errorNotice();
    return;
  }
  // The whole reply is read before anything is handed over; a missing or mistyped member refuses it.
  std::string text;
  // Builds "id,count" pairs split by semicolons: 500 gold and 2 tickets give "93001,500;93003,2".
  auto append = [&text](long long id, long long count) {
    text += (text.empty() ? "" : ";") + std::to_string(id) + "," + std::to_string(count);
  };
  for (const CurrencyMember& currency : kReplyCurrencies) {
    const rapidjson::Value* count = web_json::member(*json, currency.member);
    // Each of the seven members has to be present as an int, even when it is 0; a 0 passes this
    // check but adds no pair.
    if (!count || !count->IsInt()) {
      cocos2d::log("redeem: the reply has no whole %s; refused", currency.member);
      errorNotice();
      return;
    }
    if (count->GetInt() > 0) append(currency.id, count->GetInt());
  }
  const rapidjson::Value* goods = web_json::member(*json, "GoodsData");
  if (!goods || !goods->IsArray()) {
    errorNotice();
    return;
  }
  for (const auto& entry : goods->GetArray()) {
    // An entry that is no object leads to the same refusal as a missing id. One bad entry drops
    // the whole reward, including the currencies read before it.
    const rapidjson::Value* id = entry.IsObject() ? web_json::member(entry, "id") : nullptr;
    const rapidjson::Value* count = entry.IsObject() ? web_json::member(entry, "numb") : nullptr;
    if (!id || !id->IsInt() || !count || !count->IsInt()) {
      errorNotice();
      return;
    }
    append(id->GetInt(), count->GetInt());
  }
  MultifunctionControlManager* rewards = MultifunctionControlManager::getInstance();
  // A success without any reward has nothing to save as due, so it skips that step.
  if (text.empty()) {
    rewards->getRewardAndView("", [](bool) {}, false, MultifunctionControlManager::kGrantAndView, false);
    return;
  }
  // A reward the server granted is saved as due first, so a kill before its grant keeps it.
  const std::string source = "redeem:" + _code;
  // The grant below finds the reward by the same source key, so a failed save ends here with
  // nothing granted.
  if (!rewards->addDueReward(source, text)) {
    cocos2d::log("redeem: the reward could not be saved as due");
    return;
  }
  rewards->grantDue(source, [](bool) {}, MultifunctionControlManager::kGrantAndView, false);
}
