#include "SandboxStore.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/base/Log.h"
#include "cocos2d/base/Scheduler.h"

#include <chrono>
#include <cstdlib>
#include <map>

namespace {

// Answers arrive on a later frame, as the store's do.
void later(std::function<void()> step)
{
  cocos2d::Director::getInstance()->getScheduler()->performFunctionInCocosThread(std::move(step));
}

}  // namespace

std::optional<SandboxStore::Answer> SandboxStore::parse(const std::string& text)
{
  static const std::map<std::string, Outcome> names = {
      {"purchased", Outcome::Purchased},     {"restored", Outcome::Restored},
      {"restored-orphan", Outcome::RestoredOrphan}, {"cancelled", Outcome::Cancelled},
      {"no-receipt", Outcome::NoReceipt},    {"empty-ids", Outcome::EmptyIds},
      {"unknown-product", Outcome::UnknownProduct},
  };
  if (text.rfind("failed:", 0) == 0 && text.size() > 7) return Answer{Outcome::Failed, text.substr(7)};
  const auto found = names.find(text);
  if (found == names.end()) return std::nullopt;
  return Answer{found->second, found->second == Outcome::Cancelled ? kCancelledMessage : ""};
}

SandboxStore::Answer SandboxStore::fromSetting()
{
  const char* setting = std::getenv(kSetting);
  if (setting && *setting) {
    if (auto answer = parse(setting)) return *answer;
    cocos2d::log("sandbox store: %s=\"%s\" is not an outcome; purchases are cancelled", kSetting, setting);
  }
  return Answer{Outcome::Cancelled, kDefaultMessage};
}

SandboxStore::Answer SandboxStore::next()
{
  if (_queued.empty()) return fromSetting();
  Answer answer = _queued.front();
  _queued.pop_front();
  return answer;
}

std::string SandboxStore::newTransactionId()
{
  static int serial = 0;
  const auto now = std::chrono::duration_cast<std::chrono::microseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  return "sandbox-" + std::to_string(now) + "-" + std::to_string(++serial);
}

void SandboxStore::requestProducts(const std::set<std::string>& productIds, std::function<void()> loaded,
                                   std::function<void()> failed)
{
  ++_productRequests;
  _productsAsked = productIds.size();
  const bool loads = _productsLoad;
  later([loads, loaded, failed] {
    if (loads && loaded) loaded();
    if (!loads && failed) failed();
  });
}

void SandboxStore::addPayment(const std::string& productId, std::function<void(const StoreTransaction&)> succeeded,
                              std::function<void(const StoreTransaction&, const std::string& error)> failed)
{
  ++_payments;
  _lastProductId = productId;
  const Answer answer = next();
  StoreTransaction transaction;
  transaction.transactionId = newTransactionId();
  transaction.productId = productId;
  transaction.receipt = "sandbox receipt " + transaction.transactionId;
  transaction.legacyReceipt = "{\"environment\" = \"Sandbox\";}";
  switch (answer.outcome) {
    case Outcome::Purchased:
      break;
    case Outcome::Restored:
    case Outcome::RestoredOrphan: {
      StoreTransaction restored;
      restored.state = StoreTransaction::kRestored;
      restored.transactionId = newTransactionId();
      restored.productId = productId;
      if (answer.outcome == Outcome::Restored) restored.original = std::make_shared<StoreTransaction>(transaction);
      later([succeeded, restored] { succeeded(restored); });
      return;
    }
    case Outcome::Cancelled:
    case Outcome::Failed:
      later([failed, transaction, answer] { failed(transaction, answer.message); });
      return;
    case Outcome::NoReceipt:
      transaction.receipt.reset();
      break;
    case Outcome::EmptyIds:
      transaction.transactionId.clear();
      transaction.productId.clear();
      break;
    case Outcome::UnknownProduct:
      transaction.productId = kUnknownProductId;
      break;
  }
  later([succeeded, transaction] { succeeded(transaction); });
}
