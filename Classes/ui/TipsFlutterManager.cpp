/*
 * Shows one short note at a time, which rises through the middle of the running scene and removes
 * itself. addNormal drops the note still showing, stores the new data in _tip and calls showTips,
 * which picks a builder by kind: text, buff, or icon with amount. The builders only read _tip and
 * return a node without a parent; floatUp names it, adds it to the scene and runs its actions.
 * Buff notes need a table source installed beforehand. Apart from the animation, a half-second
 * timer advanced by updateTime sets _ready.
 */
#include "ui/TipsFlutterManager.h"

#include "data/GameSettings.h"
#include "ui/AUtils.h"
#include "ui/GoodsInfoSource.h"
#include "ui/IconSprite.h"
#include "ui/LocalString.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

USING_NS_CC;

namespace {

const Color3B kTipColor(254, 252, 231);
const Color3B kBuffLineColor(254, 252, 227);
const char* kFont = "font_text_content.fnt";
const char* kArticlePanel = "ui_tips_article.png";
constexpr float kColumnWidth = 200.f;
constexpr float kLineGap = 2.f;
// Room kept on either side of a text note's line.
constexpr float kTextMargin = 12.f;

TipsFlutterManager::BuffTableSource& buffTableSource()
{
  static TipsFlutterManager::BuffTableSource source;
  return source;
}

const ValueMap& buffTable(int buffId)
{
  // Static because the function returns a reference, which must stay valid after the call.
  static const ValueMap none;
  if (!buffTableSource()) {
    log("TipsFlutterManager: no buff tables are installed yet");
    return none;
  }
  return buffTableSource()(buffId);
}

// The text of a table id with its one "%s" (or "%@") place filled; table texts are never
// handed to printf.
std::string fillPlace(const std::string& format, const std::string& argument)
{
  for (const char* place : {"%s", "%@"}) {
    const auto at = format.find(place);
    // Only the first place found is filled, and the argument is not scanned again, so a "%" inside
    // it stays as it is.
    if (at != std::string::npos) return format.substr(0, at) + argument + format.substr(at + 2);
  }
  return format;
}

std::string textOfId(int id) { return LocalString::getLocalString(std::to_string(id)); }

ValueVector listOf(const ValueMap& entry, const char* key)
{
  const auto found = entry.find(key);
  // A missing key or a value of another type gives an empty list, so callers need no check of
  // their own.
  return found != entry.end() && found->second.getType() == Value::Type::VECTOR ? found->second.asValueVector()
                                                                                 : ValueVector();
}

int intOf(const ValueMap& entry, const char* key)
{
  const auto found = entry.find(key);
  return found == entry.end() ? 0 : found->second.asInt();
}

std::string descriptionLine(int textId, int value, int type)
{
  const std::string format = textOfId(textId);
  // The sign is written apart from the absolute value: -5 with type 2 fills the place with "  -5%
  // ".
  const std::string sign = value < 1 ? "-" : "+";
  switch (type) {
    case 0: return format;
    case 1: return fillPlace(format, "  " + sign + std::to_string(std::abs(value)) + "  ");
    case 2: return fillPlace(format, "  " + sign + std::to_string(std::abs(value)) + "%  ");
    case 3: return fillPlace(format, std::to_string(value));
    // An unknown type, or the -1 passed for a missing one, gives an empty line.
    default: return "";
  }
}

Label* tipLabel(const std::string& text, const Color3B& color)
{
  auto* label = Label::createWithBMFont(kFont, text);
  label->setColor(color);
  // Anchored at the middle of the left edge, so the x given to setPosition is where the text
  // begins.
  label->setAnchorPoint(Vec2(0.f, 0.5f));
  return label;
}

}  // namespace

TipsFlutterManager* TipsFlutterManager::getInstance()
{
  // Created on first use and never deleted.
  static TipsFlutterManager* instance = new TipsFlutterManager();
  return instance;
}

TipsFlutterManager::TipsFlutterManager() { loadSheets(); }

// The sheets of every tip; asked for at each tip, as a restarted director has dropped them.
void TipsFlutterManager::loadSheets()
{
  auto* cache = SpriteFrameCache::getInstance();
  IconSprite::loadGoodsSheets();
  for (const char* sheet : {"ui_tips.plist", "box_quality_sheet.plist", "general_ui_symbol.plist",
                            "game_ui_details.plist", "general_icon_effect.plist"}) {
    cache->addSpriteFramesWithFile(sheet);
  }
}

void TipsFlutterManager::setBuffTableSource(BuffTableSource source) { buffTableSource() = std::move(source); }

