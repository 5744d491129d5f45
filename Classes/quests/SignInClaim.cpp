/*
 * Claims the rewards of a sign-in day, including a reissue paid with diamonds or coupons. claim
 * runs the local checks, takes coupons if they are the price, and asks the server to sign the day;
 * a confirmed reply leads to grantConfirmed, which saves the rewards and any diamond fee. Coupons
 * are paid before signing and handed back on refusal, while diamonds are charged only after
 * confirmation. The result reaches the caller as an Outcome through done.
 */
#include "quests/SignInClaim.h"

#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "items/EquipmentManager.h"
#include "items/MultifunctionControlManager.h"
#include "quests/ActivityManager.h"
#include "state/GameController.h"
#include "web/WebRequestController.h"

#include "cocos2d/base/Log.h"

#include <cstdlib>

namespace SignInClaim {

namespace {

void report(const std::function<void(Outcome)>& done, Outcome outcome)
{
  if (done) done(outcome);
}

}  // namespace

void grantConfirmed(const std::string& source, const std::string& text, int diamonds, const std::function<void(Outcome)>& done)
{
  GameController* game = GameController::getInstance();
  SqlBatch debit;
  if (diamonds > 0) {
    const std::optional<SqlStatement> take = game->grantSql(GameController::GrantKind::Diamond, -diamonds);
    // The balance is read again, since it may have changed between claim's check and the server's
    // reply.
    if (!take || game->getDiamond(kSaveDatabaseName) < diamonds) {
      report(done, Outcome::NotSaved);
      return;
    }
    debit.push_back(*take);
  }
  MultifunctionControlManager* rewards = MultifunctionControlManager::getInstance();
  if (text.empty()) {
    // A day without rewards: the fee alone.
    if (!debit.empty() && !DataController::excSqlVec(debit)) {
      report(done, Outcome::NotSaved);
      return;
    }
    if (diamonds > 0) game->noteGranted(GameController::GrantKind::Diamond, -diamonds);
    report(done, Outcome::Granted);
    return;
  }
  // The fee goes into the same call as the rewards, and a failed save ends here, before the
  // diamonds are noted as spent.
  if (!rewards->addDueReward(source, text, debit)) {
    cocos2d::log("sign-in: the rewards of %s were not saved", source.c_str());
    report(done, Outcome::NotSaved);
    return;
  }
  if (diamonds > 0) game->noteGranted(GameController::GrantKind::Diamond, -diamonds);
  // A full bag keeps them due; the next grant of due rewards hands them out.
  rewards->grantDue(source, nullptr, MultifunctionControlManager::kGrantAndView, false);
  report(done, Outcome::Granted);
}

// The colon keeps pairs apart: activity 1 on day 11 ends in 1:11, activity 11 on day 1 in 11:1.
std::string sourceOf(int activityId, int day)
{
  return std::string(kSourcePrefix) + std::to_string(activityId) + ":" + std::to_string(day);
}

void claim(ActivityManager& activities, int day, bool reissue, std::function<void(Outcome)> done)
{
  const ActivityData* activity = activities.getOpenActivity(kActivitySignIn);
  if (!activity) return report(done, Outcome::NoActivity);
  const auto rewardsOfDay = activity->signRewards.find(day);
  if (rewardsOfDay == activity->signRewards.end()) return report(done, Outcome::NoSuchDay);
  // A stored -30 and 30 both give a price of 30; the sign is set where it is charged.
  const int price = std::abs(activity->resignNum);
  const bool diamonds = reissue && activity->resignCurrency == kDiamond;
  const bool coupons = reissue && activity->resignCurrency == kCoupon;
  if (reissue && !diamonds && !coupons) return report(done, Outcome::UnknownCurrency);
  if (diamonds && GameController::getInstance()->getDiamond(kSaveDatabaseName) < price) {
    return report(done, Outcome::TooFewDiamonds);
  }
  const int count = static_cast<int>(rewardsOfDay->second.size());
  if (!EquipmentManager::getInstance()->hasBagSpace(count)) return report(done, Outcome::BagFull);
  const std::string text = MailRewardData::rewardText(rewardsOfDay->second);
  const std::string source = sourceOf(activity->id, day);
  // May run after claim has returned, so day, source, text and done are copied. activities is held
  // by reference and must outlive the coupon reply.
  auto sign = [&activities, day, source, text, diamonds, coupons, price, done] {
    activities.receiveSignReward(day, [=](bool confirmed) {
      if (confirmed) return grantConfirmed(source, text, diamonds ? price : 0, done);
      // Coupons already taken by the server for a day it then refused are handed back.
      if (coupons) WebRequestController::getInstance()->addCoupon(price, "", nullptr, nullptr);
      report(done, Outcome::Refused);
    });
  };
  // Without coupons to take, the day is signed straight away.
  if (!coupons) return sign();
  // The coupons first: a cancel or a refused change leaves the day unsigned.
  WebRequestController::getInstance()->addCoupon(
      -price, "",
      [sign, done](bool paid) {
        if (!paid) return report(done, Outcome::NotPaid);
        sign();
      },
      [done] { report(done, Outcome::NotPaid); });
}

}  // namespace SignInClaim
