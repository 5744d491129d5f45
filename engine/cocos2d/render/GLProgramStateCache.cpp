/*
 * Keeps one retained GLProgramState per program, created on first request and handed out to all
 * who ask for the same program.
 */
#include "cocos2d/render/GLProgramStateCache.h"

#include "cocos2d/render/GLProgram.h"
#include "cocos2d/render/GLProgramState.h"

NS_CC_BEGIN

namespace {
GLProgramStateCache* s_sharedCache = nullptr;
}

GLProgramStateCache* GLProgramStateCache::getInstance()
{
  if (!s_sharedCache) {
    s_sharedCache = new GLProgramStateCache();
  }
  return s_sharedCache;
}

void GLProgramStateCache::destroyInstance()
{
  delete s_sharedCache;
  s_sharedCache = nullptr;
}

GLProgramStateCache::~GLProgramStateCache()
{
  removeAllGLProgramState();
}

GLProgramState* GLProgramStateCache::getGLProgramState(GLProgram* program)
{
  if (!program) {
    return nullptr;
  }
  auto found = _states.find(program);
  if (found != _states.end()) {
    return found->second;
  }
  GLProgramState* state = GLProgramState::create(program);
  // create returns an autoreleased state; this reference keeps it alive past the pool.
  state->retain();
  _states[program] = state;
  return state;
}

void GLProgramStateCache::removeUnusedGLProgramState()
{
  for (auto it = _states.begin(); it != _states.end();) {
    // A count of 1 means only the cache's own reference is left. A state created moments ago still
    // has its pending autorelease counted, so it stays until a later pass.
    if (it->second->getReferenceCount() == 1) {
      it->second->release();
      it = _states.erase(it);
    } else {
      ++it;
    }
  }
}

void GLProgramStateCache::removeAllGLProgramState()
{
  for (auto& entry : _states) {
    entry.second->release();
  }
  _states.clear();
}

NS_CC_END
