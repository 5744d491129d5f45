// The gift-pack side of the catalogue: the shop list and its counts, the tag lists, the free-pack
// prompt, the refill packs and the daily pay gift.
#include "shop/IapShopDataManage.h"

#include "data/DataController.h"
#include "data/RandomSource.h"
#include "items/EquipmentManager.h"
#include "items/MultifunctionControlManager.h"
#include "state/GameController.h"
#include "web/GiftPackageManager.h"

#include "cocos2d/base/Log.h"

#include <algorithm>
#include <cstdlib>

namespace {

// A network time at or below this counts as not received, and now() falls back to the local
// estimate.
constexpr long long kNoTime = 1400000000;

// Empty pieces are skipped, so "12__7_" gives 12 and 7. Ids and counts are matched by position, so
// a count must be stored as "0" and not left blank, or the later ones would shift.
std::vector<std::string> splitIds(const std::string& text)
{
  std::vector<std::string> parts;
  std::string piece;
  for (char c : text) {
    if (c == '_') {
      if (!piece.empty()) parts.push_back(piece);
      piece.clear();
    } else {
      piece += c;
    }
  }
  if (!piece.empty()) parts.push_back(piece);
  return parts;
}

std::string joinIds(const std::vector<std::string>& parts)
{
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : "_") + part;
  return text;
}

// Compares by value, so "9" comes before "10". Texts of equal value, such as "07" and "7", are
// ordered as text, which keeps the sort order definite.
bool byNumber(const std::string& a, const std::string& b)
{
  const long long x = std::atoll(a.c_str());
  const long long y = std::atoll(b.c_str());
  return x != y ? x < y : a < b;
}

// A missing key or a value that is not an array gives an empty list, so callers can loop without
// checking.
cocos2d::ValueVector listOf(const cocos2d::ValueMap& pack, const char* key)
{
  const auto found = pack.find(key);
  if (found == pack.end() || found->second.getType() != cocos2d::Value::Type::VECTOR) return {};
  return found->second.asValueVector();
}

}  // namespace

// A missing key reads as 0, so the default matters to each caller: no "hide" means visible, while
// no "max" closes a pack at any positive progress.
int IapShopDataManage::intOf(const cocos2d::ValueMap& pack, const std::string& key)
{
  const auto found = pack.find(key);
  return found == pack.end() ? 0 : found->second.asInt();
}

long long IapShopDataManage::now()
{
  const long long network = DataController::getNetworkTime();
  return network > kNoTime ? network : DataController::getNetworkLocalTime();
}

cocos2d::ValueMap IapShopDataManage::getPackOfType(int type) const
{
  for (const auto& [id, entry] : payConfig) {
    if (entry.getType() != cocos2d::Value::Type::MAP || intOf(entry.asValueMap(), "pack_type") != type) continue;
    // Works on a copy, so the added "id" does not end up in payConfig. getPackById does not add
    // it.
    cocos2d::ValueMap pack = entry.asValueMap();
    pack["id"] = id;
    return pack;
  }
  return {};
}

cocos2d::ValueMap IapShopDataManage::getPackById(const std::string& id) const
{
  const auto found = payConfig.find(id);
  if (found == payConfig.end() || found->second.getType() != cocos2d::Value::Type::MAP) return {};
  return found->second.asValueMap();
}

int IapShopDataManage::getPackPurchasedCount(const std::string& id)
{
  GameController* game = GameController::getInstance();
  const std::vector<std::string> ids = splitIds(game->getAllPackagesId());
  const std::vector<std::string> counts = splitIds(game->getPurchasedNumber());
  int count = 0;
  for (size_t i = 0; i < ids.size(); ++i) {
    // An id can be listed more than once, since a draw may repeat packs. There is no early exit,
    // so the last position decides.
    if (ids[i] == id) count = i < counts.size() ? std::atoi(counts[i].c_str()) : 0;
  }
  return count;
}

