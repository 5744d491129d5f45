#pragma once

// The warehouse's size rule: bought blocks of ten slots, three blocks to a page of 30, at most 24
// blocks (8 pages); the first block is free.
namespace WarehouseSlots {

constexpr int kRows = 6;
constexpr int kColumns = 5;
constexpr int kSlotsPerPage = kRows * kColumns;
constexpr int kSlotsPerBlock = 10;
constexpr int kBlocksPerPage = 3;
constexpr int kMaxBlocks = 24;
constexpr int kMaxPages = 8;
constexpr int kFirstBlockPrice = 1000;
constexpr int kBlockPrice = 3000;
constexpr int kAnalyticsCode = 0;

// Pages with a button: every fully bought page and the page holding the next block to buy.
int shownPages(int boughtBlocks);
// Diamonds for the next block.
int nextBlockPrice(int boughtBlocks);

enum class Block { Bought, ForSale, Locked };
// The state of block 0..2 of a 1-based page.
Block blockState(int page, int block, int boughtBlocks);

enum class Purchase { Bought, AllBought, NotEnoughDiamonds, SaveFailed };
// Buys the next block at the price shown: the count and the diamonds change in one commit.
[[nodiscard]] Purchase buyNextBlock(int price);

}  // namespace WarehouseSlots