void TipsFlutterManager::addNormal(TipsFlutterType kind, int value1, int value2, const std::string& text)
{
  if (Scene* scene = Director::getInstance()->getRunningScene()) {
    // The name set by floatUp finds the old note, and only in the running scene; removing it keeps
    // two notes from overlapping.
    if (Node* showing = scene->getChildByName(kNodeName)) showing->removeFromParentAndCleanup(true);
  }
  auto tip = std::make_unique<TipsFlutterData>();
  tip->kind = kind;
  tip->value1 = value1;
  tip->value2 = value2;
  switch (kind) {
    case TipsFlutterType::GOLD:
    case TipsFlutterType::DIAMOND:
    case TipsFlutterType::GOODS: tip->text = LocalString::getLocalString("700040"); break;
    // The text argument counts for this kind alone; gold, diamonds and goods share a fixed table
    // text.
    case TipsFlutterType::TEXT: tip->text = text; break;
    default: break;
  }
  // Must be set before showTips, since the builders read their values from it.
  _tip = std::move(tip);
  showTips();
  // Starts the half-second wait anew, even if the previous one had not ended.
  _ready = false;
  _elapsed = 0.f;
}

void TipsFlutterManager::updateTime(float dt)
{
  if (_ready) return;
  _elapsed += dt;
  // The time must exceed 0.5 seconds; after that, calls return early until the next note.
  if (_elapsed > 0.5f) {
    _elapsed = 0.f;
    _ready = true;
  }
}

void TipsFlutterManager::showTips()
{
  if (!_tip) return;
  loadSheets();
  Node* node = nullptr;
  switch (_tip->kind) {
    case TipsFlutterType::TEXT: node = createTextNote(); break;
    case TipsFlutterType::BUFF: node = createBuffNote(); break;
    default: node = createIconNote(); break;
  }
  // A builder may return null, and then no note appears.
  if (node) floatUp(node);
}

Node* TipsFlutterManager::createIconNote() const
{
  auto* node = Node::create();
  auto* panel = IconSprite::create(kArticlePanel);
  node->addChild(panel);

  std::string iconFrame = "symbol_gaming_money.png";
  std::string amount;
  if (_tip->kind == TipsFlutterType::DIAMOND) iconFrame = "symbol_gaming_diamond.png";
  if (_tip->kind == TipsFlutterType::GOODS) {
    // For goods value1 is the goods id and no amount is shown; for gold and diamonds the amount is
    // value2. Goods that are not found leave the frame name empty.
    const auto goods = GoodsInfoSource::getInstance()->findGoods(_tip->value1);
    iconFrame = goods ? goods->iconFrame : "";
  } else if (_tip->kind == TipsFlutterType::GOLD || _tip->kind == TipsFlutterType::DIAMOND) {
    amount = AUtils::int2Str(_tip->value2);
  }

  auto* text = tipLabel(_tip->text, kTipColor);
  auto* icon = IconSprite::create(iconFrame);
  panel->addChild(text);
  panel->addChild(icon);
  Label* amountLabel = nullptr;
  if (!amount.empty()) {
    amountLabel = Label::createWithBMFont(kFont, amount);
    amountLabel->setColor(kTipColor);
    panel->addChild(amountLabel);
  }

  const Size panelSize = panel->getContentSize();
  const float tw = text->getContentSize().width;
  const float iw = icon->getContentSize().width;
  const float aw = amountLabel ? amountLabel->getContentSize().width : 0.f;
  // Centres text, icon and amount as one row. On a panel 300 wide with widths 80, 40 and 30, the
  // text starts at (300 - 10 - 150) / 2 = 70, the icon's centre is at 70 + 80 + 5 + 20 = 175, and
  // the amount's at 175 + 40 + 5 = 220.
  text->setPosition((panelSize.width - 10 - tw - iw - aw) / 2, panelSize.height / 2);
  icon->setPosition(text->getPositionX() + tw + 5 + iw / 2, panelSize.height / 2);
  if (amountLabel) amountLabel->setPosition(icon->getPositionX() + iw + 5, panelSize.height / 2);
  return node;
}

Node* TipsFlutterManager::createTextNote() const
{
  auto* node = Node::create();
  auto* panel = IconSprite::create(kArticlePanel);
  node->addChild(panel);
  auto* text = tipLabel(_tip->text, kTipColor);
  panel->addChild(text);
  const Size panelSize = panel->getContentSize();
  // A text wider than the panel shrinks to stay on it.
  const float room = panelSize.width - 2 * kTextMargin;
  const float width = text->getContentSize().width;
  if (width > room && width > 0) {
    // On a panel 300 wide the room is 276, so a text 552 wide gets scale 0.5 and then starts at x
    // 12, exactly the margin.
    text->setScale(room / width);
  }
  text->setPosition((panelSize.width - width * text->getScale()) / 2, panelSize.height / 2);
  return node;
}