SqlBatch IapShopDataManage::addPackPurchasedCountSql(const std::string& id)
{
  GameController* game = GameController::getInstance();
  const std::vector<std::string> ids = splitIds(game->getAllPackagesId());
  std::vector<std::string> counts = splitIds(game->getPurchasedNumber());
  if (ids.empty()) return {};
  // Brings the counts to the length of the ids, filling gaps with "0" and dropping any surplus, so
  // the index below is valid for both lists.
  counts.resize(ids.size(), "0");
  bool listed = false;
  // Ids "101_205_101" with counts "0_1_0" become "1_1_1" for 101. Raising each copy keeps repeated
  // entries equal, whichever position a reader uses.
  for (size_t i = 0; i < ids.size(); ++i) {
    if (ids[i] != id) continue;
    counts[i] = std::to_string(std::atoi(counts[i].c_str()) + 1);
    listed = true;
  }
  if (!listed) return {};
  const std::string text = joinIds(counts);
  // The setter runs inside collectWrites and the resulting batch goes back to the caller, which
  // has to execute it with the rest of the grant.
  return game->collectWrites([&] { game->setPurchasedNumber(text); });
}

int IapShopDataManage::shopProgress()
{
  GameController* game = GameController::getInstance();
  const int unlocked = game->getUnlockDifficulty(1);
  // An unlocked difficulty outside 2 to 4 counts as 1.
  const int difficulty = unlocked >= 2 && unlocked <= 4 ? unlocked : 1;
  // Each difficulty adds a block of 100: floor 40 at difficulty 3 gives 40 + 300 - 100 = 240, and
  // floor 40 at difficulty 1 stays 40.
  const int progress = game->getMaxFloor(1, unlocked) + 100 * difficulty - 100;
  return progress == 0 ? 1 : progress;
}

bool IapShopDataManage::isOpen(const cocos2d::ValueMap& pack, int progress) const
{
  // Both bounds are inclusive, so a pack with min 1 and max 100 is open at exactly 1 and exactly
  // 100.
  return intOf(pack, "min") <= progress && progress <= intOf(pack, "max") && intOf(pack, "hide") == 0;
}

std::vector<std::string> IapShopDataManage::drawDailyPacks() const
{
  const int progress = shopProgress();
  std::vector<std::pair<std::string, int>> candidates;
  for (const auto& [id, entry] : payConfig) {
    if (entry.getType() != cocos2d::Value::Type::MAP) continue;
    const cocos2d::ValueMap& pack = entry.asValueMap();
    if (intOf(pack, "pack_type") == DAILY_PACK && isOpen(pack, progress)) candidates.emplace_back(id, intOf(pack, "weight"));
  }
  // Table order: the ids ascending, whatever order the dictionary keeps.
  std::sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) { return byNumber(a.first, b.first); });
  // Drawn packs leave the pool but not the candidates, so no entry repeats until each one has been
  // drawn.
  std::vector<std::pair<std::string, int>> pool = candidates;
  std::vector<std::string> drawn;
  RandomSource* random = RandomSource::getInstance();
  while (static_cast<int>(drawn.size()) < kDailyDraws) {
    // With three candidates the pool runs dry after three draws and is refilled, so the fourth
    // draw repeats one of them. With no candidates at all the loop could not finish, hence the
    // early return.
    if (pool.empty()) {
      if (candidates.empty()) return {};
      pool = candidates;
    }
    int total = 0;
    for (const auto& [id, weight] : pool) total += weight;
    // Without a positive total there is no range to draw from; the result is then an empty list,
    // not a shorter one.
    if (total < 1) return {};
    const int r = random->getRandomNum(1, total);
    int sum = 0;
    size_t pick = 0;
    for (; pick < pool.size(); ++pick) {
      // Walks the running sum until it reaches r. Weights 10, 30 and 60 with r = 35 give sums 10
      // and 40, so the second pack is picked. Since r starts at 1, a pack of weight 0 is not
      // chosen.
      sum += pool[pick].second;
      if (sum >= r) break;
    }
    drawn.push_back(pool[pick].first);
    pool.erase(pool.begin() + static_cast<long>(pick));
  }
  return drawn;
}

