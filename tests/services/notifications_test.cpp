// The reminder left when the game goes to the background, and its cancelling on return.
#include "services/InteriorPush.h"
#include "services/ShareServices.h"

#include <gtest/gtest.h>

namespace {

TEST(Reminder, OneReminderThreeDaysOnThatRepeatsAndCarriesItsKey)
{
  const LocalNotification note = InteriorPush::reminder("Ann" "later", 1000);
  EXPECT_EQ(note.fireTime, 1000 + 72 * 3600);
  EXPECT_EQ(note.repeatUnit, 512);
  EXPECT_EQ(note.badgeNumber, 1);
  EXPECT_TRUE(note.defaultSound);
  EXPECT_EQ(note.alertBody, "Annlater");
  EXPECT_EQ(note.userInfo.at("interiorPushKey"), "interiorPush");
}

TEST(Reminder, BackgroundSchedulesOneAndTheReturnCancelsOnlyThoseWithUserInfo)
{
  InteriorPush::install(nullptr);
  LocalNotificationService& service = InteriorPush::service();
  LocalNotification plain;
  plain.alertBody = "someone else's";
  service.schedule(plain);
  scheduleLocalPushNotification("Ann, come back");
  ASSERT_EQ(service.scheduled().size(), 2u);
  LocalNotification other;
  other.userInfo["another"] = "key";
  service.schedule(other);
  cancelLocalPushNotifications();
  ASSERT_EQ(service.scheduled().size(), 1u);
  EXPECT_EQ(service.scheduled()[0].alertBody, "someone else's");
  cancelLocalPushNotifications();
  EXPECT_EQ(service.scheduled().size(), 1u);
  InteriorPush::install(nullptr);
}

TEST(DesktopServices, SharingAndRatingAnswerNotInstalledAndCommunityHasNoUser)
{
  EXPECT_FALSE(ShareServices::isChatAppInstalled());
  EXPECT_EQ(ShareServices::shareGame(ShareServices::kChatApp, 0), ShareServices::ShareResult::kNotInstalled);
  EXPECT_EQ(ShareServices::shareGame(ShareServices::kSocialNetwork, 1), ShareServices::ShareResult::kNotInstalled);
  EXPECT_EQ(ShareServices::shareGame(7, 0), ShareServices::ShareResult::kUnknownChannel);
  EXPECT_FALSE(ShareServices::openStoreRatingPage());
  EXPECT_FALSE(RAVazuDedozav::getInstance()->isLoggedIn());
  EXPECT_TRUE(RAVazuDedozav::getInstance()->getAvatarIconURL().empty());
}

}  // namespace
