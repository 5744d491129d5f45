/*
 * Shows one guide step over the running scene and leads it from opening to closing. create() only
 * stores the request; show() either queues the step behind the one already up or adds it to the
 * scene and lets buildGuide() pause the other layers and lay out frame, text, button and cover, in
 * that order, since each is placed from the ones before. callbackFun() starts the fade, and
 * finishClose() resumes the scene, runs the finish callback and shows the waiting steps. The flags
 * _closing and _gone keep these stages apart: the first blocks a second close, the second lets a
 * new step open.
 */
#include "story/NoviceGuideLayer.h"

#include <algorithm>

#include "data/DataController.h"
#include "data/GameSettings.h"
#include "dungeon/views/GameLayer.h"
#include "net/ScreenKind.h"
#include "story/NoviceGuideEntity.h"
#include "story/NoviceGuideManage.h"
#include "ui/BlurSnapshot.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"

#include "cocos2d/effects/ClippingNode.h"

#include <algorithm>
#include <new>

USING_NS_CC;

namespace {

constexpr int kOverlayZ = 999;
constexpr int kCloseSound = 140;
constexpr float kFadeSeconds = 0.3f;
constexpr int kShortStepText = 1000003;
constexpr int kShrinkBelowText = 1000036;
constexpr int kShrinkSettingsText = 1000041;
// Two steps whose Russian text starts further left.
constexpr int kTownStepText = 1000029;
constexpr int kWideStepText = 1000034;
constexpr int kRussian = 8;
constexpr int kKorean = 9;
constexpr int kJapanese = 10;
// The text's box: 500 wide, the text wrapping at that width and set on its left. The box is as
// tall as the text (at most 400 in practice): it holds the text at its top, so a taller box
// would add only empty space that reaches over the button.
constexpr float kTextWidth = 500;
const Color3B kTextColour(254, 252, 231);

Size winSize() { return Director::getInstance()->getWinSize(); }

}  // namespace

// Nothing is built or paused yet. The layer is autoreleased, so show() has to follow before the
// pool is drained unless the caller retains it; afterwards the scene or the open step's waiting
// list holds it.
NoviceGuideLayer* NoviceGuideLayer::create(int guideId, const Vec2& position, const std::function<void()>& onFinish, bool keepScene)
{
  auto* layer = new (std::nothrow) NoviceGuideLayer();
  if (!layer) return nullptr;
  (void)layer->init();
  layer->autorelease();
  layer->_guideId = guideId;
  layer->_position = position;
  layer->_onFinish = onFinish;
  layer->_keepScene = keepScene;
  return layer;
}

bool NoviceGuideLayer::init()
{
  if (!BaseLayer::init()) return false;
  _LAYER_ID = "NoviceGuideLayer";
  setName("NoviceGuideLayer");
  const Size win = winSize();
  setContentSize(win);
  // buildGuide() and createBackground() fetch their pictures by frame name, so both sheets must be
  // in the cache before them.
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_guide_Stencil.plist");
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_guide_btn_iknow.plist");
  _touchLayer = LayerColor::create(Color4B(255, 255, 255, 0), win.width, win.height);
  addChild(_touchLayer);
  _listener = EventListenerTouchOneByOne::create();
  _listener->setSwallowTouches(true);
  _listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
  _listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
  // The listener hangs on a transparent layer below the container. With scene graph priority the
  // button's menu, drawn higher, gets a touch first, and what it leaves is swallowed here.
  Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(_listener, _touchLayer);
  return true;
}

// Only a claimed touch is swallowed, so this must return true for the layers below to get none.
bool NoviceGuideLayer::onTouchBegan(Touch* /*touch*/, Event* /*event*/) { return true; }

void NoviceGuideLayer::onTouchEnded(Touch* /*touch*/, Event* /*event*/) {}

