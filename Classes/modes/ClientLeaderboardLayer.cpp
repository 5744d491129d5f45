/*
 * Fills a table with the ranked rows and keeps the player's own row in sight. refresh starts a
 * pass: buildList reads the player's record and the board file, has LeaderboardRanking order them,
 * writes the resulting rank back to the record and reloads the table. From then on each scroll
 * moves the thumb and decides again whether the player's look belongs to the cell in the table or
 * to the pinned copy, ownRow. The two places share ownIndex, the player's position in rowList, and
 * ownRowMarked, which tells that the table's cell wears that look.
 */
#include "modes/ClientLeaderboardLayer.h"

#include "hero/GamePlayer.h"
#include "modes/ClientGamePlayerDetailLayer.h"
#include "modes/ClientLeaderboardEntry.h"
#include "net/NetworkManager.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"

USING_NS_CC;
using namespace cocos2d::extension;

namespace {

// The scroll bar's thumb is the achievement page's.
const char* const kSheets[] = {"ui_noticeboard.plist",     "ui_noticeboard_btn.plist",         "ui_bg_missionboard.plist",
                               "general_ui_symbol.plist",  "ui_noticeboard_achievement.plist", "ui_noticeboard_rank.plist"};

// The source lives in a function's static variable, so it exists from the first call on, whichever
// of setter and reader comes first.
ClientLeaderboardLayer::PlayerSource& playerSource()
{
  static ClientLeaderboardLayer::PlayerSource source;
  return source;
}

Sprite* spriteOrEmpty(const char* frame)
{
  Sprite* sprite = Sprite::createWithSpriteFrameName(frame);
  return sprite ? sprite : Sprite::create();
}

}  // namespace

void ClientLeaderboardLayer::setCurrentPlayerSource(PlayerSource source) { playerSource() = std::move(source); }

GamePlayer* ClientLeaderboardLayer::currentPlayerRecord()
{
  // An unset std::function tests false; an installed source is asked anew at each call and may
  // hand back null, which buildList checks.
  if (playerSource()) return playerSource()();
  // Without the game's record the player still has a row: an empty one.
  static GamePlayer* empty = [] {
    GamePlayer* record = GamePlayer::create();
    // Retained without a matching release, so this one record outlives the autorelease pool and
    // serves later calls too.
    record->retain();
    return record;
  }();
  return empty;
}

std::vector<LeaderboardRanking::Entry> ClientLeaderboardLayer::rivalsOf(const ValueMap& board)
{
  std::vector<LeaderboardRanking::Entry> rivals;
  const int count = static_cast<int>(board.size());
  for (int i = 1; i <= count; ++i) {
    auto found = board.find(std::to_string(i));
    if (found == board.end() || found->second.getType() != Value::Type::MAP) continue;
    const ValueMap& entry = found->second.asValueMap();
    LeaderboardRanking::Entry rival;
    // The id is the board's key and not the place in the vector, so a skipped key doesn't shift
    // the ids after it: keys 1 and 3 of a board of three give ids 1 and 3.
    rival.id = static_cast<std::uint32_t>(i);
    auto name = entry.find("name");
    rival.name = name != entry.end() ? LocalString::getLocalString(name->second.asString()) : "";
    auto points = entry.find("equipmentpoint");
    // atoi turns text that doesn't start with a number into 0, the same score as a missing field.
    rival.score = points != entry.end() ? static_cast<std::uint32_t>(std::atoi(points->second.asString().c_str())) : 0;
    rivals.push_back(std::move(rival));
  }
  return rivals;
}

// The sheets are loaded in the constructor because init, which create calls next, already looks up
// frames by name.
ClientLeaderboardLayer::ClientLeaderboardLayer()
{
  for (const char* sheet : kSheets) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
}

ClientLeaderboardLayer::~ClientLeaderboardLayer()
{
  // Only the rank sheet's frames are dropped; those of the other five sheets stay in the shared
  // cache.
  SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("ui_noticeboard_rank.plist");
}

