#include "shop/PayUtil.h"

#include "actors/ActorDeeds.h"
#include "data/AlterData.h"
#include "data/DataController.h"
#include "data/GameSettings.h"
#include "data/HeaderStringConstants.h"
#include "shop/IapStoreBridge.h"
#include "shop/PurchaseDelivery.h"
#include "services/AnalyticsManager.h"
#include "ui/TipsLayer.h"
#include "web/WebJsonWriter.h"
#include "web/WebReply.h"
#include "web/WebRequestFrame.h"
#include "web/WebUtil.h"

#include "cocos2d/base/Log.h"

#include <cstdlib>

namespace {

SqlStatement updateSql(const PayData& record)
{
  return {std::string("update ") + PayUtil::kTable +
              " set goods_id = ?, sandbox = ?, pay_data = ?, pay_type = ?, transaction_id = ?, was_add = ?,"
              " was_notify_success = ? where min = ?",
          {record.goodsId, static_cast<long long>(record.sandbox), record.payData, static_cast<long long>(record.payType),
           record.transactionId, static_cast<long long>(record.wasAdd), static_cast<long long>(record.wasNotifySuccess),
           static_cast<long long>(record.mid)}};
}

bool flagOf(const SqlRow& row, const char* column)
{
  const auto found = row.find(column);
  if (found == row.end()) return false;
  return !(found->second.empty() || found->second == "0" || found->second == "false");
}

std::string textOf(const SqlRow& row, const char* column)
{
  const auto found = row.find(column);
  return found == row.end() ? std::string() : found->second;
}

PayStatusData report(int status, int reason, int payType)
{
  PayStatusData data;
  data.status = status;
  data.reason = reason;
  data.payType = payType;
  return data;
}

}  // namespace

PayUtil* PayUtil::getInstance()
{
  static PayUtil* instance = new PayUtil();
  return instance;
}

PayUtil::PayUtil()
{
  // Analytics prices and names a purchase by the product table.
  AnalyticsManager::getInstance()->setPurchaseCatalog([](int type) { return static_cast<double>(getProductPrice(type)); },
                                                      [](int type) { return getProductId(type); });
  reload();
}

void PayUtil::reload()
{
  _payDataList.clear();
  _currentOrder = 0;
  sandboxKind = 1;
  payProductId = DataController::getProductID();
  if (!createPayTable()) cocos2d::log("purchase: the purchase table could not be made");
  loadPayData();
}

std::string PayUtil::getProductId(ProductTypeTemp type) { return IapProductIds::getInstance()->productIdOf(type); }

int PayUtil::getProductPrice(ProductTypeTemp type) { return IapProductIds::priceOf(type, GameSettings::language() == 1); }

// --- Orders ---

bool PayUtil::buyProduct(ProductTypeTemp type, const std::string& userId)
{
  const std::string productId = getProductId(type);
  cocos2d::log("productStr ==== %s  %d", productId.c_str(), type);
  if (productId.empty()) return false;
  DataController::setProductType(type);
  const std::string pack = IapProductIds::getInstance()->packIdOf(type);
  if (!pack.empty()) {
    payProductId = pack;
    DataController::setProductID(pack);
  }
  WebJsonWriter json;
  json.text("UserId", userId);
  json.text("GoodsId", productId);
  json.text("secretkey", "");
  const std::string text = json.finish();
  cocos2d::log("out: %s", text.c_str());
  requestOrder("params=" + WebUtil::UrlEncode(text), type);
  return true;
}

void PayUtil::requestOrder(const std::string& body, ProductTypeTemp type)
{
  WebRequestParams params;
  params.server = WebServer::Pay;
  params.type = cocos2d::network::HttpRequest::Type::POST;
  params.path = kOrderPath;
  params.body = body;
  params.headers = {kFormContentType};
  WebRequestFrame::send(params, [this, type](const WebReply& reply) { onOrderReply(reply, type); });
}

