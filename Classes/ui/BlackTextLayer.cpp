#include "ui/BlackTextLayer.h"

#include "data/DataController.h"

#include "ui/LocalString.h"
#include "ui/ModalFrameLayer.h"

#include <algorithm>
#include <new>
#include <sstream>

USING_NS_CC;

namespace {
constexpr float kLineGap = 46.0f;
constexpr size_t kNameCharacters = 10;

// Bytes of the UTF-8 sequence a lead byte starts; a stray continuation byte counts as one.
size_t sequenceLength(unsigned char lead)
{
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}
constexpr float kSecondGap = 80.0f;
// How long the whole text stays before the layer closes by itself.
constexpr float kHoldSeconds = 2.5f;
const Color3B kTextColour(230, 226, 214);

std::vector<std::string> linesOf(const std::string& text)
{
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}
}  // namespace

BlackTextLayer* BlackTextLayer::create(Closed onClosed, const std::string& textId, const std::string& secondTextId,
                                       bool fadeIn, bool secondFlag, float seconds)
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) BlackTextLayer(), [&](BlackTextLayer* layer) {
    return layer->init(std::move(onClosed), textId, secondTextId, fadeIn, secondFlag, seconds);
  });
}

bool BlackTextLayer::init(Closed onClosed, const std::string& textId, const std::string& secondTextId, bool fadeIn,
                          bool secondFlag, float seconds)
{
  (void)secondFlag;  // no use is stated for it yet
  if (!LayerColor::initWithColor(Color4B(0, 0, 0, 255))) return false;
  setName("BlackTextLayer");
  _onClosed = std::move(onClosed);
  const Size win = Director::getInstance()->getWinSize();
  std::vector<Label*> labels;
  const std::string name = shortenName(DataController::getKTPlayUserNickName());
  for (const std::string& line : linesOf(putName(LocalString::getLocalString(textId), name))) {
    labels.push_back(Label::createWithBMFont("font_text_content.fnt", line, TextHAlignment::CENTER));
  }
  Label* second = secondTextId.empty()
                      ? nullptr
                      : Label::createWithBMFont("font_text_content.fnt", LocalString::getLocalString(secondTextId),
                                                TextHAlignment::CENTER);
  // The block is centred on the screen: the first text's lines, a gap, the second text.
  const float height = kLineGap * static_cast<float>(labels.size()) + (second ? kSecondGap : 0.0f);
  float y = win.height / 2 + height / 2 - kLineGap / 2;
  for (Label* label : labels) {
    label->setColor(kTextColour);
    label->setPosition(win.width / 2, y);
    addChild(label);
    y -= kLineGap;
  }
  if (second) {
    labels.push_back(second);
    second->setColor(kTextColour);
    second->setPosition(win.width / 2, y - kSecondGap + kLineGap);
    addChild(second);
  }
  if (fadeIn && !labels.empty() && seconds > 0) {
    const float step = seconds / static_cast<float>(labels.size());
    for (size_t i = 0; i < labels.size(); ++i) {
      labels[i]->setOpacity(0);
      labels[i]->runAction(Sequence::create(DelayTime::create(step * static_cast<float>(i)), FadeIn::create(step), nullptr));
    }
    runAction(Sequence::create(DelayTime::create(seconds), CallFunc::create([this] { _shown = true; }), nullptr));
  } else {
    _shown = true;
  }
  runAction(Sequence::create(DelayTime::create(std::max(seconds, 0.0f) + kHoldSeconds), CallFunc::create([this] { close(); }),
                             nullptr));
  ModalFrameLayer* frame = ModalFrameLayer::addTo(this, Color4B(0, 0, 0, 0));
  frame->closeOnTapOutside([this](const Vec2&) { return !_shown; }, [](const Vec2&) { return false; },
                           [this] { close(); });
  return true;
}

std::string BlackTextLayer::shortenName(const std::string& name)
{
  size_t bytes = 0;
  size_t characters = 0;
  while (bytes < name.size() && characters < kNameCharacters) {
    bytes = std::min(name.size(), bytes + sequenceLength(static_cast<unsigned char>(name[bytes])));
    ++characters;
  }
  return bytes < name.size() ? name.substr(0, bytes) + "..." : name;
}

std::string BlackTextLayer::putName(std::string text, const std::string& name)
{
  for (size_t at = text.find("%d"); at != std::string::npos; at = text.find("%d", at + name.size())) text.replace(at, 2, name);
  return text;
}

void BlackTextLayer::close()
{
  if (_closed) return;
  _closed = true;
  retain();
  if (_onClosed) _onClosed(true);
  removeFromParent();
  release();
}
