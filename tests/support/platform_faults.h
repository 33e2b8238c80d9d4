#pragma once
// A FaultPlan put between the program and the system: the platform's table of file calls made
// of functions that count and fail as the plan says, and otherwise make the system's call.
//
//   FaultPlan plan({FileCall::write, 1, ENOSPC});
//   PlatformFaults faults(plan);
//   save_arrays();

#include "platform/file_calls.h"
#include "support/fault_plan.h"

namespace vexa::test {

/// Puts plan's calls in place of the platform's while it lives.
class PlatformFaults {
 public:
  /// Makes plan the active one.
  explicit PlatformFaults(FaultPlan& plan);
  ~PlatformFaults();
  PlatformFaults(const PlatformFaults&) = delete;
  PlatformFaults& operator=(const PlatformFaults&) = delete;

 private:
  platform::FileCallsOverride override_;
};

}  // namespace vexa::test
