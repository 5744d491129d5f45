/*
 * Passes each call straight on to TextTable and keeps no state of its own.
 */
#include "ui/LocalString.h"

#include "data/TextTable.h"

std::string LocalString::getSuffixPath() { return TextTable::suffixPath(); }

std::string LocalString::getLocalString(const std::string& key) { return TextTable::textOf(key); }

void LocalString::string_replace(std::string& text, const std::string& from, const std::string& to)
{
  TextTable::replaceAll(text, from, to);
}

void LocalString::reset() { TextTable::reset(); }
