#pragma once

#include "data/SaveWriteWatch.h"

#include <string>

// Tells the player, once a launch, that the save cannot be written and what that means: a dialog
// in the player's language over whatever scene runs when the first write fails.
class SaveWriteNotice : public SaveWriteWatch {
 public:
  static constexpr const char* kNodeName = "SaveWriteNotice";

  void saveCannotBeWritten(Problem problem) override;

  // The text id that says a problem: the cause, then that progress will not be kept.
  static const char* textIdOf(Problem problem);

 private:
  bool _told = false;
};
