#pragma once

#include "services/QFADAdvertModel.h"
#include "services/UPManager.h"

#include <functional>
#include <string>

class PelmoraADBridge;
class QFADRewardAdManager;

// The module's delegate: turns its messages into the front's sound handling, reward and fall-back.
class PelmoraADManager : public QFADRewardAdDelegate {
 public:
  explicit PelmoraADManager(PelmoraADBridge* bridge) : _bridge(bridge) {}
  void qfAdCallback(const std::string& message) override;

 private:
  PelmoraADBridge* _bridge;
};

// Connects the publisher's ad module to the rewarded-video front.
class PelmoraADBridge {
 public:
  static PelmoraADBridge* getInstance();
  // The module it drives (the shared one unless a test gives its own).
  explicit PelmoraADBridge(QFADRewardAdManager* module);

  void init(const std::string& gameName);
  bool isStarted() const { return _started; }
  // onEnd (optional) is told once how the request ended, also when it fell back to the front.
  void playVideo(int adType, const std::string& tag, std::function<void()> onReward, UPManager::End onEnd = {});
  // The show request text of an ad type.
  static std::string showRequest(int adType);

  const std::string& tag() const { return _tag; }
  PelmoraADManager& delegate() { return _delegate; }

 private:
  friend class PelmoraADManager;
  void started();
  void finished();
  void fallBack();
  void requestEnded();

  QFADRewardAdManager* _module;
  PelmoraADManager _delegate;
  std::string _tag;
  bool _started = false;
  // A request the module still serves, and whether its video switched the sound off.
  bool _waiting = false;
  bool _muted = false;
};

// Every feature asks for its rewarded video here: the bridge in simplified Chinese with the
// publisher-ad switch on (and the module started), the front otherwise. onReward runs only when
// the video earned it; onEnd (optional) is told once how the request ended.
void playRewardedVideo(int adType, const std::string& tag, std::function<void()> onReward, UPManager::End onEnd = {});
// Whether a video of the type can be offered now from the source playRewardedVideo picks.
bool canPlayRewardedVideo(int adType);
