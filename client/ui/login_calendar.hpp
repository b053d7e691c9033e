#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <boost/json.hpp>

#include "platform/gui/panel.hpp"

namespace drovik {

// The seven rewards of a login record that carries no cycle of its own.
inline constexpr std::array<std::int64_t, 7> DEFAULT_LOGIN_CYCLE = {10000, 15000, 20000, 25000,
                                                                    30000, 40000, 100000};

// The rewards of each day of a login record's cycle, first day first.
std::vector<std::int64_t> login_cycle(const boost::json::object& login);

// One day tile of the login calendar: its frame, caption, icon and reward, and a check mark
// drawn over everything when the day is past.
class LoginDayTile : public gui::Panel {
 public:
  static constexpr float W = 72.0f;
  static constexpr float H = 82.0f;
  static constexpr float FADED = 0.55f;

  // `day` counts from 0; `today` is the cycle position of today.
  LoginDayTile(int day, int today, bool can_claim, std::int64_t reward, bool last);
  const char* kind() const override { return "LoginDayTile"; }

  int day() const { return _day; }
  bool today() const { return _today; }
  // Collected already: before today, or today once it was claimed.
  bool past() const { return _past; }

 private:
  int _day;
  bool _today;
  bool _past;
};

}  // namespace drovik
