/*
 * Shows a drawing's board map as one node per block and lets a finger drag those nodes about. The
 * build goes from showBlocks through addCell to drawOutlines, and the cell tags set on the way are
 * what the outlines are worked out from. A drag then passes through three touch handlers: the
 * first picks the block under the finger, the second shifts it and sets a marker on cells that may
 * not land, and the third reads those markers to choose between laying the block and taking it
 * off. A drop ends with the refresh event.
 */
#include "runeblocks/TetrisPuzzleNode.h"

#include "runeblocks/DrawingData.h"
#include "runeblocks/DrawingManager.h"
#include "runeblocks/RuneFrames.h"
#include "runeblocks/TetrisManager.h"

#include <algorithm>
#include <cmath>

USING_NS_CC;

namespace {

// The drag handlers look the marker up by this name, so addCell must give it to the sprite it
// adds.
constexpr const char* kMarker = "noSp";

// Columns and rows count from 1, so a 0 from getCellAt already means a point left of or below the
// board.
bool onBoard(const std::pair<int, int>& cell)
{
  return cell.first >= 1 && cell.first <= DrawingData::kBoardSide && cell.second >= 1 &&
         cell.second <= DrawingData::kBoardSide;
}

}  // namespace

TetrisPuzzleNode* TetrisPuzzleNode::create(DrawingData* drawing)
{
  auto* node = new (std::nothrow) TetrisPuzzleNode();
  if (node && node->init(drawing)) {
    node->autorelease();
    return node;
  }
  delete node;
  return nullptr;
}

// A null drawing is accepted: the board then shows no blocks and a touch picks nothing. The
// background has to exist before showBlocks, which hangs the block nodes on it.
bool TetrisPuzzleNode::init(DrawingData* drawing)
{
  if (!Node::init()) return false;
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile(runeframes::kSheet);
  _drawing = drawing;
  setContentSize(Size(kSide, kSide));
  setAnchorPoint(Vec2(0, 1));
  _background = Sprite::createWithSpriteFrameName("ui_runeblock_bg_2.png");
  _background->setPosition(kSide / 2, kSide / 2);
  addChild(_background);
  showBlocks();
  createTouchListener();
  return true;
}

// Floor, not a plain cast, keeps points just outside off the board. An x of 53 gives column 1 and
// 54 gives column 2, while -1 floors to -1 and gives 0; a cast alone would turn it into column 1.
std::pair<int, int> TetrisPuzzleNode::getCellAt(const Vec2& point)
{
  return {static_cast<int>(std::floor(point.x / kCell)) + 1, static_cast<int>(std::floor(point.y / kCell)) + 1};
}

void TetrisPuzzleNode::showBlocks()
{
  _blockNodes.clear();
  if (!_drawing) return;
  for (int x = 1; x <= DrawingData::kBoardSide; ++x) {
    for (int y = 1; y <= DrawingData::kBoardSide; ++y) {
      const auto found = _drawing->boardMap.find({x, y});
      if (found == _drawing->boardMap.end() || found->second.first == 0 || found->second.second == 0) continue;
      // The reference points into the map, so the first cell of a block creates its node and later
      // cells of the same block find it there.
      Node*& blockNode = _blockNodes[found->second.first];
      if (!blockNode) {
        blockNode = Node::create();
        blockNode->setName("TetrisBoardBlock" + std::to_string(found->second.first));
        _background->addChild(blockNode);
      }
      addCell(blockNode, x, y, found->second.second);
    }
  }
  drawOutlines();
}

// The tag packs the cell's place: column 3, row 2 becomes 302, with its centre at 135, 81. A
// colour with no frame name adds no cell.
void TetrisPuzzleNode::addCell(Node* blockNode, int x, int y, int colour)
{
  const std::string frame = runeframes::cellFrame(colour);
  if (frame.empty()) return;
  Sprite* cell = Sprite::createWithSpriteFrameName(frame);
  cell->setTag(100 * x + y);
  cell->setPosition(kCell * x - kCell / 2, kCell * y - kCell / 2);
  Sprite* marker = Sprite::createWithSpriteFrameName("ui_runeblock_block_up.png");
  marker->setName(kMarker);
  marker->setPosition(cell->getContentSize() / 2);
  marker->setVisible(false);
  cell->addChild(marker);
  blockNode->addChild(cell);
}

