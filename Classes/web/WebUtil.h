#pragma once

#include <string>

// Text helpers of the web requests.
class WebUtil {
 public:
  // Letters, digits and "-_.~" stay, a space becomes "+", every other byte "%XY".
  static std::string UrlEncode(const std::string& text);
  // Upper-case hexadecimal digit of a value 0-15.
  static unsigned char ToHex(unsigned char value);
  // Three-letter tag of a language code; "chi" for unknown codes.
  static std::string getServerLanguage(int code);
  // Eight decimal digits, 10000000-99999999, from the platform's random source.
  static std::string makeRequestSerial();
  // Signing key chosen by the second-to-last byte of the text (WebSignature::keyIndex).
  static std::string signingKeyFor(const std::string& text);
  // Leading decimal digits as an int, 0 when there are none (like atoi).
  static int leadingInt(const std::string& text);
  // MD5 of the text as 32 lower-case hexadecimal digits.
  static std::string md5Hex(const std::string& text);
};
