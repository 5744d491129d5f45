#pragma once

#include <string>
#include <vector>

// Receives the six extra-diamond texts of the purchase switch ("IAP_1" to "IAP_6").
class HttpRequestIAPServerListener {
 public:
  virtual ~HttpRequestIAPServerListener() = default;
  virtual void httpRequestIAPServerCallback(bool succeeded, std::vector<std::string>& extraDiamonds) = 0;
};
