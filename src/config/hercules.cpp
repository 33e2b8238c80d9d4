#include "config/hercules.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

#include "config/config_error.h"
#include "config/console.h"

extern char** environ;

namespace vexa::config {

void switch_hercules_to_full() {
  flush_console();  // the dialogue so far comes before anything the utility prints
  char name[] = "hgc";
  char mode[] = "full";
  char* arguments[] = {name, mode, nullptr};
  pid_t child = 0;
  if (posix_spawn(&child, "./hgc.com", nullptr, nullptr, arguments, environ) != 0) {
    config_error("Error in switching Hercules adapter to full graphics mode");
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace vexa::config
