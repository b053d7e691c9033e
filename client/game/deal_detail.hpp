#pragma once
// What the deal check found, over the result panel: the commitment, the server seed, every
// seat's client seed and each check with its answer. A tap anywhere closes it.

#include "client/game/deal_check.hpp"
#include "platform/gui/panel.hpp"

namespace drovik {

class Screen;

class DealDetail : public gui::ColorRect {
 public:
  static constexpr float WIDTH = 336.0f;
  static constexpr float LINE = 12.0f;
  static constexpr std::size_t HEX_PER_LINE = 32;

  // Builds the sheet into `holder` (which spans the canvas from the top of the safe band).
  static DealDetail* open(Screen& screen, gui::Control& holder, const DealVerdict& verdict,
                          const std::vector<std::string>& seat_names);

  const char* kind() const override { return "DealDetail"; }

 private:
  DealDetail();
};

}  // namespace drovik
