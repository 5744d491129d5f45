#pragma once

#include <functional>
#include <string>
#include <vector>

// What the desktop shows of an end card page: there is no web view, so the page's markup is read
// for its title, its text and the elements that call the two functions the player installs
// ("iOSDownload" and "iOSReload"); those elements become buttons. No other script runs.
struct QFADEndCardPage {
  enum class Action { Download, Reload };
  struct Button {
    Action action;
    std::string label;
  };

  static constexpr const char* kDownloadFunction = "iOSDownload";
  static constexpr const char* kReloadFunction = "iOSReload";
  // Pages past this many bytes are read only this far.
  static constexpr size_t kMaxBytes = 256 * 1024;

  std::string title;
  std::vector<std::string> lines;
  std::vector<Button> buttons;

  // An element's data-text="<id>" takes that text of the game's text table through the lookup.
  static QFADEndCardPage read(const std::string& html, const std::function<std::string(const std::string&)>& lookup);
};
