#pragma once

#include "data/DBUtil.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The one path by which a reward text ("id,amount;id,amount") becomes goods and currencies: it
// checks the bag, saves goods, currencies and the caller's own writes in one transaction, shows the
// reward dialog and tells the caller whether the reward was granted. Rewards a server has already
// confirmed wait in "table_reward_due" until their grant is saved, so a kill at any write leaves
// them granted once or still due. It also keeps the UTC-day tests of the server time.
class MultifunctionControlManager {
 public:
  enum MultifunctionRewardType { kGrantAndView = 0, kGrantOnly = 1, kViewOnly = 2 };

  static constexpr int kCurrencyKinds = 13;
  static constexpr int kBagFullTipText = 700162;
  static constexpr int kConfirmTitleText = 700050;
  static constexpr int kRewardTitleText = 700067;
  static constexpr int kRewardSound = 148;
  static constexpr int kBagZOrder = 1000;
  static constexpr int kGashaponId = 93027;
  static constexpr const char* kDueTable = "table_reward_due";
  // Due rows of server currencies the server has not confirmed yet.
  static constexpr const char* kServerCreditPrefix = "server:";

  // Currency ids in grant order; the index is the reward dialog's view index.
  static const std::vector<int>& currencyIds();
  // View index of a currency id, -1 for a goods id.
  static int viewIndexOf(int id);

  // Opens the bag screen; the manager's onBagRootLayerClosed runs when it closes. Installed by the
  // bag's owner; without one the clean button only floats the bag-full tip.
  using BagOpener = std::function<void(std::function<void()> onClosed)>;
  // Sent by the bag screen whenever it closes, after its own listener; screens with goods waiting
  // for room (the purchase shop) retry them.
  static constexpr const char* kBagClosedEvent = "BAG_ROOT_LAYER_CLOSED";

  static MultifunctionControlManager* getInstance();

  void getRewardAndView(std::string text, std::function<void(bool)> callback, bool swap = false,
                        MultifunctionRewardType type = kGrantAndView, bool tip = false);
  // The same, with writes that are saved in the grant's transaction (what the reward pays for).
  void getRewardAndViewWith(std::string text, std::function<void(bool)> callback, bool swap,
                            MultifunctionRewardType type, bool tip, SqlBatch alsoWrite);
  void clearRewardCallback() { _callback = nullptr; }
  void onBagRootLayerClosed();
  const std::string& getSavedRewardText() const { return _savedText; }

  // --- Rewards a server confirmed: saved as due before anything is granted ---
  // Creates the table when missing; false when the save cannot take it.
  [[nodiscard]] bool ensureDueTable();
  // Records a reward under a source key once ("mail:12"); false when it could not be saved.
  [[nodiscard]] bool addDueReward(const std::string& source, const std::string& text, const SqlBatch& alsoWrite = {});
  // Forgets a due reward without granting it.
  [[nodiscard]] bool dropDue(const std::string& source);
  // Source keys and texts still due, oldest first.
  std::vector<std::pair<std::string, std::string>> dueRewards();
  // The statement that settles a due reward; for the grant's transaction.
  static SqlStatement settleDueSql(const std::string& source);
  // Server currencies granted but not yet confirmed by the server ("server:NAME:SERIAL"), sent again
  // under their own serial; a confirmed one is removed.
  void resendServerCurrencies();
  // Grants a due reward as getRewardAndView does; the grant's transaction removes it from the table.
  void grantDue(const std::string& source, std::function<void(bool)> callback, MultifunctionRewardType type,
                bool tip);

  void setBagOpener(BagOpener opener) { _bagOpener = std::move(opener); }

  // Asks the time server under the lock view; the callback runs only when a time was stored.
  static void httpRequestTimeServer(std::function<void()> callback);

  // --- UTC days ---
  static bool isSameDay(long long a, long long b);
  // True when b falls on a later UTC calendar day than a.
  static bool isLaterDay(long long a, long long b);

  // Back to a fresh start (tests).
  void reset();

 private:
  MultifunctionControlManager() = default;

  std::string _savedText;
  SqlBatch _savedWrites;
  std::function<void(bool)> _callback;
  BagOpener _bagOpener;
};
