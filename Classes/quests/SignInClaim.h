#pragma once

#include <functional>
#include <string>

class ActivityManager;

// Signing a day of the sign-in activity, or buying a missed one: the bag is checked first. A
// coupon fee is taken by the function server (after the player's yes) before the day is sent,
// and handed back when the day is then refused; a diamond fee is taken only after the server
// confirmed the day, in the same transaction that saves the day's rewards as due. The due
// rewards are then granted through the reward grant.
namespace SignInClaim {

constexpr const char* kDiamond = "diamond";
constexpr const char* kCoupon = "coupon";
constexpr const char* kSourcePrefix = "signin:";

enum class Outcome {
  Granted,         // the rewards were granted (or are due while the bag is being cleared)
  NoActivity,      // no open sign-in activity
  NoSuchDay,       // the day has no rewards in the strip
  UnknownCurrency, // a reissue fee in a currency this game does not take
  TooFewDiamonds,  // nothing was sent or spent
  BagFull,         // nothing was sent or spent
  Refused,         // the server did not confirm the day; nothing was spent (coupons handed back)
  NotPaid,         // the coupons were not taken (or the player said no); the day was not sent
  NotSaved,        // the save refused the rewards; nothing was spent
};

// "signin:<activity id>:<day>", the due key of a day's rewards.
std::string sourceOf(int activityId, int day);
void claim(ActivityManager& activities, int day, bool reissue, std::function<void(Outcome)> done);
// The step after the server's yes: the rewards saved as due in one transaction with the debit of
// the diamonds (0 for none), then granted.
void grantConfirmed(const std::string& source, const std::string& text, int diamonds,
                    const std::function<void(Outcome)>& done);

}  // namespace SignInClaim
