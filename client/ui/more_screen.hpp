#pragma once

#include <string>
#include <vector>

#include "client/ui/screen.hpp"

namespace drovik {

namespace gui {
class LineEdit;
class HSlider;
}  // namespace gui

class MyRounds;
class TouchScroll;

// The player's profile, the sound settings, the display settings (kind marks), the player's
// rounds with their stats (each opens its replay), the way to the rules, the move of an account
// to another device, and the credits. Without an account (opened from
// onboarding to enter a transfer code) it shows only what makes sense without a player and leads
// back to onboarding.
class MoreScreen : public Screen {
 public:
  static constexpr int NAME_LIMIT = 14;
  static constexpr double VOLUME_STEP = 0.05;

  const char* kind() const override { return "MoreScreen"; }
  void build() override;

  // The credits line with the version filled in.
  static std::string credits_text();
  // Text without leading and trailing whitespace.
  static std::string trimmed(const std::string& text);

  // The controls as drawn. The profile's (name field, avatar tiles, SAVE) exist only with an
  // account: nothing, or no tiles, without one.
  bool has_account() const { return _has_account; }
  gui::LineEdit* name_field() const { return _name; }
  const std::vector<gui::Button*>& avatar_tiles() const { return _tiles; }
  gui::Button* save_button() const { return _save; }
  // The avatar chosen now.
  int avatar() const { return _avatar; }
  gui::HSlider& effects_slider() const { return *_effects; }
  gui::HSlider& music_slider() const { return *_music; }
  // "ON" or "OFF": the kind marks on every card, kept in the save file.
  gui::Button& kind_marks_button() const { return *_kind_marks; }
  gui::LineEdit& code_field() const { return *_code; }
  // The code this account was given to move it, "" before one was asked for.
  const gui::Label& code_label() const { return *_code_label; }
  gui::Button& get_code_button() const { return *_get_code_button; }
  gui::Button& restore_button() const { return *_restore_button; }
  // MY ROUNDS, with an account only.
  MyRounds* rounds() const { return _rounds; }

 private:
  // Sends the name field (trimmed) and the chosen avatar, then refreshes the snapshot.
  anim::Task<> _save_profile();
  // Claims the typed transfer code for this device and opens home with the restored account.
  anim::Task<> _restore();
  // Asks the server for a code that moves this account to another device.
  anim::Task<> _get_code();
  // Marks the chosen avatar with a gold frame.
  void _mark();
  gui::Control* _section(gui::Control& list, const std::string& title, float height);
  void _profile_section(gui::Control& list);
  void _sound_section(gui::Control& list);
  void _display_section(gui::Control& list);
  void _show_kind_marks_switch();
  void _rounds_section(gui::Control& list);
  void _help_section(gui::Control& list);
  void _transfer_section(gui::Control& list);
  gui::HSlider* _volume_row(gui::Control& section, const std::string& caption, float y,
                            double value);

  bool _has_account = false;
  int _avatar = 0;
  gui::LineEdit* _name = nullptr;
  std::vector<gui::Button*> _tiles;
  gui::LineEdit* _code = nullptr;
  gui::Label* _code_label = nullptr;
  gui::Button* _save = nullptr;
  gui::Button* _get_code_button = nullptr;
  gui::Button* _restore_button = nullptr;
  gui::HSlider* _effects = nullptr;
  gui::HSlider* _music = nullptr;
  gui::Button* _kind_marks = nullptr;
  MyRounds* _rounds = nullptr;
  TouchScroll* _scroll = nullptr;
};

}  // namespace drovik
