#include "net/AVGameUser.h"

#include "net/AVCloudManager.h"

void AVGameUser::load(AVCloudManager& cloud)
{
  CloudPackage* package = cloud.getPackage();
  if (!package || isDataAvailable()) return;
  package->fetchIfNeeded(shared_from_this(), [](std::shared_ptr<CloudObject>, const CloudError&) {});
}

void AVGameUser::save(AVCloudManager& cloud)
{
  CloudPackage* package = cloud.getPackage();
  if (!package) return;
  std::shared_ptr<CloudObject> self = shared_from_this();
  package->saveAll(list(kEquipmentsKey), [package, self](bool saved, const CloudError& error) {
    // A failed equipment save leaves the user unsaved.
    if (!saved || error) return;
    package->save(self, [](bool, const CloudError&) {});
  });
}
