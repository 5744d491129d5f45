#pragma once

// Told whether the server time arrived and was stored. Remove the listener with
// WebRequestController::removeTimeServerListener before it is destroyed.
class HttpRequestTimeServerListener {
 public:
  virtual ~HttpRequestTimeServerListener() = default;
  virtual void httpRequestTimeServerCallback(bool succeeded) = 0;
};
