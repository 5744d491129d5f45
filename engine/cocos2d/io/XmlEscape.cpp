/*
 * Escapes text in a single pass, handling markup characters first and then judging blanks and
 * control characters by position and context.
 */
#include "cocos2d/io/XmlEscape.h"

NS_CC_BEGIN

namespace {
// Writes hex without a leading zero: 10 gives "&#xA;" and 31 gives "&#x1F;".
void appendCharReference(std::string& out, unsigned char c)
{
  constexpr char kHex[] = "0123456789ABCDEF";
  out += "&#x";
  if (c >= 16) {
    out += kHex[c >> 4];
  }
  out += kHex[c & 15];
  out += ';';
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
}

void appendXmlEscaped(std::string& out, std::string_view text, bool inAttribute)
{
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Unsigned, so UTF-8 bytes from 0x80 up aren't taken for control characters where char is
    // signed.
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
    case '&': out += "&amp;"; continue;
    case '<': out += "&lt;"; continue;
    case '>': out += "&gt;"; continue;
    case '"': out += "&quot;"; continue;
    default: break;
    }
    const bool leadingBlank = i == 0 && isBlank(c);
    const bool attributeBlank = inAttribute && (c == '\t' || c == '\n');
    if (leadingBlank || attributeBlank || c == '\r' || (byte < 0x20 && c != '\t' && c != '\n')) {
      appendCharReference(out, byte);
    } else {
      out += c;
    }
  }
}

NS_CC_END
