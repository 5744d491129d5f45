/*
 * Plays a localized text line by line over a black backdrop and waits for a touch at the end.
 * initCreate builds the backdrop and the text layer, puts the shortened nick name into the text
 * and splits it, then starts Action, directly or after the backdrop's fade. Action chains itself
 * from the end of each line's fade, counting linesLeft down to 1; then showHint runs and, once the
 * hint is up, sets _closable. From there a finished touch leads to close, which drops the text,
 * fades the backdrop if asked and reports back.
 */
#include "ui/BlackTextLayer.h"

#include "data/DataController.h"
#include "data/GameSettings.h"
#include "ui/LocalString.h"

#include <algorithm>
#include <new>

USING_NS_CC;

namespace {
constexpr int kNameCharacters = 10;
constexpr int kLabelZ = 22;
constexpr int kKorean = 9;
constexpr float kLineScale = 0.95f;
constexpr float kLineHeight = 65;
constexpr float kNameFontSize = 32;
constexpr float kFirstLineDelay = 0.2f;
constexpr float kNextLineDelay = 0.5f;
constexpr float kCloseFadeSeconds = 0.2f;
const Color3B kTextColour(254, 252, 231);
const char* const kFont = "font_text_content.fnt";

// Bytes of the UTF-8 sequence a lead byte starts; a stray continuation byte counts as one.
size_t sequenceLength(unsigned char lead)
{
  // Tested from the highest limit down, as a lower limit also matches the leads above it: 0xE4
  // must stop at 3.
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}
}  // namespace

BlackTextLayer::BlackTextLayer() = default;

BlackTextLayer* BlackTextLayer::create(Closed onClosed, const std::string& textId, const std::string& hintTextId,
                                       bool fadeIn, bool fadeOut, float fadeInSeconds)
{
  auto* layer = new (std::nothrow) BlackTextLayer();
  if (!layer) return nullptr;
  layer->initCreate(std::move(onClosed), textId, hintTextId, fadeIn, fadeOut, fadeInSeconds);
  layer->autorelease();
  return layer;
}

void BlackTextLayer::initCreate(Closed onClosed, const std::string& textId, const std::string& hintTextId, bool fadeIn,
                                bool fadeOut, float fadeInSeconds)
{
  if (!BaseLayer::init()) return;
  setName("BlackTextLayer");
  _LAYER_ID = "BlackTextLayer";
  const Size win = Director::getInstance()->getWinSize();
  _backdrop = LayerColor::create(Color4B(0, 0, 0, 255), win.width, win.height);
  addChild(_backdrop);
  _textLayer = Layer::create();
  _textLayer->setContentSize(win);
  _textLayer->setPosition(win / 2);
  addChild(_textLayer);

  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
  listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
  // Bound to the backdrop, so the listener goes with it. Swallowing takes effect because
  // onTouchBegan returns true.
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, _backdrop);

  _onClosed = std::move(onClosed);
  _hintTextId = hintTextId;
  _fadeInSeconds = fadeInSeconds;
  _fadeIn = fadeIn;
  _fadeOut = fadeOut;

  const std::string name = shortenName(DataController::getKTPlayUserNickName());
  const std::string text = LocalString::getLocalString(textId);
  // Looked up before the replacement, which removes the "%d" that marks the line.
  _nameLine = findLineIndex(text, "%d");
  _lines = split(replaceAll(text, "%d", name), "\n");
  _lineCount = static_cast<int>(_lines.size());
  if (_fadeIn) {
    _backdrop->setOpacity(0);
    _backdrop->runAction(Sequence::create(FadeIn::create(_fadeInSeconds),
                                          CallFunc::create([this] { Action(_lineCount, kFirstLineDelay); }), nullptr));
  } else {
    Action(_lineCount, kFirstLineDelay);
  }
}

void BlackTextLayer::Action(int linesLeft, float delay)
{
  // Turns the countdown into an index: with 4 lines, linesLeft 4, 3, 2, 1 gives 0, 1, 2, 3. A text
  // line outside that range is refused.
  const int i = _lineCount - linesLeft;
  if (i < 0 || i >= _lineCount) return;
  const std::string& line = _lines[static_cast<size_t>(i)];
  Label* label = nullptr;
  // Holds when i equals _nameLine: with 4 lines and the name at index 1, at linesLeft 3. A
  // _nameLine of -1 would need linesLeft 5, which the check above has refused.
  if (static_cast<int>(_lines.size()) - _nameLine == linesLeft) {
    // The system font draws every character a player may put in a name.
    label = Label::createWithSystemFont(line, "Helvetica", kNameFontSize, Size::ZERO, TextHAlignment::LEFT, TextVAlignment::TOP);
  } else {
    label = Label::createWithBMFont(kFont, line, TextHAlignment::LEFT);
    if (label) label->setLineHeight(kLineHeight);
  }
  if (!label) return;
  label->setWidth(kLabelWidth);
  label->setColor(kTextColour);
  label->setScale(kLineScale);
  label->setAlignment(TextHAlignment::CENTER);
  label->setAnchorPoint(Vec2(0.5f, 1));
  label->setName("BlackTextLine");
  // Each extra row made by wrapping moves the later lines down one pitch: index 2 after one line
  // of two rows gets 250 - 120 - 60 = 70.
  const float pushed = _extraLines > 0 ? kLinePitch * static_cast<float>(_extraLines) : 0;
  label->setPosition(getPositionX(), getPositionY() + kFirstLineTop - kLinePitch * static_cast<float>(i) - pushed);
  _textLayer->addChild(label, kLabelZ);
  label->setOpacity(0);
  label->runAction(Sequence::create(DelayTime::create(delay), FadeTo::create(0.6f, 155), FadeTo::create(0.4f, 255),
                                    CallFunc::create([this, linesLeft] {
                                      // Reached when this line is at full opacity, 1.2 seconds
                                      // after the call for the first line and 1.5 for later ones,
                                      // delay included.
                                      if (linesLeft != 1) {
                                        Action(linesLeft - 1, kNextLineDelay);
                                      } else {
                                        showHint();
                                      }
                                    }),
                                    nullptr));
  // Counted after setWidth, which causes the wrapping, and added after this line was placed, so
  // that just the following lines move.
  const int wrapped = label->getStringNumLines();
  if (wrapped > 1) _extraLines += wrapped - 1;
}

