#pragma once

#include <string>
#include <vector>

#include "client/ui/screen.hpp"

namespace drovik {

namespace gui {
class LineEdit;
class HSlider;
}  // namespace gui

// The player's profile, the sound settings, the way to the rules, the move of an account to
// another device, and the credits. Without an account (opened from onboarding to enter a
// transfer code) it shows only what makes sense without a player and leads back to onboarding.
class MoreScreen : public Screen {
 public:
  static constexpr int NAME_LIMIT = 14;
  static constexpr double VOLUME_STEP = 0.05;

  const char* kind() const override { return "MoreScreen"; }
  void build() override;

  // Sends the name field (trimmed) and the chosen avatar, then refreshes the snapshot.
  anim::Task<> _save_profile();
  // Claims the typed transfer code for this device and opens home with the restored account.
  anim::Task<> _restore();
  // Asks the server for a code that moves this account to another device.
  anim::Task<> _get_code();
  // Marks the chosen avatar with a gold frame.
  void _mark();

  // The credits line with the version filled in.
  static std::string credits_text();
  // Text without leading and trailing whitespace.
  static std::string trimmed(const std::string& text);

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

 private:
  gui::Control* _section(gui::Control& list, const std::string& title, float height);
  void _profile_section(gui::Control& list);
  void _sound_section(gui::Control& list);
  void _help_section(gui::Control& list);
  void _transfer_section(gui::Control& list);
  gui::HSlider* _volume_row(gui::Control& section, const std::string& caption, float y,
                            double value);
};

}  // namespace drovik
