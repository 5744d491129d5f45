#include "hero/HeroUserNode.h"

#include "data/RandomSource.h"
#include "hero/GamePlayerDetailLayer.h"
#include "hero/GamePlayer.h"
#include "hero/HeroFigure.h"

#include <cmath>
#include <new>

USING_NS_CC;

namespace {

constexpr const char* kNameFont = "Helvetica";
constexpr float kTwoTo32 = 4294967296.0f;
// Walk and stand chances and lengths.
constexpr uint32_t kStandFirstPercent = 30;
constexpr float kMinSpeed = 0.05f;
constexpr float kSpeedSpan = 0.15f;
constexpr float kMinWalkSeconds = 8;
constexpr float kWalkSecondsSpan = 27;
constexpr uint32_t kMaxStandSeconds = 50;
constexpr int kSleepFromSecond = 40;
// Side-view facings.
constexpr int kFaceRight = 2;
constexpr int kFaceLeft = 3;

std::function<Node*()>& detailsHost()
{
  static std::function<Node*()> host;
  return host;
}

}  // namespace

void HeroUserNode::setDetailsHost(std::function<Node*()> lockedHost) { detailsHost() = std::move(lockedHost); }

HeroUserNode* HeroUserNode::create(GamePlayer* player)
{
  return create(player, [] { return RandomSource::getInstance()->nextUInt32(); });
}

HeroUserNode* HeroUserNode::create(GamePlayer* player, Random random)
{
  auto* node = new (std::nothrow) HeroUserNode();
  if (node) node->_random = std::move(random);
  return cocos2d::autoreleaseIfInit(node, [player](HeroUserNode* object) { return object->init(player); });
}

HeroUserNode::~HeroUserNode()
{
  CC_SAFE_RELEASE(_player);
}

float HeroUserNode::fraction()
{
  return static_cast<float>(static_cast<double>(_random()) / kTwoTo32);
}

int HeroUserNode::paceForSpeed(float speed)
{
  if (speed <= 0.1f) return 3;
  if (speed <= 0.15f) return 2;
  return 1;
}

bool HeroUserNode::init(GamePlayer* player)
{
  if (!Node::init()) return false;
  CC_SAFE_RETAIN(player);
  _player = player;
  setName("HeroUserNode");

  _hero = HeroFigure::createForDisplay(nullptr, kHeroScale);
  if (_hero && _player) {
    _hero->initSide(false, true);
    _hero->setAppearance(_player->getModelEye(), _player->getModelMouth(), _player->getModelHelm(),
                         _player->isHelmetVisible());
    _hero->updateEquipView(_player->getEquipments());
  }
  // Height offset k: 2 to 7 or -8 to -2.
  const int k = (_random() % 2 == 1) ? 2 + static_cast<int>(_random() % 6) : static_cast<int>(_random() % 7) - 8;
  const float heroY = kHeroBaseY + 10.0f * static_cast<float>(k);
  if (_hero) {
    _hero->figureNode()->setPosition(0, heroY);
    addChild(_hero->figureNode());
  }

  const std::string nick = _player ? _player->getNickname() : "";
  Label* measure = Label::createWithSystemFont(nick, kNameFont, kNameFontSize);
  const float height = measure ? measure->getContentSize().height : 0;
  _nameLabel = Label::createWithSystemFont(nick, kNameFont, kNameFontSize, Size(kLabelWidth, height),
                                           TextHAlignment::CENTER, TextVAlignment::TOP);
  if (_nameLabel) {
    _nameLabel->setName("HeroUserName");
    _nameLabel->setPosition(0, heroY + kLabelOffsetY);
    addChild(_nameLabel, (_hero ? _hero->figureNode()->getLocalZOrder() : 0) + 1);
  }

  setRotation(static_cast<float>(_random() % 19) * 20.0f);
  startWandering();

  auto* touches = EventListenerTouchOneByOne::create();
  touches->setSwallowTouches(false);
  touches->onTouchBegan = CC_CALLBACK_2(HeroUserNode::onTouchBegan, this);
  touches->onTouchMoved = CC_CALLBACK_2(HeroUserNode::onTouchMoved, this);
  touches->onTouchEnded = CC_CALLBACK_2(HeroUserNode::onTouchEnded, this);
  _eventDispatcher->addEventListenerWithSceneGraphPriority(touches, this);
  return true;
}

void HeroUserNode::startWandering()
{
  schedule(CC_SCHEDULE_SELECTOR(HeroUserNode::updateRotation));
  if (_random() % 100 < kStandFirstPercent) {
    stand(0);
  } else {
    walk(0);
  }
}

void HeroUserNode::onEnter()
{
  Node::onEnter();
  // A town left behind cleans its children up; the next town shows this node again.
  if (!isScheduled(CC_SCHEDULE_SELECTOR(HeroUserNode::updateRotation))) startWandering();
}

