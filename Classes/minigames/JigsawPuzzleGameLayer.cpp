/*
 * Runs a nine-cell swap puzzle, from picking a picture to handing over an event result. The
 * constructor chooses the puzzle and loads the sprite frames; init then lays out the cell centres,
 * the view and the pieces in that order, since each step reads what the one before it made. Where
 * a piece lies is kept twice, as its sprite position for hit testing and in _board for isSolved,
 * so a swap must change both. _first and _second outlive a single touch, which is how two separate
 * taps make one swap. Once a release has been played out, chackGameOverAndResult decides whether
 * the game ends.
 */
#include "minigames/JigsawPuzzleGameLayer.h"

#include "data/RandomSource.h"
#include "minigames/MiniGameKit.h"

#include <algorithm>
#include <cmath>

USING_NS_CC;

namespace {

constexpr const char* kSheets[] = {"ui_spell.plist", "ui_minigame_common.plist"};
constexpr float kCellXs[] = {112, 295, 478};
// Y grows upwards in cocos2d, so the falling values put row 0 at the top. Cells count row by row:
// cell 5 is row 1, column 2, centred on (478, 289).
constexpr float kCellYs[] = {472, 289, 106};
// Resting pieces have z 0, so both markers draw over them, while a dragged piece at 100 passes
// over the markers.
constexpr int kMarkerZ = 99;
constexpr int kDraggedZ = 100;
constexpr int kEffectZ = 999;

}  // namespace

JigsawPuzzleGameLayer* JigsawPuzzleGameLayer::create()
{
  auto* layer = new (std::nothrow) JigsawPuzzleGameLayer();
  if (layer && layer->init()) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

// Entries are looked up under the keys "0" to "n-1", hence the minus one: with five entries a draw
// of 5 reads key "4". A missing key or an entry that is not a map leaves _puzzle empty, and then
// no pieces are laid and resultId gives 0.
JigsawPuzzleGameLayer::JigsawPuzzleGameLayer()
{
  const ValueMap table = FileUtils::getInstance()->getValueMapFromFile(kTable);
  const int n = static_cast<int>(table.size());
  if (n > 0) {
    const int k = RandomSource::getInstance()->getRandomNum(1, n) - 1;
    const auto found = table.find(std::to_string(k));
    if (found != table.end() && found->second.getType() == Value::Type::MAP) _puzzle = found->second.asValueMap();
  }
  // The frames must be in the cache before init, which creates its sprites by frame name.
  for (const char* sheet : kSheets) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
}

JigsawPuzzleGameLayer::~JigsawPuzzleGameLayer()
{
  for (const char* sheet : kSheets) SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(sheet);
}

bool JigsawPuzzleGameLayer::init()
{
  if (!BaseLayer::init()) return false;
  _LAYER_ID = "JigsawPuzzleGameLayer";
  initSlotPositions();
  initView();
  minigame::listenTouches(this);
  return true;
}

// Runs on whichever way the layer leaves the scene, so the event dialog comes back after a win, a
// loss or a quit alike.
void JigsawPuzzleGameLayer::onExit()
{
  minigame::setEventDialogVisible(true);
  BaseLayer::onExit();
}

void JigsawPuzzleGameLayer::initSlotPositions()
{
  _tries = kTries;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      const Vec2 centre(kCellXs[column], kCellYs[row]);
      // The map key is the vector's size before the push, so both containers use the same cell
      // number.
      _cellCentreMap[static_cast<int>(_cellCentres.size())] = centre;
      _cellCentres.push_back(centre);
    }
  }
}

