#pragma once

// The player screen's controller and the separate window's root: the interface orientations it
// allows, as the platform's mask (bit 1 << code; codes 1 portrait, 2 upside down, 3 landscape
// right, 4 landscape left; 24 is both landscape ones). 0 when made without a mask.
class QFADPlayerWinController {
 public:
  static constexpr unsigned kLandscapeMask = (1u << 3) | (1u << 4);

  QFADPlayerWinController() = default;
  static QFADPlayerWinController initWithMask(unsigned mask)
  {
    QFADPlayerWinController controller;
    controller._orientation = mask;
    return controller;
  }

  unsigned supportedInterfaceOrientations() const { return _orientation; }
  bool shouldAutorotate() const { return true; }

 private:
  unsigned _orientation = 0;
};
