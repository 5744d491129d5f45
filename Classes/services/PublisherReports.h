#pragma once

#include <string>

// The publisher's once-only launch reports. No publisher service runs on the desktop: the flags
// change as they would, and a report that would be made (simplified Chinese only) is written to
// the log as not sent.
namespace PublisherReports {

constexpr const char* kRegisterTag = "PELMORA_REGSITER_TAG";

// The first launch's activation report; later launches make none.
void pelmoraReportActivationOnce();
// The register report, once per advertising identifier.
void pelmoraReportRegisterOnce();
// The advertising identifier: the desktop has none and records no device identifier.
std::string getAdvertisingId();

}  // namespace PublisherReports
