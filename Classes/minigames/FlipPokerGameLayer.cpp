/*
 * Deals pairs of cards from a table, turns them on taps and hands out the prizes of the matched
 * pairs. initData fills parallel card vectors, and initView builds one node per card from them, so
 * the data must come first. A tap runs through touchCard and turnCard, which settle the score at
 * once and leave the visible part to delayed steps started with later. The game ends through
 * gameOverResult or giveUp, and the shared _ending flag lets just one of them pay out.
 */
#include "minigames/FlipPokerGameLayer.h"

#include "data/RandomSource.h"
#include "minigames/MiniGameKit.h"
#include "ui/LocalString.h"

#include <algorithm>

USING_NS_CC;

namespace {

constexpr const char* kSheets[] = {"ui_minigame.plist", "ui_minigame_common.plist"};
constexpr const char* kAnimationFile = "flipcard_anime";
const Color3B kCardText(50, 44, 56);

std::string indexed(const char* name, int i) { return name + std::to_string(i); }

}  // namespace

FlipPokerGameLayer* FlipPokerGameLayer::create()
{
  auto* layer = new (std::nothrow) FlipPokerGameLayer();
  if (layer && layer->init()) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

FlipPokerGameLayer::FlipPokerGameLayer()
{
  // Loaded in the constructor, so the frames are in the cache before init creates the first
  // sprite.
  for (const char* sheet : kSheets) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
}

FlipPokerGameLayer::~FlipPokerGameLayer()
{
  for (const char* sheet : kSheets) SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(sheet);
}

bool FlipPokerGameLayer::init()
{
  if (!BaseLayer::init()) return false;
  _LAYER_ID = "FlipPokerGameLayer";
  initData();
  initView();
  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  // Claims each touch that no card menu in front has taken, so nothing behind the game reacts to
  // it.
  listener->onTouchBegan = [](Touch*, Event*) { return true; };
  listener->onTouchEnded = [this](Touch* touch, Event*) {
    Rect area = minigame::worldBox(_board);
    // The upper and lower plates are centred on the board's edges and stand out past it, so a band
    // of 100 above and below still counts as the board.
    area.origin.y -= 100;
    area.size.height += 200;
    if (area.containsPoint(touch->getLocation()) || area.containsPoint(touch->getPreviousLocation())) return;
    minigame::askToQuit(this, [this] { giveUp(); });
  };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
  return true;
}

// Brings the event dialog back whichever way the layer leaves the scene.
void FlipPokerGameLayer::onExit()
{
  minigame::setEventDialogVisible(true);
  BaseLayer::onExit();
}

std::vector<int> FlipPokerGameLayer::getRandomArray(int n)
{
  std::vector<int> order;
  RandomSource* random = RandomSource::getInstance();
  // Draws until n different numbers are found and throws repeats away; for n = 3 the draws 2, 2,
  // 0, 1 give 2, 0, 1. An n of 0 or less gives an empty list.
  while (static_cast<int>(order.size()) < n) {
    const int a = random->getRandomNum(0, n - 1);
    if (std::find(order.begin(), order.end(), a) == order.end()) order.push_back(a);
  }
  return order;
}

int FlipPokerGameLayer::resultIndexFor(int matchedPairs)
{
  if (matchedPairs <= 2) return 0;
  return matchedPairs > 5 ? 2 : 1;
}

void FlipPokerGameLayer::initData()
{
  _flipsLeft = kFlips;
  const ValueMap config = FileUtils::getInstance()->getValueMapFromFile(kTable);
  const std::vector<Value> awards = minigame::listOf(config, "award_pool");
  const std::vector<Value> icons = minigame::listOf(config, "icon_pool");
  const std::vector<Value> texts = minigame::listOf(config, "text");
  _results = minigame::listOf(config, "result");
  // The three pools are read side by side, one index describing one prize, so the shortest pool
  // limits the deal. Only the first n entries of each are used.
  const int n = std::min({kMaxPrizes, static_cast<int>(awards.size()), static_cast<int>(icons.size()), static_cast<int>(texts.size())});
  _prizeCount = n;
  if (n <= 0) return;
  const std::vector<int> perm = getRandomArray(n);
  std::vector<int> dealt(static_cast<size_t>(n), 0);
  RandomSource* random = RandomSource::getInstance();
  // Each slot may be dealt twice, and a draw of a slot already dealt twice is repeated. With n = 6
  // the loop ends at twelve cards, two for each slot. The four card vectors grow together, so
  // index i means the same card in each of them.
  while (static_cast<int>(_cardAwards.size()) < 2 * n) {
    const int slot = random->getRandomNum(0, n - 1);
    if (dealt[slot] >= 2) continue;
    ++dealt[slot];
    const int prize = perm[slot];
    _cardAwards.push_back(awards[prize].asInt());
    _cardIcons.push_back(icons[prize].asString());
    _cardTexts.push_back(minigame::text(texts[prize].asInt()));
    _cardAvailable.push_back(true);
  }
}

void FlipPokerGameLayer::initView()
{
  const Size win = Director::getInstance()->getWinSize();
  // The floor and its HUD lie dimmed under the board: they take no touch while the game is shown.
  minigame::veil(this);
  _board = Sprite::createWithSpriteFrameName("ui_minigame_board.png");
  _board->setPosition(win.width / 2, win.height / 2);
  addChild(_board);
  const Size board = _board->getContentSize();
  auto* upper = Sprite::createWithSpriteFrameName("ui_minigame_upper.png");
  upper->setPosition(board.width / 2, board.height);
  _board->addChild(upper, 2);
  auto* lower = Sprite::createWithSpriteFrameName("ui_minigame_lower.png");
  lower->setPosition(board.width / 2, 0);
  _board->addChild(lower, 2);
  for (int k = 0; k < kMaxPrizes; ++k) {
    auto* box = Sprite::createWithSpriteFrameName("ui_minigame_box.png");
    // The boxes stand 96 apart, from x = 70 for the first to 550 for the sixth.
    box->setPosition(70 + 96 * k, lower->getContentSize().height / 2);
    lower->addChild(box);
    _prizeBoxes.push_back(box);
  }
  const Size top = upper->getContentSize();
  auto* plate = Sprite::createWithSpriteFrameName("ui_minigame_yellow.png");
  plate->setAnchorPoint(Vec2(0.5f, 0));
  plate->setPosition(top.width / 2, 0);
  upper->addChild(plate);
  const Size plateSize = plate->getContentSize();
  if (Label* caption = minigame::boardLabel(minigame::text(kFlipsCaptionText), minigame::kPanelText, Size(199.5f, 37))) {
    caption->setPosition(plateSize.width / 2, plateSize.height - 30);
    plate->addChild(caption);
  }
  _flipsLabel = minigame::boardLabel(std::to_string(_flipsLeft), minigame::kPanelText, Size(199.5f, 37));
  if (_flipsLabel) {
    _flipsLabel->setName("FlipsLeft");
    _flipsLabel->setPosition(plateSize.width / 2, 22);
    plate->addChild(_flipsLabel);
  }
  if (Label* guide = minigame::boardLabel(minigame::text(kInstructionText), minigame::kHeaderText, Size(484.5f, 111))) {
    guide->setPosition(top.width / 2, top.height - 85);
    upper->addChild(guide);
  }
  createFlipPoker();
}

void FlipPokerGameLayer::createFlipPoker()
{
  for (int i = 0; i < getCardCount(); ++i) {
    auto* node = Node::create();
    node->setName(indexed("pokerNode", i));
    // Four cards to a row, filled from the top left: card 5 is in column 1 of row 1, at x = 230
    // and y = 352.
    node->setPosition(100 + 130 * (i % 4), 517 - 165 * (i / 4));
    _board->addChild(node, 1);
    // The back is the button. The face is its hidden sibling, and showBackAndFace finds both by
    // the names given here.
    auto* back = MenuItemSprite::create(Sprite::createWithSpriteFrameName("ui_minigame_cardback.png"),
                                        Sprite::createWithSpriteFrameName("ui_minigame_cardback.png"), nullptr,
                                        [this, i](Ref*) { touchCard(i); });
    auto* menu = Menu::create(back, nullptr);
    menu->setPosition(Vec2::ZERO);
    menu->setName(indexed("pokerBtn", i));
    node->addChild(menu);
    auto* face = Sprite::createWithSpriteFrameName("ui_minigame_cardface1.png");
    face->setName(indexed("pokerContentSprite", i));
    face->setVisible(false);
    node->addChild(face);
    const Size faceSize = face->getContentSize();
    auto* icon = Sprite::createWithSpriteFrameName(_cardIcons[i]);
    icon->setScale(0.9f);
    icon->setPosition(faceSize.width / 2, 103);
    face->addChild(icon);
    if (Label* caption = minigame::boardLabel(LocalString::getLocalString(_cardTexts[i]), kCardText, Size(57, 37))) {
      caption->setPosition(faceSize.width / 2, 37);
      face->addChild(caption);
    }
    auto* frame = Sprite::createWithSpriteFrameName("ui_minigame_cardback2.png");
    frame->setPosition(faceSize.width / 2, faceSize.height / 2);
    face->addChild(frame);
  }
}

Vec2 FlipPokerGameLayer::cardWorldPosition(int i) const
{
  Node* node = _board->getChildByName(indexed("pokerNode", i));
  return node ? _board->convertToWorldSpace(node->getPosition()) : Vec2::ZERO;
}

// The step runs as an action of the layer, so steps still waiting are dropped when the layer is
// removed and do not reach a dead object.
void FlipPokerGameLayer::later(float seconds, const std::function<void()>& step)
{
  runAction(Sequence::create(DelayTime::create(seconds), CallFunc::create(step), nullptr));
}

// 0 stands for no card picked, which is what turnCard tests for while only one card of a pair is
// up.
int FlipPokerGameLayer::prizeOf(int pick) const { return pick >= 0 && pick < getCardCount() ? _cardAwards[pick] : 0; }

void FlipPokerGameLayer::touchCard(int i)
{
  if (!isCardAvailable(i) || _flipsLeft <= 0 || _ending) return;
  // Cleared before anything is animated, so a second tap on the same card is ignored. turnCard
  // empties both picks once a pair is up, so one of the two is free here.
  _cardAvailable[i] = false;
  if (_firstPick == -1) {
    _firstPick = i;
  } else if (_secondPick == -1) {
    _secondPick = i;
  }
  turnCard(i);
  minigame::playSound(minigame::kCardSound);
}

void FlipPokerGameLayer::turnCard(int i)
{
  // Cards are compared by award value, not by index. With only one card up, b is 0 and neither
  // branch below runs.
  const int a = prizeOf(_firstPick);
  const int b = prizeOf(_secondPick);
  // Each card turned costs one flip, so twelve flips are six tries at a pair.
  --_flipsLeft;
  if (_flipsLabel) _flipsLabel->setString(std::to_string(_flipsLeft));
  if (a == b && a != 0) {
    // Copies for the delayed steps: the picks are reset below so that the player can start the
    // next pair while this one is still animating.
    const int first = _firstPick;
    const int second = _secondPick;
    _cardAvailable[first] = false;
    _cardAvailable[second] = false;
    runMatchEffect(first);
    runMatchEffect(second);
    // The award and the count are booked now, not when the prize box fills, so a game that ends
    // during the animation still grants this pair.
    _wonAwards.push_back(a);
    ++_matchedPairs;
    // Later than the last step of runMatchEffect at 1.5 seconds, so the prize appears once the
    // cards are gone.
    later(kResolveSeconds, [this, second] { fillPrizeBox(second); });
    _firstPick = -1;
    _secondPick = -1;
  } else if (a != 0 && b != 0) {
    const int first = _firstPick;
    const int second = _secondPick;
    runMissEffect(first);
    runMissEffect(second);
    // The cards can be picked again only after their backs have returned at 1.1111 seconds. The
    // flip count is even, so the last flip completes a pair; a miss ends the game here, a match
    // through checkEnd.
    later(kResolveSeconds, [this, first, second] {
      _cardAvailable[first] = true;
      _cardAvailable[second] = true;
      if (_flipsLeft < 1) gameOverResult();
    });
    _firstPick = -1;
    _secondPick = -1;
  }
  _cardAvailable[i] = false;
  addFlipAnimation(i, "flipcard_back_front");
  // Back and face are both hidden while the flip animation stands in for the card; the face
  // appears a third of a second later.
  showBackAndFace(i, false, false);
  later(0.3333f, [this, i] { showBackAndFace(i, false, true); });
}

void FlipPokerGameLayer::addFlipAnimation(int i, const std::string& name)
{
  Node* node = _board->getChildByName(indexed("pokerNode", i));
  if (!node) return;
  if (auto* effect = minigame::playOnce(kAnimationFile, name, nullptr)) node->addChild(effect, 5);
}

void FlipPokerGameLayer::showBackAndFace(int i, bool back, bool face)
{
  Node* node = _board->getChildByName(indexed("pokerNode", i));
  if (!node) return;
  if (Node* menu = node->getChildByName(indexed("pokerBtn", i))) menu->setVisible(back);
  if (Node* content = node->getChildByName(indexed("pokerContentSprite", i))) content->setVisible(face);
}

void FlipPokerGameLayer::runMatchEffect(int i)
{
  later(0.8333f, [this, i] { addFlipAnimation(i, "flipcard_match"); });
  // The matched card stays hidden for good, and its invisible menu takes no more touches.
  later(1.5f, [this, i] { showBackAndFace(i, false, false); });
}

void FlipPokerGameLayer::runMissEffect(int i)
{
  // Waits until the face has been seen for half a second (0.3333 to 0.8333), then turns the card
  // back; the back shows again at 1.1111.
  later(0.8333f, [this, i] {
    addFlipAnimation(i, "flipcard_front_back");
    showBackAndFace(i, false, false);
  });
  later(1.1111f, [this, i] { showBackAndFace(i, true, false); });
}

void FlipPokerGameLayer::fillPrizeBox(int i)
{
  for (size_t k = 0; k < _prizeBoxes.size(); ++k) {
    Sprite* box = _prizeBoxes[k];
    const std::string name = indexed("boxIcon", static_cast<int>(k));
    // An icon with this box's name marks it as filled, so the prize goes to the first box without
    // one.
    if (box->getChildByName(name)) continue;
    auto* icon = Sprite::createWithSpriteFrameName(_cardIcons[i]);
    icon->setScale(0.8f);
    icon->setName(name);
    icon->setPosition(box->getContentSize().width / 2, box->getContentSize().height / 2);
    box->addChild(icon);
    if (auto* effect = minigame::playOnce(kAnimationFile, "flipcard_prize", nullptr)) {
      effect->setPosition(icon->getPosition());
      box->addChild(effect, 1);
    }
    break;
  }
  checkEnd();
}

void FlipPokerGameLayer::checkEnd()
{
  // Every pair of the deal matched also ends the game: a deal of fewer than six prizes would
  // otherwise leave the player with nothing to turn and no end.
  if (_flipsLeft < 1 || _matchedPairs > 5 || _matchedPairs >= _prizeCount) gameOverResult();
}

int FlipPokerGameLayer::resultId(int matchedPairs) const
{
  const int index = resultIndexFor(matchedPairs);
  // A result list too short for the index gives 0.
  return index < static_cast<int>(_results.size()) ? _results[index].asInt() : 0;
}

void FlipPokerGameLayer::gameOverResult()
{
  if (_ending) return;
  // Set before the delay: other pairs may still resolve during it, and their calls must not pay
  // out again. It also stops taps and giveUp.
  _ending = true;
  later(kEndSeconds, [this] {
    // Removing the layer stops this very action and drops the parent's reference. The extra
    // reference keeps the layer alive to the end of the step, and autorelease gives it back
    // afterwards.
    retain();
    for (int award : _wonAwards) minigame::grantPlotResult(award);
    minigame::applyEventResult(resultId(_matchedPairs));
    removeFromParent();
    autorelease();
  });
}

void FlipPokerGameLayer::giveUp()
{
  if (_ending) return;
  // Also stops an end already asked for from being followed by a second payout. Here there is no
  // delay, and flips still animating are dropped with the layer.
  _ending = true;
  // The prizes already won are granted as at the end; then the result of the pairs so far.
  retain();
  for (int award : _wonAwards) minigame::grantPlotResult(award);
  minigame::applyEventResult(resultId(_matchedPairs));
  removeFromParent();
  autorelease();
}
