/*
 * Builds a popup that lists buffs with their icon, effect lines and timer line, and closes itself
 * at the next touch. The factory loads the sprite sheets, lets buildTips create the rows, and then
 * registers the touch listener. Row texts come from each buff's table entry, with the effect lines
 * worded by VornBuffManager. Layout takes two passes: rows are built and measured first, then the
 * background gets its height and the rows are placed from the top down.
 */
#include "battle/BuffTipsLayer.h"

#include "battle/BuffData.h"
#include "battle/VornBuffManager.h"
#include "ui/LocalString.h"
#include "ui/SafeFormat.h"

#include <algorithm>
#include <new>

USING_NS_CC;

namespace {

constexpr const char* kFont = "font_text_content.fnt";
constexpr float kTextScale = 0.67f;
constexpr float kLineWidth = 200.0f;
constexpr float kIconX = -70.0f;
constexpr float kRowGap = 10.0f;
const Color3B kTextColour(254, 252, 227);
const char* const kRequiredKeys[] = {"icon", "timer_des", "target_des", "target_value", "target_value2", "des_type"};

// A missing key or a value of another type gives an empty list, so asValueVector is only called on
// a real vector.
ValueVector listOf(const ValueMap& row, const char* key)
{
  const auto found = row.find(key);
  return found != row.end() && found->second.getType() == Value::Type::VECTOR ? found->second.asValueVector()
                                                                              : ValueVector();
}

// The anchor is the middle of the left edge, so x is where the text starts and y is its centre.
// The wrap width of 200 applies before scaling: at 0.67 a line covers about 134 units on screen.
// The content size is unscaled as well, and buildTips stacks lines by it.
Label* line(const std::string& text, float x)
{
  Label* label = Label::createWithBMFont(kFont, text, TextHAlignment::LEFT, static_cast<int>(kLineWidth));
  label->setScale(kTextScale);
  label->setColor(kTextColour);
  label->setAnchorPoint(Vec2(0.0f, 0.5f));
  label->setPositionX(x);
  return label;
}

}  // namespace

BuffTipsLayer* BuffTipsLayer::create() { return create(VornBuffManager::getInstance()->getHeroBuffs()); }

BuffTipsLayer* BuffTipsLayer::create(const BuffList& buffs)
{
  auto* tips = new (std::nothrow) BuffTipsLayer();
  if (!tips) return nullptr;
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("game_ui_details.plist");
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("general_icon_effect.plist");
  tips->buildTips(buffs);
  tips->autorelease();
  auto* listener = EventListenerTouchOneByOne::create();
  // The touch that closes the popup still reaches whatever lies beneath it.
  listener->setSwallowTouches(false);
  listener->onTouchBegan = [tips](Touch* touch, Event* event) { return tips->onTouchBegan(touch, event); };
  listener->onTouchEnded = [tips](Touch* touch, Event* event) { tips->onTouchEnded(touch, event); };
  tips->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, tips);
  return tips;
}

