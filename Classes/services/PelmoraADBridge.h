#pragma once

#include "services/QFADAdvertModel.h"

#include <functional>
#include <string>

class PelmoraADBridge;
class QFADRewardAdManager;

// The module's delegate: turns its messages into the front's sound handling, reward and fall-back.
class PelmoraADManager : public QFADRewardAdDelegate {
 public:
  explicit PelmoraADManager(const PelmoraADBridge* bridge) : _bridge(bridge) {}
  void qfAdCallback(const std::string& message) override;

 private:
  const PelmoraADBridge* _bridge;
};

// Connects the publisher's ad module to the rewarded-video front.
class PelmoraADBridge {
 public:
  static PelmoraADBridge* getInstance();
  // The module it drives (the shared one unless a test gives its own).
  explicit PelmoraADBridge(QFADRewardAdManager* module);

  void init(const std::string& gameName);
  void playVideo(int adType, const std::string& tag, std::function<void()> onReward);
  // The show request text of an ad type.
  static std::string showRequest(int adType);

  const std::string& tag() const { return _tag; }
  PelmoraADManager& delegate() { return _delegate; }

 private:
  QFADRewardAdManager* _module;
  PelmoraADManager _delegate;
  std::string _tag;
};

// The source a feature asks for a rewarded video: the bridge in simplified Chinese with the
// publisher-ad switch on, the front otherwise.
void playRewardedVideo(int adType, const std::string& tag, std::function<void()> onReward);
