#include "ui/IapShopPresenter.h"

#include "cocos2d.h"

namespace {
IapShopPresenter::Opener& installedOpener()
{
  static IapShopPresenter::Opener opener;
  return opener;
}
}  // namespace

void IapShopPresenter::setOpener(const Opener& opener) { installedOpener() = opener; }

void IapShopPresenter::open(const CloseCallback& onClose) { openTab(kDiamondTab, onClose); }

void IapShopPresenter::openTab(int tab, const CloseCallback& onClose)
{
  if (installedOpener()) {
    installedOpener()(tab, onClose);
    return;
  }
  cocos2d::log("IapShopPresenter: no purchase shop installed");
  if (onClose) onClose();
}
