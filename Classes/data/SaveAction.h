#pragma once

// One player action saved as one durable commit: every change the game makes to the save while
// the action is open joins one transaction, committed when the outermost action ends. A kill at
// any write leaves all of the action or none of it. Actions nest; an inner one leaves the commit
// to the outer.
class SaveAction {
 public:
  SaveAction();
  // Ends the action if commit was not called.
  ~SaveAction();
  SaveAction(const SaveAction&) = delete;
  SaveAction& operator=(const SaveAction&) = delete;

  // Ends the action now. True when its changes are durable (or an outer action will commit
  // them); false when the commit failed and none of them is kept (logged, the write watch told).
  [[nodiscard]] bool commit();
  bool isOpen() const { return _open; }

  // Opens an action that the scheduler's next turn commits, so that what one event sets off over
  // several calls of the same frame is one commit. Further calls in that frame join it.
  static void holdUntilNextFrame();
  // Commits the held action now (a test, or a caller that must report); true when none is held.
  [[nodiscard]] static bool commitHeld();

 private:
  bool _open = true;
  bool _committed = false;
};
