#pragma once

// The side features' calls of the run's switch points, added by name (see RunSteps).
namespace RunStepsWiring {

void install();

}  // namespace RunStepsWiring
