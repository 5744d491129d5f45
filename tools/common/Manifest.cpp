/*
 * Turns a line-based text manifest into words and key=value options and offers lookups on them.
 * Manifest::load cuts each line up with splitWords, drops blank and # lines, then sorts the pieces
 * into words and options. The first malformed line ends the load through fail, which uses the path
 * stored at the start; lines read before it stay in the list.
 */
#include "Manifest.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace tools {

namespace {

// Quotes only switch off splitting and may open inside a word: name="big font" gives the single
// word name=big font, and "" gives an empty word. False means a quote was never closed.
bool splitWords(const std::string& text, std::vector<std::string>& words)
{
  size_t pos = 0;
  while (true) {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\r')) {
      ++pos;
    }
    if (pos >= text.size()) {
      return true;
    }
    std::string word;
    while (pos < text.size() && text[pos] != ' ' && text[pos] != '\t' && text[pos] != '\r') {
      if (text[pos] == '"') {
        const size_t close = text.find('"', pos + 1);
        if (close == std::string::npos) {
          return false;
        }
        word += text.substr(pos + 1, close - pos - 1);
        pos = close + 1;
      } else {
        word += text[pos++];
      }
    }
    words.push_back(word);
  }
}

}  // namespace

const std::string& ManifestLine::word(size_t index) const
{
  static const std::string empty;
  return index < words.size() ? words[index] : empty;
}

std::string ManifestLine::option(const std::string& key, const std::string& fallback) const
{
  const auto found = options.find(key);
  return found == options.end() ? fallback : found->second;
}

// The fallback covers a missing key only; a value that does not start with a number gives 0.
double ManifestLine::numberOption(const std::string& key, double fallback) const
{
  const auto found = options.find(key);
  return found == options.end() ? fallback : std::strtod(found->second.c_str(), nullptr);
}

bool Manifest::load(const std::string& path)
{
  _path = path;
  _lines.clear();
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "%s: cannot read\n", path.c_str());
    return false;
  }
  std::string text;
  int number = 0;
  while (std::getline(in, text)) {
    ++number;
    ManifestLine line;
    line.number = number;
    std::vector<std::string> words;
    if (!splitWords(text, words)) {
      return fail(line, "unterminated quote");
    }
    if (words.empty() || words[0][0] == '#') {
      continue;
    }
    for (size_t i = 0; i < words.size(); ++i) {
      const size_t equals = words[i].find('=');
      // The first word is never an option. The split is at the first equals sign: a=b=c gives key
      // a with value b=c, while =x stays a plain word.
      if (i > 0 && equals != std::string::npos && equals > 0) {
        // A key given twice would keep only its last value.
        if (!line.options.emplace(words[i].substr(0, equals), words[i].substr(equals + 1)).second) {
          return fail(line, "option " + words[i].substr(0, equals) + " is given twice");
        }
      } else {
        line.words.push_back(words[i]);
      }
    }
    _lines.push_back(std::move(line));
  }
  return true;
}

bool Manifest::fail(const ManifestLine& line, const std::string& message) const
{
  std::fprintf(stderr, "%s:%d: %s\n", _path.c_str(), line.number, message.c_str());
  return false;
}

bool parseSize(const std::string& text, int& width, int& height)
{
  const size_t x = text.find('x');
  if (x == std::string::npos) {
    return false;
  }
  char* end = nullptr;
  // Base 10 makes strtol stop at the x, so 0x20 reads as width 0 and is refused at the end.
  width = int(std::strtol(text.c_str(), &end, 10));
  if (end != text.c_str() + x) {
    return false;
  }
  height = int(std::strtol(text.c_str() + x + 1, &end, 10));
  // Text left after the height, as in 64x32x2, is refused; width and height may already be changed
  // when this returns false.
  return *end == '\0' && width > 0 && height > 0 && width <= 4096 && height <= 4096;
}

}  // namespace tools
