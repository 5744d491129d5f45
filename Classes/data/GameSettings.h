#pragma once

#include <set>
#include <string>

// The player's language and the sound-effect and music switches, as the widgets and sounds read
// them. The switches are kept in the save; their store is installed at start by the game state,
// and until then (or when a read fails) a switch reads as off.
class GameSettings {
 public:
  enum class Switch { Sound, Music };

  // Where the switches are kept.
  class Store {
   public:
    virtual ~Store() = default;
    virtual int readSwitch(Switch which) = 0;
  };

  // Language codes: 0 English, 1 simplified Chinese, 2 traditional Chinese, 5 German,
  // 8 Russian, 9 Korean, 10 Japanese.
  static constexpr int kEnglish = 0;
  static constexpr int kSimplifiedChinese = 1;

  static GameSettings& shared();

  // The language the game plays in: the device's (1, 2, 5, 8, 9, 10), any other plays English.
  static int language();
  // The engine's current language when the game has texts for it, else English.
  static int deviceLanguage();
  static int languageOfCode(int engineCode);
  // The language's code in the text tables' file names: "en", "zh", "zh-hant", "de", ...
  static std::string textCode(int language);

  void setStore(Store* store) { _store = store; }
  // A switch's kept value is read on first use and kept until set or forgotten.
  bool isOn(Switch which);
  // The value the game shows and plays by; -1 forgets it so that the next use reads the store.
  void setCached(Switch which, int value) { cached(which) = value; }
  int getCached(Switch which) const { return which == Switch::Sound ? _sound : _music; }
  void forget() { _sound = _music = -1; }

 private:
  int& cached(Switch which) { return which == Switch::Sound ? _sound : _music; }

  Store* _store = nullptr;
  int _sound = -1;
  int _music = -1;
};
