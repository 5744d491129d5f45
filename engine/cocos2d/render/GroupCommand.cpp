/*
 * Gives each group command a render queue id for its lifetime: a released id stays in the map
 * marked free, and the next command takes it before a new queue is created.
 */
#include "cocos2d/render/GroupCommand.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/render/Renderer.h"

NS_CC_BEGIN

int GroupCommandManager::getGroupID()
{
  for (auto& entry : _groupMapping) {
    if (!entry.second) {
      entry.second = true;
      return entry.first;
    }
  }
  const int id = _renderer->createRenderQueue();
  _groupMapping[id] = true;
  return id;
}

void GroupCommandManager::releaseGroupID(int groupID)
{
  auto found = _groupMapping.find(groupID);
  if (found != _groupMapping.end()) {
    found->second = false;
  }
}

GroupCommand::GroupCommand() : RenderCommand(Type::GROUP_COMMAND)
{
  _manager = Director::getInstance()->getRenderer()->getGroupCommandManager();
  // The reference taken here keeps the manager alive until the destructor has handed the id back.
  _manager->retain();
  _renderQueueID = _manager->getGroupID();
}

GroupCommand::~GroupCommand()
{
  _manager->releaseGroupID(_renderQueueID);
  _manager->release();
}

void GroupCommand::init(float globalOrder)
{
  _globalOrder = globalOrder;
}

NS_CC_END
