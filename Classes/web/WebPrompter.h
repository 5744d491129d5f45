#pragma once

#include <functional>
#include <string>

// What the web requests show around themselves: the lock view, the confirmation before a
// spending and the tip after a refused change. The default shows the game state's lock view and
// the toolkit's dialogs.
class WebPrompter {
 public:
  virtual ~WebPrompter() = default;
  virtual void showLockView();
  // The lock view over a dark backdrop or a clear one.
  virtual void showLockViewOn(bool darkBackdrop);
  virtual void removeLockView();
  virtual void confirm(const std::string& message, std::function<void()> onConfirm, std::function<void()> onCancel);
  // A tip dialog with one button, or with two when twoButtons is set; the text is a text-table id.
  virtual void tip(int textId, bool twoButtons);
  // A two-button tip whose confirm runs the offer (the cancel only closes it).
  virtual void offer(int textId, std::function<void()> onConfirm);
};