void JigsawPuzzleGameLayer::initView()
{
  const Size win = Director::getInstance()->getWinSize();
  // The floor and its HUD lie dimmed under the board: they take no touch while the game is shown.
  minigame::veil(this);
  _boardSprite = Sprite::createWithSpriteFrameName("ui_minigame_board.png");
  _boardSprite->setPosition(win.width / 2, win.height / 2);
  addChild(_boardSprite);
  const Size board = _boardSprite->getContentSize();
  _playField = Sprite::createWithSpriteFrameName("ui_minigame_deep.png");
  _playField->setName("JigsawField");
  _playField->setPosition(board.width / 2, board.height / 2 + 30);
  _boardSprite->addChild(_playField, 999);
  _firstMarker = Sprite::createWithSpriteFrameName("ui_minigame_selection.png");
  _secondMarker = Sprite::createWithSpriteFrameName("ui_minigame_selection.png");
  _firstMarker->setVisible(false);
  _secondMarker->setVisible(false);
  _playField->addChild(_firstMarker, kMarkerZ);
  _playField->addChild(_secondMarker, kMarkerZ - 1);

  auto* header = Sprite::createWithSpriteFrameName("ui_minigame_upper.png");
  header->setPosition(board.width / 2, board.height);
  _boardSprite->addChild(header, 1000);
  const Size top = header->getContentSize();
  auto* plate = Sprite::createWithSpriteFrameName("ui_minigame_yellow.png");
  plate->setAnchorPoint(Vec2(0.5f, 0));
  plate->setPosition(top.width / 2, 0);
  header->addChild(plate);
  const Size plateSize = plate->getContentSize();
  if (Label* caption = minigame::boardLabel(minigame::text(kTriesCaptionText), minigame::kPanelText, Size(199.5f, 37),
                                            kCaptionLineWidth)) {
    caption->setName("JigsawTriesCaption");
    caption->setPosition(plateSize.width / 2, plateSize.height - 30);
    plate->addChild(caption);
  }
  _triesLabel = minigame::boardLabel(std::to_string(_tries), minigame::kPanelText, Size(199.5f, 37));
  if (_triesLabel) {
    _triesLabel->setName("JigsawTries");
    _triesLabel->setPosition(plateSize.width / 2, 22);
    plate->addChild(_triesLabel);
  }
  if (Label* guide = minigame::boardLabel(minigame::text(kInstructionText), minigame::kHeaderText, Size(484.5f, 111))) {
    guide->setPosition(top.width / 2, top.height - 85);
    header->addChild(guide);
  }
  // Comes last because the pieces become children of _playField.
  initPieces();
}

// Draws until m distinct numbers are held and drops repeats, so it ends only because both bounds
// can be drawn. A 0 is refused while the list is empty, which keeps piece 0 off cell 0 and the
// board from starting solved. For m = 3 the draws 0, 2, 2, 0, 1 give 2, 0, 1. An m of 0 gives an
// empty list, an m of 1 just 0.
std::vector<int> JigsawPuzzleGameLayer::randomOrder(int m)
{
  std::vector<int> order;
  RandomSource* random = RandomSource::getInstance();
  while (static_cast<int>(order.size()) < m) {
    const int a = random->getRandomNum(0, m - 1);
    if (order.empty() && m > 1 && a == 0) continue;
    if (std::find(order.begin(), order.end(), a) != order.end()) continue;
    order.push_back(a);
  }
  return order;
}

bool JigsawPuzzleGameLayer::isSolved(const std::array<int, kCells>& board)
{
  for (int c = 0; c < kCells; ++c) {
    if (board[c] != c) return false;
  }
  return true;
}

void JigsawPuzzleGameLayer::initPieces()
{
  std::vector<std::string> names;
  const auto found = _puzzle.find("picture");
  if (found != _puzzle.end() && found->second.getType() == Value::Type::VECTOR) {
    for (const Value& name : found->second.asValueVector()) names.push_back(name.asString());
  }
  const int m = std::min(static_cast<int>(names.size()), kCells);
  const std::vector<int> order = randomOrder(m);
  // A cell that gets no piece stays at -1, which isSolved counts as wrong.
  _board.fill(-1);
  for (int k = 0; k < m; ++k) {
    auto* piece = Sprite::createWithSpriteFrameName(names[k]);
    // order[k] is the cell where picture k starts. With order[0] = 4, picture 0 lies at (295, 289)
    // and _board[4] is 0.
    piece->setPosition(_cellCentres[order[k]]);
    piece->setTag(order[k]);
    _playField->addChild(piece);
    _pieces[order[k]] = piece;
    _board[order[k]] = k;
  }
}

