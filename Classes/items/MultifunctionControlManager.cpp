/*
 * Parses reward texts into currency sums and goods, grants them in one database transaction, and
 * keeps a table of rewards that are still due. A request is parsed, tested against the bag space,
 * then granted, shown, or held until the player makes room. The manager holds one pending request
 * (text, writes and callback), so a new request replaces the one before it. Gacha coins take a
 * second route: a due row is saved with the grant, the server is asked afterwards, and its
 * confirmation deletes the row. Due rewards of other kinds are removed by a delete statement that
 * travels inside their own grant.
 */
#include "items/MultifunctionControlManager.h"

#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "items/EquipmentManager.h"
#include "items/GoodsData.h"
#include "state/GameController.h"
#include "ui/LocalString.h"
#include "ui/SafeFormat.h"
#include "ui/SoundController.h"
#include "ui/TipsFlutterManager.h"
#include "ui/TipsLayer.h"
#include "web/WebRequestController.h"
#include "web/WebUtil.h"

#include "cocos2d/base/Log.h"

#include <array>
#include <cstdlib>

namespace {

using Grant = GameController::GrantKind;

constexpr int kGrantMode = 1;
// Must equal the position of kGashaponId in currencyIds(). The grant skips this index when it
// writes currencies, so the Gold entry standing there in kGrantKinds is never used and only keeps
// the later indexes in line.
constexpr int kGashaponView = 11;
constexpr const char* kGashaponName = "GASHAPON";

// The game-state kind of each view index; the gacha coins (index 11) live on the server.
constexpr std::array<Grant, MultifunctionControlManager::kCurrencyKinds> kGrantKinds = {
    Grant::Gold,         Grant::Diamond,      Grant::Ermn,         Grant::Erms,
    Grant::EndlessScore, Grant::RunesScore,   Grant::PetBook,      Grant::SlotMachine,
    Grant::HugeGoldCoin, Grant::StrengtheningStone, Grant::ModificationHammer, Grant::Gold,
    Grant::SoulCurrency,
};

// The sums are indexed by view index and start at zero. The vector retains the goods, so they live
// until the parsed reward is gone.
struct ParsedReward {
  std::array<int, MultifunctionControlManager::kCurrencyKinds> sums{};
  cocos2d::Vector<GoodsData*> goods;
};

// Without swap, "93001,100;93002,5" gives sums[0] = 100 and sums[1] = 5. With swap the two
// separators change places, so the same reward reads "93001;100,93002;5".
ParsedReward parse(const std::string& text, bool swap)
{
  ParsedReward parsed;
  EquipmentManager* equipment = EquipmentManager::getInstance();
  for (const std::string& item : GameController::split(text, swap ? "," : ";")) {
    const std::vector<std::string> fields = GameController::split(item, swap ? ";" : ",");
    // An entry that is not exactly an id and a count is dropped, and the rest of the text still
    // counts.
    if (fields.size() != 2) continue;
    const int id = std::atoi(fields[0].c_str());
    const int count = std::atoi(fields[1].c_str());
    const int view = MultifunctionControlManager::viewIndexOf(id);
    if (view >= 0) {
      // Repeated currencies add up: "93001,100;93001,50" leaves 150 in sums[0].
      parsed.sums[static_cast<size_t>(view)] += count;
      continue;
    }
    GoodsData* goods = equipment->createGoodsData(kGrantMode, id, true, false);
    if (!goods) {
      cocos2d::log("reward: goods %d does not exist; skipped", id);
      continue;
    }
    // A stackable goods is one record of the whole count (none for 0 or less).
    if (EquipmentManager::stacksInBag(goods)) {
      goods->setGoldPoint(true);
      goods->setHaveNumRaw(count);
      if (count > 0) parsed.goods.pushBack(goods);
      continue;
    }
    // Goods that do not stack need one record each. The first reuses the object that proved the id
    // exists, so a count of 3 creates two more, and a count of 0 adds none.
    for (int i = 0; i < count; ++i) {
      GoodsData* piece = i == 0 ? goods : equipment->createGoodsData(kGrantMode, id, true, false);
      piece->setGoldPoint(true);
      piece->setHaveNumRaw(1);
      parsed.goods.pushBack(piece);
    }
  }
  return parsed;
}

// Goods are listed by id, one entry per record, so three pieces of unstackable equipment appear
// three times.
GoodsDialogContent contentOf(const ParsedReward& parsed)
{
  GoodsDialogContent content;
  for (GoodsData* goods : parsed.goods) content.goods.push_back(goods->getGoodsId());
  for (size_t i = 0; i < parsed.sums.size(); ++i) content.amounts[i] = parsed.sums[i];
  return content;
}

// Purely a display step that grants nothing. The dialog has no cancel button, as there is nothing
// left to decide.
void showRewardDialog(const ParsedReward& parsed)
{
  TipsLayer* dialog = TipsLayer::createSingle("", LocalString::getLocalString(
                                                      std::to_string(MultifunctionControlManager::kRewardTitleText)),
                                              nullptr, "CENTER");
  if (!dialog) return;
  dialog->setName("RewardDialog");
  dialog->layoutKind = 2;
  dialog->goodsContent = contentOf(parsed);
  dialog->goodsContent.hasCancel = false;
  dialog->show();
}

// The answer comes later through the callback, so the source key is captured by value. Without a
// confirmation the due row stays in the table, where resendServerCurrencies finds it.
void sendServerCurrency(const std::string& source, const std::string& name, const std::string& serial, int amount)
{
  WebRequestController::getInstance()->addPlayerCurrencyWithSerial(amount, name, serial, [source](bool confirmed) {
    if (confirmed && !MultifunctionControlManager::getInstance()->dropDue(source)) {
      cocos2d::log("reward: a confirmed server credit could not be settled; it is sent again later");
    }
  });
}

// Goods, currencies and the caller's writes in one transaction. The gacha coins live on the server:
// the transaction notes them as due under a serial of their own, sent once the rest is saved.
bool grant(const ParsedReward& parsed, const SqlBatch& alsoWrite)
{
  GameController* game = GameController::getInstance();
  SqlBatch writes;
  std::string serverSource;
  std::string serial;
  if (parsed.sums[kGashaponView] > 0) {
    serial = WebUtil::makeRequestSerial();
    // The table has to exist before the transaction below inserts into it; if it cannot be
    // created, the whole grant is refused.
    if (!MultifunctionControlManager::getInstance()->ensureDueTable()) return false;
    // The key holds all a resend needs besides the amount, in the form "server:GASHAPON:" followed
    // by the serial. The amount goes into the reward column.
    serverSource = std::string(MultifunctionControlManager::kServerCreditPrefix) + kGashaponName + ":" + serial;
    writes.push_back({std::string("insert or ignore into ") + MultifunctionControlManager::kDueTable +
                          " (source, reward) values (?, ?)",
                      {serverSource, std::to_string(parsed.sums[kGashaponView])}});
  }
  for (size_t view = 0; view < parsed.sums.size(); ++view) {
    // The gacha coins already have their due row. With database writing switched off no currency
    // statement is built, yet the amounts are still noted in the game state below.
    if (parsed.sums[view] <= 0 || view == kGashaponView || !game->getWhriteToDb()) continue;
    // Nothing has been written at this point, so one currency without a statement can still cancel
    // the grant as a whole.
    const std::optional<SqlStatement> statement = game->grantSql(kGrantKinds[view], parsed.sums[view]);
    if (!statement) {
      cocos2d::log("reward: a currency cannot be written now; nothing is granted");
      return false;
    }
    writes.push_back(*statement);
  }
  writes.insert(writes.end(), alsoWrite.begin(), alsoWrite.end());
  // Goods, currency statements, the due row and the caller's writes go down in this one call, so
  // it is the point at which the grant succeeds or fails.
  if (!EquipmentManager::getInstance()->addGoodsListWith(kGrantMode, parsed.goods, true, writes)) {
    cocos2d::log("reward: the grant was not saved; nothing is granted");
    return false;
  }
  // Runs only after the save succeeded. Noting amounts or asking the server earlier would leave
  // them granted when the transaction failed.
  for (size_t view = 0; view < parsed.sums.size(); ++view) {
    if (parsed.sums[view] <= 0) continue;
    if (view == kGashaponView) {
      sendServerCurrency(serverSource, kGashaponName, serial, parsed.sums[view]);
    } else {
      game->noteGranted(kGrantKinds[view], parsed.sums[view]);
    }
  }
  return true;
}

void callBack(const std::function<void(bool)>& callback, bool granted)
{
  if (callback) callback(granted);
}

}  // namespace

