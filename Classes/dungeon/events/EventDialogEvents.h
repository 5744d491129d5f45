#pragma once

// Names of the custom events between the event manager and the event dialog.
namespace EventDialogEvents {
constexpr const char* kExit = "EXIT_EVENT_LAYER";
constexpr const char* kRefresh = "REFRESH_EVENT_LAYER";
constexpr const char* kRefreshDescription = "REFRESH_EVENT_LAYER_DESCRIPTION";
constexpr const char* kSetResultId = "EVENT_LAYER_SET_RESULTID";
constexpr const char* kClickControl = "EVENT_LAYER_CLICK_CONTROL";
constexpr const char* kSetVisible = "EVENT_LAYER_SET_VISIBLE";
constexpr const char* kNpcTaskUpdate = "NPC_TASK_UPDATE";
constexpr const char* kRefreshNewTaskPanel = "REFRESH_NEW_TASK_PANEL";
constexpr const char* kRefreshGuide = "REFRESH_GUIDE";
}  // namespace EventDialogEvents
