/*
 * Sends the coupons back through the web request controller and reports the outcome to the player.
 * An answer of either kind shows a message; a request without one shows none, and both paths then
 * run `after` if it is set.
 */
#include "web/CouponRefund.h"

#include "ui/LocalString.h"
#include "ui/TipsLayer.h"
#include "web/WebRequestController.h"

#include <string>

namespace CouponRefund {

void giveBack(int price, std::function<void()> after)
{
  WebRequestController::getInstance()->addCoupon(
      price, "",
      [after](bool returned) {
        if (!returned) cocos2d::log("coupons: the coupons of an unsaved purchase could not be given back");
        const std::string message = LocalString::getLocalString(std::to_string(returned ? kReturnedText : kNotReturnedText));
        if (TipsLayer* tip = TipsLayer::createSingle(message, "", nullptr, "CENTER")) tip->show();
        if (after) after();
      },
      [after] {
        if (after) after();
      });
}

}  // namespace CouponRefund
