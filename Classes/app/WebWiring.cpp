#include "app/WebWiring.h"

#include "bag/BagRootLayer.h"
#include "bag/BagRootLayerListener.h"
#include "items/MultifunctionControlManager.h"
#include "web/WebRequestController.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/base/Log.h"

namespace {

// The bag opened from a reward's bag-full dialog; its closing retries the reward.
class RewardBagListener : public BagRootLayerListener {
 public:
  void onBagRootLayerClosed() override
  {
    auto onClosed = std::move(_onClosed);
    _onClosed = nullptr;
    if (onClosed) onClosed();
  }
  std::function<void()> _onClosed;
};

void openBagForReward(std::function<void()> onClosed)
{
  static RewardBagListener listener;
  cocos2d::Scene* scene = cocos2d::Director::getInstance()->getRunningScene();
  if (!scene) return;
  listener._onClosed = std::move(onClosed);
  if (!BagRootLayer::openOn(scene, &listener, MultifunctionControlManager::kBagZOrder)) listener._onClosed = nullptr;
}

}  // namespace

namespace WebWiring {

void install()
{
  MultifunctionControlManager::getInstance()->setBagOpener(openBagForReward);
  WebRequestController::getInstance()->setMailRewardHandler(grantMailRewards);
}

void grantMailRewards(const std::vector<WebMail>& mails)
{
  std::string source = "mail:";
  std::string text;
  for (const WebMail& mail : mails) {
    source += (source.size() > 5 ? "," : "") + std::to_string(mail.id);
    const std::string reward = mail.rewardText();
    if (!reward.empty()) text += (text.empty() ? "" : ";") + reward;
  }
  MultifunctionControlManager* rewards = MultifunctionControlManager::getInstance();
  grantDueRewards();
  if (text.empty()) return;
  if (!rewards->addDueReward(source, text)) {
    cocos2d::log("mail: the claimed attachments could not be saved as due");
    return;
  }
  rewards->grantDue(source, nullptr, MultifunctionControlManager::kGrantAndView, false);
}

void grantDueRewards()
{
  MultifunctionControlManager* rewards = MultifunctionControlManager::getInstance();
  for (const auto& [source, text] : rewards->dueRewards()) {
    rewards->grantDue(source, nullptr, MultifunctionControlManager::kGrantOnly, false);
  }
}

}  // namespace WebWiring
