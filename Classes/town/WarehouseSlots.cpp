/*
 * Derives the state of every warehouse block from one number, the count of bought blocks, and
 * sells the next block as a single saved change.
 */
#include "town/WarehouseSlots.h"

#include "data/HeaderStringConstants.h"
#include "data/SaveAction.h"
#include "services/EventAnalytics.h"
#include "state/GameController.h"

#include <algorithm>

namespace WarehouseSlots {

// Four bought blocks give 4 / 3 + 1 = 2 pages; all 24 would give 9, which the cap holds at 8.
int shownPages(int boughtBlocks) { return std::min(boughtBlocks / kBlocksPerPage + 1, kMaxPages); }

// A count of 1 still gets the lower price, because the first block is free.
int nextBlockPrice(int boughtBlocks) { return boughtBlocks > 1 ? kBlockPrice : kFirstBlockPrice; }

Block blockState(int page, int block, int boughtBlocks)
{
  // With 7 bought, pages 1 and 2 are full, page 3 reads Bought, ForSale, Locked, and page 4 is
  // Locked.
  if (boughtBlocks / kBlocksPerPage >= page) return Block::Bought;
  // Pages past the one holding the next block have no button; their blocks read as locked.
  if (page > boughtBlocks / kBlocksPerPage + 1) return Block::Locked;
  const int bought = boughtBlocks % kBlocksPerPage;
  if (block < bought) return Block::Bought;
  return block == bought ? Block::ForSale : Block::Locked;
}

Purchase buyNextBlock(int price)
{
  GameController* game = GameController::getInstance();
  const int blocks = game->getWarehousePageCount();
  if (blocks >= kMaxBlocks) return Purchase::AllBought;
  if (game->getDiamond(kSaveDatabaseName) < price) return Purchase::NotEnoughDiamonds;
  SaveAction purchase;  // the block and its price: one commit
  game->setWarehousePageCount(blocks + 1);
  game->addDiamond(-price);
  // Only a committed purchase reaches the log below.
  if (!purchase.commit()) return Purchase::SaveFailed;
  logPropBuy(kAnalyticsCode, 1, price);
  return Purchase::Bought;
}

}  // namespace WarehouseSlots
