#pragma once

#include <functional>

// The screens the town's buttons and buildings lead to. Each owner installs its opener; until it
// does, opening a screen floats "not available yet" and logs which screen was asked for.
enum class TownScreen {
  Pets,
  SignIn,
  Mail,
  Tasks,
  Fishing,
  HeroHome,
  PurchaseShop,
  ExplorerFund,
  FirstPurchaseGift,
  RefillGiftPack,
  AdventureLicence,
  Turntable,
  Activity,
  Smithy,
  ShopStreet,
  Warehouse,
  Mission,
  EndlessCrack,
  DreamGate,
  GameOver,
  Comics,
  BingoSpinner,
  CapsuleGacha,
  SecondRefillGiftPack,
  PetsNotice,
  GhostComics,
  Count,
};

class TownScreens {
 public:
  static constexpr int kNotAvailableText = 904000;
  using Opener = std::function<void()>;

  static const char* nameOf(TownScreen screen);
  static void setOpener(TownScreen screen, Opener opener);
  static bool hasOpener(TownScreen screen);
  // Runs the installed opener, or says the screen is not available yet; answers whether it opened.
  static bool open(TownScreen screen);
  // Floats "not available yet" and logs what was asked for.
  static void notAvailable(const char* what);
};