Node* TipsFlutterManager::createBuffNote() const
{
  auto* node = Node::create();
  auto* panel = IconSprite::create("ui_details_black.png");
  node->addChild(panel);

  const ValueMap& table = buffTable(_tip->value1);
  const auto found = table.find(std::to_string(_tip->value1));
  // Without a table entry the note still appears, as the bare panel.
  if (found == table.end() || found->second.getType() != Value::Type::MAP) return node;
  const ValueMap& entry = found->second.asValueMap();

  std::string iconFrame = entry.count("icon") ? entry.at("icon").asString() : "";
  // This one id ignores the table's icon and takes a picture by language.
  if (_tip->value1 == 5090001) {
    iconFrame = (GameSettings::language() == GameSettings::kSimplifiedChinese) ? "icon_effect_301_cn.png" : "icon_effect_301.png";
  }
  // Without an icon the whole note is dropped; the autoreleased node made above goes with it.
  if (iconFrame.empty()) return nullptr;

  auto* icon = IconSprite::create(iconFrame);
  icon->setPositionX(-70);
  node->addChild(icon);
  auto* column = Node::create();
  // Lines start 100 left of the column's centre, which puts them 5 to the right of the icon: for
  // an icon 60 wide the column is at -70 + 30 + 5 + 100 = 65, the lines start at -35 and the icon
  // ends at -40.
  column->setPositionX(icon->getPositionX() + icon->getContentSize().width * 0.5f + 5 + kColumnWidth / 2);
  node->addChild(column);

  const ValueVector texts = listOf(entry, "target_des");
  const ValueVector values = listOf(entry, "target_value");
  const ValueVector types = listOf(entry, "des_type");
  std::vector<Label*> lines;
  for (size_t i = 0; i < texts.size(); ++i) {
    // The three lists are matched by index; where values or types are shorter, 0 and -1 stand in.
    const int value = i < values.size() ? values[i].asInt() : 0;
    const int type = i < types.size() ? types[i].asInt() : -1;
    lines.push_back(Label::createWithBMFont(kFont, descriptionLine(texts[i].asInt(), value, type),
                                            TextHAlignment::LEFT, static_cast<int>(kColumnWidth)));
    lines.back()->setTag(static_cast<int>(i));
  }
  const int timerText = intOf(entry, "timer_des");
  const int timerValue = intOf(entry, "timer_value");
  std::string timerLine;
  if (timerText != 0) {
    // A timer value of 0 means the text has no place to fill and is shown as it stands.
    timerLine = timerValue == 0 ? textOfId(timerText) : fillPlace(textOfId(timerText), "  " + std::to_string(timerValue) + "  ");
  }
  // Added even when empty, so lines has at least one label and always one more than texts.
  lines.push_back(Label::createWithBMFont(kFont, timerLine, TextHAlignment::LEFT, static_cast<int>(kColumnWidth)));

  // One gap per text is enough, because the timer line makes the count of lines one higher than
  // the count of gaps.
  float totalHeight = kLineGap * static_cast<float>(texts.size());
  for (Label* line : lines) totalHeight += line->getContentSize().height;
  float previousY = 0.f;
  float previousHeight = 0.f;
  for (size_t i = 0; i < lines.size(); ++i) {
    Label* line = lines[i];
    line->setScale(0.67f);
    line->setColor(kBuffLineColor);
    line->setAnchorPoint(Vec2(0.f, 0.5f));
    const float height = line->getContentSize().height;
    // Stacks the lines downwards, centred on 0: heights 30 and 20 with one gap of 2 total 52, so
    // the centres are 26 - 15 = 11 and 11 - 15 - 2 - 10 = -16, and the stack ends at -26. Heights
    // are content sizes, which ignore the 0.67 scale.
    const float y = i == 0 ? totalHeight / 2 - height / 2 : previousY - previousHeight / 2 - kLineGap - height / 2;
    line->setPosition(-100, y);
    column->addChild(line);
    previousY = y;
    previousHeight = height;
  }

  const float needed = std::max(totalHeight, icon->getContentSize().height);
  const float panelHeight = panel->getContentSize().height;
  // Keeps 10 units of the panel's own height spare: a panel 60 high that needs 100 is scaled by
  // 100 / 50 = 2. Icon and column are children of node, not of the panel, so they are not
  // stretched.
  if (panelHeight - 10 < needed) panel->setScaleY(needed / (panelHeight - 10));
  return node;
}

void TipsFlutterManager::floatUp(Node* node) const
{
  Scene* scene = Director::getInstance()->getRunningScene();
  if (!scene) return;
  const Size win = Director::getInstance()->getWinSize();
  node->setCascadeOpacityEnabled(true);
  // Opacity passes down only through nodes that cascade it, so the direct children need the flag
  // as well for their labels to fade with the note.
  for (Node* child : node->getChildren()) child->setCascadeOpacityEnabled(true);
  node->setOpacity(55);
  node->setPosition(win.width / 2, win.height / 2 - 100);
  // addNormal looks for this name to replace the note.
  node->setName(kNodeName);
  scene->addChild(node, kZOrder);

  auto* rise = Spawn::create(EaseSineInOut::create(MoveTo::create(0.5f, Vec2(win.width / 2, win.height / 2))),
                             FadeTo::create(0.5f, 255), nullptr);
  auto* leave = Spawn::create(EaseSineInOut::create(MoveTo::create(0.5f, Vec2(win.width / 2, win.height / 2 + 100))),
                              FadeTo::create(0.5f, 0), nullptr);
  // Lasts 0.5 + 1.5 + 0.5 = 2.5 seconds, then the note removes itself, so no pointer to it is
  // kept.
  node->runAction(Sequence::create(rise, DelayTime::create(1.5f), leave, RemoveSelf::create(true), nullptr));
}