const std::vector<int>& MultifunctionControlManager::currencyIds()
{
  // The order matters more than the numbers: each position must match kGrantKinds and the dialog's
  // amounts. 93003, for example, stands at index 4, which is EndlessScore.
  static const std::vector<int> ids = {93001, 93002, 93004, 93005, 93003, 93006, 93007,
                                       93008, 93009, 93010, 93011, kGashaponId, 93028};
  return ids;
}

int MultifunctionControlManager::viewIndexOf(int id)
{
  const std::vector<int>& ids = currencyIds();
  for (size_t i = 0; i < ids.size(); ++i) {
    if (ids[i] == id) return static_cast<int>(i);
  }
  return -1;
}

MultifunctionControlManager* MultifunctionControlManager::getInstance()
{
  static MultifunctionControlManager instance;
  return &instance;
}

// The bag opener is kept, since it is installed once by its owner and belongs to no single reward.
void MultifunctionControlManager::reset()
{
  _savedText.clear();
  _savedWrites.clear();
  _callback = nullptr;
}

void MultifunctionControlManager::getRewardAndView(std::string text, std::function<void(bool)> callback, bool swap,
                                                   MultifunctionRewardType type, bool tip)
{
  getRewardAndViewWith(std::move(text), std::move(callback), swap, type, tip, {});
}

