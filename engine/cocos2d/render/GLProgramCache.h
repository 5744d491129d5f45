#pragma once

#include "cocos2d/base/Ref.h"

#include <string>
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
  // nullptr when there is no program of that name.
  GLProgram* getGLProgram(const std::string& key);
  // Retains the program; replaces (and releases) one already under that key.
  void addGLProgram(GLProgram* program, const std::string& key);

 private:
  GLProgramCache() = default;

  std::unordered_map<std::string, GLProgram*> _programs;
};

NS_CC_END