// Searches by position because the keys of _pieces are starting cells and are not updated by
// swaps. The tolerance of one unit absorbs float rounding. A piece dragged away from its cell is
// no longer found there, so that cell reads as empty until the piece is put back.
Sprite* JigsawPuzzleGameLayer::pieceOnCell(int cell) const
{
  const Vec2& centre = _cellCentres[cell];
  for (const auto& [start, piece] : _pieces) {
    const Vec2 at = piece->getPosition();
    if (std::fabs(at.x - centre.x) <= 1 && std::fabs(at.y - centre.y) <= 1) return piece;
  }
  return nullptr;
}

Rect JigsawPuzzleGameLayer::cellRect(int cell, Sprite* piece) const
{
  const Size size = piece ? piece->getContentSize() : Size(180, 180);
  const Vec2& centre = _cellCentres[cell];
  return Rect(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height);
}

Vec2 JigsawPuzzleGameLayer::cellWorldCentre(int cell) const { return _playField->convertToWorldSpace(_cellCentres.at(cell)); }

// Only records the choice; the swap waits for the release. The first tap fills _first and a later
// one _second, which may name the same cell again. It returns true even when no piece is hit,
// because onTouchEnded needs the touch to notice a tap outside the board.
bool JigsawPuzzleGameLayer::onTouchBegan(Touch* touch, Event*)
{
  if (_tries < 1 || _over) return false;
  _moved = false;
  _touchStart = touch->getLocation();
  const Vec2 point = _playField->convertToNodeSpace(_touchStart);
  for (int c = 0; c < kCells; ++c) {
    Sprite* piece = pieceOnCell(c);
    if (!piece || !cellRect(c, piece).containsPoint(point)) continue;
    if (_first == -1) {
      _first = c;
      _firstSprite = piece;
      _firstMarker->setPosition(_cellCentres[c]);
      _firstMarker->setVisible(true);
    } else if (_second == -1) {
      _second = c;
      _secondSprite = piece;
      _secondMarker->setPosition(_cellCentres[c]);
      _secondMarker->setVisible(true);
    } else {
      log("JigsawPuzzleGameLayer  onTouchBegan error ");
    }
  }
  return true;
}

void JigsawPuzzleGameLayer::onTouchMoved(Touch* touch, Event*)
{
  if (_tries <= 0 || _over) return;
  // Small finger jitter still counts as a tap; _moved stays false until the touch is kTapSlop away
  // from its start.
  if (touch->getLocation().distance(_touchStart) < minigame::kTapSlop) return;
  _moved = true;
  if (_second != -1) {
    // A second tap that turned into a drag carries that piece.
    _first = _second;
    _firstSprite = _secondSprite;
    _firstMarker->setPosition(_secondMarker->getPosition());
    _second = -1;
    _secondSprite = nullptr;
    _secondMarker->setVisible(false);
  }
  const Vec2 point = _playField->convertToNodeSpace(touch->getLocation());
  if (_first != -1 && _firstSprite) {
    _firstSprite->setPosition(point);
    _firstSprite->setLocalZOrder(kDraggedZ);
  }
  // The second marker is hidden and searched for afresh on each move, so it shows just the cell
  // under the finger, and nothing over the piece's own cell or between cells.
  _secondMarker->setVisible(false);
  for (int c = 0; c < kCells; ++c) {
    if (c == _first || !cellRect(c, _firstSprite).containsPoint(point)) continue;
    _secondMarker->setPosition(_cellCentres[c]);
    _secondMarker->setVisible(true);
    break;
  }
}

void JigsawPuzzleGameLayer::clearSelection()
{
  _first = -1;
  _second = -1;
  _firstSprite = nullptr;
  _secondSprite = nullptr;
  _firstMarker->setVisible(false);
  _secondMarker->setVisible(false);
}

void JigsawPuzzleGameLayer::useTry()
{
  --_tries;
  if (_triesLabel) _triesLabel->setString(std::to_string(_tries));
}

