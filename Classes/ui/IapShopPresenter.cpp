/*
 * Holds one opener for the whole program in a function-local static, built on first use. Every
 * open request passes through openTab, which hands it on.
 */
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

void IapShopPresenter::open(const CloseCallback& onClose, int zOrder) { openTab(kDiamondTab, onClose, zOrder); }

void IapShopPresenter::openTab(int tab, const CloseCallback& onClose, int zOrder)
{
  if (installedOpener()) {
    installedOpener()(tab, zOrder, onClose);
    return;
  }
  cocos2d::log("IapShopPresenter: no purchase shop installed");
  // A caller that waits for the close goes on even though nothing opened.
  if (onClose) onClose();
}