void NoviceGuideLayer::show()
{
  Scene* scene = Director::getInstance()->getRunningScene();
  if (!scene) return;
  if (NoviceGuideLayer* open = stepOn(scene)) {
    waitBehind(open);
    return;
  }
  // Refreshed before buildGuide() pauses the dungeon and takes the snapshot.
  if (GameLayer* dungeon = GameLayer::getInstance()) dungeon->updateMiniMap();
  // The step joins the scene before it is built, because buildGuide() converts the control's
  // position into this node's space.
  scene->addChild(this, kOverlayZ);
  buildGuide();
}

// Looks at the scene's direct children only. A closing step that is already _gone may still be
// among them and is passed over, so its finish callback can open another step at once.
NoviceGuideLayer* NoviceGuideLayer::stepOn(Scene* scene)
{
  for (Node* child : scene->getChildren()) {
    auto* step = dynamic_cast<NoviceGuideLayer*>(child);
    if (step && !step->_gone) return step;
  }
  return nullptr;
}

// A step with a callback is queued even when its id is already up or waiting, since dropping it
// would lose the callback. The list retains the step, which nothing else may be holding.
void NoviceGuideLayer::waitBehind(NoviceGuideLayer* open)
{
  if (!_onFinish) {
    if (open->_guideId == _guideId) return;
    for (NoviceGuideLayer* waiting : open->_waiting) {
      if (waiting->_guideId == _guideId) return;
    }
  }
  open->_waiting.pushBack(this);
}

