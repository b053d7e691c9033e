#pragma once
#include <string>

namespace drovik::core {

// Running inside a web page (the browser build).
bool is_browser();
// Running on a phone or tablet (in the browser: a page whose main pointer is a finger); false on
// desktop builds.
bool is_mobile();
// The page's origin ("https://host:port") in the browser; empty elsewhere.
std::string page_origin();
// The application's version setting ("1" unless the build sets one).
std::string app_version();

}  // namespace drovik::core
