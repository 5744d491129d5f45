/*
 * Builds an autoreleased banner node, or frees it and returns null when init fails.
 */
#include "quests/ShowAchieveView.h"

#include <new>

ShowAchieveView* ShowAchieveView::create()
{
  auto* view = new (std::nothrow) ShowAchieveView();
  if (view && view->init()) {
    view->autorelease();
    return view;
  }
  delete view;
  return nullptr;
}
