/*
 * Hands out weak tokens to a static object that lives until program exit.
 */
#include "platform/core/lifetime.hpp"

namespace drovik::core {

LifeToken forever() {
  static const std::shared_ptr<const void> PROGRAM = std::make_shared<char>(0);
  return PROGRAM;
}

}  // namespace drovik::core
