/*
 * Builds the strip of controls above the table once, then rewrites its texts from each snapshot
 * handed to it. The constructor creates the labels and keeps plain pointers to them, while the
 * control tree holds the objects. Later updates change only text and colour, never the layout.
 * Until the first update the status line reads as joining.
 */
#include "client/game/top_band.hpp"

#include <memory>
#include <utility>

#include "client/game/table_controls.hpp"
#include "client/game/table_snapshot.hpp"
#include "client/game/table_text.hpp"
#include "client/ui/screen.hpp"
#include "platform/gui/button.hpp"
#include "platform/gui/label.hpp"
#include "platform/gui/panel.hpp"
#include "platform/json/loose.hpp"

namespace drovik {

namespace {

constexpr gui::Rect2 BACK_ARROW{4.0f, 5.0f, 32.0f, 30.0f};
constexpr gui::Vec2 STATUS_AT{42.0f, 9.0f};
constexpr gui::Vec2 ROUND_AT{42.0f, 23.0f};
constexpr gui::Vec2 LINE_SIZE{196.0f, 10.0f};
constexpr gui::Rect2 PURSE{244.0f, 8.0f, 110.0f, 24.0f};
constexpr gui::Rect2 PURSE_COIN{4.0f, 6.0f, 12.0f, 12.0f};
constexpr gui::Vec2 PURSE_TEXT_AT{18.0f, 8.0f};
constexpr gui::Vec2 PURSE_TEXT_SIZE{86.0f, 10.0f};

}  // namespace

TopBand::TopBand(Screen& screen, double safe_top, std::function<void()> leave) {
  set_mouse_filter(gui::MouseFilter::IGNORE);
  set_size(screen.size());
  auto band = std::make_unique<gui::ColorRect>(UiTheme::INK);
  // Starts above the origin so the ink also covers the safe area: with a safe top of 20 it runs
  // from -20 down to 40.
  band->set_rect({0.0f, static_cast<float>(-safe_top), screen.size().x,
                  static_cast<float>(safe_top) + HEIGHT});
  band->set_mouse_filter(gui::MouseFilter::IGNORE);
  add_child(std::move(band));

  auto arrow = screen.button("<", UiTheme::PANEL_HI, 12);
  arrow->set_rect(BACK_ARROW);
  // The connection is tied to the arrow's own life token.
  arrow->pressed.connect(arrow->life(), std::move(leave));
  add_child(std::move(arrow));

  _status = screen.add_label("JOINING...", STATUS_AT, 8, UiTheme::GOLD, true, this);
  _status->set_clip_text(true);
  _status->set_size(LINE_SIZE);
  _round = screen.add_label("", ROUND_AT, 8, UiTheme::MUTED, true, this);
  _round->set_clip_text(true);
  _round->set_size(LINE_SIZE);

  gui::Panel* purse =
      flat_box(*this, PURSE, UiTheme::FIELD, UiTheme::darken(UiTheme::GOLD, 0.35f), 2, 0);
  screen.tex_rect(Screen::icon("coin"), PURSE_COIN, purse);
  // The coin and this label are children of the purse box, so their positions count from its
  // corner.
  _coins = screen.add_label("", PURSE_TEXT_AT, 8, UiTheme::TEXT, true, purse);
  _coins->set_clip_text(true);
  _coins->set_horizontal_alignment(gui::HAlign::RIGHT);
  _coins->set_size(PURSE_TEXT_SIZE);
}

void TopBand::show(const TableSnapshot& snapshot, std::int64_t coins_fallback) {
  const boost::json::object& st = snapshot.state();
  _status->set_text(table_text::status(json::get_object(st, "room")));

  const std::int64_t table_mult = json::get_int(st, "mult", 1);
  // The round's own multiplier goes first, then the table's, then 1.
  const std::int64_t mult =
      snapshot.has_view() ? json::get_int(snapshot.view(), "mult", table_mult) : table_mult;
  _round->set_text(table_text::round(json::get_int(st, "round"), mult));
  // Set on every update, so the red goes away once the multiplier is back to 1.
  _round->set_color(mult > 1 ? UiTheme::BAD : UiTheme::MUTED);

  const boost::json::object& seat = snapshot.my_seat();
  // Tests for the field, not its value, so a seat with 0 coins shows 0 and not the fallback.
  _coins->set_text(
      UiTheme::num(json::has(seat, "coins") ? json::get_int(seat, "coins") : coins_fallback));
}

}  // namespace drovik