void PayUtil::onOrderReply(const WebReply& reply, ProductTypeTemp type)
{
  cocos2d::log("requestOrder backstr=%s\n", reply.body().c_str());
  const rapidjson::Value* object = reply.isOk() ? reply.object() : nullptr;
  if (reply.isOk() && !object) cocos2d::log("GetParseError%s\n", reply.body().c_str());
  if (!reply.isOk()) cocos2d::log("response failed");
  const std::string productId = getProductId(type);
  const int status = object ? reply.status() : -1;
  const rapidjson::Value* mid = object ? web_json::member(*object, "mid") : nullptr;
  if (!object || status == -1 || (status == 1 && (!mid || !mid->IsInt())) || productId.empty()) {
    finishPay(report(PayStatusData::kOrderFailed, PayStatusData::kNoAnswer, PAY_TYPE_STORE), false);
    return;
  }
  if (status != 1) {
    finishPay(report(PayStatusData::kOrderFailed, PayStatusData::kRefused, PAY_TYPE_STORE), false);
    return;
  }
  auto record = std::make_unique<PayData>();
  record->mid = mid->GetInt();
  record->goodsId = productId;
  record->payType = PAY_TYPE_STORE;
  const PayData& fresh = *record;
  if (!DataController::excSqlVec({{std::string("insert into ") + kTable +
                                       " (min, goods_id, pay_data, transaction_id, pay_type, sandbox, was_add, was_notify_success)"
                                       " values (?, ?, ?, ?, ?, ?, ?, ?)",
                                   {static_cast<long long>(fresh.mid), fresh.goodsId, fresh.payData, fresh.transactionId,
                                    static_cast<long long>(fresh.payType), 0LL, 0LL, 0LL}}})) {
    // A store payment with no saved order could never be credited: it is not started.
    cocos2d::log("purchase: order %d could not be saved; the store is not asked", fresh.mid);
    finishPay(report(PayStatusData::kOrderFailed, PayStatusData::kNoAnswer, PAY_TYPE_STORE), false);
    return;
  }
  _currentOrder = record->mid;
  _payDataList.push_back(std::move(record));
  IapStoreBridge::buyProduct(productId);
}

// --- Store answers ---

void PayUtil::payResult(ProductTypeTemp type, int payType, int kind, const std::string& transactionId,
                        const std::string& receipt, bool restored, const std::string&)
{
  sandboxKind = kind;
  if (!restored) _currentOrder = 0;
  const std::string productId = getProductId(type);
  cocos2d::log("PayUtil::payResult  productType=%d  goodsId=%s receiptData=%s", type, productId.c_str(), receipt.c_str());
  cocos2d::log("PayUtil::payResult  productType=%d  goodsId=%s transactionId=%s", type, productId.c_str(),
               transactionId.c_str());
  if (productId.empty()) return;
  PayData* record = getBindPayData(productId, receipt, transactionId);
  if (!record || record->wasAdd) {
    cocos2d::log(record ? "PayUtil::payResult  payData wadAdd" : "PayUtil::payResult  payData == null");
    finishPay(report(PayStatusData::kNothingToCredit, 0, payType), false);
    return;
  }
  if (record->payData != receipt) {
    PayData paid = *record;
    paid.transactionId = transactionId;
    paid.payData = receipt;
    paid.sandbox = kind == 2;
    paid.payType = payType;
    // The receipt is kept before the goods: a stop in between leaves the purchase restorable.
    if (!DataController::excSqlVec({updateSql(paid)})) {
      cocos2d::log("purchase: the receipt of order %d could not be saved", record->mid);
      finishPay(report(PayStatusData::kNothingToCredit, 0, payType), false);
      return;
    }
    *record = paid;
  }
  creditPayData(record, type, 0, restored);
}

void PayUtil::payFailed(int payType, int code)
{
  finishPay(report(code, 0, payType), false);
  if ((code == 2 || code == 3) && _currentOrder != 0) {
    removePayData(_currentOrder);
    _currentOrder = 0;
  }
  clearPackProduct();
  if (code == 2 && DataController::getPaysuccess()) {
    DataController::setPaysuccess(false);
    if (TipsLayer* tips = TipsLayer::createSingle("如果您的支付未成功发放游戏道具，通过公告里面的联系方式联系我们处理。", "", nullptr, "CENTER")) {
      tips->show();
    }
  }
}