ClientLeaderboardLayer* ClientLeaderboardLayer::create()
{
  auto* layer = new (std::nothrow) ClientLeaderboardLayer();
  if (layer && layer->init()) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

bool ClientLeaderboardLayer::init()
{
  if (!Layer::init()) return false;
  setName(kName);
  scrollTrack = spriteOrEmpty("ui_noticeboard_scroll_rank.png");
  // The casts cut the fraction off, so the table's view gets a whole height; the row width below
  // is treated the same way.
  trackHeight = static_cast<float>(static_cast<int>(scrollTrack->getContentSize().height));
  const Size trackSize = scrollTrack->getContentSize();
  Sprite* rowSample = Sprite::createWithSpriteFrameName("ui_noticeboard_banner_rank_player.png");
  const float rowWidth = rowSample ? static_cast<float>(static_cast<int>(rowSample->getContentSize().width))
                                   : LeaderboardRanking::kRowWidth;

  container = Node::create();
  container->setName("LeaderboardContainer");
  container->setContentSize(Size(rowWidth + trackSize.width, trackHeight + 100));
  container->setAnchorPoint(Vec2(0.5f, 0.45f));
  container->setPosition(getContentSize() / 2);
  addChild(container);

  tableView = TableView::create(this, Size(rowWidth, trackHeight));
  tableView->setName("LeaderboardTable");
  tableView->setDirection(ScrollView::Direction::VERTICAL);
  tableView->setPosition(Vec2::ZERO);
  tableView->setDelegate(this);
  tableView->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
  container->addChild(tableView);

  scrollBarView = ScrollView::create(trackSize);
  scrollBarView->setClippingToBounds(true);
  // The bar only mirrors the table: it takes no touches, and updateScrollBar moves its thumb.
  scrollBarView->setTouchEnabled(false);
  scrollBarView->setAnchorPoint(Vec2::ZERO);
  scrollBarView->setPosition(rowWidth, 0);
  container->addChild(scrollBarView);
  scrollTrack->setAnchorPoint(Vec2::ZERO);
  scrollTrack->setPosition(Vec2::ZERO);
  scrollBarView->addChild(scrollTrack);

  scrollThumb = spriteOrEmpty("ui_noticeboard_scroll_slide.png");
  scrollThumb->setName("LeaderboardThumb");
  // With the anchor at the top left, the thumb's y is its top edge; updateScrollBar counts on
  // this.
  scrollThumb->setAnchorPoint(Vec2(0, 1));
  scrollThumb->setPosition((trackSize.width - scrollThumb->getContentSize().width) / 2, trackSize.height);
  scrollTrack->addChild(scrollThumb);

  ownRow = ClientLeaderboardEntry::create();
  ownRow->Node::setName("LeaderboardPinnedRow");
  ownRow->setAnchorPoint(Vec2::ZERO);
  ownRow->setPosition(0, kPinnedBottom);
  ownRow->setVisible(false);
  container->addChild(ownRow);

  if (auto* plate = Sprite::createWithSpriteFrameName("ui_noticeboard_banner_1.png")) {
    const Size c = container->getContentSize();
    plate->setPosition(c.width / 2, c.height / 2 - 70);
    // Behind the table: the page's backing plate with its title at the top.
    container->addChild(plate, -1);
    auto* title = Label::createWithBMFont("font_text_content.fnt", LocalString::getLocalString(std::to_string(kTitleText)));
    title->setName("LeaderboardTitle");
    title->setPosition(plate->getContentSize().width / 2, plate->getContentSize().height - 52);
    title->setColor(Color3B(57, 42, 0));
    plate->addChild(title);
  }
  return true;
}

void ClientLeaderboardLayer::onEnterTransitionDidFinish()
{
  Layer::onEnterTransitionDidFinish();
  // The list is built here and not in init, so it is read again whenever the page has finished
  // entering. Until the first time the table has no rows and the pinned copy is hidden.
  refresh();
}

void ClientLeaderboardLayer::refresh()
{
  // Both are reset first, since buildList sets ownIndex only if the player is ranked; an old index
  // would point into the new list.
  ownIndex = -1;
  ownRowMarked = false;
  buildList();
}

// The order matters: the rank must be in the record before reloadData, because tableCellAtIndex
// reads it there, and ownRow is filled from the same record before the overlay step may show it.
// Without a record nothing is rebuilt.
void ClientLeaderboardLayer::buildList()
{
  if (!currentPlayer) currentPlayer = currentPlayerRecord();
  if (!currentPlayer) return;
  ownEntry.id = currentPlayer->getPlayerId();
  ownEntry.name = currentPlayer->getNickName();
  ownEntry.iconUrl = currentPlayer->getIconURL();
  ownEntry.score = static_cast<std::uint32_t>(currentPlayer->getScore(kBoardType));

  const ValueMap board = FileUtils::getInstance()->getValueMapFromFile(kHeroBoard);
  NetworkManager* session = NetworkManager::getInstance();
  LeaderboardRanking::Ranking ranking = LeaderboardRanking::rank(rivalsOf(board), ownEntry, session->getPlayerUniqueId(),
                                                                 session->isCurrentPlayerInBlackList());
  rowList = std::move(ranking.rows);
  if (ranking.ownIndex >= 0) {
    ownIndex = ranking.ownIndex;
    currentPlayer->setRanking(kBoardType, ranking.ownRank);
    if (!ranking.reinserted) {
      // Unless the ranking put the player's entry back in itself, the record takes over the score
      // of the row found, so the pinned copy and the table show the same number.
      currentPlayer->setScore(kBoardType, static_cast<int>(rowList[static_cast<size_t>(ownIndex)].score));
    }
  }
  tableView->reloadData();
  refreshOwnRow();
  updateOwnRowOverlay();
  const float thumbHeight = scrollThumb->getContentSize().height;
  // Scaled before updateScrollBar, which measures the thumb at its scaled height.
  scrollThumb->setScaleY(
      LeaderboardRanking::thumbScale(trackHeight, thumbHeight, static_cast<int>(rowList.size())));
  updateScrollBar();
}

void ClientLeaderboardLayer::refreshOwnRow()
{
  if (!currentPlayer || !ownRow) return;
  ownRow->setPlayerName(currentPlayer->getNickName());
  ownRow->setRank(currentPlayer->getRanking(kBoardType));
  ownRow->setScore(static_cast<std::uint32_t>(currentPlayer->getScore(kBoardType)));
  ownRow->setIconUrl(currentPlayer->getIconURL());
  ownRow->setBoardType(kBoardType);
  // Comes after setRank, as it turns a place beyond the limit into "20+".
  ownRow->setIsMe(true);
}

Size ClientLeaderboardLayer::cellSizeForTable(TableView* /*table*/)
{
  return Size(LeaderboardRanking::kRowWidth, LeaderboardRanking::kRowHeight);
}

ssize_t ClientLeaderboardLayer::numberOfCellsInTableView(TableView* /*table*/)
{
  return static_cast<ssize_t>(rowList.size());
}

TableViewCell* ClientLeaderboardLayer::tableCellAtIndex(TableView* table, ssize_t idx)
{
  // A dequeued cell still carries another row's content, so every shown part is set again below.
  auto* cell = dynamic_cast<ClientLeaderboardEntry*>(table->dequeueCell());
  if (!cell) cell = ClientLeaderboardEntry::create();
  if (idx >= 0 && idx < static_cast<ssize_t>(rowList.size())) {
    const LeaderboardRanking::Entry& entry = rowList[static_cast<size_t>(idx)];
    cell->setPlayerName(entry.name);
    cell->setScore(entry.score);
    cell->setIconUrl(entry.iconUrl);
    // The look is cleared before setRank, whose text depends on it.
    cell->setIsMe(false);
    cell->setBoardType(kBoardType);
    const bool own = currentPlayer && entry.id == currentPlayer->getPlayerId();
    // The player's place comes from the record, a rival's from its position: index 0 shows place
    // 1.
    cell->setRank(own ? currentPlayer->getRanking(kBoardType) : static_cast<int>(idx) + 1);
    // The table makes the cells it scrolls in after telling the page of the scroll: the player's
    // cell coming into view takes the player's look here.
    if (idx == ownIndex && !ownRow->isVisible()) {
      cell->setIsMe(true);
      ownRowMarked = true;
    }
    cell->Node::setName(StringUtils::format("LeaderboardRow%zd", idx));
  }
  return cell;
}

// Null when the player isn't ranked or the table holds no cell for that index at the moment.
ClientLeaderboardEntry* ClientLeaderboardLayer::liveOwnCell() const
{
  if (ownIndex < 0) return nullptr;
  return dynamic_cast<ClientLeaderboardEntry*>(tableView->cellAtIndex(ownIndex));
}

void ClientLeaderboardLayer::updateOwnRowOverlay()
{
  if (!ownRow || !tableView) return;
  // Hidden first, so that only the two pinned cases bring the copy back.
  ownRow->setVisible(false);
  if (ownIndex < 0) return;
  if (ownIndex < static_cast<int>(rowList.size())) ownRow->setIconUrl(rowList[static_cast<size_t>(ownIndex)].iconUrl);
  const float viewHeight = tableView->getViewSize().height;
  const float contentHeight = tableView->getContainer()->getContentSize().height;
  const float offsetY = tableView->getContentOffset().y;
  // Shows the copy at the given height and takes the player's look off the table's cell, so that
  // the row isn't highlighted twice.
  const auto pinAt = [&](float y) {
    ownRow->setPosition(0, y);
    ownRow->setVisible(true);
    if (!ownRowMarked) return;
    if (ClientLeaderboardEntry* cell = liveOwnCell()) {
      cell->setIsMe(false);
      ownRowMarked = false;
    }
  };
  switch (LeaderboardRanking::ownRowPlace(ownIndex, offsetY, viewHeight, contentHeight)) {
    case LeaderboardRanking::OwnRow::Inside:
      if (!ownRowMarked) {
        if (ClientLeaderboardEntry* cell = liveOwnCell()) {
          cell->setIsMe(true);
          ownRowMarked = true;
        }
      }
      break;
    // ownRow is anchored at its bottom left, so its own height is taken off: a view 400 high and a
    // row 60 high give y = 340.
    case LeaderboardRanking::OwnRow::PinnedTop: pinAt(viewHeight - ownRow->getContentSize().height); break;
    case LeaderboardRanking::OwnRow::PinnedBottom: pinAt(kPinnedBottom); break;
    case LeaderboardRanking::OwnRow::None: break;
  }
}

void ClientLeaderboardLayer::updateScrollBar()
{
  if (!scrollThumb || !scrollTrack || !tableView) return;
  const float ratio = LeaderboardRanking::scrollRatio(tableView->getContentOffset().y, tableView->getViewSize().height,
                                                      tableView->getContainer()->getContentSize().height);
  const float thumb = scrollThumb->getBoundingBox().size.height;
  const float track = scrollTrack->getBoundingBox().size.height;
  // Places the thumb's top edge: ratio 0 puts it at the bottom of the track, ratio 1 at the top.
  // With a track of 400, a thumb of 100 and ratio 0.5, y is 250 and the thumb spans 150 to 250.
  const float y = static_cast<float>(static_cast<int>(thumb + ratio * (track - thumb)));
  scrollThumb->setPosition(scrollThumb->getPositionX(), y);
}

void ClientLeaderboardLayer::scrollViewDidScroll(ScrollView* /*view*/)
{
  updateScrollBar();
  updateOwnRowOverlay();
}

std::uint32_t ClientLeaderboardLayer::idOfTappedCell(TableViewCell* cell) const
{
  // The pinned copy is no cell of the table, so a tap on it arrives as a tap on the cell beneath.
  // The boxes have different parents and are compared in world space: a copy from 100 to 160
  // claims a cell from 110 to 170, whose middle is 140, but not one from 150 to 210.
  if (ownRow && ownRow->isVisible() && currentPlayer) {
    const Rect cellBox = RectApplyTransform(cell->getBoundingBox(), cell->getParent()->getNodeToWorldTransform());
    const Rect ownBox = RectApplyTransform(ownRow->getBoundingBox(), ownRow->getParent()->getNodeToWorldTransform());
    const float middle = cellBox.getMidY();
    if (middle >= ownBox.getMinY() && middle <= ownBox.getMaxY()) return currentPlayer->getPlayerId();
  }
  const ssize_t idx = cell->getIdx();
  // 0 stands for a cell without a row in the list.
  if (idx < 0 || idx >= static_cast<ssize_t>(rowList.size())) return 0;
  return rowList[static_cast<size_t>(idx)].id;
}

void ClientLeaderboardLayer::tableCellTouched(TableView* /*table*/, TableViewCell* cell)
{
  const std::uint32_t id = idOfTappedCell(cell);
  ClientGamePlayerDetailLayer* detail = ClientGamePlayerDetailLayer::create();
  if (!detail) return;
  // Set before the layer is added, because adding a node to a running scene calls its onEnter at
  // once.
  detail->setPlayerId(id);
  if (Scene* scene = Director::getInstance()->getRunningScene()) scene->addChild(detail, kDetailZ);
  SoundController::PlaySoundWithType(kTapSound);
}
