// What the player does at the table: hand taps with the bomb and shake questions, the flip, the
// GO or STOP and pick prompts, auto-play, emotes with their bubbles, and the captured-cards popup.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/game/card_view.hpp"
#include "client/game/floating_text.hpp"
#include "client/game/table_screen.hpp"
#include "client/services/cards.hpp"
#include "client/services/layout.hpp"
#include "client/services/net.hpp"
#include "client/services/sfx.hpp"
#include "platform/anim/awaitables.hpp"
#include "platform/anim/scheduler.hpp"
#include "platform/core/clock.hpp"
#include "platform/gui/button.hpp"
#include "platform/gui/label.hpp"
#include "platform/gui/panel.hpp"
#include "platform/json/loose.hpp"

namespace drovik {
namespace {

using boost::json::array;
using boost::json::object;

constexpr double SENT_TIMEOUT = 4.0;
constexpr double PROMPT_POP = 0.15;
constexpr float PROMPT_POP_FROM = 0.7f;
const gui::Color STOP_BLUE = gui::Color::hex("#3a66c8");

// The dark sheet that holds a GO or STOP or a pick prompt; its kind lets a redraw find it.
class PromptLayer : public gui::ColorRect {
 public:
  PromptLayer() : gui::ColorRect(gui::Color{0.0f, 0.0f, 0.0f, 0.45f}) {
    set_mouse_filter(gui::MouseFilter::STOP);
    on_pointer = [](gui::PointerEvent& event) { event.handled = true; };
  }
  const char* kind() const override { return "PromptLayer"; }
};

bool is_kind(const gui::Control& control, std::string_view kind) {
  return kind == control.kind();
}

// The legal plays of one hand card and the legal bombs of its month.
struct HandChoices {
  const object* play = nullptr;
  bool bomb = false;
};

HandChoices choices_for(const array& legal, int card, int month) {
  HandChoices out;
  for (const auto& entry : legal) {
    const object& action = json::to_object(entry);
    const std::string t = json::get_text(action, "t");
    if (t == "bomb" && json::get_int(action, "month", -1) == month) out.bomb = true;
    if (t == "play" && !out.play && json::get_int(action, "card", -2) == card) out.play = &action;
  }
  return out;
}

bool flip_is_legal(const array& legal) {
  for (const auto& entry : legal) {
    if (json::get_text(json::to_object(entry), "t") == "flip") return true;
  }
  return false;
}

gui::Label* centred_label(gui::Control& holder, const std::string& text, float y, int size,
                          gui::Color color, bool small) {
  auto label = ui_theme().label(text, size, color, small);
  label->set_horizontal_alignment(gui::HAlign::CENTER);
  label->set_position({0.0f, y});
  label->set_size({holder.size().x, 0.0f});
  return holder.add_child(std::move(label));
}

// The theme's buttons grow to their caption plus padding, which for the body font is taller
// than a 30-high emote row; these keep only the border and drop edge around the caption.
void fit_rows(gui::Button& button) {
  for (const char* look : {"normal", "hover", "pressed", "disabled"}) {
    gui::StyleBox box = button.get_style(look);
    box.margin_top = 0.0f;
    box.margin_bottom = 0.0f;
    button.add_style_override(look, box);
  }
}

// The bomb question first when a bomb is legal, then the shake question when the play allows
// one. Runs bound to the screen; the answer goes out only if the turn is still the player's.
anim::Task<> ask_hand_play(TableScreen& screen, int card, int month, bool bomb_legal, object play) {
  const std::string month_name = cards().month_name(month);
  const bool play_legal = !play.empty();
  // The options are built outside the awaited calls: braced lists inside co_await trip GCC.
  if (bomb_legal) {
    std::vector<ConfirmOption> options{
        {"BOMB!", UiTheme::BAD}, {"Play one card", UiTheme::PANEL_HI}, {"Cancel", UiTheme::PANEL}};
    auto question = screen.confirm("You hold 3 " + month_name +
                                       " cards and the 4th is on the floor.\n"
                                       "BOMB takes all four, steals junk and doubles your payout.",
                                   std::move(options));
    const int answer = co_await question;
    if (answer == 0) {
      screen._send(object{{"t", "bomb"}, {"month", month}});
      co_return;
    }
    if (answer != 1 || !play_legal) co_return;
  }
  if (json::get_flag(play, "canShake")) {
    std::vector<ConfirmOption> options{{"SHAKE (x2)", UiTheme::ACCENT},
                                       {"Just play", UiTheme::PANEL_HI}};
    auto question = screen.confirm(
        "Shake? Show your 3 " + month_name + " cards to everyone. If you win, your payout doubles.",
        std::move(options));
    const int answer = co_await question;
    if (answer < 0) co_return;
    object shaken{{"t", "play"}, {"card", card}, {"shake", answer == 0}};
    screen._send(std::move(shaken));
    co_return;
  }
  object plain{{"t", "play"}, {"card", card}};
  screen._send(std::move(plain));
}

// "GO: keep playing for +1." up to "+4 and x4." and on: the reward of the next GO.
std::string go_hint(std::int64_t go_count) {
  const std::int64_t next = go_count + 1;
  std::string suffix;
  if (next >= 3)
    suffix = " and x" + std::to_string(std::int64_t{1} << std::min<std::int64_t>(go_count - 1, 62));
  return "GO: keep playing for +" + std::to_string(next) + suffix +
         ".\nIf someone else wins, you pay for everyone.";
}

// The seat's entry of a per-seat list of the view, or a null value.
const boost::json::value& seat_entry(const object& view, const char* key, int seat) {
  static const boost::json::value none;
  const array& list = json::get_list(view, key);
  if (seat < 0 || static_cast<std::size_t>(seat) >= list.size()) return none;
  return list[static_cast<std::size_t>(seat)];
}

// The middle part of a card's description ("Bright", "Double junk"); empty for a bonus card.
std::string kind_word(int card) {
  const std::string text = cards().describe(card);
  const std::string dot = " \xC2\xB7 ";
  const std::size_t first = text.find(dot);
  if (first == std::string::npos) return "";
  const std::size_t from = first + dot.size();
  const std::size_t second = text.find(dot, from);
  return text.substr(from, second == std::string::npos ? std::string::npos : second - from);
}

}  // namespace

// ---- hand, pile and sending

void TableScreen::_on_hand_tap(CardView& card) {
  if (_sent || !_my_turn()) return;
  const int id = card.id;
  const int month = cards().month(id);
  const HandChoices choices = choices_for(_legal(), id, month);
  if (!choices.bomb && !choices.play) return;
  sfx().play("select", 0.6);
  const object play = choices.play ? *choices.play : object();
  if (choices.bomb || json::get_flag(play, "canShake")) {
    anim::spawn(life(), ask_hand_play(*this, id, month, choices.bomb, play));
    return;
  }
  _send(object{{"t", "play"}, {"card", id}});
}

void TableScreen::_try_flip() {
  if (_my_turn() && flip_is_legal(_legal())) _send(object{{"t", "flip"}});
}

void TableScreen::_send(object action) {
  if (!_my_turn()) return;
  _sent = true;
  network().send(object{{"t", "act"}, {"a", std::move(action)}});
  // Each send has its own timer: a lost answer never locks the hand for longer than this.
  anim::after(life(), SENT_TIMEOUT, [this] { _sent = false; });
}

// ---- prompts

void TableScreen::_render_prompts(const object& view) {
  const bool round_over = json::get_text(st, "phase") == "result";
  for (const auto& child : _overlay->children()) {
    // The result panel stays up while the result is shown; the next round takes it down.
    if (is_kind(*child, "PromptLayer") || (!round_over && is_kind(*child, "ResultPanel"))) {
      child->hide();
      child->queue_free();
    }
  }
  _sent = false;
  _state_time = core::now_seconds();
  if (!_my_turn()) return;
  const std::string phase = json::get_text(view, "phase");
  if (phase == "drovik") {
    _drovik_prompt(view);
  } else if (phase == "pick") {
    const auto* pick = view.if_contains("pick");
    if (pick && pick->is_array()) _pick_prompt(pick->get_array());
  }
}

gui::Panel* TableScreen::_prompt_box(gui::Rect2 rect, gui::Color edge) {
  auto sheet = std::make_unique<PromptLayer>();
  const gui::Vec2 canvas = drovik::layout().size();
  sheet->set_rect({0.0f, static_cast<float>(-T), canvas.x, canvas.y});
  gui::Control* layer = _overlay->add_child(std::move(sheet));
  // The rectangle is in the screen's coordinates; the sheet starts at the canvas top.
  rect.position.y += static_cast<float>(T);
  gui::Panel* box = panel(rect, UiTheme::PANEL, edge, layer);
  box->set_pivot(rect.size * 0.5f);
  box->set_scale({PROMPT_POP_FROM, PROMPT_POP_FROM});
  anim::tween(box->life())
      ->property(
          [box](double s) {
            box->set_scale({static_cast<float>(s), static_cast<float>(s)});
          },
          PROMPT_POP_FROM, 1.0, PROMPT_POP, anim::Ease::BACK_OUT);
  return box;
}

void TableScreen::_drovik_prompt(const object& view) {
  sfx().play("special");
  const std::int64_t go_count = json::to_int(seat_entry(view, "go", me));
  const std::int64_t total =
      json::get_int(json::to_object(seat_entry(view, "scores", me)), "total");
  const float top = static_cast<float>(geo.felt_mid() - 90.0);
  gui::Panel* box = _prompt_box({30.0f, top, 300.0f, 180.0f}, UiTheme::GOLD);
  centred_label(*box, "YOU HAVE " + std::to_string(total) + " POINTS", 14.0f, 8, UiTheme::GOLD,
                true);
  auto hint = ui_theme().label(go_hint(go_count), 16, UiTheme::TEXT, false);
  hint->set_horizontal_alignment(gui::HAlign::CENTER);
  hint->set_autowrap(true);
  hint->set_rect({14.0f, 36.0f, 272.0f, 0.0f});
  box->add_child(std::move(hint));

  auto go = button("GO!", UiTheme::BAD, 24);
  go->set_rect({14.0f, 106.0f, 130.0f, 60.0f});
  go->pressed.connect(go->life(), [this] { _send(object{{"t", "go"}}); });
  box->add_child(std::move(go));
  auto stop = button("STOP", STOP_BLUE, 24);
  stop->set_rect({156.0f, 106.0f, 130.0f, 60.0f});
  stop->pressed.connect(stop->life(), [this] { _send(object{{"t", "stop"}}); });
  box->add_child(std::move(stop));
}

void TableScreen::_pick_prompt(const array& choices) {
  const float top = static_cast<float>(geo.felt_mid() - 92.0);
  gui::Panel* box = _prompt_box({50.0f, top, 260.0f, 184.0f}, UiTheme::GEM);
  centred_label(*box, "TAKE WHICH CARD?", 12.0f, 8, UiTheme::GEM, true);
  for (std::size_t i = 0; i < choices.size(); ++i) {
    const int id = static_cast<int>(json::to_int(choices[i], -1));
    const float x = 40.0f + 116.0f * static_cast<float>(i);
    auto card = CardView::make(id, 2.0);
    card->set_position({x, 32.0f});
    card->glow = true;
    card->set_interactive(true);
    card->tapped.connect(card->life(), [this, id](CardView&) {
      _send(object{{"t", "pick"}, {"card", id}});
    });
    box->add_child(std::move(card));
    // The label is wider than the card so "Double junk" fits, and centred under it.
    auto word = ui_theme().label(kind_word(id), 8, UiTheme::MUTED, true);
    word->set_horizontal_alignment(gui::HAlign::CENTER);
    word->set_rect({x - 30.0f, 32.0f + 100.0f, 120.0f, 0.0f});
    box->add_child(std::move(word));
  }
}

// ---- auto-play, emotes and bubbles

void TableScreen::_toggle_auto() {
  network().send(object{{"t", "auto"}, {"on", !json::get_flag(_my_seat(), "auto")}});
}

void TableScreen::_emote_menu() {
  gui::Control* layer = dim_layer(0.3f);
  // A release on the sheet itself (beside the panel) closes the menu; the panel keeps its own.
  layer->on_pointer = [layer](gui::PointerEvent& event) {
    event.handled = true;
    if (event.is_left_release()) layer->queue_free();
  };
  const float height = 4.0f + 34.0f * static_cast<float>(EMOTES.size());
  const float top = static_cast<float>(geo.CTRL_Y - 2.0 + T) - height;
  gui::Panel* box = panel({150.0f, top, 204.0f, height}, UiTheme::PANEL, UiTheme::EDGE, layer);
  box->on_pointer = [](gui::PointerEvent& event) { event.handled = true; };
  for (std::size_t i = 0; i < EMOTES.size(); ++i) {
    auto choice = button(EMOTES[i], UiTheme::PANEL_HI, 16);
    fit_rows(*choice);
    choice->set_rect({4.0f, 4.0f + 34.0f * static_cast<float>(i), 196.0f, 30.0f});
    const int index = static_cast<int>(i);
    choice->pressed.connect(choice->life(), [layer, index] {
      network().send(object{{"t", "emote"}, {"id", index}});
      layer->queue_free();
    });
    box->add_child(std::move(choice));
  }
}

void TableScreen::_bubble(int seat, const std::string& text) {
  gui::Vec2 at;
  if (seat == _bottom_seat()) {
    at = {20.0f, static_cast<float>(geo.CTRL_Y - 30.0)};
  } else if (auto found = _opp_panels.find(seat); found != _opp_panels.end()) {
    at = found->second->position() + gui::Vec2{36.0f, 70.0f};
  } else {
    return;
  }
  sfx().play("select", 0.5);
  speech_bubble(*_ui_layer, at, text);
}

// ---- the captured-cards popup

void TableScreen::_captured_popup(int seat) {
  const auto* view_value = st.if_contains("view");
  if (!view_value || !view_value->is_object()) return;
  const object& view = view_value->get_object();
  const object& score = json::to_object(seat_entry(view, "scores", seat));

  gui::Control* layer = dim_layer(0.6f);
  // Any release closes it, on the panel as well as beside it.
  layer->on_pointer = [layer](gui::PointerEvent& event) {
    event.handled = true;
    if (event.is_left_release()) layer->queue_free();
  };
  gui::Panel* box = panel({10.0f, static_cast<float>(150.0 + mid + T), 340.0f, 300.0f},
                          UiTheme::PANEL, UiTheme::EDGE, layer);
  box->set_mouse_filter(gui::MouseFilter::IGNORE);
  add_label(
      _seat_name(seat) + " \xC2\xB7 " + std::to_string(json::get_int(score, "total")) + " PTS",
      {12.0f, 10.0f}, 8, UiTheme::GOLD, true, box);

  const auto groups =
      _groups(json::to_list(seat_entry(view, "captured", seat)), json::get_flag(score, "sakeAsPi"));
  const object& counts = json::get_object(score, "counts");
  for (std::size_t k = 0; k < TableGeometry::KINDS.size(); ++k) {
    const std::string kind = TableGeometry::KINDS[k];
    const float row = 26.0f + 66.0f * static_cast<float>(k);
    add_label(std::string(KIND_LABEL.at(k)) + " " + std::to_string(json::get_int(counts, kind)),
              {12.0f, row + 18.0f}, 8, KIND_COLOR.at(k), true, box);
    const auto found = groups.find(kind);
    if (found == groups.end()) continue;
    const std::vector<int>& ids = found->second;
    const float step =
        ids.size() < 2 ? 0.0f : std::min(34.0f, 238.0f / static_cast<float>(ids.size() - 1));
    for (std::size_t i = 0; i < ids.size(); ++i) {
      auto card = CardView::make(ids[i], 1.0);
      card->set_position({60.0f + step * static_cast<float>(i), row});
      box->add_child(std::move(card));
    }
  }
  auto footer = ui_theme().label("tap anywhere to close", 8, UiTheme::MUTED, true);
  footer->set_horizontal_alignment(gui::HAlign::CENTER);
  footer->set_rect({0.0f, 282.0f, 340.0f, 0.0f});
  box->add_child(std::move(footer));
}

}  // namespace drovik
