// The event animations: each event of an update is played over the cards of the previous redraw
// before the table is redrawn from the new snapshot. Flying cards are left where they land; the
// next redraw discards them.

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/game/banner.hpp"
#include "client/game/card_view.hpp"
#include "client/game/floating_text.hpp"
#include "client/game/table_screen.hpp"
#include "client/services/cards.hpp"
#include "client/services/sfx.hpp"
#include "platform/anim/awaitables.hpp"
#include "platform/anim/scheduler.hpp"
#include "platform/gui/label.hpp"
#include "platform/json/loose.hpp"

namespace drovik {
namespace {

using boost::json::array;
using boost::json::object;

constexpr double FLY_TIME = 0.24;
constexpr double TURN_HALF = 0.08;
constexpr double CAPTURE_TIME = 0.3;
constexpr double STEAL_TIME = 0.28;
constexpr double BONUS_PAUSE = 0.3;
constexpr double DEAL_FLIGHT = 0.3;
constexpr double DEAL_FADE = 0.1;
constexpr double DEAL_STAGGER = 0.04;
constexpr double SHAKE_LEG = 0.06;
constexpr float STACK_DX = 5.0f;
constexpr float STACK_DY = 2.0f;
// Ghosts are keyed by card id, but the copy of a stolen card gets a key from here downwards. Such
// a key can't replace a card's own ghost, and the key >= 0 test in _fly_to_floor leaves it out of
// the floor stacks.
constexpr int STEAL_KEY_BASE = -1000;

const gui::Color STOP_BLUE = gui::Color::hex("#3a66c8");
const gui::Color MISSION_PURPLE = gui::Color::hex("#7046a8");

struct Special {
  std::string_view kind;
  const char* text;
};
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
  // The cast to unsigned char matters: std::toupper is undefined for a negative char, which bytes
  // outside ASCII can be.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// A kind that the table doesn't list still gets a banner, with its own name in capitals.
std::string special_text(const std::string& kind) {
  for (const Special& s : SPECIAL_TEXT) {
    if (s.kind == kind) return s.text;
  }
  return upper(kind);
}

std::string stop_text(const std::string& reason) {
  if (reason == "chongtong") return "CHONGTONG!";
  if (reason == "3ppeok") return "3 PPEOKS!";
  return "STOP!";
}

// The mission line from after its first ": " up to the next one: the two card names, or
// "win with" and the combination.
std::string mission_subtitle(const std::string& line) {
  // "A: B: C" gives "B", and so does "A: B", where the second search finds nothing and the rest of
  // the line is taken. Without a first separator the result is empty.
  const std::size_t first = line.find(": ");
  if (first == std::string::npos) return "";
  const std::size_t from = first + 2;
  const std::size_t next = line.find(": ", from);
  return line.substr(from, next == std::string::npos ? std::string::npos : next - from);
}

int seat_of(const object& event, std::string_view key = "seat") {
  return static_cast<int>(json::get_int(event, key, -1));
}

// A point given in the screen's coordinates, in those of `holder` (all layers share the
// screen's origin, but a holder may sit elsewhere).
gui::Vec2 screen_point_in(const gui::Control& screen, const gui::Control& holder, gui::Vec2 p) {
  return holder.to_local(screen.to_canvas(p));
}

// Where a control lies, in the screen's coordinates.
gui::Vec2 screen_pos_of(const gui::Control& screen, const gui::Control& node) {
  return screen.to_local(node.to_canvas({0.0f, 0.0f}));
}

void move_to(std::shared_ptr<anim::Tween>& tween, gui::Control* card, gui::Vec2 to, double seconds,
             anim::Ease ease) {
  // The start is read here, when the step is added, and not when it begins to run. The card must
  // therefore already stand at its starting point, in the same parent's coordinates as the goal.
  const gui::Vec2 from = card->position();
  tween->property(
      [card, from, to](double t) {
        card->set_position({from.x + (to.x - from.x) * static_cast<float>(t),
                            from.y + (to.y - from.y) * static_cast<float>(t)});
      },
      0.0, 1.0, seconds, ease);
}

}  // namespace

// Every awaited call below takes only locals: GCC destroys some temporaries of a co_await's
// full expression twice (a ?: of strings among them), so none are left there.
anim::Task<> TableScreen::_animate(const object& event_ref) {
  const object event = event_ref;  // the caller's message may change while this waits
  const std::string e = json::get_text(event, "e");
  const int seat = seat_of(event);
  // Set by the kinds that end with a banner, which is then waited for.
  std::string title;
  std::string subtitle;
  gui::Color color = UiTheme::ACCENT;
  double hold = Banner::DEFAULT_HOLD;

  if (e == "deal") {
    anim::Task<> deal = _anim_deal(event);
    co_await deal;
  } else if (e == "play") {
    sfx().play("card");
    const int card = static_cast<int>(json::get_int(event, "card", -1));
    gui::Vec2 from = _seat_anchor(seat);
    // A card from the shown hand starts where it lies and is hidden, so that it isn't seen twice
    // beside its flying copy. A card with no node there, such as another seat's, starts from the
    // seat's anchor.
    if (auto found = _hand_nodes.find(card); found != _hand_nodes.end() && found->second) {
      from = screen_pos_of(*this, *found->second);
      found->second->hide();
    }
    std::shared_ptr<anim::Tween> flight = _fly_to_floor(card, from, true);
    co_await anim::wait_tween(flight);
  } else if (e == "flip") {
    sfx().play("flip", 0.8);
    const int card = static_cast<int>(json::get_int(event, "card", -1));
    std::shared_ptr<anim::Tween> flight =
        _fly_to_floor(card, _slot_pos(TableGeometry::PILE), false);
    co_await anim::wait_tween(flight);
  } else if (e == "capture") {
    sfx().play("capture");
    // The captured cards all start together and fly for the same time, so waiting for the last one
    // covers them all. It stays null when none of the cards has a node, and then there is nothing
    // to wait for.
    std::shared_ptr<anim::Tween> last;
    for (const auto& entry : json::get_list(event, "cards")) {
      const int card = static_cast<int>(json::to_int(entry, -1));
      CardView* node = _node_for(card);
      if (!node) continue;
      // The card must be in the fly layer before move_to reads its position, because the goal is
      // given in that layer's coordinates.
      _reparent_fly(*node);
      last = anim::tween(node->life());
      move_to(last, node, screen_point_in(*this, *_fly_layer, _capture_anchor(seat, card)),
              CAPTURE_TIME, anim::Ease::QUAD_IN);
    }
    if (last) co_await anim::wait_tween(last);
  } else if (e == "steal") {
    sfx().play("steal");
    const int card = static_cast<int>(json::get_int(event, "card", -1));
    // A new copy makes the flight from one seat's captured cards to the other's; nothing already
    // drawn in either place is touched here.
    auto made = CardView::make(card, 1.0);
    made->set_position(
        screen_point_in(*this, *_fly_layer, _capture_anchor(seat_of(event, "from"), card)));
    CardView* copy = _fly_layer->add_child(std::move(made));
    // With three ghosts present the key is -1003. The map grows with each entry, so the next steal
    // gets a different one.
    _ghosts[STEAL_KEY_BASE - static_cast<int>(_ghosts.size())] = copy;
    auto tween = anim::tween(copy->life());
    move_to(tween, copy,
            screen_point_in(*this, *_fly_layer, _capture_anchor(seat_of(event, "to"), card)),
            STEAL_TIME, anim::Ease::LINEAR);
    co_await anim::wait_tween(tween);
  } else if (e == "bonus") {
    sfx().play("coin");
    _float_text(_seat_anchor(seat) + gui::Vec2{16.0f, 0.0f}, "BONUS!", UiTheme::GOLD);
    co_await anim::wait(BONUS_PAUSE);
  } else if (e == "special") {
    const std::string kind = json::get_text(event, "kind");
    title = special_text(kind);
    // The points are added only when the event carries them: "sseul" with 3 points reads "SSEUL!
    // +3".
    if (json::has(event, "pts")) title += " +" + std::to_string(json::get_int(event, "pts"));
    subtitle = _seat_name(seat);
    // The search by substring also catches "jappeok", "firstppeok" and "twoppeok", which share the
    // bad colour. "ppeok_eat" contains the word too and has to be excluded by name. The sound
    // below is stricter: only the exact kind "ppeok" has its own.
    const bool ppeok = kind.find("ppeok") != std::string::npos && kind != "ppeok_eat";
    color = ppeok ? UiTheme::BAD : UiTheme::ACCENT;
    sfx().play(kind == "ppeok" ? "ppeok" : "special");
  } else if (e == "bomb") {
    sfx().play("bomb");
    // These flights are started without being waited for. Each copy is registered as a ghost at
    // once, so the next card in the loop is stacked one step further.
    for (const auto& entry : json::get_list(event, "cards")) {
      const int card = static_cast<int>(json::to_int(entry, -1));
      gui::Vec2 from = _seat_anchor(seat);
      if (auto found = _hand_nodes.find(card); found != _hand_nodes.end() && found->second) {
        from = screen_pos_of(*this, *found->second);
        found->second->hide();
      }
      _fly_to_floor(card, from, true);  // they land under the banner
    }
    title = "BOMB!";
    subtitle = _seat_name(seat);
    color = UiTheme::BAD;
  } else if (e == "shake") {
    sfx().play("shake");
    anim::Task<> shake = _shake_show(event);
    co_await shake;
  } else if (e == "go") {
    sfx().play("go");
    title = std::to_string(json::get_int(event, "n")) + " GO!";
    subtitle = _seat_name(seat);
    color = UiTheme::BAD;
    hold = 1.0;
  } else if (e == "stop") {
    sfx().play("stop");
    title = stop_text(json::get_text(event, "reason", "stop"));
    subtitle = _seat_name(seat);
    color = STOP_BLUE;
    hold = 0.8;
  } else if (e == "nagari") {
    title = "NAGARI";
    subtitle = "No winner: next round pays double";
    color = UiTheme::MUTED;
    hold = 0.9;
  } else if (e == "pass") {
    sfx().play("click", 0.5);
  }
  // The kinds that have finished their own animation, and events of an unknown kind, leave the
  // title empty and end here without a banner.
  if (!title.empty()) {
    anim::Task<> banner = _banner(title, subtitle, color, hold);
    co_await banner;
  }
}

anim::Task<> TableScreen::_anim_deal(object event) {
  sfx().play("deal");
  // The table is laid out first, so each card's final place can be read from the card itself; the
  // loop below then puts the cards back on the pile and flies them out to those places.
  _release_slots();
  _render();
  std::vector<CardView*> order = _floor_laid;
  order.insert(order.end(), _hand_laid.begin(), _hand_laid.end());

  std::shared_ptr<anim::Tween> last;
  for (std::size_t i = 0; i < order.size(); ++i) {
    CardView* card = order[i];
    // This has to be read before the next line moves the card away. Positions are relative to the
    // parent, and floor and hand cards may have different ones, so the pile's place is converted
    // for each card.
    const gui::Vec2 place = card->position();
    card->set_position(screen_point_in(*this, *card->parent(), _slot_pos(TableGeometry::PILE)));
    card->set_opacity(0.0f);
    // Cards leave one after another: the card at index 10 starts after 0.4 seconds and lands at
    // 0.7.
    const double start = DEAL_STAGGER * static_cast<double>(i);
    last = anim::tween(card->life());
    move_to(last, card, place, DEAL_FLIGHT, anim::Ease::LINEAR);
    // The fade runs beside the flight instead of after it. The same delay is given after each of
    // the two steps, so that both start together.
    last->delay(start).parallel().property(
        [card](double a) { card->set_opacity(static_cast<float>(a)); }, 0.0, 1.0, DEAL_FADE);
    last->delay(start);
  }
  // The last card has the longest delay and all flights take equally long, so its landing ends the
  // deal. With no cards to deal this is skipped.
  if (last) co_await anim::wait_tween(last);

  const auto* mission = event.if_contains("mission");
  if (mission && mission->is_object()) {
    const std::int64_t mult = json::get_int(mission->get_object(), "mult");
    const std::string title = "MISSION x" + std::to_string(mult);
    // The event supplies only the multiplier; the names come from the text now on the label.
    // Without a label the banner has an empty subtitle.
    std::string line;
    if (_wait_label) line = _wait_label->text();
    const std::string subtitle = mission_subtitle(line);
    anim::Task<> banner = _banner(title, subtitle, MISSION_PURPLE, 0.9);
    co_await banner;
  }
  // A missing multiplier counts as 1, and a plain round shows no banner. When there is a mission
  // as well, this banner follows the mission's.
  const std::int64_t mult = json::get_int(event, "mult", 1);
  if (mult > 1) {
    const std::string title = "x" + std::to_string(mult) + " ROUND";
    const std::string subtitle = "Nagari bonus: this round pays x" + std::to_string(mult);
    anim::Task<> banner = _banner(title, subtitle, UiTheme::BAD, 0.8);
    co_await banner;
  }
}

// Sends a copy of the card to its month's slot and returns the running tween, so the caller
// decides whether to wait for it. The copy is offset by the number of cards of that month already
// there: with two present it lands 10 to the right and 4 down.
std::shared_ptr<anim::Tween> TableScreen::_fly_to_floor(int card, gui::Vec2 from, bool face_up) {
  const int month = cards().month(card);
  const gui::Vec2 slot = _slot_pos(_slot_for_month(month));
  int count = 0;
  for (const auto& [id, node] : _floor_nodes) {
    if (node && cards().month(id) == month) ++count;
  }
  // Cards that flew in earlier in this update are not among the floor nodes yet, so they are
  // counted from the ghosts.
  for (const auto& [key, node] : _ghosts) {
    if (key >= 0 && node && cards().month(key) == month) ++count;
  }
  const gui::Vec2 target =
      slot + gui::Vec2{STACK_DX * static_cast<float>(count), STACK_DY * static_cast<float>(count)};

  // A face-down copy is made with id -1 and learns its real id only during the turn below.
  auto made = CardView::make(face_up ? card : -1, 1.0);
  made->set_position(screen_point_in(*this, *_fly_layer, from));
  CardView* copy = _fly_layer->add_child(std::move(made));
  // Registered before anything waits, so flights started together stack one above the other.
  _ghosts[card] = copy;

  auto tween = anim::tween(copy->life());
  move_to(tween, copy, screen_point_in(*this, *_fly_layer, target), FLY_TIME, anim::Ease::QUAD_OUT);
  // It lands, then a face-down copy turns over where it lies.
  tween->callback([] { sfx().play("slap", 0.5); });
  if (!face_up) {
    // The turn is a squeeze to zero width and back, with the id changed while nothing can be seen.
    // It adds 0.16 seconds to the 0.24 of the flight, and a wait on the tween includes it.
    auto set_width = [copy](double w) { copy->set_scale({static_cast<float>(w), 1.0f}); };
    tween->property(set_width, 1.0, 0.0, TURN_HALF)
        .callback([copy, card] { copy->id = card; })
        .property(set_width, 0.0, 1.0, TURN_HALF);
  }
  return tween;
}

anim::Task<> TableScreen::_shake_show(object event) {
  const array& shown = json::get_list(event, "cards");
  auto made = std::make_unique<gui::Control>();
  made->set_depth(5);
  made->set_mouse_filter(gui::MouseFilter::IGNORE);
  gui::Control* holder = _ui_layer->add_child(std::move(made));
  // The cards are spaced 52 apart and each takes half of that off the start, which centres the row
  // on x = 180. Three cards start at 102, 154 and 206.
  const float first = 180.0f - 26.0f * static_cast<float>(shown.size());
  const float top = static_cast<float>(geo.felt_mid() - 36.0);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    auto card = CardView::make(static_cast<int>(json::to_int(shown[i], -1)), 1.5);
    card->set_position({first + 52.0f * static_cast<float>(i), top});
    holder->add_child(std::move(card));
  }
  // The holder is moved rather than the cards, so they swing as one. The five legs take 0.3
  // seconds, run while the banner is up and end at 0.
  auto wobble = anim::tween(holder->life());
  const auto set_x = [holder](double x) { holder->set_position({static_cast<float>(x), 0.0f}); };
  wobble->property(set_x, 0.0, 6.0, SHAKE_LEG)
      .property(set_x, 6.0, -6.0, SHAKE_LEG)
      .property(set_x, -6.0, 6.0, SHAKE_LEG)
      .property(set_x, 6.0, -6.0, SHAKE_LEG)
      .property(set_x, -6.0, 0.0, SHAKE_LEG);