void NoviceGuideLayer::buildGuide()
{
  // The flag is set on opening, not on closing, so a step left unacknowledged still counts as
  // shown.
  DataController::setIsFinishGuide(_guideId, true);
  if (NoviceGuideEntity* entity = NoviceGuideManage::getInstance()->findGuide(_guideId)) {
    _textId = entity->guideId;
    _picId = entity->picId;
  }
  _finish = _onFinish;
  _container = Node::create();
  addChild(_container, 2);

  if (!_keepScene) {
    if (Scene* scene = Director::getInstance()->getRunningScene()) {
      // A copy, because the exit calls below may change the scene's own list. The first child is
      // left running.
      const Vector<Node*> children = scene->getChildren();
      for (ssize_t i = 1; i < children.size(); ++i) {
        Node* child = children.at(i);
        // A child that is already stopped is not recorded, so closing the step does not start it.
        if (!child || child == this || !child->isRunning()) continue;
        child->onExitTransitionDidStart();
        child->onExit();
        _paused.pushBack(child);
      }
    }
  }

  const Size win = winSize();
  float fy = 0, fh = 0;
  if (_picId != 0) {
    _frame = Sprite::createWithSpriteFrameName("ui_guide_line_" + std::to_string(_picId) + ".png");
    _frame->setAnchorPoint(Vec2(0.5f, 0.5f));
    // _position is in world coordinates.
    _frame->setPosition(convertToNodeSpace(_position));
    _container->addChild(_frame, 2);
    fy = _frame->getPositionY();
    fh = _frame->getContentSize().height;
  }

  const std::string text = LocalString::getLocalString(std::to_string(_textId));
  _lines = splitText(text);
  int maxChars = 0;
  for (const std::string& line : _lines) maxChars = std::max(maxChars, countCharacters(line));

  _label = Label::createWithBMFont("font_title.fnt", text, TextHAlignment::LEFT);
  _label->setAnchorPoint(Vec2(0.5f, 1.0f));
  _label->setWidth(kTextWidth);
  _label->setAdditionalKerning(1);
  _label->setAlignment(TextHAlignment::LEFT);
  _label->setColor(kTextColour);
  _label->setScale(0.95f);
  _container->addChild(_label, 2);
  // The width and kerning come first: placeLabel() reads the number of wrapped lines, which
  // depends on them.
  placeLabel(fy, fh);

  const int language = GameSettings::language();
  // The text is left-aligned in its box: a short one moves right to look centred, never so far
  // that its widest line leaves the screen.
  float widest = 0;
  for (const std::string& line : _lines) {
    Label* measure = Label::createWithBMFont("font_title.fnt", line, TextHAlignment::LEFT);
    measure->setAdditionalKerning(1);
    widest = std::max(widest, std::min(kTextWidth, measure->getContentSize().width));
  }
  const float scale = _label->getScale();
  // Free space right of the widest line. In a window 640 wide, with the label at x 320, a widest
  // line of 300 and scale 0.95, the text ends at 320 + 50 * 0.95 = 367.5, leaving 272.5; a shift
  // of 90 then fits whole.
  const float room = std::max(0.0f, winSize().width - (_label->getPositionX() + (widest - kTextWidth / 2) * scale));
  _label->setPositionX(_label->getPositionX() + std::min(centringShift(language, maxChars), room));
  if (language == kRussian && (_textId == kTownStepText || _textId == kWideStepText)) {
    _label->setPositionX(_label->getPositionX() - 60);
  }

  const int lines = _label->getStringNumLines();
  const float lineHeight = _label->getLineHeight();
  // Scales the text by most / lines and widens its box by less than the scale would allow. With 8
  // lines and most 6, s is 0.75, t is 0.25 / 1.5 + 0.75 = 0.917 and the box becomes about 545
  // wide. Callers make sure that lines exceeds most, so s stays below 1.
  auto shrink = [&](int most) {
    const float s = static_cast<float>(most) / static_cast<float>(lines);
    _label->setScale(s);
    const float t = (1 - s) / 1.5f + s;
    _label->setWidth(kTextWidth / t);
    return t;
  };
  // Has to come after placeLabel(), which sets _textAbove.
  if (_textId == kShrinkBelowText && !_textAbove && language != 1 && language != 2 && lines > 4) shrink(4);
  if (_textId == kShrinkSettingsText && lines > 6) {
    const float t = shrink(6);
    // Puts the text above the frame, whichever side placeLabel() chose, using the reduced height.
    if (_frame) _label->setPositionY(fy + fh + 110 + t * static_cast<float>(lines) * lineHeight);
  }

  Sprite* normal = Sprite::createWithSpriteFrameName("ui_guide_btn_iknow.png");
  Sprite* selected = Sprite::createWithSpriteFrameName("ui_guide_btn_iknow.png");
  selected->setScale(1.1f);
  const Size n = normal->getContentSize();
  const Size s = selected->getBoundingBox().size;
  // MenuItemSprite anchors its pictures at the bottom left, so the larger one is moved back by
  // half the difference to stay centred: 100 wide grows to 110 and moves by -5.
  selected->setPosition((n.width - s.width) / 2, (n.height - s.height) / 2);
  auto* item = MenuItemSprite::create(normal, selected, [this](Ref* sender) { callbackFun(sender); });
  item->setName("NoviceGuideButton");
  _menu = Menu::create(item, nullptr);
  _menu->setAnchorPoint(Vec2(0.5f, 0.5f));
  // The label is anchored at its top, so its scaled height is subtracted to find its lower edge. A
  // top at 600 with 4 lines of 40 at scale 0.95 puts the button at 600 - 152 - 45 = 403. The line
  // count is read again because shrink() may have rewrapped the text.
  _menu->setPosition(win.width / 2,
                     _label->getPositionY() - _label->getScale() * static_cast<float>(_label->getStringNumLines()) * _label->getLineHeight() - 45);
  _container->addChild(_menu, 3);

  // Last, because the snapshot hides and restores the label, the button and the frame, and the
  // cut-out and pointer take their place from the frame.
  createBackground();
}

