#pragma once

#include "services/RewardedAdClient.h"

#include <map>
#include <string>

// Our local ad source: no network, no real advertiser. A loaded placement is ready at once; what
// a shown video does is a setting ("VORN_SANDBOX_ADS"): reward at once, never reward, reward after
// the placeholder screen is gone (the default), or fail to show.
class SandboxAdClient : public RewardedAdClient {
 public:
  enum class Mode { kAtOnce, kNever, kAfterScreen, kFails };
  static constexpr const char* kModeVariable = "VORN_SANDBOX_ADS";
  static constexpr float kVideoSeconds = 3.0f;

  explicit SandboxAdClient(Mode mode) : _mode(mode) {}
  // "at-once", "never", "after-screen" or "fails"; anything else is the default.
  static Mode modeFromText(const std::string& text);
  static Mode modeFromEnvironment();

  bool initialise(const InitRequest& request, std::string& error) override;
  // What the last start was asked with.
  const InitRequest& initRequest() const { return _initRequest; }
  void setListener(const std::string& placement, Listener* listener) override;
  bool isReady(const std::string& placement) const override;
  void load(const std::string& placement) override;
  void show(const std::string& placement) override;

  Mode getMode() const { return _mode; }
  void setMode(Mode mode) { _mode = mode; }

 private:
  Listener* listenerOf(const std::string& placement) const;

  Mode _mode;
  InitRequest _initRequest;
  std::map<std::string, Listener*> _listeners;
  std::map<std::string, bool> _ready;
};
