#pragma once
#include <memory>

namespace drovik::core {

// Observes an owner's life: expired once the owner ended. An empty token counts as expired.
using LifeToken = std::weak_ptr<const void>;

// Held by an owner (a control, a service) to hand out tokens that expire when it ends.
// A copy or a moved-to object is a different owner, so it gets a fresh life of its own; tokens
// never follow an object to a new address.
class Lifetime {
 public:
  Lifetime() : _alive(std::make_shared<char>(0)) {}
  Lifetime(const Lifetime&) : Lifetime() {}
  Lifetime(Lifetime&&) noexcept : Lifetime() {}
  Lifetime& operator=(const Lifetime&) { return *this; }
  Lifetime& operator=(Lifetime&&) noexcept { return *this; }
  ~Lifetime() = default;

  LifeToken token() const { return _alive; }
  // Expires every token handed out so far (and any handed out later) before destruction.
  void end() { _alive.reset(); }
  bool ended() const { return _alive == nullptr; }

 private:
  std::shared_ptr<const void> _alive;
};

// A token that never expires, for things that live as long as the program.
LifeToken forever();

// True when the token's owner is still alive.
inline bool alive(const LifeToken& token) {
  return !token.expired();
}

}  // namespace drovik::core