void BuffTipsLayer::buildTips(const BuffList& buffs)
{
  const Size win = Director::getInstance()->getWinSize();
  const Rect safe = Director::getInstance()->getSafeAreaRect();
  // Height lost at the top outside the safe area. With a window of 1136 and a safe area from 34
  // with height 1058, this is 1136 - 1092 = 44. An empty safe area gives 0.
  const float inset = safe.size.height > 0.0f ? win.height - (safe.origin.y + safe.size.height) : 0.0f;
  _panel = Node::create();
  _panel->setCascadeOpacityEnabled(true);
  _panel->setPosition(win.width / 2 - kPanelWidth / 2, win.height - 200 - inset);
  addChild(_panel);
  _background = ui::Scale9Sprite::createWithSpriteFrameName("ui_details_9.png");
  _background->setCascadeOpacityEnabled(true);
  _background->setPreferredSize(Size(kPanelWidth, 20.0f));
  _background->setAnchorPoint(Vec2(0.0f, 1.0f));
  _background->setPosition(Vec2::ZERO);
  _panel->addChild(_background);

  if (buffs.empty()) return;

  // Rows are built first; the separator goes under every row but the last built.
  struct Row {
    Node* node;
    float extent;
  };
  std::vector<Row> rows;
  VornBuffManager* manager = VornBuffManager::getInstance();
  for (const BuffPtr& buff : buffs) {
    if (!buff || buff->is_icon == 0) continue;
    const ValueMap& table = BuffTables::getBuffPlistMap(buff->id);
    const auto found = table.find(std::to_string(buff->id));
    if (found == table.end() || found->second.getType() != Value::Type::MAP) continue;
    const ValueMap& entry = found->second.asValueMap();
    // A row without one of its keys cannot be explained: it is left out and logged.
    const bool complete = std::all_of(std::begin(kRequiredKeys), std::end(kRequiredKeys),
                                      [&entry](const char* key) { return entry.count(key) != 0; });
    if (!complete) {
      cocos2d::log("BuffTipsLayer: buff %d lacks a key of its tips", buff->id);
      continue;
    }

    auto* row = Node::create();
    row->setCascadeOpacityEnabled(true);
    // Numbered by rows built, so skipped buffs leave no gap in the names.
    row->setName(kRowName + std::to_string(rows.size() + 1));
    row->setPositionX(_background->getPreferredSize().width / 2);
    Sprite* icon = Sprite::createWithSpriteFrameName(entry.at("icon").asString());
    icon->setScale(0.8f);
    icon->setPosition(kIconX, 0.0f);
    row->addChild(icon);
    _background->addChild(row);
    const float x = icon->getPositionX() + icon->getContentSize().width / 2 + 5;

    std::string timer;
    const int timerText = entry.at("timer_des").asInt();
    // With timer_des 0 the text stays empty, but the timer line still takes part in the layout, so
    // lines is never empty below.
    if (timerText != 0) {
      timer = LocalString::getLocalString(std::to_string(timerText));
      if (buff->timer_value != 0) timer = SafeFormat::fill(timer, {"  " + std::to_string(buff->timer_value) + "  "});
    }
    Label* timerLine = line(timer, x);
    row->addChild(timerLine);

    const ValueVector keys = listOf(entry, "target_des");
    const ValueVector values = listOf(entry, "target_value");
    const ValueVector values2 = listOf(entry, "target_value2");
    const ValueVector kinds = listOf(entry, "des_type");
    std::vector<Label*> lines;
    for (size_t i = 0; i < keys.size(); ++i) {
      Label* effect = line(manager->makeAttributeText(*buff, keys[i].asString(), values, values2, kinds, i), x);
      effect->setTag(static_cast<int>(i));
      row->addChild(effect);
      lines.push_back(effect);
    }
    lines.push_back(timerLine);

    // There is one gap per effect line, and each gap overlaps by 6. Two effects and a timer line,
    // each 30 high, give 90 - 12 = 78. The centres are then 24, 0 and -24, which puts the block
    // evenly around the row's origin.
    float height = -kLineOverlap * static_cast<float>(keys.size());
    for (Label* label : lines) height += label->getContentSize().height;
    float y = height / 2 - lines[0]->getContentSize().height / 2;
    lines[0]->setPositionY(y);
    for (size_t i = 1; i < lines.size(); ++i) {
      y = y - lines[i - 1]->getContentSize().height / 2 + kLineOverlap - lines[i]->getContentSize().height / 2;
      lines[i]->setPositionY(y);
    }
    rows.push_back({row, std::max(height, icon->getContentSize().height)});
  }

  float total = 0.0f;
  for (size_t i = 0; i < rows.size(); ++i) {
    Row& row = rows[i];
    // Every row but the last grows by the gap, with its separator in the middle of it. Two rows of
    // 78 become 88 and 78, which with the 20 added below makes 186.
    if (i + 1 < rows.size()) {
      Sprite* separator = Sprite::createWithSpriteFrameName("ui_details_line.png");
      separator->setScaleX(1.5f);
      separator->setPosition(0.0f, -(row.extent + kRowGap) / 2);
      row.node->addChild(separator);
      row.extent += kRowGap;
    }
    row.node->setContentSize(Size(kPanelWidth, row.extent));
    total += row.extent;
  }
  total += 20.0f;
  _background->setContentSize(Size(_background->getContentSize().width, total));
  float y = total;
  for (size_t i = 0; i < rows.size(); ++i) {
    const bool last = i + 1 == rows.size();
    // The margins differ because the last row has no gap in its extent. With a total of 186 the
    // rows sit at 186 - 44 - 5 = 137 and 98 - 39 - 10 = 49, which leaves 10 free at the top and
    // bottom.
    rows[i].node->setPositionY(y - rows[i].extent / 2 - (last ? 10.0f : 5.0f));
    y -= rows[i].extent;
  }
}

bool BuffTipsLayer::onTouchBegan(Touch* /*touch*/, Event* /*event*/)
{
  // This may free the layer, so no member may be used after it.
  removeFromParent();
  return true;
}

void BuffTipsLayer::onTouchEnded(Touch* /*touch*/, Event* /*event*/) {}