// The callback gets true only after a saved grant. Text and writes stay stored until the reward is
// granted, shown or discarded, which lets onBagRootLayerClosed repeat the request.
void MultifunctionControlManager::getRewardAndViewWith(std::string text, std::function<void(bool)> callback, bool swap,
                                                       MultifunctionRewardType type, bool tip, SqlBatch alsoWrite)
{
  _callback = std::move(callback);
  // An empty text fails before the stored text and writes are replaced, though the callback has
  // already been.
  if (text.empty()) {
    callBack(_callback, false);
    return;
  }
  _savedText = text;
  _savedWrites = alsoWrite;
  const ParsedReward parsed = parse(text, swap);
  EquipmentManager* equipment = EquipmentManager::getInstance();
  const bool fits = equipment->hasBagSpaceFor(parsed.goods);
  switch (type) {
    case kGrantOnly:
      // Without room nothing is granted and the callback is not called; the request stays stored.
      if (!fits) return;
      if (!grant(parsed, alsoWrite)) {
        callBack(_callback, false);
        return;
      }
      // Cleared before the callback runs, because the callback may start another reward whose
      // stored text would otherwise be wiped here.
      _savedText.clear();
      _savedWrites.clear();
      callBack(_callback, true);
      return;
    case kViewOnly:
      showRewardDialog(parsed);
      _savedText.clear();
      _savedWrites.clear();
      // Reports false because showing a reward grants nothing.
      callBack(_callback, false);
      return;
    case kGrantAndView:
      break;
    default:
      return;
  }
  if (fits) {
    SoundController::PlaySoundWithType(kRewardSound);
    // The dialog comes after the grant, so the player is not shown a reward that failed to save.
    if (!grant(parsed, alsoWrite)) {
      callBack(_callback, false);
      return;
    }
    showRewardDialog(parsed);
    _savedText.clear();
    _savedWrites.clear();
    callBack(_callback, true);
    return;
  }
  if (tip) {
    // The tip names how many places are missing and says at least 1, even if the overflow count
    // comes out as 0.
    const int missing = std::max(1, equipment->getBagOverflowCount(static_cast<int>(parsed.goods.size())));
    TipsFlutterManager::getInstance()->addNormal(
        TipsFlutterType::TEXT, 0, 0,
        SafeFormat::fill(LocalString::getLocalString(std::to_string(kBagFullTipText)), {std::to_string(missing)}));
    callBack(_callback, false);
    return;
  }
  // The callback is not called here: the request stays open until the bag closes and the grant is
  // tried again.
  auto clean = [this] {
    if (_bagOpener) {
      _bagOpener([this] { onBagRootLayerClosed(); });
    } else {
      cocos2d::log("reward: no bag screen to make room in; the reward waits");
    }
  };
  // Drops only the pending request in memory. A reward started by grantDue keeps its row, because
  // the delete statement among the stored writes never ran.
  auto discard = [this] {
    _savedText.clear();
    _savedWrites.clear();
    callBack(_callback, false);
  };
  TipsLayer* dialog = TipsLayer::createNormal("", LocalString::getLocalString(std::to_string(kConfirmTitleText)), clean,
                                              discard, "CENTER");
  if (!dialog) return;
  dialog->setName("RewardBagFullDialog");
  dialog->switchBtImage(TipsLayer::kStyleClean);
  dialog->layoutKind = 2;
  dialog->goodsContent = contentOf(parsed);
  dialog->show();
}

