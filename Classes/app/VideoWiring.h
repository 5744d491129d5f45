#pragma once

// Puts the rewarded-video front behind the port the dungeon, town and shop screens ask, so that
// every video request goes through its daily limits. GameWiring calls it; tests call it again
// after they installed a port of their own.
namespace VideoWiring {

void install();
// The same, unless a port was installed already (a test's own).
void installUnlessSet();

}  // namespace VideoWiring