  const std::string subtitle = _seat_name(seat_of(event)) + "  x2";
  anim::Task<> banner = _banner("SHAKE!", subtitle, UiTheme::ACCENT, 0.7);
  co_await banner;
  // The cards stay on show until the banner has ended, and removing the holder takes them with it.
  holder->queue_free();
}

// The texts are taken by value because a coroutine outlives the expression that called it;
// references to temporaries such as "SHAKE!" would dangle once it is suspended.
anim::Task<> TableScreen::_banner(std::string text, std::string subtitle, gui::Color color,
                                  double hold) {
  std::shared_ptr<anim::Tween> shown =
      Banner::show(*_ui_layer, geo.felt_mid(), text, subtitle, color, hold);
  co_await anim::wait_tween(shown);
}

void TableScreen::_float_text(gui::Vec2 position, const std::string& text, gui::Color color) {
  float_text(*_ui_layer, position, text, color);
}

// Ghosts are looked up first, so a card played or flipped in this update is found as its flying
// copy. A null ghost falls through to the floor, and the result may be null, which callers must
// check.
CardView* TableScreen::_node_for(int card) const {
  if (auto ghost = _ghosts.find(card); ghost != _ghosts.end() && ghost->second) {
    return ghost->second;
  }
  if (auto floor = _floor_nodes.find(card); floor != _floor_nodes.end()) return floor->second;
  return nullptr;
}

void TableScreen::_reparent_fly(CardView& card) {
  // A card that flew in earlier is already in the layer and keeps its place there; only one lying
  // on the floor has to change parent.
  if (card.parent() != _fly_layer) card.reparent(*_fly_layer);
}

}  // namespace drovik
