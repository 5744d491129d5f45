#pragma once

#include "cocos2d.h"
#include "cocos2d/ui/EditBox.h"
#include "cocos2d/ui/EditBoxDelegate.h"

#include <functional>
#include <string>

class GoodsData;
class WebReply;

// One reward handed to the queue: seven currency counts and goods.
struct Struct_ZembraReward : public cocos2d::Ref {
  int gold = 0;
  int crystal = 0;
  int ticket = 0;
  int book = 0;
  int petBook = 0;
  int normalMaterial = 0;
  int specialMaterial = 0;
  cocos2d::Vector<GoodsData*> goods;
};

// The reward queue: currencies are credited at once, goods go into the bag one reward at a time,
// each followed by its reward dialog (or the bag-full choice). Also the redeem-code dialog, which no
// screen of the game offers.
class RedeemManageLayer : public cocos2d::Layer, public cocos2d::ui::EditBoxDelegate {
 public:
  static constexpr const char* kRedeemPath = "RedeemCode/check";
  static constexpr const char* kGameName = "VORN";
  static constexpr const char* kSuffixSetting = "VORN_WEB_REDEEM_SUFFIX";
  static constexpr int kChannelId = 1000;
  static constexpr const char* kChannelTable = "channelList.plist";
  static constexpr int kMaxCodeLength = 12;
  static constexpr int kErrorText = 700106;
  static constexpr int kHintText = 700107;  // "请输入兑换码"
  static constexpr int kBagZOrder = 999;
  static constexpr const char* kRewardDialogName = "RedeemRewardDialog";
  static constexpr const char* kBagFullDialogName = "RedeemBagFullDialog";

  // Opens the bag screen (over the dungeon while a floor is played, else on the running scene at
  // kBagZOrder); onClosed runs when it closes. Installed by the app wiring; it outlives resetInstance.
  using BagOpener = std::function<void(std::function<void()> onClosed)>;

  static RedeemManageLayer* getInstance();
  // Forgets the instance (the engine it was made with is gone); the next getInstance makes one.
  static void resetInstance();

  void grantRewards(Struct_ZembraReward* reward);
  void showReward(Struct_ZembraReward* reward);
  void checkBagIsFull(Struct_ZembraReward* reward);
  void closeBagCallback();
  static void setBagOpener(BagOpener opener);
  size_t pendingCount() const { return _pending.size(); }

  bool init() override;
  void editBoxEditingDidEnd(cocos2d::ui::EditBox* editBox) override;
  void editBoxReturn(cocos2d::ui::EditBox*) override {}
  void sendRedeemRequest();
  std::string makeRequestBody() const;
  void onRedeemReply(const WebReply& reply);
  // The channel table's ("channelList.plist") name of an id; empty when it has no row.
  static std::string channelName(int channelId);

  const std::string& getCode() const { return _code; }

 private:
  RedeemManageLayer() = default;
  ~RedeemManageLayer() override;

  void finish(Struct_ZembraReward* reward);
  void discard(Struct_ZembraReward* reward);
  void cleanUp();
  static BagOpener& bagOpener();
  static void errorNotice();

  cocos2d::Sprite* _panel = nullptr;
  Struct_ZembraReward* _current = nullptr;
  std::string _code;
  cocos2d::ui::EditBox* _field = nullptr;
  cocos2d::Vector<Struct_ZembraReward*> _pending;
};
