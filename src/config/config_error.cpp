#include "config/config_error.h"

#include "config/console.h"
#include "config/driver_files.h"

namespace vexa::config {

void config_error(std::string_view message) {
  throw ConfigFailure(std::string(message));
}

int report_failure(const ConfigFailure& failure) {
  print("\n\a");
  print(failure.message());
  flush_console();
  // The files CONFIG had open were closed while the failure unwound to here.
  delete_file(kAssignSys);
  return 1;
}

}  // namespace vexa::config
