/*
 * Copies the format in one pass and puts arguments in by order of appearance; flags, width and
 * conversion letter are skipped over and never alter an argument's text.
 */
#include "ui/SafeFormat.h"

#include <cctype>

std::string SafeFormat::fill(const std::string& format, const std::vector<std::string>& arguments)
{
  std::string out;
  size_t next = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      out += format[i];
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '%') {
      out += '%';
      ++i;
      continue;
    }
    // j looks ahead while i stays put, so a sequence that proves no placeholder, as in "5%x", is
    // copied unchanged.
    size_t j = i + 1;
    while (j < format.size() && (std::isdigit(static_cast<unsigned char>(format[j])) || format[j] == '-' ||
                                 format[j] == '+' || format[j] == ' ' || format[j] == '.' || format[j] == '#')) {
      ++j;
    }
    if (j < format.size() && (format[j] == 'l')) ++j;
    if (j < format.size() && std::string("sdif@u").find(format[j]) != std::string::npos) {
      if (next < arguments.size()) out += arguments[next];
      ++next;
      i = j;
      continue;
    }
    out += '%';
  }
  return out;
}