void JigsawPuzzleGameLayer::onTouchEnded(Touch* touch, Event*)
{
  if (_tries <= 0 || _over) return;
  const Vec2 end = touch->getLocation();
  // A tap off the board asks before giving up. A drag that ends out there falls through instead,
  // so its piece is sent back to its cell.
  if (!minigame::worldBox(_boardSprite).containsPoint(end) && !_moved) {
    minigame::askToQuit(this, [this] { quit(); });
    return;
  }
  if (_first != -1 && _second != -1) {
    // Tapping the same piece twice only drops the selection and costs no try.
    if (_first != _second) {
      useTry();
      _secondSprite->setPosition(_cellCentres[_first]);
      _firstSprite->setPosition(_cellCentres[_second]);
      _firstSprite->setLocalZOrder(0);
      _secondSprite->setLocalZOrder(0);
      // Keeps _board in step with the sprites. With _board[0] = 4 and _board[4] = 0, swapping
      // cells 0 and 4 brings both pieces home.
      std::swap(_board[_first], _board[_second]);
    }
    clearSelection();
  } else {
    // Reached by a drag or by a first tap. A first tap ends over its own cell, which the loop
    // skips, and as _moved is false the selection stays for the second tap.
    const Vec2 point = _playField->convertToNodeSpace(end);
    bool swapped = false;
    for (int c = 0; c < kCells && !swapped; ++c) {
      Sprite* piece = pieceOnCell(c);
      if (!piece || !cellRect(c, piece).containsPoint(point) || _first == -1 || c == _first) continue;
      piece->setPosition(_cellCentres[_first]);
      _firstSprite->setPosition(_cellCentres[c]);
      piece->setLocalZOrder(0);
      _firstSprite->setLocalZOrder(0);
      std::swap(_board[_first], _board[c]);
      // Must follow the position and _board changes, which still need _first and _firstSprite.
      clearSelection();
      useTry();
      swapped = true;
    }
    // A drag that ended on no other piece puts its piece back and uses no try.
    if (!swapped && _moved) {
      if (_firstSprite && _first != -1) {
        _firstSprite->setPosition(_cellCentres[_first]);
        _firstSprite->setLocalZOrder(0);
      }
      clearSelection();
    }
  }
  chackGameOverAndResult();
  minigame::playSound(minigame::kCardSound);
  _moved = false;
}

// Index 0 is the success result and index 1 the failure result. A missing list or too short a one
// gives 0.
int JigsawPuzzleGameLayer::resultId(int index) const
{
  const auto found = _puzzle.find("result");
  if (found == _puzzle.end() || found->second.getType() != Value::Type::VECTOR) return 0;
  const ValueVector& results = found->second.asValueVector();
  return index < static_cast<int>(results.size()) ? results[index].asInt() : 0;
}

void JigsawPuzzleGameLayer::chackGameOverAndResult()
{
  int result = resultId(1);
  // The last try is checked against the board too, so a swap that solves the picture with no tries
  // left still wins.
  if (_tries < 1) {
    _over = true;
    result = isSolved(_board) ? resultId(0) : resultId(1);
  } else if (isSolved(_board)) {
    _over = true;
    result = resultId(0);
  }
  if (!_over) return;
  // The retain keeps the layer alive through removeFromParent, and autorelease puts the release
  // off until the pool is drained. This matters when finish runs at once, because onTouchEnded
  // still writes _moved after the call returns.
  const auto finish = [this, result] {
    retain();
    minigame::applyEventResult(result);
    removeFromParent();
    autorelease();
  };
  auto* effect = minigame::playOnce("spell_anime", "spell_complete", finish);
  // Without the effect nothing would call finish later, so the result is handed over immediately.
  if (!effect) {
    finish();
    return;
  }
  effect->setPosition(_playField->getContentSize().width / 2, _playField->getContentSize().height / 2);
  _playField->addChild(effect, kEffectZ);
}

// Giving up counts as a failure. The retain and autorelease pair again lets the running callback
// finish before the layer can be destroyed.
void JigsawPuzzleGameLayer::quit()
{
  retain();
  minigame::applyEventResult(resultId(1));
  removeFromParent();
  autorelease();
}

void JigsawPuzzleGameLayer::onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event) { BaseLayer::onKeyReleased(keyCode, event); }
