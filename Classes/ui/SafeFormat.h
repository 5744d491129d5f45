#pragma once

#include <string>
#include <vector>

// printf-style texts from the data and language tables, filled without printf: each placeholder
// (%s, %@, %d, %i, %f with flags or width) takes the next argument as text, "%%" is a percent
// sign, a placeholder without an argument becomes empty, and anything else stays as written.
class SafeFormat {
 public:
  static std::string fill(const std::string& format, const std::vector<std::string>& arguments);
};
