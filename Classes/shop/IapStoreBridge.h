#pragma once

#include "shop/IapStoreClient.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

// Between the payment service and the platform's store: loads the products, starts one payment per
// accepted order, reads the receipt and hands the purchase with its product type to PayUtil.
// Without an installed store client every payment fails (code 2) with "the store is not available".
namespace IapStoreBridge {

constexpr int kFailed = 2;
constexpr int kUnusable = 4;

// Installed by the platform at start (the desktop's sandbox store); null removes it.
void setStoreClient(std::shared_ptr<IapStoreClient> client);
// Shows a system alert (title, message); the platform installs it, the default logs.
void setAlert(std::function<void(const std::string& title, const std::string& message)> alert);

// The start-up step: the store's unfinished transactions come back through onPaymentSucceeded.
void observeTransactions();
void requestProducts();
bool productsLoaded();
void buyProduct(const std::string& productId);
void reportPayFailure(int code);
void handleTransaction(const std::string& transactionId, const std::string& productId, int sandboxKind,
                       const std::string& receipt, bool restored);

// The store client's answers. A bought transaction is finished once its credit is saved, or when
// it was credited before; any other stays in the store's queue for the next launch.
void onPaymentSucceeded(const StoreTransaction& transaction);
void onPaymentFailed(const StoreTransaction& transaction, const std::string& error);
// The receipt of a bought transaction (none when it could not be read), then its credit.
std::optional<std::string> readReceipt(const StoreTransaction& transaction);
void onReceiptRead(const std::optional<std::string>& receiptData, const StoreTransaction& transaction, bool restored);

}  // namespace IapStoreBridge
