#pragma once

#include <functional>
#include <string>

// The publisher's check of a new player's name; the reply's status 1 accepts it. No publisher
// service exists on the desktop: until a check is installed, every name is accepted and the log
// says that it was not checked with a publisher.
class PublisherPlayerCheck {
 public:
  static constexpr int kAccepted = 1;
  using Reply = std::function<void(int status, const std::string& name)>;
  using Check = std::function<void(const std::string& name, const Reply& reply)>;

  // Hands the name to the check; the reply may come at once or later on the main thread.
  static void pelmoraReportPlayer(const std::string& name, const Reply& reply);
  // Replaces the check; an empty one puts the stand-in back.
  static void install(Check check);
};
