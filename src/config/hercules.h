#pragma once
// The demo edition puts a Hercules adapter into full graphics mode itself, with the adapter's own
// mode utility hgc.com.

namespace vexa::config {

/// Runs ./hgc.com with the single argument full and waits for it to end; its exit status is not
/// looked at. config_error when it cannot be started.
void switch_hercules_to_full();

}  // namespace vexa::config
