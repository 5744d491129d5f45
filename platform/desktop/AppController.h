#pragma once

#include "PartnerService.h"

#include <vector>

// The desktop application controller: starts the partner-service stand-ins in the launch order
// of the phone build, then hands over to the engine's run loop; reports the end of play.
class AppController {
 public:
  static AppController* getInstance();

  void didFinishLaunching();
  void willTerminate();
  const std::vector<PartnerService>& getServices() const { return _services; }

 private:
  AppController() = default;

  std::vector<PartnerService> _services;
};
