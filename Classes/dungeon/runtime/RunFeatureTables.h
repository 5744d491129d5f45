#pragma once

#include "actors/InstalledPort.h"

// The side features' own copies of a run's tables (the achievements'): taken when a run starts
// or resumes, saved at each of the run's save points and left when the run ends. Installed at
// start; until then none.
class RunFeatureTables : public InstalledPort<RunFeatureTables> {
 public:
  virtual ~RunFeatureTables() = default;
  virtual void enterRun(bool /*resumed*/) {}
  // True when saved (or nothing to save).
  [[nodiscard]] virtual bool saveRun() { return true; }
  // The run is over: back on the main tables; the copies are not taken back.
  virtual void leaveRun() {}
};