// Each frame the walker turns by speed x direction. Added to that: the walkers keep off what the
// town's keep-off test names (the player's hero, townspeople, captions, buttons), which they would
// otherwise walk over; one standing in such an area steps out of it, one about to walk into it
// turns back. Away from those areas the turn is the plain per-frame step.
void HeroUserNode::updateRotation(float /*dt*/)
{
  if (stepAside()) return;
  const float step = _speed * static_cast<float>(_direction);
  if (_direction != 0 && keptOffAt(getRotation() + step)) {
    // Something the walkers keep off lies ahead: walk back the other way.
    _direction = -_direction;
    faceWalk(_direction, _speed);
    return;
  }
  setRotation(getRotation() + step);
}

Rect HeroUserNode::tapRectAt(float rotation)
{
  const float now = getRotation();
  setRotation(rotation);
  const Rect box = tapRect();
  setRotation(now);
  return box;
}

bool HeroUserNode::keptOffAt(float rotation)
{
  return _keepOff && _hero && isVisible() && _keepOff(tapRectAt(rotation));
}

void HeroUserNode::faceWalk(int direction, float speed)
{
  if (!_hero) return;
  _hero->runTownMoveVariant(paceForSpeed(speed));
  _hero->setDirection(direction == -1 ? kFaceLeft : kFaceRight);
}

bool HeroUserNode::stepAside()
{
  const float now = getRotation();
  if (!keptOffAt(now)) {
    if (_steppingAside) {
      _steppingAside = false;
      _asideSense = 0;
      if (_direction == 0 && _hero) {
        _hero->runTownIdleVariant();
      } else {
        faceWalk(_direction, _speed);
      }
    }
    return false;
  }
  // The nearer free place, looked for a degree at a time either way, once: looked for again from
  // every spot on the way, the nearer side can swap each frame and hold the walker in place.
  int sense = _asideSense;
  if (!_steppingAside || sense == 0) {
    sense = _direction != 0 ? _direction : 1;
    for (float reach = 1; reach <= kStepAsideReach; reach += 1) {
      if (!keptOffAt(now + reach * static_cast<float>(sense))) break;
      if (!keptOffAt(now - reach * static_cast<float>(sense))) {
        sense = -sense;
        break;
      }
    }
    _asideSense = sense;
  }
  if (!_steppingAside || (_hero && _hero->getDirection() != (sense == -1 ? kFaceLeft : kFaceRight))) {
    faceWalk(sense, kStepAsideSpeed);
  }
  _steppingAside = true;
  setRotation(now + kStepAsideSpeed * static_cast<float>(sense));
  return true;
}

void HeroUserNode::walk(float /*dt*/)
{
  _direction = (_random() % 100) + 1 > 50 ? -1 : 1;
  _speed = fraction() * kSpeedSpan + kMinSpeed;
  if (!_steppingAside) faceWalk(_direction, _speed);
  scheduleOnce(CC_SCHEDULE_SELECTOR(HeroUserNode::stand), fraction() * kWalkSecondsSpan + kMinWalkSeconds);
}

void HeroUserNode::stand(float /*dt*/)
{
  _direction = 0;
  const int seconds = static_cast<int>(_random() % kMaxStandSeconds) + 1;
  scheduleOnce(CC_SCHEDULE_SELECTOR(HeroUserNode::walk), static_cast<float>(seconds));
  if (!_hero || _steppingAside) return;
  if (seconds < kSleepFromSecond) {
    _hero->runTownIdleVariant();
  } else {
    _hero->runTownSleep();
  }
}

Rect HeroUserNode::tapRect() const
{
  if (!_hero) return Rect::ZERO;
  const Vec2 foot = convertToWorldSpace(_hero->figureNode()->getPosition());
  return Rect(foot.x - kTapHalfWidth, foot.y, 2 * kTapHalfWidth, kTapHeight);
}

bool HeroUserNode::onTouchBegan(Touch* touch, Event* /*event*/)
{
  _touchStart = touch->getLocation();
  _touchMoved = false;
  if (_tapYield && _tapYield(_touchStart)) return false;
  return _hero && _player && tapRect().containsPoint(_touchStart);
}

void HeroUserNode::onTouchMoved(Touch* touch, Event* /*event*/)
{
  const Vec2 location = touch->getLocation();
  if (std::fabs(location.x - _touchStart.x) > kTapSlop || std::fabs(location.y - _touchStart.y) > kTapSlop) {
    _touchMoved = true;
  }
}

void HeroUserNode::onTouchEnded(Touch* /*touch*/, Event* /*event*/)
{
  if (_touchMoved || !_hero || !_player || !isVisible()) return;
  Node* town = detailsHost() ? detailsHost()() : nullptr;
  if (!town) return;
  if (auto* details = GamePlayerDetailLayer::create(_player)) town->addChild(details, kDetailZ);
}
