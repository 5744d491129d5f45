#pragma once

#include <string>

// A partner service of the phone build (chat app, social network, analytics, ads, push...) in
// its desktop form: nothing is sent anywhere; each call is written to "partner_services.log" in
// the writable folder so that what the game asked for can be checked. Keys come from the
// environment (VORN_<NAME>_KEY) and are never written out.
class PartnerService {
 public:
  explicit PartnerService(std::string name);

  // Records the start; returns whether a key was configured.
  bool start();
  void record(const std::string& call) const;
  const std::string& getName() const { return _name; }
  static std::string logPath();

 private:
  std::string _name;
};
