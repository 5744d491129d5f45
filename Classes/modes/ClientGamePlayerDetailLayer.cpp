/*
 * Shows one leaderboard player on a paper panel: name, level, hero figure, a column of statistics,
 * a description and a score. The first onEnter builds the nodes and, partway through, fillRecord
 * picks the data by playerId: the current player's own record, or one that recordOfEntry makes
 * from the hero board file. setGamePlayer keeps the record and refreshPlayer copies it into the
 * labels and the hero panel. The build happens once, so playerId has to be set before the layer
 * enters the scene. A tap outside the paper removes the layer, and onExit then ends pending
 * requests and calls closeCallback.
 */
#include "modes/ClientGamePlayerDetailLayer.h"

#include "hero/GamePlayer.h"
#include "hero/GamePlayerDetailLayer.h"
#include "hero/HeroFigure.h"
#include "hero/HeroGoodsPanel.h"
#include "hero/ZevuziDodOrazeru.h"
#include "items/EquipmentData.h"
#include "items/GoodsView.h"
#include "modes/ClientLeaderboardLayer.h"
#include "net/AVCloudManagerC.h"
#include "net/NetworkManager.h"
#include "state/GameController.h"
#include "ui/AUtils.h"
#include "ui/LocalString.h"

USING_NS_CC;

namespace {

constexpr const char* kFont = "font_text_content.fnt";
const Color3B kInk(57, 42, 0);
const Color3B kTitleInk(106, 84, 46);
const Color3B kDescriptionInk(42, 28, 11);
constexpr float kHeroScale = 1.8f;
constexpr int kHiddenViews = 8;
constexpr int kNormalMode = 1;

const char* const kSheets[] = {"ui_herodetail.plist",          "game_ui_package_equip.plist",
                               "general_ui_symbol.plist",      "general_icon_equipment.plist",
                               "general_icon_equipment_2.plist", "general_icon_misc.plist",
                               "pet_icon_equipment.plist"};

std::string text(int id) { return LocalString::getLocalString(std::to_string(id)); }

std::string stringAt(const ValueMap& entry, const char* key)
{
  auto found = entry.find(key);
  return found != entry.end() ? found->second.asString() : std::string();
}

// A missing key and text without a leading number both give 0, which is what atoi returns for
// them.
int intAt(const ValueMap& entry, const char* key) { return std::atoi(stringAt(entry, key).c_str()); }

// Callers position the result and read its size without a null check; the empty sprite has size
// zero and draws nothing.
Sprite* spriteOrEmpty(const char* frame)
{
  Sprite* sprite = Sprite::createWithSpriteFrameName(frame);
  return sprite ? sprite : Sprite::create();
}

}  // namespace

ClientGamePlayerDetailLayer::ClientGamePlayerDetailLayer()
{
  for (const char* sheet : kSheets) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
}

ClientGamePlayerDetailLayer::~ClientGamePlayerDetailLayer()
{
  // Only this sheet's frames are dropped from the shared cache; the other sheets loaded by the
  // constructor stay there.
  SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("ui_herodetail.plist");
  CC_SAFE_RELEASE(gamePlayer);
}

