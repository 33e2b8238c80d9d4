#pragma once
// CONFIG is built twice from the same source: the full edition and the demo edition.

#ifndef CONFIG_DEMO_EDITION
#error "CONFIG_DEMO_EDITION must be defined: 0 for the full edition, 1 for the demo edition"
#endif
// CONFIG_VERSION, the version of VEXA that CONFIG configures, is the build's: "1.5".
#ifndef CONFIG_VERSION
#error "CONFIG_VERSION must be defined as the version text, such as \"1.5\""
#endif

namespace vexa::config {

/// True in the demo edition, false in the full edition.
inline constexpr bool kDemoEdition = CONFIG_DEMO_EDITION != 0;

}  // namespace vexa::config
