// Prints the resource folder this program finds from where it lies, for the layout tests.
#include <cstdio>

#include "platform/core/paths.hpp"

int main() {
  std::printf("%s", drovik::core::resource_dir().c_str());
  return 0;
}
