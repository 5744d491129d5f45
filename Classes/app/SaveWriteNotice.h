#pragma once

#include "data/SaveWriteWatch.h"

#include <memory>

namespace cocos2d {
class Node;
}
#include <string>

// Tells the player, once a launch, that the save cannot be written and what that means: a dialog
// in the player's language. A problem found before the first screen the player sees (the start
// screen) waits for it; later ones are shown over the screen that runs. It counts as told once its
// dialog has been drawn in the running scene, not when it went into a scene that was replaced.
class SaveWriteNotice : public SaveWriteWatch {
 public:
  static constexpr const char* kNodeName = "SaveWriteNotice";

  SaveWriteNotice() = default;
  SaveWriteNotice(const SaveWriteNotice&) = delete;
  SaveWriteNotice& operator=(const SaveWriteNotice&) = delete;
  ~SaveWriteNotice() override;

  void saveCannotBeWritten(Problem problem) override;
  // The first screen the player sees is up: what waits is shown on it.
  void screenIsUp();
  bool wasTold() const { return _told; }

  // The text id that says a problem: the cause, then that progress will not be kept.
  static const char* textIdOf(Problem problem);
  // The text id that says no game can be played (no save can be made, or the one there cannot be
  // opened) and that the game quits.
  static const char* quitTextIdOf(Problem problem, bool saveWasThere);

 private:
  void showWhenPossible();
  bool showNow();

  Problem _pending = Problem::None;
  bool _screenUp = false;
  bool _told = false;
  cocos2d::Node* _dialog = nullptr;  // retained: put in a scene, not drawn there yet
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
