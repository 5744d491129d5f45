// Builds the per-language text tables from one tab-separated source table.
//   textgen <strings.tsv> <output folder> <stamp>
// The first row names the columns: "id", "en", then any of "zh", "zh-Hant", "de", "ru", "ko", "ja".
// Every row needs an id and an English text; an empty cell falls back to the English text.
// Writes <folder>/<language folder>/LocalString_<code>.plist for every language.
#include "TextTable.h"
#include "ToolFiles.h"

#include <cstdio>

using namespace tools;

int main(int argc, char** argv)
{
  if (argc != 4) {
    std::fprintf(stderr, "usage: textgen <strings.tsv> <output folder> <stamp>\n");
    return 2;
  }
  TextTable table;
  const bool ok = table.load(argv[1]) && table.write(argv[2]) && writeTextFile(argv[3], "texts\n");
  return ok ? 0 : 1;
}
