/*
 * Lays a run's results out once, when the layer is made: create runs the constructor, which loads
 * the sprite sheets and trims a copy of the run, and then init, which builds the progress rows,
 * the runes and the goods grid from that copy. The kind picks heights, rune spacing and whether a
 * fourth progress row or the first goods caption appears. Afterwards scrollViewDidScroll shows or
 * hides the two arrows by the grid's offset.
 */
#include "ui/RewardLayer.h"

#include "data/GameSettings.h"
#include "ui/GoodsInfoSource.h"
#include "ui/IconSprite.h"
#include "ui/LocalString.h"
#include "ui/SharedApi.h"

#include <algorithm>
#include <array>
#include <map>

USING_NS_CC;
using cocos2d::extension::ScrollView;

namespace {

const Color3B kRewardTextColor(106, 84, 46);
// Widest a progress caption may be, in points: it ends before the value column.
constexpr float kCaptionRoom = 150.f;
constexpr int kColumns = 6;
constexpr float kCell = 80.f;
constexpr int kGerman = 5;
constexpr int kRussian = 8;

// Clear points between a section's title and its captions, and between two captions.
constexpr float kLineGap = 10.f;

std::string text(const char* id) { return LocalString::getLocalString(id); }

// The height a line is drawn at about its middle: a label's scaled box, or for a title node the
// tallest of its parts (the words and the ornaments beside them).
float drawnHeight(const Node* line)
{
  if (dynamic_cast<const Label*>(line)) return line->getBoundingBox().size.height;
  float tallest = 0;
  for (const Node* part : line->getChildren()) tallest = std::max(tallest, part->getBoundingBox().size.height);
  return tallest * line->getScaleY();
}

// The plain icon of a goods kind: its quality frame with the picture inside; null when unknown.
Node* goodsIcon(int goodsId)
{
  const auto goods = GoodsInfoSource::getInstance()->findGoods(goodsId);
  if (!goods) return nullptr;
  auto* frame = Sprite::createWithSpriteFrameName("box_quality_" + std::to_string(goods->rarity) + ".png");
  auto* picture = IconSprite::create(goods->iconFrame);
  picture->setPosition(frame->getContentSize().width / 2, frame->getContentSize().height / 2);
  frame->addChild(picture);
  return frame;
}

}  // namespace

RewardLayer::RewardLayer(int kind, const RunRewardInfo& run) : _kind(kind), _run(run)
{
  auto* cache = SpriteFrameCache::getInstance();
  IconSprite::loadGoodsSheets();
  for (const char* sheet : {"game_ui_package_reward.plist", "box_quality_sheet.plist"}) {
    cache->addSpriteFramesWithFile(sheet);
  }
  if (!_run.inDungeon) {
    // Opened in town: nothing was gained yet.
    const RunRewardInfo explorerOnly = _run;
    // The copy above is needed because this wipes _run. Just the explorer fields are put back, so
    // a field added to RunRewardInfo shows its default value in town unless it is copied here as
    // well.
    _run = RunRewardInfo();
    _run.explorer = explorerOnly.explorer;
    _run.explorerLevel = explorerOnly.explorerLevel;
    _run.explorerGoodsId = explorerOnly.explorerGoodsId;
    _run.explorerCount = explorerOnly.explorerCount;
    _run.makeExplorerGoods = explorerOnly.makeExplorerGoods;
    _run.explorerRewardHaveId = explorerOnly.explorerRewardHaveId;
  }
}

RewardLayer* RewardLayer::create(int kind, const RunRewardInfo& run)
{
  auto* layer = new (std::nothrow) RewardLayer(kind, run);
  if (!layer) return nullptr;
  layer->init();
  layer->autorelease();
  return layer;
}

float RewardLayer::y(float designY) const
{
  Director* director = Director::getInstance();
  const float height = director->getWinSize().height;
  const Rect safe = director->getSafeAreaRect();
  // The strip above the safe area. Heights are given for a screen 1136 high, scaled, then lowered
  // by this strip: on a height of 1420 with 40 points covered, 800 becomes 1000 - 40 = 960.
  const float inset = height - (safe.origin.y + safe.size.height);
  return designY * height / 1136.f - inset;
}

bool RewardLayer::init()
{
  if (!Layer::init()) return false;
  const float width = Director::getInstance()->getWinSize().width;
  buildProgress(width);
  buildRunes(width);
  buildGoods(width);
  return true;
}

Label* RewardLayer::createLabel(const std::string& content, TextHAlignment alignment, int lineWidth)
{
  auto* label = Label::createWithBMFont("font_text_content.fnt", content, alignment, lineWidth);
  label->setColor(kRewardTextColor);
  return label;
}

