#pragma once

#include <functional>
#include <string>
#include <vector>

// A list of named steps that owners add themselves to, run by order number (then as added).
class OrderedSteps {
 public:
  struct Step {
    int order = 0;
    std::string name;
    std::function<void()> run;
  };

  // A second step of the same name replaces the first (installers may run twice).
  void add(int order, const std::string& name, std::function<void()> run);
  [[nodiscard]] std::vector<Step> steps() const;
  // Each step runs whatever the others' outcome.
  void runAll() const;

 private:
  std::vector<Step> _steps;
};
