/*
 * Static helpers that prepare the text of web requests. They mostly work on their argument alone;
 * the signing key is looked up in the shared WebSettings, and the serial draws on a random source
 * kept between calls.
 */
#include "web/WebUtil.h"

#include "web/MD5.h"
#include "web/WebSettings.h"
#include "web/WebSignature.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <random>

std::string WebUtil::UrlEncode(const std::string& text)
{
  std::string encoded;
  for (unsigned char byte : text) {
    if (std::isalnum(byte) || byte == '-' || byte == '_' || byte == '.' || byte == '~') {
      encoded += static_cast<char>(byte);
    } else if (byte == ' ') {
      encoded += '+';
    } else {
      encoded += '%';
      // High half first: byte 0xE9 gives 14 + 55 = 'E', then 9 + 48 = '9', so "%E9".
      encoded += static_cast<char>(ToHex(byte >> 4));
      encoded += static_cast<char>(ToHex(byte & 0x0F));
    }
  }
  return encoded;
}

unsigned char WebUtil::ToHex(unsigned char value)
{
  return static_cast<unsigned char>(value > 9 ? value + 55 : value + 48);
}

std::string WebUtil::getServerLanguage(int code)
{
  static const std::array<const char*, 20> tags = {"eng", "chi", "cht", "fre", "ita", "ger", "spa",
                                                   "dut", "rus", "kor", "jap", "hun", "por", "ara",
                                                   "nor", "pol", "tur", "ukr", "rom", "bul"};
  // The code is the position in the table, so reordering the tags changes their meaning.
  return code >= 0 && code < static_cast<int>(tags.size()) ? tags[static_cast<size_t>(code)] : "chi";
}

std::string WebUtil::makeRequestSerial()
{
  static std::random_device source;
  const unsigned int draw = source();
  // The remainder is 0-89999999, so the sum never has fewer or more than eight digits.
  return std::to_string(draw % 90000000u + 10000000u);
}

std::string WebUtil::signingKeyFor(const std::string& text)
{
  return WebSettings::getInstance()->getSigningKey(WebSignature::keyIndex(text));
}

int WebUtil::leadingInt(const std::string& text)
{
  return std::atoi(text.c_str());
}

std::string WebUtil::md5Hex(const std::string& text)
{
  MD5 digest(text);
  return digest.toString();
}