void RewardLayer::buildProgress(float width)
{
  const bool tablet = SharedApi::IsIPad();
  const bool fourthRow = _kind == 1 && !_run.explorerPending();
  // A 0 in the last place is not read, since rows[4] is used just when fourthRow holds. The fourth
  // row fits because the steps shrink from about 40 points to 30.
  std::array<float, 5> rows;  // title, then rows 1 to 4
  if (_kind == 0) {
    rows = tablet ? std::array<float, 5>{1025, 980, 939, 895, 0} : std::array<float, 5>{995, 950, 909, 865, 0};
  } else {
    rows = fourthRow ? std::array<float, 5>{975, 930, 900, 870, 840} : std::array<float, 5>{975, 925, 883, 844, 0};
  }
  if (fourthRow) {
    Node* explorerRow = createRoleInfo(text("1200007"), std::to_string(_run.explorerCount));
    explorerRow->setName("row1200007");
    explorerRow->setPosition(width / 2, y(rows[4]));
    addChild(explorerRow);
  }
  Node* title = createTitle(text("513001"));
  title->setPosition(width / 2, y(rows[0]));
  addChild(title);
  const std::pair<const char*, int> values[] = {
      {"513002", _run.experienceGained}, {"513003", _run.levelsGained}, {"513004", _run.goldGained}};
  for (size_t i = 0; i < 3; ++i) {
    Node* row = createRoleInfo(text(values[i].first), std::to_string(values[i].second));
    row->setName(std::string("row") + values[i].first);
    row->setPosition(width / 2, y(rows[i + 1]));
    addChild(row);
  }
}

void RewardLayer::buildRunes(float width)
{
  const bool tablet = SharedApi::IsIPad();
  float titleY = 787;
  float runeY = tablet ? 635 : 640;
  if (_kind == 0) {
    titleY = tablet ? 806 : 776;
    runeY = tablet ? 649 : 629;
  }
  Node* title = createTitle(text("513005"));
  title->setPosition(width / 2, y(titleY));
  addChild(title);

  // Listed in the order shown from left to right, not by type. A type outside 1 to 5 must not be
  // added: createRunes returns null for it and the result is used unchecked.
  const std::pair<int, int> runes[] = {
      {3, _run.attack}, {4, _run.defence}, {1, _run.life}, {2, _run.mana}, {5, _run.intelligence}};
  const float spacing = _kind == 0 ? 96.f : 92.f;
  float x = width / 2 - 2 * spacing;
  for (const auto& [type, difference] : runes) {
    Node* rune = createRunes(type, difference);
    rune->setPosition(x, y(runeY));
    rune->setName("rune" + std::to_string(type));
    addChild(rune);
    x += spacing;
  }
}

void RewardLayer::buildGoods(float width)
{
  Node* title = createTitle(text("513006"));
  Label* caption1 = createLabel(text("513007"), TextHAlignment::CENTER, 506);
  Label* caption2 = createLabel(text("513050"), TextHAlignment::CENTER, 506);
  // The scales are set before the lines are placed, because drawnHeight measures the scaled label.
  caption1->setScale(GameSettings::language() == kGerman ? 0.6f : 0.8f);
  caption2->setScale(0.8f);
  Node* panel = createItem();
  title->setName("goodsTitle");
  caption1->setName("goodsCaption1");
  caption2->setName("goodsCaption2");
  panel->setName("goodsPanel");

  // These heights are points from the bottom edge and do not pass through y, so the goods section
  // keeps its place while the two sections above it shift with the screen height.
  float caption2Y = 493;
  float panelY = 217;
  if (_kind == 1) {
    caption2Y = SharedApi::IsIPad() ? 523 : 573;
    panelY = SharedApi::IsIPad() ? 250 : 300;
  }
  // Each line stands kLineGap clear above the drawn top of the one below it.
  const auto above = [](const Node* below, const Node* line) {
    // Both lines are placed by their middle, so half of each height counts: over a line at 493
    // that is 24 high, one 20 high goes to 493 + 12 + 10 + 10 = 525.
    return below->getPositionY() + drawnHeight(below) / 2 + kLineGap + drawnHeight(line) / 2;
  };
  caption2->setPosition(width / 2, caption2Y);
  caption1->setPosition(width / 2, above(caption2, caption1));
  title->setPosition(width / 2, above(caption1, title));
  if (_kind == 1) {
    caption1->setVisible(false);
    title->setPosition(width / 2, above(caption2, title));
  }
  panel->setPosition(width / 2 - panel->getContentSize().width / 2, panelY);
  addChild(title);
  addChild(caption1);
  addChild(caption2);
  addChild(panel);
}

