#pragma once

#include "shop/IapStoreClient.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The desktop's store: a local sandbox that answers each payment as it is told. Tests queue
// outcomes; a tester names one in VORN_SANDBOX_STORE ("purchased", "restored", "restored-orphan",
// "cancelled", "failed:MESSAGE", "no-receipt", "empty-ids", "unknown-product"). With neither, every
// payment is cancelled with a message saying so: it never answers "purchased" unless asked.
// Like a platform store it keeps every payment it approves ("purchased", "no-receipt",
// "unknown-product") in a queue of unfinished transactions on disk, written before the answer and
// replaced whole at each change, until the game finishes it; the observer gets each one again at
// the next launch. Restores and a transaction without ids are answered once and never queued.
class SandboxStore : public IapStoreClient {
 public:
  enum class Outcome { Purchased, Restored, RestoredOrphan, Cancelled, Failed, NoReceipt, EmptyIds, UnknownProduct };
  struct Answer {
    Outcome outcome = Outcome::Cancelled;
    std::string message;
  };

  static constexpr const char* kSetting = "VORN_SANDBOX_STORE";
  static constexpr const char* kDefaultMessage =
      "The sandbox store cancels every purchase unless a tester sets VORN_SANDBOX_STORE (for example \"purchased\")";
  static constexpr const char* kCancelledMessage = "The payment was cancelled";
  static constexpr const char* kUnknownProductId = "com.sandbox.unknown";
  static constexpr const char* kQueueFile = "sandbox_store_queue.txt";
  static constexpr const char* kQueueHeader = "vorn sandbox store queue 1";
  static constexpr const char* kNotKeptMessage = "The sandbox store could not keep the payment; nothing was charged";

  // The queue file; empty for kQueueFile in the data folder as it is at first use.
  explicit SandboxStore(std::string queuePath = "");

  // "purchased", "failed:MESSAGE" and the others above; nullopt for anything else.
  static std::optional<Answer> parse(const std::string& text);
  // The setting's answer; a setting that cannot be read is logged and the default applies.
  static Answer fromSetting();

  void queue(Answer answer) { _queued.push_back(std::move(answer)); }
  void setPaymentsAllowed(bool allowed) { _allowed = allowed; }
  void setProductsLoad(bool loads) { _productsLoad = loads; }
  int paymentsAdded() const { return _payments; }
  const std::string& lastProductId() const { return _lastProductId; }

  bool canMakePayments() override { return _allowed; }
  void requestProducts(const std::set<std::string>& productIds, std::function<void()> loaded,
                       std::function<void()> failed) override;
  void addPayment(const std::string& productId, std::function<void(const StoreTransaction&)> succeeded,
                  std::function<void(const StoreTransaction&, const std::string& error)> failed) override;

  void setTransactionObserver(std::function<void(const StoreTransaction&)> observer) override;
  void finishTransaction(const StoreTransaction& transaction) override;

  int productRequests() const { return _productRequests; }
  size_t productsAsked() const { return _productsAsked; }
  // The approved transactions not finished yet, in approval order, as the queue file holds them.
  std::vector<StoreTransaction> unfinished();
  const std::string& queuePath();

 private:
  Answer next();
  std::string newTransactionId();
  void loadQueue();
  [[nodiscard]] bool saveQueue(const std::vector<StoreTransaction>& queue);

  std::string _queuePath;
  bool _queueLoaded = false;
  // Shared with the answers still on their way.
  std::shared_ptr<std::vector<StoreTransaction>> _unfinished = std::make_shared<std::vector<StoreTransaction>>();

  std::deque<Answer> _queued;
  bool _allowed = true;
  bool _productsLoad = true;
  int _payments = 0;
  int _productRequests = 0;
  size_t _productsAsked = 0;
  std::string _lastProductId;
};
