#pragma once

#include "data/DataController.h"
#include "shop/PayUtil.h"

#include <functional>
#include <memory>

namespace test_support {

// A real-money product bought through the payment service (order, store, credit, delivery),
// answered once: the way a paying screen starts a purchase, without the screen.
enum class PurchaseOutcome { Delivered, NotAvailable, Failed };
inline constexpr int kExplorerSupplyProduct = 200001;

inline void purchaseProduct(int productId, std::function<void(PurchaseOutcome)> done)
{
  PayUtil* pay = PayUtil::getInstance();
  auto answered = std::make_shared<bool>(false);
  auto answer = [done, answered](PurchaseOutcome outcome) {
    if (*answered) return;
    *answered = true;
    PayUtil::getInstance()->setPayStatusCallback(nullptr);
    if (done) done(outcome);
  };
  pay->setPayStatusCallback([answer](const PayStatusData& report) {
    answer(report.status == PayStatusData::kCredited ? PurchaseOutcome::Delivered : PurchaseOutcome::Failed);
  });
  if (!pay->buyProduct(productId, DataController::getWebUserID())) answer(PurchaseOutcome::NotAvailable);
}

}  // namespace test_support