Node* RewardLayer::createTitle(const std::string& content)
{
  auto* node = Node::create();
  node->setAnchorPoint(Vec2(0.5f, 0.5f));
  Label* label = createLabel(content);
  node->addChild(label);
  // The parts stand around the node's origin, which makes the title centred where the node is put.
  // A label 100 wide with ornaments 40 wide gives them centres at -70 and 70, touching the ends of
  // the words.
  const float labelWidth = label->getContentSize().width;
  auto* left = Sprite::createWithSpriteFrameName("ui_reward_banner_title.png");
  auto* right = Sprite::createWithSpriteFrameName("ui_reward_banner_title.png");
  const float ornamentWidth = left->getContentSize().width;
  left->setPosition(-labelWidth / 2 - ornamentWidth / 2, 0);
  right->setPosition(labelWidth / 2 + ornamentWidth / 2, 0);
  right->setRotation(180);
  node->addChild(left);
  node->addChild(right);
  return node;
}

Node* RewardLayer::createRoleInfo(const std::string& captionText, const std::string& value)
{
  const int language = GameSettings::language();
  const bool wide = language == kGerman || language == kRussian;
  const TextHAlignment alignment = wide ? TextHAlignment::CENTER : TextHAlignment::LEFT;
  const int lineWidth = wide ? 220 : 100;
  const float scale = language == kGerman ? 0.7f : 0.8f;
  auto* node = Node::create();
  node->setAnchorPoint(Vec2(0.5f, 0.5f));
  // A caption wider than its line stays on one line, made smaller, never broken inside a word.
  Label* caption = createLabel(captionText, alignment);
  Label* number = createLabel(value, alignment, lineWidth);
  const float captionWidth = caption->getContentSize().width * scale;
  // At scale 0.8 a caption 250 wide would take 200 points, so it gets 0.8 * 150 / 200 = 0.6 and is
  // drawn 150 wide; one 180 wide takes 144 and keeps 0.8.
  caption->setScale(captionWidth > kCaptionRoom ? scale * kCaptionRoom / captionWidth : scale);
  number->setScale(scale);
  caption->setPosition(wide ? -110.f : -90.f, 0);
  number->setPosition(100, 0);
  number->setName("value");
  node->addChild(caption);
  node->addChild(number);
  return node;
}

int RewardLayer::runeCount(int type, int difference)
{
  // Whole division drops the rest: a life difference of 14 shows 2 runes, one of 4 shows none, and
  // a mana difference of 5 shows 2. The other types count one rune a point.
  if (type == 1) return difference / 5;
  if (type == 2) return difference / 2;
  return difference;
}

Node* RewardLayer::createRunes(int type, int difference)
{
  static const std::map<int, const char*> kSkins = {
      {1, "rune-life"}, {2, "rune-mp"}, {3, "rune-atk"}, {4, "rune-def"}, {5, "rune-int"}};
  const auto skin = kSkins.find(type);
  if (skin == kSkins.end()) return nullptr;
  const int count = runeCount(type, difference);

  auto* node = Node::create();
  node->setAnchorPoint(Vec2(0.5f, 0.5f));
  if (auto* rune = spine::SkeletonAnimation::createWithFile("fx_rune.json", "fx_rune.atlas", 1)) {
    rune->setSkin(skin->second);
    rune->setPosition(0, 69);
    if (count < 1) {
      // With no rune to show, the opening is run to 0.1 second before its end and frozen. The
      // update must come before the time scale becomes 0, which would keep the pose from
      // advancing.
      rune->setAnimation(0, "open", false);
      if (spine::spAnimation* open = rune->findAnimation("open")) rune->update(open->duration - 0.1f);
      rune->setTimeScale(0);
    } else {
      rune->setAnimation(0, "idle", true);
      rune->setTimeScale(1);
    }
    rune->setName("skeleton");
    node->addChild(rune);
  }
  Label* label = createLabel("x" + std::to_string(count), TextHAlignment::CENTER, 150);
  label->setScale(0.8f);
  label->setPosition(0, 46);
  label->setName("count");
  node->addChild(label);
  return node;
}

Node* RewardLayer::createItem()
{
  auto* background = Sprite::createWithSpriteFrameName("ui_reward_banner_itemlist.png");
  const Size size = background->getContentSize();
  auto* node = Node::create();
  node->setContentSize(size);
  background->setPosition(size.width / 2, size.height / 2);
  node->addChild(background);

  Node* grid = createItemLayer();
  _scrollView = ScrollView::create(Size(480, kVisibleHeight), grid);
  _scrollView->setPosition(15, 8);
  _scrollView->setDirection(ScrollView::Direction::VERTICAL);
  _scrollView->setTouchEnabled(true);
  _scrollView->setContentSize(grid->getContentSize());
  // The grid hangs from its top edge: one 392 high starts at 234 - 392 = -158, showing the first
  // row, and one 152 high at 82, so a short list also begins at the top.
  grid->setPosition(0, kVisibleHeight - grid->getContentSize().height);
  // scrollViewDidScroll uses both arrows without a null check, so nothing may scroll the view
  // until they are created below.
  _scrollView->setDelegate(this);
  node->addChild(_scrollView);

  _downArrow = Sprite::createWithSpriteFrameName("ui_reward_icon_itemlist_arrow.png");
  _downArrow->setPosition(size.width / 2, 0);
  _upArrow = Sprite::createWithSpriteFrameName("ui_reward_icon_itemlist_arrow.png");
  _upArrow->setRotation(180);
  _upArrow->setPosition(size.width / 2, 250);
  node->addChild(_downArrow);
  node->addChild(_upArrow);
  const bool scrolls = grid->getContentSize().height > kVisibleHeight;
  _upArrow->setVisible(false);
  _downArrow->setVisible(scrolls);
  return node;
}

