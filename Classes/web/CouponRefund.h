#pragma once

#include <functional>

// Coupons a purchase took for goods that could not be saved go back to the player's account, and
// the player is told which: text 911000 when they came back, 521270 when they could not.
namespace CouponRefund {

constexpr int kReturnedText = 911000;     // the purchase was not saved, nothing paid
constexpr int kNotReturnedText = 521270;  // not saved, and the coupons not given back

// Gives `price` coupons back, shows the message, then calls `after` (also when the request ends
// without an answer).
void giveBack(int price, std::function<void()> after);

}  // namespace CouponRefund
