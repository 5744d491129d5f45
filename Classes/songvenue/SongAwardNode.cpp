/*
 * Builds one StoneView per award entry and lays them out in rows of four, keeping the stone
 * records the views point at in _stones.
 */
#include "songvenue/SongAwardNode.h"

#include "hero/AttributeStoneData.h"
#include "hero/StoneView.h"

#include <new>

namespace {

constexpr int kChance = 2;
constexpr int kBonus = 3;
constexpr float kPitch = 65;

}  // namespace

SongAwardNode* SongAwardNode::create(const std::vector<Entry>& entries)
{
  auto* node = new (std::nothrow) SongAwardNode();
  if (node && node->init(entries)) {
    node->autorelease();
    return node;
  }
  delete node;
  return nullptr;
}

// Defined here, where AttributeStoneData is complete, because the unique_ptrs in _stones must be
// able to delete it.
SongAwardNode::~SongAwardNode() = default;

bool SongAwardNode::init(const std::vector<Entry>& entries)
{
  if (!Node::init()) return false;
  for (size_t i = 0; i < entries.size(); ++i) {
    auto stone = std::make_unique<AttributeStoneData>();
    stone->initData(entries[i].stoneId, -1, 0, 1, 0);
    StoneView* view = StoneView::create(stone.get(), nullptr, nullptr);
    // Moving the unique_ptr leaves the record at the same address, so the view's pointer stays
    // valid as the vector grows.
    _stones.push_back(std::move(stone));
    if (!view) continue;
    view->setLabelVisible(false);
    view->setCount(entries[i].count);
    view->setCountVisible(true);
    view->addTouchListener();
    view->setProbabilityVisible(entries[i].kind == kChance);
    view->setAddedVisible(entries[i].kind == kBonus);
    view->setScale(0.8f);
    // Entry 5 is in column 1 of row 1, so it sits at (95, -35).
    view->setPosition(static_cast<float>(i % 4) * kPitch + 30, 30 - static_cast<float>(i / 4) * kPitch);
    view->setName("SongAward" + std::to_string(i));
    addChild(view);
  }
  const size_t n = entries.size();
  setContentSize(n < 5 ? cocos2d::Size(static_cast<float>(n) * kPitch - 8, kPitch) : cocos2d::Size(252, 130));
  return true;
}