std::vector<std::string> IapShopDataManage::collectDailyListedPacks() const
{
  const int progress = shopProgress();
  std::vector<std::string> listed;
  for (const auto& [id, entry] : payConfig) {
    if (entry.getType() != cocos2d::Value::Type::MAP) continue;
    const cocos2d::ValueMap& pack = entry.asValueMap();
    if (intOf(pack, "pack_type") == DAILY_LISTED_PACK && isOpen(pack, progress)) listed.push_back(id);
  }
  // The table's map order is not relied on; sorting by number gives the same list order each time.
  std::sort(listed.begin(), listed.end(), byNumber);
  return listed;
}

void IapShopDataManage::addPackToTagList(const std::string& id)
{
  // An unknown id or a missing "tag_type" reads as 0 and goes on no tag list. Tags count from 1
  // and the array from 0.
  const int tag = intOf(getPackById(id), "tag_type");
  if (tag >= 1 && tag <= kTagLists) tagLists[static_cast<size_t>(tag - 1)].push_back(id);
}

void IapShopDataManage::getPackList(bool force)
{
  // The tag lists are filled again below on either path, so they must be emptied first or a second
  // call would double their entries.
  for (auto& list : tagLists) list.clear();
  GameController* game = GameController::getInstance();
  const long long time = now();
  const std::vector<std::string> ids = splitIds(game->getAllPackagesId());
  const std::vector<std::string> counts = splitIds(game->getPurchasedNumber());
  std::vector<std::string> newIds;
  std::vector<std::string> newCounts;
  // Adds each id with a count of "0" and files it under its tag, which keeps the ids and counts
  // the same length.
  auto addFresh = [&](const std::vector<std::string>& fresh) {
    for (const std::string& id : fresh) {
      newIds.push_back(id);
      newCounts.push_back("0");
      addPackToTagList(id);
    }
  };
  SqlBatch writes;
  if (ids.empty() || force) {
    addFresh(drawDailyPacks());
    addFresh(collectDailyListedPacks());
    // The list, its counts and its day are collected as one batch, so they are handed to the
    // database together.
    writes = game->collectWrites([&] {
      game->setAllPackagesId(joinIds(newIds));
      game->setPurchasedNumber(joinIds(newCounts));
      game->setRefreshCrossDaysTime(time);
    });
    DataController::setRefreshEveryWeekTime(time);
    DataController::setPackRenewTime(time);
  } else {
    bool renewed = false;
    const bool newDay = MultifunctionControlManager::isLaterDay(game->getRefreshCrossDaysTime(), time);
    for (size_t i = 0; i < ids.size(); ++i) {
      const int type = intOf(getPackById(ids[i]), "pack_type");
      // Drops stored ids of another type, including those the table does not know, whose type
      // reads as 0. After a renewal it also skips the rest of yesterday's list, so old and new
      // packs do not mix.
      if ((type != DAILY_PACK && type != DAILY_LISTED_PACK) || renewed) continue;
      if (newDay) {
        // The first daily entry triggers the renewal for the whole list; the flag stops later
        // entries from drawing again.
        renewed = true;
        addFresh(drawDailyPacks());
        addFresh(collectDailyListedPacks());
      } else {
        newIds.push_back(ids[i]);
        // On the same day an entry keeps its purchase count, so reopening the shop does not
        // restore a used limit.
        newCounts.push_back(i < counts.size() ? counts[i] : "0");
        addPackToTagList(ids[i]);
      }
    }
    // Stored ids the table no longer holds are dropped; a new day still brings its packs.
    if (newDay && !renewed) {
      renewed = true;
      addFresh(drawDailyPacks());
      addFresh(collectDailyListedPacks());
    }
    writes = game->collectWrites([&] {
      game->setAllPackagesId(joinIds(newIds));
      game->setPurchasedNumber(joinIds(newCounts));
      // The day moves on only when packs were actually listed. After an empty draw the stored list
      // is empty as well, and the next call takes the full build path.
      if (renewed && !newIds.empty()) game->setRefreshCrossDaysTime(time);
    });
  }
  // The tag lists are already filled in memory by now, so a failed save is logged and the shop can
  // still show them.
  if (!writes.empty() && !DataController::excSqlVec(writes)) cocos2d::log("shop: the pack list was not saved");
}