// Empty lines in the middle are kept: "a\n\nb" gives "a", "" and "b". A final "\n" adds no line,
// and an empty text gives none.
std::vector<std::string> NoviceGuideLayer::splitText(const std::string& text)
{
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The lead byte tells how far to jump, so the text has to be valid UTF-8. "Да!" has 5 bytes and
// counts 3. A sequence cut off at the end still counts as one, and the loop ends without reading
// past the line.
int NoviceGuideLayer::countCharacters(const std::string& line)
{
  int count = 0;
  // One character per code point, whatever its length in UTF-8 (Cyrillic takes two bytes).
  for (size_t i = 0; i < line.size(); ++count) {
    const auto lead = static_cast<unsigned char>(line[i]);
    i += lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  }
  return count;
}

// Shorter texts move further, long ones not at all. Ten characters in Korean give 7 * 14.8 =
// 103.6, twenty in Japanese 4 * 15 = 60. In the last group 30 characters give 90 and 41 give 24,
// while 42 give 0.
float NoviceGuideLayer::centringShift(int language, int maxChars)
{
  if (language == 1 || language == 2 || language == kKorean) {
    return maxChars < 17 ? static_cast<float>(17 - maxChars) * 14.8f : 0;
  }
  if (language == kJapanese) return maxChars < 24 ? static_cast<float>(24 - maxChars) * 15 : 0;
  return maxChars < 42 ? static_cast<float>(45 - maxChars) * 6 : 0;
}

// Chooses the side of the frame with room for the text. In a window 1136 high, a frame at y 300
// and 100 high leaves 300 - 100 - 20 = 180: 4 lines need 210 and go above, 3 lines need 170 and go
// below, at 300 - 50 - 60 = 190. The y set here is the text's top edge.
void NoviceGuideLayer::placeLabel(float fy, float fh)
{
  const Size win = winSize();
  const float lines = static_cast<float>(_label->getStringNumLines());
  const float lineHeight = _label->getLineHeight();
  if (!_frame) {
    _label->setPosition(win.width / 2, win.height / 2 + 250);
  } else if (fy < win.height / 2 && fy - fh - 20 <= 40 * lines + 50) {
    _label->setPosition(win.width / 2, fy + fh / 2 + 110 + lines * lineHeight);
    _textAbove = true;
  } else if (fy <= 2 * win.height / 3) {
    // The limit of two thirds of the height is the one createBackground() uses for the pointer's
    // side; the two have to change together.
    _label->setPosition(win.width / 2, fy - fh / 2 - (_textId == kShortStepText ? 20 : 60));
  } else {
    _label->setPosition(win.width / 2, fy - fh / 2 - 70);
  }
}

void NoviceGuideLayer::createBackground()
{
  const Size win = winSize();
  if (isIPhone4Screen() || isIPadClassicScreen()) {
    _background = LayerColor::create(Color4B(0, 0, 0, 125), win.width, win.height);
    _background->setPosition(0, 0);
  } else {
    _background = createBlurBackground();
    if (_background) {
      _background->setAnchorPoint(Vec2(0.5f, 0.5f));
      _background->setPosition(win.width / 2, win.height / 2);
    } else {
      // Without a snapshot a plain dark cover stands in, since callbackFun() runs the fade on
      // _background.
      _background = LayerColor::create(Color4B(0, 0, 0, 125), win.width, win.height);
    }
  }
  if (_picId == 0) {
    addChild(_background, 0);
    return;
  }
  auto* clip = ClippingNode::create();
  clip->addChild(_background);
  _stencil = Sprite::createWithSpriteFrameName("ui_guide_cover_" + std::to_string(_picId) + ".png");
  _stencil->setPosition(_frame->getPosition());
  clip->setStencil(_stencil);
  // Inverted, the clip draws the cover everywhere except under the stencil; with threshold 0 the
  // stencil's fully transparent pixels cut nothing out.
  clip->setInverted(true);
  clip->setAlphaThreshold(0);
  addChild(clip, 0);
  // Only the snapshot's part round the cut-out needs the clip; the rest is drawn beside it (the
  // clip does not move), where it hides what lies wholly under it.
  if (auto* snapshot = dynamic_cast<RenderTexture*>(_background)) {
    for (Sprite* piece : BlurSnapshot::cutAround(snapshot, _stencil->getBoundingBox())) addChild(piece, 0);
  }

  const float fx = _frame->getPositionX();
  const float fy = _frame->getPositionY();
  const float fh = _frame->getContentSize().height;
  _pointer = Sprite::createWithSpriteFrameName("ui_guide_icon_point.png");
  _pointer->setAnchorPoint(Vec2(0.5f, 0.5f));
  const float icon = _pointer->getContentSize().height;
  if (fy <= 2 * win.height / 3) {
    _pointer->setPosition(fx, fy + icon + fh / 2);
  } else {
    // A scale of -1 turns the picture half round, so that from below the frame it points up.
    _pointer->setScale(-1);
    _pointer->setPosition(fx, fy - icon - fh / 2 + 15);
  }
  _container->addChild(_pointer, 0);
  const Vec2 at = _pointer->getPosition();
  // MoveTo aims at fixed heights, so the bobbing does not drift: a pointer at y 500 swings between
  // 490 and 505.
  _pointer->runAction(RepeatForever::create(Sequence::create(MoveTo::create(0.2f, Vec2(at.x, at.y - 10)),
                                                             MoveTo::create(0.2f, Vec2(at.x, at.y + 5)), nullptr)));
}

Node* NoviceGuideLayer::createBlurBackground()
{
  // The scene under the overlay, without the step's own text, button and frame.
  auto showStep = [this](bool shown) {
    _label->setVisible(shown);
    _menu->setVisible(shown);
    if (_frame) _frame->setVisible(shown);
  };
  // The pointer does not exist yet at this moment, so showStep needs no case for it.
  return BlurSnapshot::createCover(8.0f, 5.0f, [showStep] { showStep(false); }, [showStep] { showStep(true); });
}

void NoviceGuideLayer::callbackFun(Ref* /*sender*/)
{
  // The back key can still arrive during the fade; a second run would play the sound and start the
  // fade again.
  if (_closing) return;
  _closing = true;
  SoundController::PlaySoundWithType(kCloseSound);
  _container->removeAllChildren();
  // The container held the last references to these nodes, so the pointers are cleared and the
  // getters return null from here on.
  _label = nullptr;
  _menu = nullptr;
  _frame = nullptr;
  _pointer = nullptr;
  // With nothing drawn in the stencil the inverted clip shows the whole cover, which closes the
  // hole.
  if (_stencil) _stencil->setVisible(false);
  // The screen stays paused and taps stay swallowed until the fade has ended.
  _background->runAction(Sequence::create(FadeOut::create(kFadeSeconds), CallFunc::create([this] { finishClose(); }), nullptr));
}

void NoviceGuideLayer::giveSceneBack()
{
  if (!_keepScene) {
    // Only the children the step paused: the scene's first child kept running, and a second
    // onEnter on a running node would run its entry code again.
    for (Node* child : _paused) {
      // _paused retains its nodes, so a child removed in the meantime is still valid to ask; it is
      // skipped, as is one that is running again.
      if (child->getParent() == nullptr || child->isRunning()) continue;
      child->onEnter();
      child->onEnterTransitionDidFinish();
    }
    _paused.clear();
  }
  if (_listener) {
    Director::getInstance()->getEventDispatcher()->removeEventListener(_listener);
    // Cleared so that a second call does not remove the listener again.
    _listener = nullptr;
  }
}

void NoviceGuideLayer::finishClose()
{
  setOpacity(0);
  giveSceneBack();
  setVisible(false);
  // Set before the callback: a step opened there would otherwise find this one up and wait behind
  // it.
  _gone = true;
  // removeFromParent() may drop the last reference while this method is still running.
  retain();
  // A step the finish callback opens comes first; the waiting ones follow it in their order.
  if (_finish) _finish();
  const Vector<NoviceGuideLayer*> waiting = _waiting;
  _waiting.clear();
  removeFromParent();
  // The first step to find the scene free opens, and the others queue behind it. With B and C
  // waiting and a callback that opened D, both wait behind D; when D closes, B opens and C waits
  // behind B.
  for (NoviceGuideLayer* step : waiting) step->show();
  release();
}

void NoviceGuideLayer::onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event)
{
  log("NoviceGuideLayer Key with onKeyReleased %d released, _LAYER_ID : %s ", static_cast<int>(keyCode), _LAYER_ID.c_str());
  if (keyCode == EventKeyboard::KeyCode::KEY_BACK) {
    // The back key belongs to the step alone, even during the fade, so listeners further down do
    // not act on it too.
    if (event) event->stopPropagation();
    callbackFun(nullptr);
    return;
  }
  BaseLayer::onKeyReleased(keyCode, event);
}
