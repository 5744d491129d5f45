#include "runeblocks/TetrisTalentLayer.h"

#include "runeblocks/DrawingData.h"
#include "runeblocks/RuneFrames.h"
#include "runeblocks/RuneText.h"
#include "ui/BackKey.h"
#include "ui/LocalString.h"
#include "ui/SafeFormat.h"

USING_NS_CC;

namespace {

const Color3B kTextColour(77, 60, 18);
const Color3B kInEffect(61, 148, 9);
const Color3B kNotInEffect(204, 51, 0);
// The effect and condition lines wrap at this width (in the font's own points).
constexpr float kTextLineWidth = 364;

std::string text(int id) { return LocalString::getLocalString(std::to_string(id)); }
std::string entry(const std::vector<std::string>& list, int i) { return i >= 0 && i < static_cast<int>(list.size()) ? list[i] : ""; }

}  // namespace

TetrisTalentLayer* TetrisTalentLayer::create(DrawingData* drawing)
{
  auto* layer = new (std::nothrow) TetrisTalentLayer();
  if (layer && layer->init(drawing)) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

bool TetrisTalentLayer::init(DrawingData* drawing)
{
  if (!Layer::init()) return false;
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile(runeframes::kSheet);
  _drawing = drawing;
  const Size win = Director::getInstance()->getWinSize();
  addChild(LayerColor::create(Color4B(0, 0, 0, 150), win.width, win.height));
  _paper = Sprite::createWithSpriteFrameName("ui_runeblock_paper_2.png");
  _paper->setName("TetrisTalentPaper");
  _paper->setPosition(win.width / 2, win.height / 2);
  addChild(_paper);
  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](Touch* touch, Event*) {
    _tap = true;
    _touchStart = touch->getLocation();
    return true;
  };
  listener->onTouchMoved = [this](Touch* touch, Event*) {
    if (touch->getLocation().distance(_touchStart) >= runeframes::kTapTravel) _tap = false;
  };
  listener->onTouchEnded = [this](Touch* touch, Event*) {
    const Size size = Director::getInstance()->getWinSize();
    const float height = _paper->getContentSize().height;
    const Rect band(size.width / 2 - kPaperBand / 2, size.height / 2 - height / 2, kPaperBand, height);
    if (band.containsPoint(convertToNodeSpace(touch->getLocation()))) return;
    if (_tap) removeFromParent();
  };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
  // Only a tap outside the paper closes the sheet; the back key goes no further.
  BackKey::bind(this, nullptr);
  Sprite* line = Sprite::createWithSpriteFrameName("ui_runeblock_line_3.png");
  line->setPosition(_paper->getContentSize() / 2);
  _paper->addChild(line);
  showTalentInfo();
  return true;
}

Label* TetrisTalentLayer::addLabel(const std::string& caption, float scale, const Vec2& anchor, const Vec2& at,
                                   const char* name)
{
  Label* label = Label::createWithBMFont("font_text_content.fnt", caption);
  label->setName(name);
  label->setColor(kTextColour);
  label->setScale(scale);
  label->setAnchorPoint(anchor);
  label->setPosition(at);
  _paper->addChild(label);
  return label;
}

void TetrisTalentLayer::showTalentInfo()
{
  if (!_drawing) return;
  const Size paper = _paper->getContentSize();
  const auto conditions = runetext::split(_drawing->talentActivationCondition, ';');
  const auto descriptions = runetext::split(_drawing->talentDescription, ';');
  const int reached = _drawing->talentLevel;
  const int shown = reached >= 1 ? reached : 1;
  const int levels = static_cast<int>(conditions.size());
  const auto level = [&](int number, float titleY, float effectY, bool withState) {
    Label* title = addLabel(SafeFormat::fill(text(5193174), {std::to_string(number)}), 0.866f, Vec2(0.5f, 0.5f),
                            Vec2(paper.width / 2, titleY), withState ? "TetrisTalentTitle" : "TetrisTalentNextTitle");
    if (withState) {
      Label* state = addLabel(text(reached >= 1 ? 5193173 : 5193172), 0.8f, Vec2(0, 0.5f),
                              Vec2(title->getPositionX() + title->getContentSize().width * title->getScale() / 2 + 15,
                                   titleY),
                              "TetrisTalentState");
      state->setColor(reached >= 1 ? kInEffect : kNotInEffect);
    }
    Label* effect = addLabel(
        SafeFormat::fill(text(5193175), {LocalString::getLocalString(entry(descriptions, number - 1))}), 0.8f,
        Vec2(0, 1), Vec2(112, effectY), withState ? "TetrisTalentEffect" : "TetrisTalentNextEffect");
    effect->setMaxLineWidth(kTextLineWidth);
    Label* condition = addLabel(SafeFormat::fill(text(5193176), {entry(conditions, number - 1)}), 0.8f, Vec2(0, 1),
                                Vec2(112, effectY - effect->getContentSize().height * effect->getScale() - 15),
                                withState ? "TetrisTalentCondition" : "TetrisTalentNextCondition");
    // A long condition wraps as the effect above it does, or it would run past the paper.
    condition->setMaxLineWidth(kTextLineWidth);
  };
  level(shown, paper.height - 72, paper.height - 103, true);
  if (shown < levels) {
    level(shown + 1, paper.height - 253, paper.height - 284, false);
  } else {
    addLabel(text(5193177), 0.866f, Vec2(0.5f, 0.5f), Vec2(paper.width / 2, paper.height / 2 - 76), "TetrisTalentTop");
  }
}