bool IapShopDataManage::hasClaimableFreePack()
{
  GameController* game = GameController::getInstance();
  const std::vector<std::string> ids = splitIds(game->getAllPackagesId());
  const std::vector<std::string> counts = splitIds(game->getPurchasedNumber());
  for (size_t i = 0; i < ids.size(); ++i) {
    const cocos2d::ValueMap pack = getPackById(ids[i]);
    if (pack.empty()) continue;
    const int price = intOf(pack, "price_type");
    const int count = i < counts.size() ? std::atoi(counts[i].c_str()) : 0;
    // The count must be below the limit, so a video or free pack with limit 0 does not raise the
    // prompt, although the tile treats 0 as unlimited.
    if ((price == PRICE_VIDEO || price == PRICE_FREE) && count < intOf(pack, "limit_num")) return true;
  }
  GiftPackageManager* web = GiftPackageManager::getInstance();
  for (const GiftPackageData& package : web->getPackages()) {
    if ((package.soldtype == "advert" || package.soldtype == "free") &&
        web->getPackagePurchasedNumberById(package.id) < package.limitnum) {
      return true;
    }
  }
  return false;
}

bool IapShopDataManage::isPackTypeAvailable(int type)
{
  GameController* game = GameController::getInstance();
  int level = 0;
  // Starts as taken, so only a refill type that reads its own flag can become available.
  bool taken = true;
  if (type == REFILL_PACK_ONE) {
    level = kRefillOneLevel;
    taken = game->getIsRefillGiftPack();
  } else if (type == REFILL_PACK_TWO) {
    level = kRefillTwoLevel;
    taken = game->getIsRefillGiftPackTwo();
  } else {
    return false;
  }
  return !taken && game->getRechargeCumulativeAmount() >= getPriceLevelAmount(level);
}

void IapShopDataManage::recordPayGiftTime(long long time)
{
  GameController* game = GameController::getInstance();
  // Moves the current time only when it falls on a later day than the last gift taken. Further
  // purchases on the day the gift was taken therefore do not unlock another.
  if (MultifunctionControlManager::isLaterDay(game->getPreviousPayGiftTime(), time)) game->setCurrentPayGiftTime(time);
}

bool IapShopDataManage::isPayGiftAvailable()
{
  GameController* game = GameController::getInstance();
  // The gift is open while the recorded purchase lies on a later day than the last gift taken.
  return MultifunctionControlManager::isLaterDay(game->getPreviousPayGiftTime(), game->getCurrentPayGiftTime());
}

SqlBatch IapShopDataManage::markPayGiftTakenSql()
{
  GameController* game = GameController::getInstance();
  // Setting the previous time to the current one closes the gift, because the same moment is not a
  // later day; the next one needs recordPayGiftTime to store a purchase from a later day.
  const long long current = game->getCurrentPayGiftTime();
  return game->collectWrites([&] { game->setPreviousPayGiftTime(current); });
}

std::string IapShopDataManage::rewardTextOf(const cocos2d::ValueMap& pack)
{
  const cocos2d::ValueVector items = listOf(pack, "item");
  const cocos2d::ValueVector nums = listOf(pack, "num");
  std::string text;
  // Stops at the shorter list, so an item without a number is left out. Items 1001 and 1002 with
  // numbers 5 and 2 give "1001,5;1002,2".
  for (size_t i = 0; i < items.size() && i < nums.size(); ++i) {
    text += (text.empty() ? "" : ";") + std::to_string(items[i].asInt()) + "," + std::to_string(nums[i].asInt());
  }
  return text;
}

int IapShopDataManage::slotsNeededFor(const cocos2d::ValueMap& pack)
{
  const cocos2d::ValueVector items = listOf(pack, "item");
  const cocos2d::ValueVector nums = listOf(pack, "num");
  int slots = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    const int count = i < nums.size() ? nums[i].asInt() : 0;
    // Three pieces of one equipment need 3 slots, while 50 of another item need 1. Equipment
    // without a number counts as 0 slots.
    slots += EquipmentManager::getInstance()->isEquipmentId(items[i].asInt()) ? count : 1;
  }
  return slots;
}
