/*
 * Shows the daily login rewards as tiles on a card in a dimmed layer and claims today's when the
 * player taps. login_calendar() reads the login record once, builds the card, then checks each
 * frame whether the button was tapped or the layer is gone. A successful claim refreshes the store
 * before the layer is freed, so the caller's redraw sees the new state. The layer can vanish
 * during a wait, so its life token is tested before the layer is touched again.
 */
#include "client/ui/login_calendar.hpp"

#include <memory>
#include <string>

#include "client/services/net.hpp"
#include "client/services/store.hpp"
#include "client/services/ui_theme.hpp"
#include "client/ui/screen.hpp"
#include "platform/anim/awaitables.hpp"
#include "platform/anim/scheduler.hpp"
#include "platform/gui/button.hpp"
#include "platform/gui/canvas.hpp"
#include "platform/gui/label.hpp"
#include "platform/gui/texture_rect.hpp"
#include "platform/json/loose.hpp"

namespace drovik {
namespace {

constexpr float PANEL_X = 14.0f;
constexpr float PANEL_Y = 140.0f;
constexpr float PANEL_W = 332.0f;
constexpr float PANEL_H = 324.0f;
constexpr float INNER_X = 14.0f;
// 332 - 2 * 14 = 304, the width shared by the note and the button.
constexpr float INNER_W = PANEL_W - 2.0f * INNER_X;
// Inside a day tile: the caption starts below the check mark, so the mark never covers the day.
constexpr float CAPTION_Y = 16.0f;
constexpr float ICON_Y = 33.0f;
constexpr float REWARD_Y = 63.0f;
const gui::Color TODAY_FILL = gui::Color::hex("#2a3a5a");
const gui::Color DAY_FILL = gui::Color::hex("#141a2c");
const char* NOTE =
    "Log in every day: the 7th day is a big chest. Missing a day starts the week over.";

// The pattern takes a single %lld, which needs a long long; std::int64_t may be a plain long,
// hence the cast.
std::string format_int(const char* pattern, std::int64_t value) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, static_cast<long long>(value));
  return text;
}

gui::Label* centred(gui::Control& holder, const std::string& text, float y, int size,
                    gui::Color color, bool small) {
  auto out = ui_theme().label(text, size, color, small);
  out->set_horizontal_alignment(gui::HAlign::CENTER);
  out->set_rect({0.0f, y, holder.size().x, 0.0f});
  return holder.add_child(std::move(out));
}

// The check mark of a collected day, drawn above the tile's contents.
std::unique_ptr<gui::Control> check_mark() {
  auto mark = std::make_unique<gui::Control>();
  mark->set_mouse_filter(gui::MouseFilter::IGNORE);
  mark->set_size({LoginDayTile::W, LoginDayTile::H});
  mark->on_draw = [](gui::Canvas& canvas) {
    // In tile coordinates. The lowest point is at y 13, and half of the 3-unit stroke brings it to
    // about 14.5, still above the caption at 16.
    const gui::Vec2 points[] = {{52.0f, 9.0f}, {56.0f, 13.0f}, {64.0f, 4.0f}};
    canvas.draw_polyline(points, UiTheme::GOOD, 3.0f);
  };
  return mark;
}

}  // namespace

// A missing or non-array cycle gives the default rewards. An empty array is taken as it is and
// gives a calendar without tiles.
std::vector<std::int64_t> login_cycle(const boost::json::object& login) {
  const auto found = login.find("cycle");
  if (found == login.end() || !found->value().is_array()) {
    return {DEFAULT_LOGIN_CYCLE.begin(), DEFAULT_LOGIN_CYCLE.end()};
  }
  std::vector<std::int64_t> out;
  for (const auto& reward : found->value().as_array()) out.push_back(json::to_int(reward));
  return out;
}

// Days count from 0, captions from 1. With today at 2 and the reward open, days 0 and 1 are
// checked and day 2 is not; once can_claim is false, day 2 is checked as well but not faded.
LoginDayTile::LoginDayTile(int day, int today, bool can_claim, std::int64_t reward, bool last)
    : _day(day), _today(day == today), _past(day < today || (day == today && !can_claim)) {
  set_mouse_filter(gui::MouseFilter::IGNORE);
  set_size({W, H});
  add_style_override("panel", _today ? UiTheme::box(TODAY_FILL, UiTheme::GOLD, 2, 0, 0)
                                     : UiTheme::box(DAY_FILL, UiTheme::INK, 1, 0, 0));
  if (_today) {
    centred(*this, "TODAY", CAPTION_Y, 8, UiTheme::GOLD, true);
  } else {
    centred(*this, format_int("DAY %lld", day + 1), CAPTION_Y, 8, UiTheme::MUTED, true);
  }
  auto image = std::make_unique<gui::TextureRect>(Screen::icon(last ? "chest" : "coin"));
  image->set_mouse_filter(gui::MouseFilter::IGNORE);
  image->set_rect({(W - 24.0f) / 2.0f, ICON_Y, 24.0f, 24.0f});
  add_child(std::move(image));
  centred(*this, UiTheme::short_num(reward), REWARD_Y, 8, UiTheme::TEXT, true);
  if (_past) add_child(check_mark());
  // Collected days step back; today stays bright even once it is collected.
  if (_past && !_today) set_opacity(FADED);
}

