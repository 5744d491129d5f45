#pragma once

#include "ServicesFixture.h"

#include "web/WebRequestController.h"
#include "web/WebSettings.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace web_test {

// A local services server whose switch reply turns the rewarded videos on; the game's services
// point at it until it goes, then at nothing again, the switches forgotten.
class VideoSwitchServer {
 public:
  explicit VideoSwitchServer(long long serverTime) : _services(startServicesAt(serverTime))
  {
    if (_services) _services->setDocument("switches", R"({"VIDEO":1})");
    WebSettings::getInstance()->reload();
  }
  ~VideoSwitchServer()
  {
    if (_services) _services->stop();
    for (const char* name : {"FUNCTION_SERVER", "MANAGE_SERVER", "SWITCH_SERVER", "TIME_SERVER"}) {
      unsetenv((std::string("VORN_WEB_") + name).c_str());
    }
    WebSettings::getInstance()->reload();
    WebRequestController::getInstance()->reset();
  }
  VideoSwitchServer(const VideoSwitchServer&) = delete;
  VideoSwitchServer& operator=(const VideoSwitchServer&) = delete;
  bool started() const { return _services != nullptr; }

 private:
  std::unique_ptr<services::ServicesServer> _services;
};

}  // namespace web_test