// Draws a line on the sides where the same block has no neighbouring cell, so the cells must
// already be in place. With cells 203 and 303, the right side of 203 finds 303 and stays open.
// Rows run from 1 to 5, so a step up or down never spills into the column part of the tag.
void TetrisPuzzleNode::drawOutlines()
{
  const Color4F white(1, 1, 1, 1);
  for (const auto& [haveId, blockNode] : _blockNodes) {
    (void)haveId;
    for (Node* cell : blockNode->getChildren()) {
      const int tag = cell->getTag();
      const int x = tag / 100;
      const int y = tag % 100;
      auto* lines = DrawNode::create();
      if (!blockNode->getChildByTag(100 * x + y + 1)) lines->drawLine(Vec2(-2, 52), Vec2(52, 52), white);
      if (!blockNode->getChildByTag(100 * x + y - 1)) lines->drawLine(Vec2(-2, -2), Vec2(52, -2), white);
      if (!blockNode->getChildByTag(100 * (x - 1) + y)) lines->drawLine(Vec2(-2, -2), Vec2(-2, 52), white);
      if (!blockNode->getChildByTag(100 * (x + 1) + y)) lines->drawLine(Vec2(52, -2), Vec2(52, 52), white);
      cell->addChild(lines);
    }
  }
}

void TetrisPuzzleNode::createTouchListener()
{
  auto* listener = EventListenerTouchOneByOne::create();
  // onTouchBegan claims every touch, even one that picks nothing, so swallowing would keep touches
  // from the listeners behind this board.
  listener->setSwallowTouches(false);
  listener->onTouchBegan = CC_CALLBACK_2(TetrisPuzzleNode::onTouchBegan, this);
  listener->onTouchMoved = CC_CALLBACK_2(TetrisPuzzleNode::onTouchMoved, this);
  listener->onTouchEnded = CC_CALLBACK_2(TetrisPuzzleNode::onTouchEnded, this);
  _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
}

bool TetrisPuzzleNode::onTouchBegan(Touch* touch, Event* /*event*/)
{
  _touchStart = convertToNodeSpace(touch->getLocation());
  _selected = nullptr;
  _selectedHaveId = 0;
  if (_drawing) {
    const auto cell = getCellAt(_touchStart);
    const auto content = _drawing->contentAt(cell.first, cell.second);
    const auto node = _blockNodes.find(content.first);
    if (onBoard(cell) && content.first != 0 && node != _blockNodes.end()) {
      _selected = node->second;
      _selectedHaveId = content.first;
      // Raises the picked block above its siblings, so it is not drawn under them while it moves.
      _selected->setLocalZOrder(kDragZOrder);
    }
  }
  return true;
}

void TetrisPuzzleNode::onTouchMoved(Touch* touch, Event* /*event*/)
{
  if (!_selected) return;
  // Block nodes start at 0, 0, so their position is simply the drag offset. Moving the finger from
  // x 81 to 135 shifts the block by 54, and a cell centred at 27 then counts as being at 81, in
  // column 2.
  _selected->setPosition(convertToNodeSpace(touch->getLocation()) - _touchStart);
  for (Node* cellSprite : _selected->getChildren()) {
    const auto cell = getCellAt(cellSprite->getPosition() + _selected->getPosition());
    const int holder = _drawing->contentAt(cell.first, cell.second).first;
    // The board map is not changed during the drag, so the block's own old cells still carry its
    // id and must count as free.
    const bool blocked = !onBoard(cell) || (holder >= 1 && holder != _selectedHaveId);
    if (Node* marker = cellSprite->getChildByName(kMarker)) marker->setVisible(blocked);
  }
}

// The verdict rests on the markers the last move left. A touch that never moved has none showing,
// so the block is laid again where it was.
void TetrisPuzzleNode::onTouchEnded(Touch* /*touch*/, Event* /*event*/)
{
  if (!_selected) return;
  Node* dragged = _selected;
  _selected = nullptr;
  bool valid = true;
  for (Node* cellSprite : dragged->getChildren()) {
    Node* marker = cellSprite->getChildByName(kMarker);
    if (marker && marker->isVisible()) valid = false;
  }
  TetrisData* block = TetrisManager::getInstance()->getTetrisByHaveId(_selectedHaveId);
  DrawingManager* drawings = DrawingManager::getInstance();
  if (!valid) {
    drawings->removeTetrisFromDrawing(block, true);
  } else {
    // The lowest x and lowest y are taken separately, giving the corner of the block's bounding
    // box even if the block has no cell there: centres 81, 27 and 27, 81 give 27, 27, which is
    // cell 1, 1. A value still at 999 means there were no cells to measure.
    float minX = 999;
    float minY = 999;
    for (Node* cellSprite : dragged->getChildren()) {
      const Vec2 centre = cellSprite->getPosition() + dragged->getPosition();
      minX = std::min(minX, centre.x);
      minY = std::min(minY, centre.y);
    }
    if (minX != 999 && minY != 999 && block) {
      const auto anchor = getCellAt(Vec2(minX, minY));
      (void)drawings->placeTetris(block, anchor.first, anchor.second);
    }
  }
  // Comes last because a listener may replace this board in answer: the drop is already written,
  // and no member is used afterwards.
  Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(TetrisManager::kRefreshEvent);
}
