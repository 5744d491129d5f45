/*
 * Builds the row in two passes over the same rewards: the first takes the ids found in the symbol
 * table, the second hands the remaining ids to the equipment manager. One running counter of
 * placed icons spans both passes, so skipped rewards leave no gap and the goods continue where the
 * currencies end.
 */
#include "quests/MailRewardStrip.h"

#include "items/EquipmentManager.h"
#include "items/GoodsData.h"
#include "items/GoodsView.h"

USING_NS_CC;

namespace MailRewardStrip {
namespace {

struct Symbol {
  int id;
  const char* frame;
  float scale;
};

// Being listed here decides how a reward is drawn: a listed id gets a frame and symbol, any other
// id is treated as goods. The scale shrinks the larger icon art to fit the frame.
const Symbol kSymbols[] = {
    {93001, "symbol_gaming_money.png", 1},    {93002, "symbol_gaming_diamond.png", 1},
    {93003, "symbol_gaming_daily.png", 1},    {93004, "symbol_gaming_ordinary.png", 1},
    {93005, "symbol_gaming_senior.png", 1},   {93006, "icon_9023_rune.png", 0.6f},
    {93007, "icon_9029_pets.png", 0.62f},     {93027, "symbol_gachacoin.png", 1},
    {93028, "icon_9060_soulfire.png", 0.62f},
};

// Null means the id is no currency; both passes of create rely on that to split the list between
// them.
const Symbol* symbolOf(int id)
{
  for (const Symbol& symbol : kSymbols) {
    if (symbol.id == id) return &symbol;
  }
  return nullptr;
}

Label* countLabel(int count)
{
  Label* label = Label::createWithBMFont("font-gaming.fnt", std::to_string(count), TextHAlignment::RIGHT);
  label->setAdditionalKerning(1);
  label->setScale(0.7f);
  // Anchored at the lower right corner, so longer numbers grow to the left and stay inside the
  // icon.
  label->setAnchorPoint(Vec2(1, 0));
  return label;
}

}  // namespace

Node* create(const std::vector<MailRewardData>& rewards)
{
  SpriteFrameCache* frames = SpriteFrameCache::getInstance();
  frames->addSpriteFramesWithFile("box_quality_sheet.plist");
  frames->addSpriteFramesWithFile("general_ui_symbol.plist");
  Node* strip = Node::create();
  strip->setName("MailRewardStrip");
  int placed = 0;
  for (const MailRewardData& reward : rewards) {
    const Symbol* symbol = symbolOf(reward.id);
    if (!symbol) continue;
    auto* frame = Sprite::createWithSpriteFrameName("box_quality_3.png");
    const Size size = frame->getContentSize();
    frame->setPosition(placed * (size.width - 5) + size.width / 2, size.height / 2);
    strip->addChild(frame);
    auto* mark = Sprite::createWithSpriteFrameName(symbol->frame);
    mark->setScale(symbol->scale);
    mark->setPosition(size.width / 2, size.height / 2);
    frame->addChild(mark);
    Label* count = countLabel(reward.num);
    count->setPosition(size.width - 11, 11);
    frame->addChild(count, 20);
    ++placed;
  }
  EquipmentManager* equipment = EquipmentManager::getInstance();
  for (const MailRewardData& reward : rewards) {
    if (symbolOf(reward.id)) continue;
    GoodsData* goods = equipment->createGoodsData(1, reward.id, true, false);
    if (!goods) continue;
    goods->changeHaveNum(reward.num);
    goods->setGoldPoint(true);
    GoodsView* view = GoodsView::create(goods, nullptr);
    if (!view) continue;
    // With two icons already placed, the next one is centred at x = 2 × 83 + 44 = 210.
    view->setPosition(placed * kStep + 44, 44);
    view->registerTouchListener();
    // An icon that draws no count of its own (goods kind 0) gets the strip's.
    if (goods->getGoodsKind() == 0 && reward.num > 1) {
      Label* count = countLabel(reward.num);
      count->setPosition(34, -34);
      view->addChild(count, 20);
    }
    strip->addChild(view);
    ++placed;
  }
  // Uses the final count: three icons give a width of 254, and an empty list still returns a node,
  // 5 wide.
  strip->setContentSize(Size(placed * kStep + 5, kHeight));
  return strip;
}

}  // namespace MailRewardStrip