anim::Task<> Screen::login_calendar() {
  // A copy, so that a snapshot refresh while this chain waits cannot change the record the card
  // was built from.
  const boost::json::object login = json::get_object(store().me, "login");
  const std::vector<std::int64_t> cycle = login_cycle(login);
  const int today = static_cast<int>(json::get_int(login, "day"));
  const bool can_claim = json::get_flag(login, "canClaim");

  gui::Control* layer = dim_layer(0.65f);
  const core::LifeToken layer_alive = layer->life();
  // In the layer's coordinates, which start at the canvas top.
  gui::Panel* card = panel({PANEL_X, static_cast<float>(PANEL_Y + mid + T), PANEL_W, PANEL_H},
                           UiTheme::PANEL, UiTheme::GOLD, layer);
  centred(*card, "DAILY LOGIN", 14.0f, 16, UiTheme::GOLD, true);
  centred(*card,
          format_int("%lld days total", json::get_int(login, "total")) + " \xC2\xB7 " +
              format_int("%lld in a row", json::get_int(login, "streak")),
          36.0f, 8, UiTheme::MUTED, true);

  for (std::size_t d = 0; d < cycle.size(); ++d) {
    const int column = static_cast<int>(d % 4);
    const int row = static_cast<int>(d / 4);
    auto tile = std::make_unique<LoginDayTile>(static_cast<int>(d), today, can_claim, cycle[d],
                                               d + 1 == cycle.size());
    // Four tiles to a row, with the second shifted by 38, about half the 77 pitch, which centres a
    // row of three under four. The first row sits at x 14, 91, 168 and 245, y 54; the fifth tile
    // (d = 4) lands at x 52, y 142.
    tile->set_position({14.0f + column * 77.0f + row * 38.0f, 54.0f + row * 88.0f});
    card->add_child(std::move(tile));
  }

  auto note = ui_theme().label(NOTE, 8, UiTheme::MUTED, true);
  note->set_horizontal_alignment(gui::HAlign::CENTER);
  note->set_autowrap(true);
  // The width given here is what autowrap breaks the note at.
  note->set_rect({INNER_X, 232.0f, INNER_W, 0.0f});
  card->add_child(std::move(note));

  auto action =
      can_claim ? button("Collect", UiTheme::GOOD, 16) : button("Close", UiTheme::PANEL_HI, 16);
  action->set_rect({INNER_X, 272.0f, INNER_W, 38.0f});
  // Held by both the handler and this coroutine, so the flag lives as long as either of them.
  auto tapped = std::make_shared<bool>(false);
  gui::Button* placed = card->add_child(std::move(action));
  placed->pressed.connect(placed->life(), [placed, tapped, can_claim] {
    if (*tapped) return;
    *tapped = true;
    // Disabled at once, so a second tap cannot send a second claim.
    if (can_claim) placed->set_disabled(true);
  });

  while (!*tapped && core::alive(layer_alive)) co_await anim::next_frame();
  // With the layer gone the chain ends without a claim, even if a tap came just before.
  if (!core::alive(layer_alive)) co_return;
  if (!can_claim) {
    layer->queue_free();
    co_return;
  }

  // From here the chain runs only while this screen is shown: the scheduler drops it otherwise.
  const ApiResult claim = co_await network().post("/api/login/claim");
  if (!claim.ok) {
    toast(Net::error_text(claim), UiTheme::BAD);
    if (core::alive(layer_alive)) layer->queue_free();
    co_return;
  }
  co_await network().refresh();
  if (core::alive(layer_alive)) layer->queue_free();
  // Not awaited: the caller redraws beneath the popup, which closes on its own OK.
  anim::spawn(life(),
              reward_popup(format_int("DAY %lld REWARD", json::get_int(claim.data, "day") + 1),
                           json::get_int(claim.data, "reward"),
                           format_int("Streak: %lld days", json::get_int(claim.data, "streak"))));
}

}  // namespace drovik