PayData* PayUtil::getBindPayData(const std::string& productId, const std::string& receipt,
                                 const std::string& transactionId)
{
  PayData* remembered = nullptr;
  for (const auto& record : _payDataList) {
    cocos2d::log("getBindPayData  mid=%d", record->mid);
    cocos2d::log("getBindPayData  goodsId=%s", record->goodsId.c_str());
    cocos2d::log("getBindPayData  transactionId=%s", record->transactionId.c_str());
    cocos2d::log("getBindPayData  payType=%d", record->payType);
    cocos2d::log("getBindPayData  payData=%s", record->payData.c_str());
    if (record->transactionId == transactionId) return record.get();
    if (record->goodsId == productId && record->payData == receipt) return record.get();
    if (record->goodsId == productId) remembered = record.get();
  }
  return remembered;
}

// --- Crediting ---

void PayUtil::creditPayData(PayData* record, ProductTypeTemp type, int restoreIndex, bool restored)
{
  if (!record || record->goodsId.empty() || record->payData.empty()) {
    PayStatusData none = report(PayStatusData::kNothingToCredit, 0, record ? record->payType : PAY_TYPE_STORE);
    none.restoreIndex = restoreIndex;
    finishPay(none, restored);
    return;
  }
  if (record->wasAdd) return;
  if (type == 0) {
    const int only = payProductId.empty() ? 0 : std::atoi(payProductId.c_str());
    for (const auto& [each, id] : IapProductIds::getInstance()->productIds) {
      if (id == record->goodsId && (only == 0 || each == only)) {
        type = each;
        break;
      }
    }
  }
  PayStatusData credited = report(PayStatusData::kCredited, 0, record->payType);
  credited.productType = type;
  credited.mid = record->mid;
  credited.restoreIndex = restoreIndex;
  if (type == 0) {
    // A restored record whose product no type names: not credited, still one report.
    PayStatusData none = report(PayStatusData::kNothingToCredit, 0, record->payType);
    none.restoreIndex = restoreIndex;
    finishPay(none, restored);
    return;
  }
  // The record's credit and what it buys are one transaction.
  // The store's environment of this record (a restore after a relaunch has no store answer).
  const int environment = record->sandbox ? 2 : 1;
  // No pack callback: the shop screens hear of delivered packs through the pack events.
  DeliveryPlan delivery = PurchaseDelivery::plan(type, DataController::getNetworkTime(), record->transactionId, record->mid,
                                                 environment, nullptr);
  PayData done = *record;
  done.wasAdd = true;
  SqlBatch writes = {updateSql(done)};
  writes.insert(writes.end(), delivery.writes.begin(), delivery.writes.end());
  if (!delivery.deliverable || !PurchaseDelivery::ensureTables() || !DataController::excSqlVec(writes)) {
    cocos2d::log("purchase: order %d could not be delivered now; it stays restorable", record->mid);
    PayStatusData none = report(PayStatusData::kNothingToCredit, 0, record->payType);
    none.restoreIndex = restoreIndex;
    finishPay(none, restored);
    return;
  }
  record->wasAdd = true;
  ActorDeeds::get().purchaseSucceeded();
  AnalyticsManager::getInstance()->trackPurchase(type, environment, record->transactionId, "");
  if (delivery.afterSaved) delivery.afterSaved();
  finishPay(credited, restored);
  notifyReceipt(record);
}

void PayUtil::finishPay(const PayStatusData& data, bool restored)
{
  if (_payStatusCallback && !(restored && data.status == PayStatusData::kCredited)) {
    // The receiver may replace the callback while it runs.
    StatusCallback callback = _payStatusCallback;
    if (_reportDelivery) {
      _reportDelivery([callback, data] { callback(data); });
    } else {
      callback(data);
    }
  }
  clearPackProduct();
}

void PayUtil::clearPackProduct()
{
  payProductId.clear();
  DataController::setProductID("");
  DataController::setProductType(0);
}

int PayUtil::getRestoreCount() const
{
  int count = 0;
  for (const auto& record : _payDataList) count += record->judgeRestore() ? 1 : 0;
  return count;
}

