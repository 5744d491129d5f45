#pragma once

// The generated movies the tests decode, and damaged copies of them.
#include "MoviePattern.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace movie_files {

inline std::string generated(const moviegen::MovieSpec& spec)
{
  const char* dir = std::getenv("VORN_GENERATED_RESOURCES");
  return std::string(dir ? dir : "Resources") + "/" + spec.fileName;
}

inline std::string readAll(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string writeFile(const std::string& name, const std::string& bytes)
{
  const char* dir = std::getenv("VORN_DATA_DIR");
  const std::string path = std::string(dir ? dir : "/tmp") + "/" + name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

// Channel distance of an RGBA pixel from a colour.
inline int distance(const unsigned char* rgba, const moviegen::Rgb& c)
{
  return std::abs(rgba[0] - c.r) + std::abs(rgba[1] - c.g) + std::abs(rgba[2] - c.b);
}

}  // namespace movie_files
