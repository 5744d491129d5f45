#pragma once

#include "shop/IapProductIds.h"
#include "shop/PayData.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class WebReply;

// The game's one payment service: asks the pay server for an order, starts the store payment,
// credits what the store reports bought (the record, the receipt and the delivered goods in one
// transaction), posts the delivery notice and resends unacknowledged ones, and credits paid records
// again on restore. Every outcome goes to one status callback.
class PayUtil {
 public:
  static constexpr const char* kTable = "vorn_pay";
  static constexpr const char* kOrderPath = "request_order/";
  static constexpr const char* kNoticePath = "notify_receipt/";
  static constexpr const char* kFormContentType = "Content-Type: application/x-www-form-urlencoded";

  using StatusCallback = std::function<void(const PayStatusData&)>;

  static PayUtil* getInstance();

  // False when the type has no store product id (nothing is sent or written).
  [[nodiscard]] bool buyProduct(ProductTypeTemp type, const std::string& userId);
  void payResult(ProductTypeTemp type, int payType, int sandboxKind, const std::string& transactionId,
                 const std::string& receipt, bool restored, const std::string& extra);
  void payFailed(int payType, int code);
  int getRestoreCount() const;
  // A record holds this store transaction and its credit is saved.
  bool isCredited(const std::string& transactionId) const;
  void restoreAll();
  void setPayStatusCallback(StatusCallback callback) { _payStatusCallback = std::move(callback); }
  // When a report reaches the status callback: at once, unless a delivery is set (tests hold
  // reports back with it, as a slow store would).
  using ReportDelivery = std::function<void(std::function<void()> deliver)>;
  void setReportDelivery(ReportDelivery delivery) { _reportDelivery = std::move(delivery); }
  // Delivery notices of credited records, and coupon credits the server has not confirmed.
  void notifyPendingReceipts();
  void upgradePayTable();
  static std::string getProductId(ProductTypeTemp type);
  static int getProductPrice(ProductTypeTemp type);

  const std::vector<std::unique_ptr<PayData>>& records() const { return _payDataList; }
  // Reads the table again (a relaunch, for tests).
  void reload();

  std::string payProductId;
  int sandboxKind = 1;

 private:
  PayUtil();

  void requestOrder(const std::string& body, ProductTypeTemp type);
  void onOrderReply(const WebReply& reply, ProductTypeTemp type);
  void creditPayData(PayData* record, ProductTypeTemp type, int restoreIndex, bool restored);
  void finishPay(const PayStatusData& report, bool restored);
  void clearPackProduct();
  PayData* getBindPayData(const std::string& productId, const std::string& receipt, const std::string& transactionId);
  void notifyReceipt(const PayData* record);
  void removePayData(int mid);

  [[nodiscard]] bool createPayTable();
  void loadPayData();

  StatusCallback _payStatusCallback;
  ReportDelivery _reportDelivery;
  std::vector<std::unique_ptr<PayData>> _payDataList;
  int _currentOrder = 0;  // mid of the open order, 0 when none
};
