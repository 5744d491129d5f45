#pragma once

#include "cocos2d/base/Ref.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

NS_CC_BEGIN

class GLProgram;

// The engine's named programs (GLProgram::SHADER_NAME_*) and any the game adds.
class GLProgramCache : public Ref {
 public:
  static GLProgramCache* getInstance();
  static void destroyInstance();

  ~GLProgramCache() override;

  void loadDefaultGLPrograms();
  // Rebuilds every default program from its sources (after the GL context was recreated).
  void reloadDefaultGLPrograms();
  // nullptr when there is no program of that name. Builds no string: draws ask it every frame.
  GLProgram* getGLProgram(std::string_view key);
  // Retains the program; replaces (and releases) one already under that key.
  void addGLProgram(GLProgram* program, const std::string& key);

 private:
  GLProgramCache() = default;

  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  std::unordered_map<std::string, GLProgram*, KeyHash, std::equal_to<>> _programs;
};

NS_CC_END
