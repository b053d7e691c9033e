#pragma once

#include <vector>

#include "client/ui/screen.hpp"
#include "platform/anim/task.hpp"

namespace drovik {

namespace gui {
class Button;
class LineEdit;
}  // namespace gui

// The first screen of a player without an account: a name, one of twelve avatars and START, or
// the way to the transfer-code entry for a returning player.
class OnboardScreen : public Screen {
 public:
  static constexpr int AVATARS = 12;
  static constexpr std::size_t NAME_LIMIT = 14;
  static constexpr float TILE = 44.0f;
  static constexpr float TILE_PITCH = 49.0f;

  const char* kind() const override { return "OnboardScreen"; }
  void build() override;

  // Selects avatar i and restyles every tile.
  void _pick(int i);
  // Creates the account and opens home; on failure shows why and lets the player try again.
  anim::Task<> _start();

  gui::LineEdit* _name = nullptr;
  int _avatar = 0;
  std::vector<gui::Button*> _tiles;
  gui::Button* _go = nullptr;

 private:
  void _build_form(float top);
};

// A default player name: a word of a short list followed by a number from 100 to 999.
std::string random_player_name();

}  // namespace drovik
