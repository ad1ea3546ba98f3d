// Under AddressSanitizer, leak checking is off for the render tests and for
// the games they start: the GL driver, which SDL loads and unloads, leaves
// allocations behind that the leak checker can no longer name. Every other
// check stays on, and the game's own leaks are caught by all the other tests,
// which run the same code headless.
#include <cstdlib>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#define COMMANDO_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define COMMANDO_ASAN 1
#endif
#endif

#ifdef COMMANDO_ASAN
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

const bool childGamesToo = [] {
  const char* options = std::getenv("ASAN_OPTIONS");
  const std::string all = std::string(options ? options : "") + ":detect_leaks=0";
  return setenv("ASAN_OPTIONS", all.c_str(), 1) == 0;
}();

}  // namespace
#endif
