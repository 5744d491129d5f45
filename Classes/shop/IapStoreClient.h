#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

// One transaction as the store reports it.
struct StoreTransaction {
  static constexpr int kPurchased = 1;
  static constexpr int kRestored = 3;

  int state = kPurchased;
  std::string transactionId;
  std::string productId;
  // The app's receipt as the store hands it over (raw bytes); nullopt when it could not be read.
  std::optional<std::string> receipt;
  // The transaction's own legacy receipt text; empty when the store gives none.
  std::string legacyReceipt;
  // For a restored transaction: the purchase it restores; may be missing.
  std::shared_ptr<StoreTransaction> original;
};

// What the store bridge needs of the platform's store; every callback arrives on the main thread.
class IapStoreClient {
 public:
  virtual ~IapStoreClient() = default;
  virtual bool canMakePayments() = 0;
  virtual void requestProducts(const std::set<std::string>& productIds, std::function<void()> loaded,
                               std::function<void()> failed) = 0;
  virtual void addPayment(const std::string& productId, std::function<void(const StoreTransaction&)> succeeded,
                          std::function<void(const StoreTransaction&, const std::string& error)> failed) = 0;
  // A bought transaction stays in the store's queue until it is finished; the observer receives
  // each one still there from an earlier launch.
  virtual void setTransactionObserver(std::function<void(const StoreTransaction&)> observer) = 0;
  virtual void finishTransaction(const StoreTransaction& transaction) = 0;
};