ClientGamePlayerDetailLayer* ClientGamePlayerDetailLayer::create()
{
  auto* layer = new (std::nothrow) ClientGamePlayerDetailLayer();
  if (layer && layer->init()) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

bool ClientGamePlayerDetailLayer::init()
{
  if (!BaseLayer::init()) return false;
  _LAYER_ID = kName;
  setName(kName);
  return true;
}

// Listed from the bottom row up, since onEnter puts row 0 at y = 0. The order has to match the
// values array in refreshPlayer, or numbers appear beside the wrong titles.
const std::vector<int>& ClientGamePlayerDetailLayer::rowTitleIds()
{
  static const std::vector<int> ids = {521028, 521027, 521026, 521024, 521023};
  return ids;
}

ValueMap ClientGamePlayerDetailLayer::loadHeroBoard()
{
  return FileUtils::getInstance()->getValueMapFromFile(ClientLeaderboardLayer::kHeroBoard);
}

std::vector<std::string> ClientGamePlayerDetailLayer::split(const std::string& textToSplit, const std::string& separator)
{
  std::vector<std::string> parts;
  // An empty separator would be found again and again without moving start, so the loop below
  // would never end.
  if (separator.empty()) {
    if (!textToSplit.empty()) parts.push_back(textToSplit);
    return parts;
  }
  size_t start = 0;
  // Empty parts are dropped: "101||205|" split at "|" gives "101" and "205".
  for (size_t at = textToSplit.find(separator); at != std::string::npos; at = textToSplit.find(separator, start)) {
    if (at > start) parts.push_back(textToSplit.substr(start, at - start));
    start = at + separator.size();
  }
  if (start < textToSplit.size()) parts.push_back(textToSplit.substr(start));
  return parts;
}

// Fills the difficulties in order, each up to the limit. If kFloorsPerDifficulty were 100, a best
// play of 250 would give 100, 100, 50, 0. Anything beyond four full difficulties is dropped, and a
// negative value stays in the first element.
std::array<int, 4> ClientGamePlayerDetailLayer::floorsOfBestPlay(int bestPlay)
{
  std::array<int, 4> floors{};
  int rest = bestPlay;
  for (int& floor : floors) {
    floor = std::min(rest, kFloorsPerDifficulty);
    rest = std::max(rest - kFloorsPerDifficulty, 0);
  }
  return floors;
}

std::string ClientGamePlayerDetailLayer::statText(int value)
{
  return value == kUnknownValue ? "???" : std::to_string(value);
}

// Turns a board entry into a player record. Missing fields become 0 or empty text through intAt
// and stringAt. The number source is a parameter, so a caller can pass fixed draws and get a
// repeatable face.
GamePlayer* ClientGamePlayerDetailLayer::recordOfEntry(const ValueMap& entry, const std::function<int(int, int)>& draw)
{
  GamePlayer* record = GamePlayer::create();
  record->setNickName(LocalString::getLocalString(stringAt(entry, "name")));
  record->setCharacterLevel(intAt(entry, "level"));
  const std::array<int, 4> floors = floorsOfBestPlay(intAt(entry, "bestplay"));
  record->setMaxGameFloorNormal(floors[0]);
  record->setMaxGameFloorNightmare(floors[1]);
  record->setMaxGameFloorDevil(floors[2]);
  record->setMaxGameFloorPurgatory(floors[3]);
  record->setTotalGameFloor(intAt(entry, "totalplay"));
  record->setAchievementPoint(intAt(entry, "achievementpoint"));
  record->setWealth(intAt(entry, "gold"));
  record->setMonsterKillCount(intAt(entry, "kill"));
  const int eye = draw(1, 10);
  const int helm = draw(1, 10);
  const int mouth = draw(1, 10);
  // A draw of 3 gives eye 1003, helm 2997 and mouth 2003: the helm ids count down from 3000, the
  // other two count up.
  record->setModelEye(1000 + eye);
  record->setModelHelm(3000 - helm);
  record->setModelMouth(2000 + mouth);
  record->setHelmetVisible(true);
  record->setIconURL("");
  Vector<GoodsData*> pieces;
  for (const std::string& part : split(stringAt(entry, "equipment"), "|")) {
    // An id that names no goods is skipped.
    EquipmentData* piece = EquipmentData::create(kNormalMode, std::atoi(part.c_str()), false, false);
    if (!piece) continue;
    piece->setGoldPoint(true);
    pieces.pushBack(piece);
  }
  if (!pieces.empty()) record->setEquipments(pieces);
  return record;
}

void ClientGamePlayerDetailLayer::onEnter()
{
  BaseLayer::onEnter();
  // onEnter runs again whenever the layer re-enters a running scene; the flag stops a second set
  // of nodes and listeners from being added.
  if (built) return;
  built = true;
  const Size size = getContentSize();
  addChild(LayerColor::create(Color4B(30, 30, 30, 170), size.width, size.height));
  paper = spriteOrEmpty("ui_herodetail_banner_paper.png");
  paper->setName("ClientDetailPaper");
  paper->setPosition(size.width * 0.5f, size.height * 0.5f);
  addChild(paper);
  const Size p = paper->getContentSize();

  Sprite* band = spriteOrEmpty(GameController::getLanguage() == 1 ? "ui_herodetail_line_up_bs.png"
                                                                  : "ui_herodetail_line_up.png");
  band->setPosition(p.width * 0.5f, p.height * 0.9f);
  paper->addChild(band);
  levelLabel = Label::createWithBMFont(kFont, "1", TextHAlignment::LEFT);
  levelLabel->setName("ClientDetailLevel");
  levelLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
  levelLabel->setPosition(50, 25);
  levelLabel->setColor(kInk);
  levelLabel->setScale(0.7f);
  band->addChild(levelLabel);
  nameLabel = Label::createWithSystemFont("", "Helvetica", 35);
  nameLabel->setName("ClientDetailName");
  const Size bandBox = band->getBoundingBox().size;
  nameLabel->setPosition(bandBox.width * 0.525f, bandBox.height * 0.5f);
  nameLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
  nameLabel->setTextColor(Color4B(57, 42, 0, 255));
  nameLabel->setMaxLineWidth(350);
  nameLabel->setAlignment(TextHAlignment::CENTER);
  band->addChild(nameLabel);

  const float rowY = p.height * 0.6125f;
  const bool own = playerId == NetworkManager::getInstance()->getPlayerUniqueId();
  // Only the viewer's own figure gets a race object. In both cases the face comes later, from the
  // record, in refreshHeroPanel.
  hero = HeroFigure::createForDisplay(own ? ZevuziDodOrazeru::getInstance()->getSetOffRace() : nullptr, kHeroScale);
  if (hero) {
    hero->initSkeletons();
    hero->runBagIdle();
  }
  heroPanel = HeroGoodsPanel::create(hero);
  if (heroPanel) {
    Node* panel = heroPanel->panelNode();
    panel->setPosition(p.width * 0.285f, rowY);
    panel->setScale(0.8f);
    paper->addChild(panel);
    int hidden = 0;
    for (GoodsView* view : heroPanel->getAdapter()) {
      if (hidden++ >= kHiddenViews) break;
      view->setVisible(false);
    }
    if (Node* line = panel->getChildByName("lineSp")) line->setVisible(false);
    if (Node* back = panel->getChildByName("_heroBg")) back->setOpacity(0);
  }
  descBanner = spriteOrEmpty("ui_herodetail_banner_black.png");
  descBanner->setScale(1.2f, 1.5f);
  descBanner->setPosition(p.width * 0.69f, rowY);
  paper->addChild(descBanner);

  attributesNode = Node::create();
  attributesNode->setName("ClientDetailAttributes");
  attributesNode->setContentSize(Size(p.width * 0.78f, p.height * 0.25f));
  attributesNode->setAnchorPoint(Vec2(0.5f, 0));
  attributesNode->setPosition(p.width * 0.5f, p.height * 0.1f);
  paper->addChild(attributesNode);
  Sprite* line = spriteOrEmpty("ui_herodetail_line_down.png");
  line->setPosition(p.width * 0.5f, attributesNode->getBoundingBox().getMaxY() + 5);
  paper->addChild(line);
  const Size rows = attributesNode->getContentSize();
  const int step = static_cast<int>(rows.height / kRowCount);
  for (int i = 0; i < kRowCount; ++i) {
    const float y = static_cast<float>(step * i);
    Label* title = Label::createWithBMFont(kFont, text(rowTitleIds()[static_cast<size_t>(i)]));
    title->setName("ClientDetailTitle" + std::to_string(i));
    title->setColor(kTitleInk);
    title->setScale(0.8f);
    title->setAnchorPoint(Vec2::ZERO);
    title->setPosition(0, y);
    attributesNode->addChild(title);
    Label* value = Label::createWithBMFont(kFont, "0");
    value->setName("ClientDetailValue" + std::to_string(i));
    value->setColor(kInk);
    value->setScale(0.8f);
    value->setAnchorPoint(Vec2(1, 0));
    value->setPosition(rows.width, y);
    attributesNode->addChild(value);
    valueLabels.pushBack(value);
  }

  auto* touches = EventListenerTouchOneByOne::create();
  touches->setSwallowTouches(true);
  touches->onTouchBegan = [](Touch*, Event*) { return true; };
  touches->onTouchEnded = [this](Touch* touch, Event*) {
    // The points are converted to the layer's space because touchEndedAt compares them with the
    // paper's bounding box, which is in its parent's coordinates.
    touchEndedAt(convertToNodeSpace(touch->getLocation()), convertToNodeSpace(touch->getPreviousLocation()));
  };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(touches, this);

  equipScoreIcon = spriteOrEmpty("symbol_rank_equipmentlevel.png");
  equipScoreIcon->setPosition(155, 360);
  paper->addChild(equipScoreIcon);

  // This call has to stand here: refreshPlayer writes to the name, level and value labels and the
  // hero panel made above, while the description and score labels below are created from the
  // strings it sets.
  fillRecord();

  const Size d = descBanner->getContentSize();
  descriptionLabel = Label::createWithBMFont(kFont, description, TextHAlignment::LEFT,
                                             static_cast<int>(d.width - 30));
  descriptionLabel->setName("ClientDetailDescription");
  descriptionLabel->setColor(kDescriptionInk);
  // The banner is stretched by 1.2 and 1.5, and these factors cancel the distortion: 0.5833 * 1.2
  // and 0.4667 * 1.5 are both 0.7.
  descriptionLabel->setScale(0.5833333f, 0.46666667f);
  descriptionLabel->setAnchorPoint(Vec2(0, 1));
  descriptionLabel->setPosition(15, d.height - 10);
  descriptionLabel->setDimensions(d.width - 30, d.height * 2);
  descBanner->addChild(descriptionLabel);
  const Size icon = equipScoreIcon->getContentSize();
  scoreLabel = Label::createWithBMFont(kFont, scoreText);
  scoreLabel->setName("ClientDetailScore");
  scoreLabel->setColor(kDescriptionInk);
  scoreLabel->setAnchorPoint(Vec2(0, 0.5f));
  scoreLabel->setScale(0.7f);
  scoreLabel->setPosition(icon.width + 2, icon.height / 2);
  equipScoreIcon->addChild(scoreLabel);
  // Moves icon and score left as the number gets wider, by half of its drawn width less 12. A
  // label 100 wide gives (70 - 12) / 2 = 29, so x goes from 155 to 126.
  equipScoreIcon->setPositionX(equipScoreIcon->getPositionX() - (scoreLabel->getContentSize().width * 0.7f - 12) / 2);

  if (heroPanel) {
    Node* panel = heroPanel->panelNode();
    for (int i = 0; i < kHiddenViews; ++i) {
      if (Node* slot = panel->getChildByName("equip" + std::to_string(i))) slot->setVisible(false);
    }
  }
}

void ClientGamePlayerDetailLayer::fillRecord()
{
  if (playerId == NetworkManager::getInstance()->getPlayerUniqueId()) {
    // Without an own record the score is 0, and the name, level and statistics keep the text they
    // were built with.
    GamePlayer* own = ClientLeaderboardLayer::currentPlayerRecord();
    description = text(kOwnDescriptionText);
    scoreText = own ? std::to_string(own->getScore(ClientLeaderboardLayer::kBoardType)) : "0";
    if (own) setGamePlayer(own);
    return;
  }
  const ValueMap board = loadHeroBoard();
  auto found = board.find(std::to_string(playerId));
  // An unknown id, or an entry that is not a map, becomes an empty map. A record is still built
  // from it, with zero statistics, and the score text is empty.
  const ValueMap entry = found != board.end() && found->second.getType() == Value::Type::MAP ? found->second.asValueMap()
                                                                                              : ValueMap();
  // The face is drawn at random on each call, so the same board player can look different when the
  // layer is opened again.
  GamePlayer* record = recordOfEntry(entry, AUtils::getRandomInt);
  description = LocalString::getLocalString(stringAt(entry, "desid"));
  scoreText = stringAt(entry, "equipmentpoint");
  setGamePlayer(record);
}

void ClientGamePlayerDetailLayer::setGamePlayer(GamePlayer* record)
{
  // Retain comes before release because record may be the object already held, and releasing it
  // first could destroy it.
  CC_SAFE_RETAIN(record);
  CC_SAFE_RELEASE(gamePlayer);
  gamePlayer = record;
  refreshPlayer();
}

void ClientGamePlayerDetailLayer::refreshPlayer()
{
  // Before onEnter has made the labels there is nothing to fill; setGamePlayer has kept the record
  // all the same.
  if (!gamePlayer || !nameLabel) return;
  nameLabel->setString(displayName.empty() ? gamePlayer->getNickName() : displayName);
  levelLabel->setString(std::to_string(gamePlayer->getCharacterLevel()));
  equipments = gamePlayer->getEquipments();
  const std::string values[kRowCount] = {
      std::to_string(gamePlayer->getTotalGameFloor()), GamePlayerDetailLayer::deepestFloorText(*gamePlayer),
      statText(gamePlayer->getMonsterKillCount()), statText(gamePlayer->getWealth()),
      statText(gamePlayer->getAchievementPoint())};
  for (int i = 0; i < kRowCount && i < static_cast<int>(valueLabels.size()); ++i) valueLabels.at(i)->setString(values[i]);
  refreshHeroPanel();
}

void ClientGamePlayerDetailLayer::refreshHeroPanel()
{
  if (heroPanel) heroPanel->updateEquipments(equipments);
  if (hero && gamePlayer) {
    hero->setAppearance(gamePlayer->getModelEye(), gamePlayer->getModelMouth(), gamePlayer->getModelHelm(),
                        gamePlayer->isHelmetVisible());
  }
}

void ClientGamePlayerDetailLayer::touchEndedAt(const Vec2& location, const Vec2& previous)
{
  if (!paper) return;
  const Rect box = paper->getBoundingBox();
  // The previous point is the touch's last reported position before the final one, not where it
  // began. If either lies on the paper the layer stays open, so a finger just slipping off the
  // edge does not close it.
  if (box.containsPoint(location) || box.containsPoint(previous)) return;
  removeFromParent();
}

void ClientGamePlayerDetailLayer::onExit()
{
  // A non-zero playerId drops the network message handler. Otherwise the cloud request is
  // cancelled, but only when an objectId was given and no record has arrived yet.
  if (playerId != 0) {
    NetworkManager::getInstance()->unRegisterMsgDeal();
  } else if (!objectId.empty() && !gamePlayer) {
    AVCloudManagerC::getInstance()->cancelGettingPlayer();
  }
  // Runs whenever the layer leaves the running scene, not only after an outside tap.
  if (closeCallback) closeCallback();
  BaseLayer::onExit();
}