void BlackTextLayer::showHint()
{
  Label* hint = Label::createWithBMFont(kFont, LocalString::getLocalString(_hintTextId), TextHAlignment::LEFT);
  if (!hint) {
    // Without a hint there is no fade to set the flag, and no touch could close the layer.
    _closable = true;
    return;
  }
  const int language = GameSettings::language();
  hint->setWidth(kLabelWidth);
  hint->setColor(kTextColour);
  hint->setAnchorPoint(Vec2(0.5f, 0.5f));
  hint->setScale(language == GameSettings::kSimplifiedChinese || language == kKorean ? 1.0f : 0.8f);
  hint->setAlignment(TextHAlignment::CENTER);
  hint->setName("BlackTextHint");
  // The text layer starts at the window's centre, so taking off half the height measures from the
  // bottom edge: at a height of 1000, y is -400, 100 above that edge.
  hint->setPosition(getPositionX(), kHintLift - Director::getInstance()->getWinSize().height / 2);
  _textLayer->addChild(hint, kLabelZ);
  hint->setOpacity(0);
  hint->runAction(Sequence::create(DelayTime::create(kNextLineDelay), FadeTo::create(0.6f, 255),
                                   CallFunc::create([this] { _closable = true; }), nullptr));
}

bool BlackTextLayer::onTouchBegan(Touch* /*touch*/, Event* /*event*/) { return true; }

void BlackTextLayer::onTouchEnded(Touch* /*touch*/, Event* /*event*/)
{
  if (!_closable || _closing) return;
  _closing = true;
  close();
}

void BlackTextLayer::close()
{
  if (_textLayer) {
    _textLayer->removeFromParent();
    _textLayer = nullptr;
  }
  // The callback and removeFromParent can each drop the last reference, so retain keeps the object
  // alive up to release; no member may be touched after that.
  auto finish = [this] {
    retain();
    if (_onClosed) _onClosed(true);
    removeFromParent();
    release();
  };
  if (_fadeOut) {
    _backdrop->runAction(Sequence::create(FadeOut::create(kCloseFadeSeconds), CallFunc::create(finish), nullptr));
  } else {
    finish();
  }
}

void BlackTextLayer::onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event)
{
  log("BlackTextLayer Key with onKeyReleased %d released, _LAYER_ID : %s ", static_cast<int>(keyCode), _LAYER_ID.c_str());
  // The text plays out whatever is pressed; the back key goes no further either.
  if (keyCode == EventKeyboard::KeyCode::KEY_BACK) {
    if (event) event->stopPropagation();
    return;
  }
  BaseLayer::onKeyReleased(keyCode, event);
}

int BlackTextLayer::getCharCount(const std::string& text, size_t* firstTenBytes)
{
  size_t bytes = 0;
  int characters = 0;
  size_t firstTen = 0;
  while (bytes < text.size()) {
    // The step is capped at the text's end, so a sequence cut short still counts as one character
    // and the byte count stays within the text.
    bytes = std::min(text.size(), bytes + sequenceLength(static_cast<unsigned char>(text[bytes])));
    if (++characters <= kNameCharacters) firstTen = bytes;
  }
  if (firstTenBytes) *firstTenBytes = firstTen;
  return characters;
}

std::string BlackTextLayer::shortenName(const std::string& name)
{
  size_t bytes = 0;
  // Twelve characters of three bytes give a count of 12 and 30 bytes, so those 30 bytes stay and
  // "..." follows; a name of exactly ten is left whole.
  return getCharCount(name, &bytes) > kNameCharacters ? name.substr(0, bytes) + "..." : name;
}

int BlackTextLayer::findLineIndex(const std::string& text, const std::string& pattern)
{
  const std::vector<std::string> lines = split(text, "\n");
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find(pattern) != std::string::npos) return static_cast<int>(i);
  }
  return -1;
}

std::string BlackTextLayer::replaceAll(std::string text, const std::string& pattern, const std::string& replacement)
{
  if (pattern.empty()) return text;
  // Going on behind the inserted text ends the loop even when the replacement holds the pattern,
  // as a nick name with "%d" in it would.
  for (size_t at = text.find(pattern); at != std::string::npos; at = text.find(pattern, at + replacement.size())) {
    text.replace(at, pattern.size(), replacement);
  }
  return text;
}

std::vector<std::string> BlackTextLayer::split(const std::string& text, const std::string& separator)
{
  std::vector<std::string> pieces;
  if (separator.empty()) return {text};
  // The added separator lets the loop take the last piece like the others; a text that ends in a
  // separator yields an empty last piece.
  const std::string whole = text + separator;
  size_t from = 0;
  for (size_t at = whole.find(separator); at != std::string::npos; at = whole.find(separator, from)) {
    pieces.push_back(whole.substr(from, at - from));
    from = at + separator.size();
  }
  return pieces;
}
