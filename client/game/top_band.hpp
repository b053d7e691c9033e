#pragma once

#include <cstdint>
#include <functional>

#include "platform/gui/control.hpp"

namespace drovik {

namespace gui {
class Label;
}

class Screen;
class TableSnapshot;

// The band over the table: the "<" that leaves, the room and its stake, the round with its
// nagari multiplier, and the player's coins at this table.
class TopBand : public gui::Control {
 public:
  static constexpr float HEIGHT = 40.0f;

  // Builds the band on `screen` (safe top `safe_top` above its origin); "<" calls `leave`.
  TopBand(Screen& screen, double safe_top, std::function<void()> leave);
  const char* kind() const override { return "TopBand"; }

  void show(const TableSnapshot& snapshot, std::int64_t coins_fallback);

  // The room line, the round line (red while a nagari multiplier holds) and the coins box.
  const gui::Label& status() const { return *_status; }
  const gui::Label& round() const { return *_round; }
  const gui::Label& coins() const { return *_coins; }

 private:
  gui::Label* _status = nullptr;
  gui::Label* _round = nullptr;
  gui::Label* _coins = nullptr;
};

}  // namespace drovik
