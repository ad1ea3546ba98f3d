// The game's executable: a window when a display is there, headless otherwise.
#include <cstdio>

int main() {
  std::puts("commando " COMMANDO_VERSION);
  return 0;
}
