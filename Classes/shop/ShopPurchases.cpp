/*
 * Starts a purchase at the payment service and turns the first result, a status report or a
 * refused start, into one Outcome for the caller.
 */
#include "shop/ShopPurchases.h"

#include "data/DataController.h"
#include "shop/PayUtil.h"

#include "cocos2d/base/Log.h"

#include <memory>

void ShopPurchases::purchase(int productId, Done done)
{
  PayUtil* pay = PayUtil::getInstance();
  // Shared by all copies of answer, so a later report cannot call done again.
  auto answered = std::make_shared<bool>(false);
  auto answer = [done, answered](Outcome outcome) {
    if (*answered) return;
    *answered = true;
    PayUtil::getInstance()->setPayStatusCallback(nullptr);
    if (done) done(outcome);
  };
  pay->setPayStatusCallback([answer](const PayStatusData& report) {
    answer(report.status == PayStatusData::kCredited ? Outcome::Delivered : Outcome::Failed);
  });
  if (!pay->buyProduct(productId, DataController::getWebUserID())) {
    cocos2d::log("purchases: product %d has no store product", productId);
    answer(Outcome::NotAvailable);
  }
}
