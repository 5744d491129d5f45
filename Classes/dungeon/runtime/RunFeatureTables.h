#pragma once

#include "actors/InstalledPort.h"

// The side features' own copies of a run's tables (the achievements'): taken when a run starts
// or resumes and saved at each of the run's save points. Installed at start; until then none.
class RunFeatureTables : public InstalledPort<RunFeatureTables> {
 public:
  virtual ~RunFeatureTables() = default;
  virtual void enterRun(bool /*resumed*/) {}
  // True when saved (or nothing to save).
  [[nodiscard]] virtual bool saveRun() { return true; }
};
