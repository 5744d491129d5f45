#pragma once

#include "cocos2d/base/Macros.h"

#include <unordered_map>

NS_CC_BEGIN

class GLProgram;
class GLProgramState;

// The shared state of each program (GLProgramState::getOrCreateWithGLProgram).
class GLProgramStateCache {
 public:
  static GLProgramStateCache* getInstance();
  static void destroyInstance();

  GLProgramState* getGLProgramState(GLProgram* program);
  // Drops states no node holds any more.
  void removeUnusedGLProgramState();
  void removeAllGLProgramState();

 private:
  GLProgramStateCache() = default;
  ~GLProgramStateCache();

  std::unordered_map<GLProgram*, GLProgramState*> _states;
};

NS_CC_END