bool PayUtil::isCredited(const std::string& transactionId) const
{
  if (transactionId.empty()) return false;
  for (const auto& record : _payDataList) {
    if (record->transactionId == transactionId && record->wasAdd) return true;
  }
  return false;
}

void PayUtil::restoreAll()
{
  std::vector<int> restorable;
  for (const auto& record : _payDataList) {
    if (record->judgeRestore()) restorable.push_back(record->mid);
  }
  int index = 0;
  for (int mid : restorable) {
    for (const auto& record : _payDataList) {
      if (record->mid == mid) {
        creditPayData(record.get(), 0, ++index, false);
        break;
      }
    }
  }
}

// --- Delivery notices ---

void PayUtil::notifyReceipt(const PayData* record)
{
  if (!record) return;
  WebJsonWriter json;
  json.text("UserId", DataController::getWebUserID());
  json.number("mid", record->mid);
  json.text("secretkey", "");
  const std::string text = json.finish();
  cocos2d::log("out: %s", text.c_str());
  WebRequestParams params;
  params.server = WebServer::Pay;
  params.type = cocos2d::network::HttpRequest::Type::POST;
  params.path = kNoticePath;
  params.body = "params=" + WebUtil::UrlEncode(text);
  params.headers = {kFormContentType};
  const int mid = record->mid;
  WebRequestFrame::send(params, [this, mid](const WebReply& reply) {
    if (!reply.isOk()) {
      cocos2d::log("response failed");
      return;
    }
    if (reply.body() != "ok") return;
    for (const auto& each : _payDataList) {
      if (each->mid != mid || each->wasNotifySuccess) continue;
      PayData acknowledged = *each;
      acknowledged.wasNotifySuccess = true;
      if (DataController::excSqlVec({updateSql(acknowledged)})) *each = acknowledged;
    }
  });
}

void PayUtil::notifyPendingReceipts()
{
  std::vector<int> pending;
  for (const auto& record : _payDataList) {
    if (record->judegeNotify()) pending.push_back(record->mid);
  }
  for (int mid : pending) {
    for (const auto& record : _payDataList) {
      if (record->mid == mid && record->judegeNotify()) notifyReceipt(record.get());
    }
  }
  PurchaseDelivery::resendCoupons();
}

// --- Table ---

void PayUtil::removePayData(int mid)
{
  if (!DataController::excSqlVec({{std::string("delete from ") + kTable + " where min = ?", {static_cast<long long>(mid)}}})) {
    cocos2d::log("purchase: order %d could not be removed", mid);
  }
  for (auto it = _payDataList.begin(); it != _payDataList.end(); ++it) {
    if ((*it)->mid == mid) {
      _payDataList.erase(it);
      return;
    }
  }
}

bool PayUtil::createPayTable()
{
  return DataController::excSqlVec(
      {{std::string("create table if not exists ") + kTable +
            " (min integer primary key, goods_id text default '', pay_data text default '', transaction_id text default '',"
            " pay_type integer default 0, sandbox integer default 0, was_add integer default 0,"
            " was_notify_success integer default 0)",
        {}}});
}

void PayUtil::loadPayData()
{
  for (const SqlRow& row :
       DataController::selectExc({std::string("select * from ") + kTable + " order by min asc", {}}, kSaveDatabaseName)) {
    auto record = std::make_unique<PayData>();
    record->mid = std::atoi(textOf(row, "min").c_str());
    record->goodsId = textOf(row, "goods_id");
    record->payData = textOf(row, "pay_data");
    record->transactionId = textOf(row, "transaction_id");
    record->payType = std::atoi(textOf(row, "pay_type").c_str());
    record->sandbox = flagOf(row, "sandbox");
    record->wasAdd = flagOf(row, "was_add");
    record->wasNotifySuccess = flagOf(row, "was_notify_success");
    _payDataList.push_back(std::move(record));
  }
}

void PayUtil::upgradePayTable()
{
  // A save made before the table existed (or replaced since) gets it here, then the column.
  if (!createPayTable() || !DataController::alterColumnVec({AlterData{"was_notify_success", "integer", "0"}}, kTable)) {
    cocos2d::log("purchase: the purchase table could not be upgraded");
  }
}
