#pragma once

#include <boost/json/object.hpp>
#include <string>

#include "platform/gui/control.hpp"

namespace drovik {

class BalanceChart;
class Screen;

// The player's record at a glance, from GET /api/rounds/stats: rounds played and won per mode,
// the best round's coins, the longest winning streak, and the balance over the newest rounds.
class StatsPanel : public gui::Control {
 public:
  static constexpr float HEIGHT = 150.0f;
  StatsPanel(Screen& screen, float width, const boost::json::object& stats);
  const char* kind() const override { return "StatsPanel"; }

  const BalanceChart& chart() const { return *_chart; }

  // "+1,200", "-300", "0".
  static std::string coins_text(std::int64_t coins);

 private:
  BalanceChart* _chart = nullptr;
};

}  // namespace drovik
