#pragma once

#include "cocos2d/base/Ref.h"
#include "cocos2d/render/RenderCommand.h"

#include <unordered_map>

NS_CC_BEGIN

class Renderer;

// Hands out render queue ids of a renderer and reuses the ids of destroyed group commands.
class GroupCommandManager : public Ref {
 public:
  explicit GroupCommandManager(Renderer* renderer) : _renderer(renderer) {}

  int getGroupID();
  void releaseGroupID(int groupID);

 private:
  Renderer* _renderer;
  // id -> in use
  std::unordered_map<int, bool> _groupMapping;
};

// Draws a render queue of its own where the command sits in the parent queue. Between
// renderer->pushGroup(cmd.getRenderQueueID()) and popGroup(), added commands go to that queue.
class GroupCommand : public RenderCommand {
 public:
  // Takes a queue of the director's renderer.
  GroupCommand();
  ~GroupCommand() override;

  void init(float globalOrder);
  int getRenderQueueID() const { return _renderQueueID; }

 private:
  GroupCommandManager* _manager = nullptr;
  int _renderQueueID = 0;
};

NS_CC_END
