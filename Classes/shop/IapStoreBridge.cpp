/*
 * Carries a purchase from the store client to PayUtil and closes it in the store afterwards.
 * buyProduct starts the payment; its success, like a transaction delivered by the observer, enters
 * onPaymentSucceeded, which passes through readReceipt and onReceiptRead to handleTransaction and
 * payResult. Client, alert and the loaded flag sit in one shared state. The client must be
 * installed before observeTransactions, which does nothing without one.
 */
#include "shop/IapStoreBridge.h"

#include "shop/IapProductIds.h"
#include "shop/PayUtil.h"

#include "cocos2d/base/Log.h"
#include "cocos2d/io/Base64.h"

#include <cstdlib>
#include <set>

namespace {

constexpr const char* kAlertTitle = "Payment Transaction Failed";
constexpr const char* kNotAllowed = "this device is not able or allowed to make payments";
constexpr const char* kNoStore = "the store is not available here";

struct BridgeState {
  std::shared_ptr<IapStoreClient> client;
  std::function<void(const std::string&, const std::string&)> alert;
  bool productsLoaded = false;
};

BridgeState& state()
{
  // Built on first use, so setters may be called at any point of start-up.
  static BridgeState bridge;
  return bridge;
}

void alert(const std::string& message)
{
  if (state().alert) {
    state().alert(kAlertTitle, message);
  } else {
    cocos2d::log("store: %s: %s", kAlertTitle, message.c_str());
  }
}

}  // namespace

namespace IapStoreBridge {

void setStoreClient(std::shared_ptr<IapStoreClient> client)
{
  state().client = std::move(client);
  // The flag described the previous client's products, so a new client starts as not loaded.
  state().productsLoaded = false;
}

void setAlert(std::function<void(const std::string&, const std::string&)> show) { state().alert = std::move(show); }

bool productsLoaded() { return state().productsLoaded; }

void observeTransactions()
{
  if (state().client) state().client->setTransactionObserver(onPaymentSucceeded);
}

void requestProducts()
{
  state().productsLoaded = false;
  if (!state().client) return;
  std::set<std::string> ids;
  for (const auto& [type, id] : IapProductIds::getInstance()->productIds) {
    // Types without a store id are skipped, and the set sends an id shared by several types only
    // once.
    if (!id.empty()) ids.insert(id);
  }
  state().client->requestProducts(
      ids,
      [] {
        cocos2d::log("Products loaded");
        state().productsLoaded = true;
      },
      [] {
        cocos2d::log("Something went wrong");
        state().productsLoaded = false;
      });
}

void reportPayFailure(int code) { PayUtil::getInstance()->payFailed(PAY_TYPE_STORE, code); }

void buyProduct(const std::string& productId)
{
  if (!state().client) {
    reportPayFailure(kFailed);
    alert(kNoStore);
    return;
  }
  if (!state().client->canMakePayments()) {
    reportPayFailure(kFailed);
    alert(kNotAllowed);
    return;
  }
  state().client->addPayment(productId, onPaymentSucceeded, onPaymentFailed);
}

void onPaymentFailed(const StoreTransaction&, const std::string& error)
{
  reportPayFailure(kFailed);
  alert(error);
  // A failed payment is also the chance to repeat a product request that never succeeded; the flag
  // keeps loaded products from being requested again.
  if (!state().productsLoaded) requestProducts();
}

void onPaymentSucceeded(const StoreTransaction& transaction)
{
  cocos2d::log("Product purchased");
  const bool restored = transaction.state == StoreTransaction::kRestored;
  // A restored transaction is credited under the purchase it restores, so its ids and receipt come
  // from the original; without one there is nothing to credit.
  const StoreTransaction* used = restored ? transaction.original.get() : &transaction;
  if (!used) {
    reportPayFailure(kUnusable);
    return;
  }
  onReceiptRead(readReceipt(*used), *used, restored);
  // The credit and its record are one commit: finished after it, never before.
  if (state().client && PayUtil::getInstance()->isCredited(used->transactionId)) {
    // The credit is looked up by the used transaction's id, but the store gets back the
    // transaction it delivered, which differs for a restore.
    state().client->finishTransaction(transaction);
  }
}

std::optional<std::string> readReceipt(const StoreTransaction& transaction)
{
  // The store client hands the receipt over with the transaction: nothing blocks here.
  return transaction.receipt;
}

void onReceiptRead(const std::optional<std::string>& receiptData, const StoreTransaction& transaction, bool restored)
{
  if (!receiptData) {
    reportPayFailure(kFailed);
    return;
  }
  const std::string receipt =
      cocos2d::base64Encode(reinterpret_cast<const unsigned char*>(receiptData->data()), receiptData->size());
  // The kind is 2 when the legacy receipt text contains "Sandbox" and 1 otherwise, including when
  // that text is empty.
  const int sandboxKind = transaction.legacyReceipt.find("Sandbox") != std::string::npos ? 2 : 1;
  if (transaction.productId.empty() || transaction.transactionId.empty()) {
    reportPayFailure(kUnusable);
    return;
  }
  handleTransaction(transaction.transactionId, transaction.productId, sandboxKind, receipt, restored);
}

void handleTransaction(const std::string& transactionId, const std::string& productId, int sandboxKind,
                       const std::string& receipt, bool restored)
{
  PayUtil* pay = PayUtil::getInstance();
  ProductTypeTemp type = 0;
  // A pending order names its own type. Without one, as for a transaction left from an earlier
  // launch, the type is derived from the store's product id, taking the lowest that matches.
  if (!pay->payProductId.empty()) {
    type = std::atoi(pay->payProductId.c_str());
  } else {
    type = IapProductIds::getInstance()->lowestTypeOf(productId);
  }
  if (type == 0) {
    cocos2d::log("store: product %s has no product type; nothing is credited", productId.c_str());
    return;
  }
  pay->payResult(type, PAY_TYPE_STORE, sandboxKind, transactionId, receipt, restored, "");
}

}  // namespace IapStoreBridge
