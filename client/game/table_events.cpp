/*
 * Turns table events into sounds, card flights and banners, each as a coroutine that the caller
 * awaits. Playing an event looks up its handler by name and runs it on a private copy of the
 * event. Handlers move cards laid by the last redraw, or flying copies in the flight layer, so a
 * later event such as a capture can pick up a copy that an earlier one launched. Anchors and slots
 * are in the screen's coordinates and must be converted to those of the holder before a card is
 * placed.
 */
#include "client/game/table_events.hpp"

#include <algorithm>
#include <cctype>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "client/game/banner.hpp"
#include "client/game/flight_layer.hpp"
#include "client/game/floating_text.hpp"
#include "client/game/floor_view.hpp"
#include "client/game/hand_row.hpp"
#include "client/game/status_line.hpp"
#include "client/game/table_geometry.hpp"
#include "client/game/table_snapshot.hpp"
#include "client/services/cards.hpp"
#include "client/services/layout.hpp"
#include "client/services/sfx.hpp"
#include "client/widgets/card_view.hpp"
#include "platform/anim/awaitables.hpp"
#include "platform/anim/scheduler.hpp"
#include "platform/json/loose.hpp"

namespace drovik {

namespace {

using boost::json::array;
using boost::json::object;

// Times are in seconds, distances in the units of the control positions.
constexpr double FLY_TIME = 0.24;
constexpr double TURN_HALF = 0.08;
constexpr double CAPTURE_TIME = 0.3;
constexpr double STEAL_TIME = 0.28;
constexpr double BONUS_PAUSE = 0.3;
constexpr double DEAL_FLIGHT = 0.3;
constexpr double DEAL_FADE = 0.1;
constexpr double DEAL_STAGGER = 0.04;
// The deal's flights start within this, however many cards a broken snapshot holds.
constexpr double DEAL_SPREAD_MAX = 1.2;
constexpr double SHAKE_LEG = 0.06;
constexpr float SHAKE_SWING = 6.0f;
// Each card already on a month's stack shifts the next one by this much right and down, so the
// lower cards stay partly visible.
constexpr float STACK_DX = 5.0f;
constexpr float STACK_DY = 2.0f;
// The "BONUS!" caption starts this far right of the seat's anchor.
constexpr gui::Vec2 BONUS_TEXT_OFFSET{16.0f, 0.0f};
// Shaken cards: shown at this scale in a centred row over the felt's middle.
constexpr double SHAKE_CARD_SCALE = 1.5;
constexpr float SHAKE_PITCH = 52.0f;
constexpr double SHAKE_GAP = 2.0;  // between the shown cards and the banner's band
constexpr int SHAKE_DEPTH = 5;
constexpr float CANVAS_MIDDLE = CANVAS_W / 2.0f;

const gui::Color STOP_BLUE = gui::Color::hex("#3a66c8");
const gui::Color MISSION_PURPLE = gui::Color::hex("#7046a8");

struct Special {
  std::string_view kind;
  const char* text;
};
// Kinds missing here are not lost: they appear in upper case as they came, without an exclamation
// mark.
constexpr Special SPECIAL_TEXT[] = {
    {"ppeok", "PPEOK!"},
    {"jjok", "JJOK!"},
    {"ttadak", "TTADAK!"},
    {"sseul", "SSEUL!"},
    {"ppeok_eat", "ATE THE PPEOK!"},
    {"jappeok", "OWN PPEOK!"},
    {"firstppeok", "FIRST-TURN PPEOK!"},
    {"twoppeok", "DOUBLE PPEOK!"},
    {"chongtong", "CHONGTONG!"},
};

std::string upper(std::string text) {
  // The cast to unsigned char matters: toupper is undefined for the negative values a plain char
  // may have in UTF-8 text.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string special_text(const std::string& kind) {
  for (const Special& s : SPECIAL_TEXT) {
    if (s.kind == kind) return s.text;
  }
  return upper(kind);
}

std::string stop_text(const std::string& reason) {
  if (reason == "chongtong") return "CHONGTONG!";
  if (reason == "3ppeok") return "3 PPEOKS!";
  // Also the result for "stop", the default when the event gives no reason.
  return "STOP!";
}

// The mission line from after its first ": " up to the next one: the two card names, or
// "win with" and the combination.
std::string mission_subtitle(const std::string& line) {
  // "A: B: C" and "A: B" both give "B"; a line without ": " gives an empty subtitle.
  const std::size_t first = line.find(": ");
  if (first == std::string::npos) return "";
  const std::size_t from = first + 2;
  const std::size_t next = line.find(": ", from);
  return line.substr(from, next == std::string::npos ? std::string::npos : next - from);
}

int seat_of(const object& event, std::string_view key = "seat") {
  // A missing seat reads as -1, the same value the bounds give a seat outside the table.
  return static_cast<int>(json::get_int(event, key, -1));
}

int card_of(const boost::json::value& value) {
  return static_cast<int>(json::to_int(value, -1));
}

// Where a control lies, in the screen's coordinates.
gui::Vec2 screen_pos_of(const gui::Control& screen, const gui::Control& node) {
  // Goes through canvas coordinates, as the two controls need not share a parent.
  return screen.to_local(node.to_canvas({0.0f, 0.0f}));
}

void move_to(std::shared_ptr<anim::Tween>& tween, gui::Control* card, gui::Vec2 to, double seconds,
             anim::Ease ease) {
  // The start is read now, not when the tween begins, so the card must already be in its starting
  // place and parent when this is called.
  const gui::Vec2 from = card->position();
  tween->property(
      [card, from, to](double t) {
        card->set_position({from.x + (to.x - from.x) * static_cast<float>(t),
                            from.y + (to.y - from.y) * static_cast<float>(t)});
      },
      0.0, 1.0, seconds, ease);
}

}  // namespace

TableEvents::TableEvents(Parts parts) : _parts(std::move(parts)) {}

const TableEvents::Animation* TableEvents::animation_for(std::string_view kind) {
  // Built once, on the first call, so the returned pointers stay valid. The transparent comparison
  // finds a string_view without building a string.
  static const std::map<std::string, Animation, std::less<>> ANIMATIONS{
      {"deal", &TableEvents::_deal},       {"play", &TableEvents::_play},
      {"flip", &TableEvents::_flip},       {"capture", &TableEvents::_capture},
      {"steal", &TableEvents::_steal},     {"bonus", &TableEvents::_bonus},
      {"special", &TableEvents::_special}, {"bomb", &TableEvents::_bomb},
      {"shake", &TableEvents::_shake},     {"go", &TableEvents::_go},
      {"stop", &TableEvents::_stop},       {"nagari", &TableEvents::_nagari},
      {"pass", &TableEvents::_pass},
  };
  const auto found = ANIMATIONS.find(kind);
  return found == ANIMATIONS.end() ? nullptr : &found->second;
}

// Every awaited call below takes only locals: GCC destroys some temporaries of a co_await's
// full expression twice (a ?: of strings among them), so none are left there.
anim::Task<> TableEvents::play(const object& event_ref) {
  const object event = event_ref;  // the caller's message may change while this waits
  const Animation* animation = animation_for(json::get_text_view(event, "e"));
  if (!animation) co_return;
  // The handler takes `event` by reference, also across its own waits. That holds because the copy
  // lives in this coroutine's frame until the handler is done.
  anim::Task<> running = (this->*(*animation))(event);
  co_await running;
}

anim::Task<> TableEvents::_deal(const object& event) {
  sfx().play("deal");
  // The slots are released before the redraw, and the redraw comes before the cards are collected,
  // so the list below holds the newly laid cards and not those of the previous round.
  _parts.floor.release_slots();
  _parts.redraw();
  std::vector<CardView*> order = _parts.floor.laid();
  const std::vector<CardView*>& hand = _parts.hand.laid();
  order.insert(order.end(), hand.begin(), hand.end());

  std::shared_ptr<anim::Tween> last;
  // Up to 31 cards keep the full 0.04 s step; 51 cards get 1.2 / 50 = 0.024 s. Fewer than two are
  // handled apart, as size - 1 would be zero or wrap around.
  const double stagger =
      order.size() < 2
          ? DEAL_STAGGER
          : std::min(DEAL_STAGGER, DEAL_SPREAD_MAX / static_cast<double>(order.size() - 1));
  for (std::size_t i = 0; i < order.size(); ++i) {
    CardView* card = order[i];
    // The laid place is remembered as the target before the card is moved onto the pile, converted
    // to its own parent's coordinates.
    const gui::Vec2 place = card->position();
    card->set_position(_in(*card->parent(), _parts.floor.slot_pos(TableGeometry::PILE)));
    card->set_opacity(0.0f);
    const double start = stagger * static_cast<double>(i);
    last = anim::tween(card->life());
    move_to(last, card, place, DEAL_FLIGHT, anim::Ease::LINEAR);
    // The fade runs alongside the flight, and each of the two needs the same delay: without it on
    // the fade, cards still waiting their turn would show up on the pile early.
    last->delay(start).parallel().property(
        [card](double a) { card->set_opacity(static_cast<float>(a)); }, 0.0, 1.0, DEAL_FADE);
    last->delay(start);
  }
  // The last card starts latest and all flights take equally long, so its end is the end of the
  // deal: with 20 cards, 19 * 0.04 + 0.3 = 1.06 s. An empty table has no tween to wait for.
  if (last) co_await anim::wait_tween(last);

  const auto* mission = event.if_contains("mission");
  if (mission && mission->is_object()) {
    const std::int64_t mult = json::get_int(mission->get_object(), "mult");
    const std::string title = "MISSION x" + std::to_string(mult);
    // The names come from the status line's text, read after the redraw above, not from the event.
    const std::string subtitle = mission_subtitle(_parts.status.text());
    anim::Task<> banner = _banner(title, subtitle, MISSION_PURPLE, 0.9);
    co_await banner;
  }
  // A missing multiplier counts as 1, and an ordinary round shows no banner.
  const std::int64_t mult = json::get_int(event, "mult", 1);
  if (mult > 1) {
    const std::string title = "x" + std::to_string(mult) + " ROUND";
    const std::string subtitle = "Nagari bonus: this round pays x" + std::to_string(mult);
    anim::Task<> banner = _banner(title, subtitle, UiTheme::BAD, 0.8);
    co_await banner;
  }
}

anim::Task<> TableEvents::_play(const object& event) {
  sfx().play("card");
  const int card = static_cast<int>(json::get_int(event, "card", -1));
  // Must come before the flight: it hides the hand card, so that the card is not seen twice, and
  // yields the starting point.
  const gui::Vec2 from = _leave_hand(card, seat_of(event));
  std::shared_ptr<anim::Tween> flight = _fly_to_floor(card, from, true);
  co_await anim::wait_tween(flight);
}

anim::Task<> TableEvents::_flip(const object& event) {
  sfx().play("flip", 0.8);
  const int card = static_cast<int>(json::get_int(event, "card", -1));
  // Flies face down from the pile and turns over after landing, so the wait is 0.24 + 2 * 0.08 =
  // 0.4 s.
  std::shared_ptr<anim::Tween> flight =
      _fly_to_floor(card, _parts.floor.slot_pos(TableGeometry::PILE), false);
  co_await anim::wait_tween(flight);
}

anim::Task<> TableEvents::_capture(const object& event) {
  sfx().play("capture");
  const int seat = seat_of(event);
  std::shared_ptr<anim::Tween> last;
  for (const auto& entry : json::get_list(event, "cards")) {
    const int card = card_of(entry);
    CardView* node = _node_for(card);
    // A card neither flying nor on the floor is skipped, and the others still move.
    if (!node) continue;
    // The card joins the flight layer before its move is set up, because the move takes its start
    // from the position there and its target is converted to that layer.
    _parts.flights.take(*node);
    last = anim::tween(node->life());
    move_to(last, node, _in(_parts.flights, _capture_anchor(seat, card)), CAPTURE_TIME,
            anim::Ease::QUAD_IN);
  }
  // The flights start together and last equally long, so waiting for the last one covers them all.
  if (last) co_await anim::wait_tween(last);
}

anim::Task<> TableEvents::_steal(const object& event) {
  sfx().play("steal");
  const int card = static_cast<int>(json::get_int(event, "card", -1));
  // The copy starts where the robbed seat keeps cards of this kind and lands at the matching place
  // of the other seat.
  CardView* copy = _parts.flights.launch_stolen(
      card, _in(_parts.flights, _capture_anchor(seat_of(event, "from"), card)));
  auto tween = anim::tween(copy->life());
  move_to(tween, copy, _in(_parts.flights, _capture_anchor(seat_of(event, "to"), card)), STEAL_TIME,
          anim::Ease::LINEAR);
  co_await anim::wait_tween(tween);
}

anim::Task<> TableEvents::_bonus(const object& event) {
  sfx().play("coin");
  // The caption is not awaited; the next event may start after the pause while it is still
  // floating.
  float_text(_parts.effects, _seat_anchor(seat_of(event)) + BONUS_TEXT_OFFSET, "BONUS!",
             UiTheme::GOLD);
  co_await anim::wait(BONUS_PAUSE);
}

anim::Task<> TableEvents::_special(const object& event) {
  const std::string kind = json::get_text(event, "kind");
  std::string title = special_text(kind);
  if (json::has(event, "pts")) title += " +" + std::to_string(json::get_int(event, "pts"));
  const std::string subtitle = _parts.snapshot.seat_name(seat_of(event));
  // "twoppeok" gets the bad colour, but "ppeok_eat" does not, as that one is a gain for the seat.
  const bool ppeok = kind.find("ppeok") != std::string::npos && kind != "ppeok_eat";
  const gui::Color color = ppeok ? UiTheme::BAD : UiTheme::ACCENT;
  sfx().play(kind == "ppeok" ? "ppeok" : "special");
  anim::Task<> banner = _banner(title, subtitle, color, Banner::DEFAULT_HOLD);
  co_await banner;
}

anim::Task<> TableEvents::_bomb(const object& event) {
  sfx().play("bomb");
  const int seat = seat_of(event);
  for (const auto& entry : json::get_list(event, "cards")) {
    const int card = card_of(entry);
    // The tween is not awaited. Each launched copy counts towards its month's stack, so the next
    // card of that month lands one step further along.
    _fly_to_floor(card, _leave_hand(card, seat), true);  // they land under the banner
  }
  const std::string subtitle = _parts.snapshot.seat_name(seat);
  anim::Task<> banner = _banner("BOMB!", subtitle, UiTheme::BAD, Banner::DEFAULT_HOLD);
  co_await banner;
}

anim::Task<> TableEvents::_shake(const object& event) {
  sfx().play("shake");
  // A reference into the event, valid across the wait below because the caller holds its copy
  // until this ends.
  const array& shown = json::get_list(event, "cards");
  auto made = std::make_unique<gui::Control>();
  made->set_depth(SHAKE_DEPTH);
  made->set_mouse_filter(gui::MouseFilter::IGNORE);
  gui::Control* holder = _parts.effects.add_child(std::move(made));
  // Centres the row: three cards start 78 left of the middle, at -78, -26 and 26, each taking a
  // pitch of 52.
  const float first = CANVAS_MIDDLE - SHAKE_PITCH / 2.0f * static_cast<float>(shown.size());
  // Clear above the banner's band, which would otherwise cover all but their top edge; never
  // above the felt.
  const double band_top = _parts.geometry.felt_mid() - Banner::BAND_H / 2.0;
  const float top = static_cast<float>(std::max(
      _parts.geometry.FELT_Y, band_top - SHAKE_GAP - TableGeometry::CARD_H * SHAKE_CARD_SCALE));
  for (std::size_t i = 0; i < shown.size(); ++i) {
    auto card = CardView::make(card_of(shown[i]), SHAKE_CARD_SCALE);
    card->set_position({first + SHAKE_PITCH * static_cast<float>(i), top});
    holder->add_child(std::move(card));
  }
  auto wobble = anim::tween(holder->life());
  const auto set_x = [holder](double x) { holder->set_position({static_cast<float>(x), 0.0f}); };
  // Five legs of 0.06 s swing the whole row and bring it back to 0. This runs beside the banner
  // and is not awaited.
  wobble->property(set_x, 0.0, SHAKE_SWING, SHAKE_LEG)
      .property(set_x, SHAKE_SWING, -SHAKE_SWING, SHAKE_LEG)
      .property(set_x, -SHAKE_SWING, SHAKE_SWING, SHAKE_LEG)
      .property(set_x, SHAKE_SWING, -SHAKE_SWING, SHAKE_LEG)
      .property(set_x, -SHAKE_SWING, 0.0, SHAKE_LEG);

  const std::string subtitle = _parts.snapshot.seat_name(seat_of(event)) + "  x2";
  anim::Task<> banner = _banner("SHAKE!", subtitle, UiTheme::ACCENT, 0.7);
  co_await banner;
  // The shown cards are children of the holder and go with it, once the banner is gone.
  holder->queue_free();
}

anim::Task<> TableEvents::_go(const object& event) {
  sfx().play("go");
  const std::string title = std::to_string(json::get_int(event, "n")) + " GO!";
  const std::string subtitle = _parts.snapshot.seat_name(seat_of(event));
  anim::Task<> banner = _banner(title, subtitle, UiTheme::BAD, 1.0);
  co_await banner;
}

anim::Task<> TableEvents::_stop(const object& event) {
  sfx().play("stop");
  const std::string title = stop_text(json::get_text(event, "reason", "stop"));
  const std::string subtitle = _parts.snapshot.seat_name(seat_of(event));
  anim::Task<> banner = _banner(title, subtitle, STOP_BLUE, 0.8);
  co_await banner;
}

anim::Task<> TableEvents::_nagari(const object&) {
  anim::Task<> banner = _banner("NAGARI", "No winner: next round pays double", UiTheme::MUTED, 0.9);
  co_await banner;
}

anim::Task<> TableEvents::_pass(const object&) {
  sfx().play("click", 0.5);
  // Nothing to wait for: the event ends at once while the click sounds.
  co_return;
}

std::shared_ptr<anim::Tween> TableEvents::_fly_to_floor(int card, gui::Vec2 from, bool face_up) {
  const int month = cards().month(card);
  const gui::Vec2 slot = _parts.floor.slot_pos(_parts.floor.slot_for_month(month));
  // Counted before the launch below, or the new copy would count itself. Cards still in flight
  // count too, as the floor shows only the last redraw: two on the floor and one flying give an
  // offset of 15 right and 6 down.
  const int count = _parts.floor.count_in_month(month) + _parts.flights.count_in_month(month);
  const gui::Vec2 target =
      slot + gui::Vec2{STACK_DX * static_cast<float>(count), STACK_DY * static_cast<float>(count)};

  // The copy carries its real card for later lookups and shows -1, the face-down id, until it is
  // turned.
  CardView* copy = _parts.flights.launch(card, face_up ? card : -1, _in(_parts.flights, from));
  auto tween = anim::tween(copy->life());
  move_to(tween, copy, _in(_parts.flights, target), FLY_TIME, anim::Ease::QUAD_OUT);
  // It lands, then a face-down copy turns over where it lies.
  tween->callback([] { sfx().play("slap", 0.5); });
  if (!face_up) {
    // The turn narrows the card to nothing, changes its face while it has no width, then widens it
    // again, so the change itself is never seen.
    auto set_width = [copy](double w) { copy->set_scale({static_cast<float>(w), 1.0f}); };
    tween->property(set_width, 1.0, 0.0, TURN_HALF)
        .callback([copy, card] { copy->id = card; })
        .property(set_width, 0.0, 1.0, TURN_HALF);
  }
  return tween;
}

gui::Vec2 TableEvents::_leave_hand(int card, int seat) {
  CardView* in_hand = _parts.hand.card(card);
  // A card that is not in the shown hand flies from its seat's anchor instead.
  if (!in_hand) return _seat_anchor(seat);
  in_hand->hide();
  return screen_pos_of(_parts.screen, *in_hand);
}

// The texts are taken by value so that they live in the coroutine's frame; references to a
// caller's temporaries could dangle across the wait.
anim::Task<> TableEvents::_banner(std::string text, std::string subtitle, gui::Color color,
                                  double hold) {
  std::shared_ptr<anim::Tween> shown =
      Banner::show(_parts.effects, _parts.geometry.felt_mid(), text, subtitle, color, hold);
  co_await anim::wait_tween(shown);
}

CardView* TableEvents::_node_for(int card) const {
  // The flying copy goes first: a card just played or flipped has a copy before the floor is
  // redrawn with it.
  if (CardView* copy = _parts.flights.copy_of(card)) return copy;
  return _parts.floor.card(card);
}

gui::Vec2 TableEvents::_seat_anchor(int seat) const {
  return _parts.geometry.seat_anchor(seat, _parts.snapshot.me());
}

gui::Vec2 TableEvents::_capture_anchor(int seat, int card) const {
  // The card's kind picks the spot within the seat's captured cards, so a flight ends at the group
  // the card belongs to.
  return _parts.geometry.capture_anchor(seat, cards().kind(card), _parts.snapshot.me());
}

gui::Vec2 TableEvents::_in(const gui::Control& holder, gui::Vec2 screen_point) const {
  return holder.to_local(_parts.screen.to_canvas(screen_point));
}

}  // namespace drovik
