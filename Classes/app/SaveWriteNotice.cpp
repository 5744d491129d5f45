#include "app/SaveWriteNotice.h"

#include "ui/LocalString.h"
#include "ui/TipsLayer.h"

#include "cocos2d.h"

USING_NS_CC;

const char* SaveWriteNotice::textIdOf(Problem problem)
{
  switch (problem) {
    case Problem::ReadOnlyFile:
      return "730104";
    case Problem::ReadOnlyFolder:
      return "730105";
    case Problem::MissingFolder:
      return "730106";
    case Problem::DiskFull:
      return "730107";
    default:
      return "730108";
  }
}

void SaveWriteNotice::saveCannotBeWritten(Problem problem)
{
  if (_told) {
    return;
  }
  _told = true;
  log("save: a change could not be written (%s); the player is told", textIdOf(problem));
  // Shown on the next frame, outside the write that failed.
  const std::string text = LocalString::getLocalString(textIdOf(problem));
  Director::getInstance()->getScheduler()->performFunctionInCocosThread([text] {
    if (!Director::getInstance()->getRunningScene()) {
      return;
    }
    auto* dialog = TipsLayer::createSingle(text, "", nullptr, "CENTER");
    dialog->setName(kNodeName);
    dialog->show();
  });
}
