// A page cannot start programs. The engine's device services open a web
// address by starting the desktop's launcher, which they never do here (the
// browser front end leaves that off and opens the address in a new tab
// itself), but the call is still linked; the browser's C library has no
// posix_spawnp, so this one says what any such call would meet.
#include <spawn.h>

#include <cerrno>

extern "C" int posix_spawnp(pid_t*, const char*, const posix_spawn_file_actions_t*, const posix_spawnattr_t*,
                            char* const[], char* const[]) {
  return ENOSYS;
}
