#pragma once

#include "PartnerService.h"

#include <string>
#include <vector>

// The desktop application controller: starts the partner-service stand-ins in the launch order
// of the phone build, then hands over to the engine's run loop; reports the end of play.
class AppController {
 public:
  static AppController* getInstance();

  void didFinishLaunching();
  void willTerminate();
  // A URL handed to the game: routed to the client of the last share's channel.
  bool openUrl(const std::string& url);
  const std::vector<PartnerService>& getServices() const { return _services; }

 private:
  AppController() = default;

  std::vector<PartnerService> _services;
};
