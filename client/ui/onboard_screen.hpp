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

  // Creates the account from the form and opens home; on failure shows why and lets the
  // player try again. START does the same; self-play calls it with the pre-filled form.
  anim::Task<> start();

  // The form as drawn: the name field, the avatar tiles (in avatar order), START.
  gui::LineEdit& name_field() const { return *_name; }
  const std::vector<gui::Button*>& avatar_tiles() const { return _tiles; }
  gui::Button& start_button() const { return *_go; }
  // The avatar chosen now.
  int avatar() const { return _avatar; }

 private:
  void _build_form(float top);
  // Selects avatar i and restyles every tile.
  void _pick(int i);

  gui::LineEdit* _name = nullptr;
  int _avatar = 0;
  std::vector<gui::Button*> _tiles;
  gui::Button* _go = nullptr;
};

// A default player name: a word of a short list followed by a number from 100 to 999.
std::string random_player_name();

}  // namespace drovik
