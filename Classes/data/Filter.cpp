#include "data/Filter.h"

#include "cocos2d/base/StringUtils.h"
#include "cocos2d/io/FileUtils.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace {

bool isSeparator(char byte)
{
  return byte == ',' || byte == '\t' || byte == '\n' || byte == '\r';
}

}  // namespace

Filter* Filter::getInstance()
{
  static Filter* instance = [] {
    auto* filter = new Filter();
    filter->load("key_words2.txt");
    return filter;
  }();
  return instance;
}

void Filter::load(const std::string& fileName)
{
  auto* files = cocos2d::FileUtils::getInstance();
  std::string path = files->getWritablePath();
  if (!path.empty() && path.back() != '/') {
    path += '/';
  }
  path += fileName;
  if (!files->isFileExist(path)) {
    return;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    loaded = false;
    return;
  }
  std::string word;
  bool tooLong = false;
  // A word past the buffer is dropped whole: a cut piece could be a harmless word.
  const auto finishWord = [&] {
    if (!word.empty() && !tooLong) {
      insert(word);
    }
    word.clear();
    tooLong = false;
  };
  for (std::istreambuf_iterator<char> it(in), end; it != end; ++it) {
    const char byte = *it;
    if (static_cast<unsigned char>(byte) == 0xFF) {
      break;
    }
    if (isSeparator(byte)) {
      finishWord();
    } else if (word.size() < kMaxWordBytes) {
      word += byte;
    } else {
      tooLong = true;
    }
  }
  finishWord();
  loaded = true;
}

void Filter::filter(std::string& text)
{
  if (!loaded) {
    return;
  }
  std::u16string units;
  cocos2d::StringUtils::UTF8ToUTF16(text, units);
  // Each position is matched on the text as masked so far, so a word overlapping an earlier
  // masked one no longer matches.
  for (size_t position = 0; position < units.size(); ++position) {
    if (find(units, position)) {
      std::fill_n(units.begin() + static_cast<std::ptrdiff_t>(position), matchLength, u'*');
    }
  }
  std::string result;
  cocos2d::StringUtils::UTF16ToUTF8(units, result);
  text = result;
}