// The arguments are passed by value, so the call can overwrite the stored members while it works
// on its copies. With tip off, a bag that is still full brings the dialog back instead of the
// short tip.
void MultifunctionControlManager::onBagRootLayerClosed()
{
  getRewardAndViewWith(_savedText, _callback, false, kGrantAndView, false, _savedWrites);
}

// --- Due rewards ---

bool MultifunctionControlManager::ensureDueTable()
{
  // Can be repeated at any time, as an existing table is left as it is. The unique source column
  // is what makes "insert or ignore" record a reward only once.
  return DataController::excSqlVec({{std::string("create table if not exists ") + kDueTable +
                                         " (_id integer primary key autoincrement, source text unique, reward text)",
                                     {}}});
}

// A second call with the same source, such as "mail:12", keeps the first text and still succeeds.
// The caller's writes share the transaction and run even when the insert is ignored.
bool MultifunctionControlManager::addDueReward(const std::string& source, const std::string& text,
                                               const SqlBatch& alsoWrite)
{
  SqlBatch batch = {{std::string("insert or ignore into ") + kDueTable + " (source, reward) values (?, ?)", {source, text}}};
  batch.insert(batch.end(), alsoWrite.begin(), alsoWrite.end());
  return ensureDueTable() && DataController::excSqlVec(batch);
}

bool MultifunctionControlManager::dropDue(const std::string& source)
{
  // A table that was never created holds nothing to forget, so that counts as success.
  return !DataController::tableIsExist(kDueTable) || DataController::excSqlVec({settleDueSql(source)});
}

std::vector<std::pair<std::string, std::string>> MultifunctionControlManager::dueRewards()
{
  std::vector<std::pair<std::string, std::string>> due;
  if (!DataController::tableIsExist(kDueTable)) return due;
  for (const SqlRow& row :
       DataController::selectExc({std::string("select source, reward from ") + kDueTable + " order by _id", {}},
                                 kSaveDatabaseName)) {
    due.emplace_back(row.at("source"), row.at("reward"));
  }
  return due;
}

// Only builds the statement. Run inside the grant's transaction, it makes the reward and the
// removal of its row succeed or fail together.
SqlStatement MultifunctionControlManager::settleDueSql(const std::string& source)
{
  return {std::string("delete from ") + kDueTable + " where source = ?", {source}};
}

void MultifunctionControlManager::resendServerCurrencies()
{
  for (const auto& [source, amount] : dueRewards()) {
    // Rows from other sources, such as mail, share the table and are skipped; rfind from position
    // 0 tests for the prefix at the start.
    if (source.rfind(MultifunctionControlManager::kServerCreditPrefix, 0) != 0) continue;
    // For "server:GASHAPON:ab12" the search starts at 7 and finds the colon at 15, so the name is
    // the 8 characters from 7 and the serial is all that follows 16 onward. A key without that
    // second colon is skipped.
    const size_t nameEnd = source.find(':', std::string(MultifunctionControlManager::kServerCreditPrefix).size());
    if (nameEnd == std::string::npos) continue;
    const std::string name = source.substr(std::string(MultifunctionControlManager::kServerCreditPrefix).size(), nameEnd - std::string(MultifunctionControlManager::kServerCreditPrefix).size());
    sendServerCurrency(source, name, source.substr(nameEnd + 1), std::atoi(amount.c_str()));
  }
}

void MultifunctionControlManager::grantDue(const std::string& source, std::function<void(bool)> callback,
                                           MultifunctionRewardType type, bool tip)
{
  for (const auto& [key, text] : dueRewards()) {
    if (key == source) {
      // The stored text uses the unswapped form, hence false for swap. The row is deleted in the
      // grant's transaction, so a failed or postponed grant leaves it due.
      getRewardAndViewWith(text, std::move(callback), false, type, tip, {settleDueSql(source)});
      return;
    }
  }
  // Reached when the source is not in the table, for instance because it was settled before;
  // nothing is granted a second time.
  callBack(callback, false);
}

void MultifunctionControlManager::httpRequestTimeServer(std::function<void()> callback)
{
  WebRequestController::getInstance()->requestServerTime(std::move(callback));
}

// --- UTC days ---

bool MultifunctionControlManager::isSameDay(long long a, long long b)
{
  return DataController::isSameUtcDay(a, b);
}

bool MultifunctionControlManager::isLaterDay(long long a, long long b)
{
  return DataController::isLaterUtcDay(a, b);
}
