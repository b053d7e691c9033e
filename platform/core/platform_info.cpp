/*
 * Tells which platform the program runs on, mostly through preprocessor branches settled at build
 * time. The browser build also asks the page at run time, for its pointer type and its origin.
 */
#include "platform/core/platform_info.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#ifndef DROVIK_VERSION
#define DROVIK_VERSION "1"
#endif

namespace drovik::core {

bool is_browser() {
#ifdef __EMSCRIPTEN__
  return true;
#else
  return false;
#endif
}

bool is_mobile() {
#ifdef __EMSCRIPTEN__
  // A phone's browser: its main pointer is a finger.
  static const bool coarse =
      EM_ASM_INT({
        var media = typeof matchMedia == 'function' ? matchMedia('(pointer: coarse)') : null;
        return media && media.matches ? 1 : 0;
      }) != 0;
  // Asked once and kept, so later calls don't go back to the page.
  return coarse;
#elif defined(__ANDROID__) || (defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE)
  return true;
#else
  return false;
#endif
}

std::string page_origin() {
#ifdef __EMSCRIPTEN__
  const char* origin = emscripten_run_script_string("window.location.origin");
  // A std::string must not be built from a null pointer.
  return origin ? std::string(origin) : std::string();
#else
  return {};
#endif
}

std::string app_version() {
  return DROVIK_VERSION;
}

}  // namespace drovik::core
