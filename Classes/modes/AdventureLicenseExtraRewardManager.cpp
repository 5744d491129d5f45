/*
 * Keeps the state of the buyers' extra gift in one database row and hands the gift out. The text
 * unlockData is the stored form; giftKey, unlocked and received are parsed from it, so a change
 * goes through the text and then parseUnlockData. refreshUnlockState opens the gift once the paid
 * track is bought, receiveAward claims it, and advanceGift moves on from a claimed gift 1 to gift
 * 2.
 */
#include "modes/AdventureLicenseExtraRewardManager.h"

#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "items/MultifunctionControlManager.h"
#include "state/GameController.h"

#include "cocos2d/base/Log.h"
#include "cocos2d/io/FileUtils.h"

#include <cstdlib>

namespace {

constexpr const char* kGiftTable = "battlePassGift.plist";

AdventureLicenseExtraRewardManager* instance = nullptr;

std::function<bool()>& paidTrack()
{
  // Empty until setPaidTrackSource is called; refreshUnlockState tests for that, since calling an
  // empty std::function throws.
  static std::function<bool()> source;
  return source;
}

std::string tableName() { return DataController::makeTableName(AdventureLicenseExtraRewardManager::kTable, false); }

}  // namespace

AdventureLicenseExtraRewardManager* AdventureLicenseExtraRewardManager::getInstance()
{
  if (!instance) instance = new AdventureLicenseExtraRewardManager();
  return instance;
}

void AdventureLicenseExtraRewardManager::forgetInstance() { instance = nullptr; }

void AdventureLicenseExtraRewardManager::setPaidTrackSource(std::function<bool()> unlocked) { paidTrack() = std::move(unlocked); }

AdventureLicenseExtraRewardManager::AdventureLicenseExtraRewardManager()
{
  auto* files = cocos2d::FileUtils::getInstance();
  // Without the file giftConfig stays empty, and both refreshUnlockState and receiveAward then
  // return without doing anything.
  if (files->isFileExist(kGiftTable)) giftConfig = files->getValueMapFromFile(kGiftTable);
}

SqlStatement AdventureLicenseExtraRewardManager::getCreateTableSql(int /*unused*/)
{
  return {"create table if not exists " + tableName() +
              " (id integer primary key default 1, unlockData text default '', numberOfGift integer default 0)",
          {}};
}

void AdventureLicenseExtraRewardManager::createTable()
{
  if (!DataController::excSqlVec({getCreateTableSql(1)})) cocos2d::log("licence gift: %s could not be created", kTable);
}

bool AdventureLicenseExtraRewardManager::upgradeTable()
{
  // "create table if not exists" leaves an existing table as it is, so a table made without
  // numberOfGift needs the column added separately.
  createTable();
  if (!DataController::alterColumnVec({{"numberOfGift", "integer", "0"}}, tableName())) {
    cocos2d::log("licence gift: the numberOfGift column could not be added");
  }
  return true;
}

SqlStatement AdventureLicenseExtraRewardManager::getDeleteSql() { return {"delete from " + tableName() + " where id = ?", {1LL}}; }

SqlBatch AdventureLicenseExtraRewardManager::getSaveSqls() const
{
  // Deleting row 1 before inserting it keeps the table at one row and avoids a clash on the
  // primary key.
  const std::string table = tableName();
  return {getDeleteSql(),
          {"insert into " + table + " (id, unlockData, numberOfGift) values (1, ?, ?)",
           {unlockData, static_cast<long long>(numberOfGift)}}};
}

bool AdventureLicenseExtraRewardManager::save()
{
  const bool saved = DataController::excSqlVec(getSaveSqls());
  if (!saved) cocos2d::log("licence gift: the row was not saved");
  return saved;
}

bool AdventureLicenseExtraRewardManager::loadSavedRow(int /*unused*/)
{
  for (const SqlRow& row : DataController::selectExc({"select * from " + tableName() + " where id = ?", {1LL}}, kSaveDatabaseName)) {
    for (const auto& [column, value] : row) setValueByColumn(column, value);
  }
  parseUnlockData();
  return true;
}

void AdventureLicenseExtraRewardManager::setValueByColumn(const std::string& column, const std::string& value)
{
  if (column == "unlockData") unlockData = value;
  else if (column == "numberOfGift") numberOfGift = std::atoi(value.c_str());
}

void AdventureLicenseExtraRewardManager::parseUnlockData()
{
  // "1,1,0" gives giftKey 1, unlocked, not received. Absent second or third fields count as false.
  const std::vector<std::string> pieces = GameController::split(unlockData, ",");
  if (pieces.empty()) return;
  giftKey = std::atoi(pieces[0].c_str());
  unlocked = pieces.size() > 1 && std::atoi(pieces[1].c_str()) != 0;
  received = pieces.size() > 2 && std::atoi(pieces[2].c_str()) != 0;
}

void AdventureLicenseExtraRewardManager::dropTable()
{
  if (!DataController::excSqlVecNoUseTransaction({{"drop table if exists " + tableName(), {}}})) {
    cocos2d::log("licence gift: the table was not dropped");
  }
  forgetInstance();
}

void AdventureLicenseExtraRewardManager::store(const std::string& data)
{
  unlockData = data;
  (void)save();
  parseUnlockData();
}

void AdventureLicenseExtraRewardManager::refreshUnlockState()
{
  // numberOfGift is 0 while gift 1 is current and 1 once gift 2 is.
  const std::string key = numberOfGift == 1 ? "2" : "1";
  // The text built below ends in ",0", so running it on an unlocked gift would wipe out a claim.
  // Stopping at unlocked prevents that.
  if (unlocked || giftConfig.find(key) == giftConfig.end()) return;
  const bool paid = paidTrack() && paidTrack()();
  const std::string wanted = key + (paid ? ",1,0" : ",0,0");
  // This runs at each tab switch of the licence screen, so the row is written only when the text
  // differs, as from "1,0,0" to "1,1,0".
  if (wanted != unlockData) store(wanted);
}

std::string AdventureLicenseExtraRewardManager::giftText() const
{
  const auto entry = giftConfig.find(std::to_string(giftKey));
  if (entry == giftConfig.end() || entry->second.getType() != cocos2d::Value::Type::MAP) return {};
  const cocos2d::ValueMap& row = entry->second.asValueMap();
  const auto gift = row.find("gift");
  return gift == row.end() ? std::string() : gift->second.asString();
}

void AdventureLicenseExtraRewardManager::receiveAward(const std::function<void(bool)>& done)
{
  if (!unlocked || received || giftConfig.find(std::to_string(giftKey)) == giftConfig.end()) return;
  // The claim's row is written in the grant's own transaction.
  const std::string claimed = std::to_string(giftKey) + ",1,1";
  // getSaveSqls reads the member, so the claimed text is put there just long enough to build the
  // statements. The old text returns at once, and memory shows the claim only after the grant
  // succeeds.
  const std::string kept = unlockData;
  unlockData = claimed;
  const SqlBatch writes = getSaveSqls();
  unlockData = kept;
  MultifunctionControlManager::getInstance()->getRewardAndViewWith(
      giftText(),
      [this, claimed, done](bool granted) {
        if (granted) {
          unlockData = claimed;
          parseUnlockData();
        }
        if (done) done(granted);
      },
      false, MultifunctionControlManager::kGrantAndView, false, writes);
}

void AdventureLicenseExtraRewardManager::advanceGift()
{
  if (!isGiftFinished()) return;
  // Set before store, because the row saved there holds both values. It also makes isGiftFinished
  // false from now on, so gift 2 isn't advanced again.
  numberOfGift = 1;
  store("2,0,0");
}
