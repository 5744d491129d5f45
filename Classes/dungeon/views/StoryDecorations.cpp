/*
 * Gives callers the installed handler, or a shared do-nothing object while none is installed.
 */
#include "dungeon/views/StoryDecorations.h"

namespace {
StoryDecorations gAbsent;
StoryDecorations* gHandler = nullptr;
}  // namespace

StoryDecorations& StoryDecorations::get() { return gHandler ? *gHandler : gAbsent; }

void StoryDecorations::install(StoryDecorations* handler) { gHandler = handler; }