Node* RewardLayer::createItemLayer()
{
  std::vector<RunRewardInfo::Goods> goods = _run.goods;
  int explorerIndex = -1;
  int rewardHaveId = _run.explorerRewardHaveId;
  if (_run.explorerPending() && _run.explorerGoodsId != 0) {
    const bool alreadyListed = std::any_of(goods.begin(), goods.end(),
                                           [&](const RunRewardInfo::Goods& g) { return g.goodsId == _run.explorerGoodsId; });
    // At level 1 a kind that is already in the list is not added again; at other levels it gets a
    // cell of its own even then.
    if (!(_run.explorerLevel == 1 && alreadyListed)) {
      std::optional<RunRewardInfo::Goods> explorerGoods;
      // The maker is asked first. The fallback carries just the kind's number, so goodsIcon draws
      // it; when neither gives goods, nothing is appended and explorerIndex stays -1.
      if (_run.makeExplorerGoods) {
        explorerGoods = _run.makeExplorerGoods();
      } else if (GoodsInfoSource::getInstance()->findGoods(_run.explorerGoodsId)) {
        explorerGoods = RunRewardInfo::Goods{_run.explorerGoodsId, nullptr};
      }
      if (explorerGoods) {
        explorerIndex = static_cast<int>(goods.size());
        goods.push_back(*explorerGoods);
        rewardHaveId = explorerGoods->haveId;  // the reward keeps the new goods' have id
      }
    }
  }

  const int count = static_cast<int>(goods.size());
  const int rows = (count + kColumns - 1) / kColumns;
  auto* grid = Node::create();
  grid->setAnchorPoint(Vec2::ZERO);
  // The 8 points taken off let three rows fit without scrolling: 3 * 80 - 8 = 232 is under the
  // visible 234, where 240 would not be. Four rows give 312 and scroll.
  grid->setContentSize(Size(480, rows * kCell - 8));
  for (int i = 0; i < count; ++i) {
    const int column = i % kColumns;
    const int row = i / kColumns;
    // Row 0 is the top one though y grows upward: with three rows its middle is at 80 * 2.5 - 4 =
    // 196 and the last row's at 36, leaving 36 points to the edge at both ends.
    const Vec2 at((column + 0.5f) * kCell, kCell * (rows - row - 0.5f) - 4);
    // The goods the explorer reward names by its have id; a kind shown without a goods has none,
    // and then the one appended for the explorer is it.
    const bool marked = _run.explorerPending() && (rewardHaveId != 0 ? goods[i].haveId == rewardHaveId : i == explorerIndex);
    if (marked) {
      // Added to the grid before the icon, so that the icon is drawn over the effect.
      if (auto* effect = spine::SkeletonAnimation::createWithFile("vorn_effect_ui_jiesuan01.json",
                                                                  "vorn_effect_ui_jiesuan01.atlas", 1)) {
        effect->setPosition(at - Vec2(1, 1));
        effect->setAnimation(0, "trigger", false);
        effect->setCompleteListener([effect](int track, int) {
          if (track == 0) effect->setAnimation(0, "idle", true);
        });
        effect->setName("explorerEffect");
        grid->addChild(effect);
      }
    }
    // The goods' own view is preferred. If neither way gives an icon the cell stays blank and
    // later goods keep their places, as the position comes from i.
    Node* icon = goods[i].makeView ? goods[i].makeView() : goodsIcon(goods[i].goodsId);
    if (!icon) continue;
    icon->setScale(0.9f);
    icon->setPosition(at);
    grid->addChild(icon);
  }
  return grid;
}

void RewardLayer::scrollViewDidScroll(ScrollView* view)
{
  const float height = view->getContainer()->getContentSize().height;
  if (height <= kVisibleHeight) return;
  const float offsetY = view->getContentOffset().y;
  // The offset runs from 234 - height at the top of the list to 0 at its bottom. For a height of
  // 392, -158 shows the down arrow alone, -100 both, and 0 the up arrow alone.
  _upArrow->setVisible(offsetY > kVisibleHeight - height);
  _downArrow->setVisible(offsetY < 0);
}

void RewardLayer::scrollViewDidZoom(ScrollView* /*view*/) {}
