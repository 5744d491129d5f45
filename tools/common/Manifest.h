#pragma once

#include <map>
#include <string>
#include <vector>

namespace tools {

// One line of a manifest: words separated by blanks ("quoted words" may hold blanks),
// key=value options anywhere after the first word.
struct ManifestLine {
  int number = 0;
  std::vector<std::string> words;
  std::map<std::string, std::string> options;

  const std::string& word(size_t index) const;
  std::string option(const std::string& key, const std::string& fallback = "") const;
  double numberOption(const std::string& key, double fallback) const;
};

// A manifest file: blank lines and lines starting with '#' are skipped.
class Manifest {
 public:
  // False (with the reason on stderr) when the file cannot be read or a line is malformed.
  bool load(const std::string& path);
  const std::vector<ManifestLine>& lines() const { return _lines; }
  const std::string& path() const { return _path; }
  // Prints "path:line: message" to stderr and returns false.
  bool fail(const ManifestLine& line, const std::string& message) const;

 private:
  std::string _path;
  std::vector<ManifestLine> _lines;
};

// "64x32" -> 64, 32; false when malformed or not positive.
bool parseSize(const std::string& text, int& width, int& height);

}  // namespace tools
