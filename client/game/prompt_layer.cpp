/*
 * Lays a question or the round's result over the table and turns the player's choice into an
 * action object for the send callback. ask_go_or_stop() and ask_pick() both go through
 * _prompt_box(), which puts up the sheet and returns the box they fill with labels, buttons or
 * cards. _prompt records which question is up, and answer_go_or_stop() checks it. Sending an
 * answer changes neither the sheet nor _prompt: both stay until clear() or show_result(), and
 * without one of those a second question would lie over the first.
 */
#include "client/game/prompt_layer.hpp"

#include <memory>
#include <string>
#include <utility>

#include "client/game/table_snapshot.hpp"
#include "client/services/cards.hpp"
#include "client/services/layout.hpp"
#include "client/services/sfx.hpp"
#include "client/ui/screen.hpp"
#include "client/widgets/card_view.hpp"
#include "platform/anim/scheduler.hpp"
#include "platform/gui/button.hpp"
#include "platform/gui/label.hpp"
#include "platform/gui/panel.hpp"
#include "platform/json/loose.hpp"

namespace drovik {

namespace {

using boost::json::object;

constexpr double PROMPT_POP = 0.15;
constexpr float PROMPT_POP_FROM = 0.7f;
const gui::Color STOP_BLUE = gui::Color::hex("#3a66c8");
const gui::Color SHEET = gui::Color{0.0f, 0.0f, 0.0f, 0.45f};

// The GO or STOP box, centred on the felt.
constexpr float GO_STOP_RISE = 90.0f;
constexpr gui::Rect2 GO_STOP_BOX{30.0f, 0.0f, 300.0f, 180.0f};
constexpr float GO_STOP_TITLE_Y = 14.0f;
constexpr gui::Rect2 GO_STOP_HINT{14.0f, 36.0f, 272.0f, 0.0f};
constexpr gui::Rect2 GO_BUTTON{14.0f, 106.0f, 130.0f, 60.0f};
constexpr gui::Rect2 STOP_BUTTON{156.0f, 106.0f, 130.0f, 60.0f};
// The pick box, centred on the felt, its cards side by side with their kind under each.
constexpr float PICK_RISE = 92.0f;
constexpr gui::Rect2 PICK_BOX{50.0f, 0.0f, 260.0f, 184.0f};
constexpr float PICK_TITLE_Y = 12.0f;
constexpr double PICK_CARD_SCALE = 2.0;
constexpr float PICK_FIRST_X = 40.0f;
constexpr float PICK_PITCH = 116.0f;
constexpr float PICK_CARD_Y = 32.0f;
// The kind's label is wider than the card so "Double junk" fits, and centred under it.
constexpr float PICK_WORD_OUTSET = 30.0f;
constexpr float PICK_WORD_DROP = 100.0f;
constexpr float PICK_WORD_W = 120.0f;

// The dark sheet that holds a prompt.
class PromptSheet : public gui::ColorRect {
 public:
  PromptSheet() : gui::ColorRect(SHEET) {
    // STOP makes the sheet catch the pointer and the handler marks the event handled, so a tap
    // beside the box does not go on to the cards beneath.
    set_mouse_filter(gui::MouseFilter::STOP);
    on_pointer = [](gui::PointerEvent& event) { event.handled = true; };
  }
  const char* kind() const override { return "PromptSheet"; }
};

// Going through string_view compares the characters; two plain char pointers would compare
// addresses, which may differ for equal names.
bool is_kind(const gui::Control& control, std::string_view kind) {
  return kind == control.kind();
}

// The label is made as wide as the holder and its text is centred in it, so the holder must have
// its final size before this is called.
gui::Label* centred_label(gui::Control& holder, const std::string& text, float y, int size,
                          gui::Color color, bool small) {
  auto label = ui_theme().label(text, size, color, small);
  label->set_horizontal_alignment(gui::HAlign::CENTER);
  label->set_position({0.0f, y});
  label->set_size({holder.size().x, 0.0f});
  return holder.add_child(std::move(label));
}

// "GO: keep playing for +1." up to "+4 and x4." and on: the reward of the next GO.
std::string go_hint(std::int64_t go_count) {
  const std::int64_t next = go_count + 1;
  std::string suffix;
  // The multiplier starts with the third GO and doubles from there: go_count 2 gives "+3 and x2",
  // go_count 3 gives "+4 and x4". The cap of 62 keeps the shift inside a signed 64-bit value
  // however large the count is.
  if (next >= 3)
    suffix = " and x" + std::to_string(std::int64_t{1} << std::min<std::int64_t>(go_count - 1, 62));
  return "GO: keep playing for +" + std::to_string(next) + suffix +
         ".\nIf someone else wins, you pay for everyone.";
}

// The middle part of a card's description ("Bright", "Double junk"); empty for a bonus card.
std::string kind_word(int card) {
  const std::string text = cards().describe(card);
  // A middle dot in UTF-8 with a space on each side, four bytes in all. "A · Bright · B" gives
  // "Bright"; with a single separator the rest of the text is taken.
  const std::string dot = " \xC2\xB7 ";
  const std::size_t first = text.find(dot);
  if (first == std::string::npos) return "";
  const std::size_t from = first + dot.size();
  const std::size_t second = text.find(dot, from);
  return text.substr(from, second == std::string::npos ? std::string::npos : second - from);
}

// Replaces the box's y, which is why the box constants leave it at 0. Each rise is half its box's
// height, so the box ends up centred: with the middle line at 300, a rise of 90 puts the 180 high
// box from 210 to 390.
gui::Rect2 risen(gui::Rect2 box, double mid_line, float rise) {
  box.position.y = static_cast<float>(mid_line - static_cast<double>(rise));
  return box;
}

}  // namespace

PromptLayer::PromptLayer(Screen& screen, const TableGeometry& geometry, Send send)
    : _screen(screen), _geometry(geometry), _send(std::move(send)) {
  // The layer is as large as the screen, so it must let taps through while no prompt is up;
  // blocking them is left to the sheets.
  set_mouse_filter(gui::MouseFilter::IGNORE);
  set_size(screen.size());
  set_depth(DEPTH);
}

void PromptLayer::clear(bool keep_result) {
  // The children are hidden at once but only queued for deletion, so they vanish immediately while
  // the list being walked keeps its entries. Until they are freed they can still turn up in
  // children().
  for (const auto& child : children()) {
    if (is_kind(*child, "PromptSheet") || (!keep_result && is_kind(*child, "ResultPanel"))) {
      child->hide();
      child->queue_free();
    }
  }
  _prompt = Prompt::NONE;
}

gui::Panel* PromptLayer::_prompt_box(gui::Rect2 rect, gui::Color edge) {
  auto sheet = std::make_unique<PromptSheet>();
  const gui::Vec2 canvas = drovik::layout().size();
  // Starting T above the layer lets the sheet cover the whole canvas. With T at 20 the sheet
  // begins at -20, and a box meant for y 210 goes to 230 inside it, which is the same place on
  // screen.
  sheet->set_rect({0.0f, static_cast<float>(-_screen.T), canvas.x, canvas.y});
  gui::Control* layer = add_child(std::move(sheet));
  // The rectangle is in the screen's coordinates; the sheet starts at the canvas top.
  rect.position.y += static_cast<float>(_screen.T);
  gui::Panel* box = _screen.panel(rect, UiTheme::PANEL, edge, layer);
  // With the pivot in the middle the box grows from its centre. The tween hangs on the box's life
  // because its callback holds a bare pointer to the box; BACK_OUT carries the scale a little past
  // 1 before it settles.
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

void PromptLayer::ask_go_or_stop(const object& view, int me) {
  sfx().play("special");
  _prompt = Prompt::GO_OR_STOP;
  const std::int64_t go_count = seat_count(view, "go", me);
  const std::int64_t total = json::get_int(seat_entry(view, "scores", me), "total");
  gui::Panel* box =
      _prompt_box(risen(GO_STOP_BOX, _geometry.felt_mid(), GO_STOP_RISE), UiTheme::GOLD);
  centred_label(*box, "YOU HAVE " + std::to_string(total) + " POINTS", GO_STOP_TITLE_Y, 8,
                UiTheme::GOLD, true);
  auto hint = ui_theme().label(go_hint(go_count), 16, UiTheme::TEXT, false);
  hint->set_horizontal_alignment(gui::HAlign::CENTER);
  hint->set_autowrap(true);
  hint->set_rect(GO_STOP_HINT);
  box->add_child(std::move(hint));

  auto go = _screen.button("GO!", UiTheme::BAD, 24);
  go->set_rect(GO_BUTTON);
  go->pressed.connect(go->life(), [this] { _send(object{{"t", "go"}}); });
  box->add_child(std::move(go));
  auto stop = _screen.button("STOP", STOP_BLUE, 24);
  stop->set_rect(STOP_BUTTON);
  stop->pressed.connect(stop->life(), [this] { _send(object{{"t", "stop"}}); });
  box->add_child(std::move(stop));
}

// Sends the same object as the matching button. With no question up, or with the pick up, the call
// does nothing, so callers need not check first.
void PromptLayer::answer_go_or_stop(bool go) {
  if (_prompt == Prompt::GO_OR_STOP) _send(object{{"t", go ? "go" : "stop"}});
}

void PromptLayer::ask_pick(const boost::json::array& choices) {
  _prompt = Prompt::PICK;
  gui::Panel* box = _prompt_box(risen(PICK_BOX, _geometry.felt_mid(), PICK_RISE), UiTheme::GEM);
  centred_label(*box, "TAKE WHICH CARD?", PICK_TITLE_Y, 8, UiTheme::GEM, true);
  for (std::size_t i = 0; i < choices.size(); ++i) {
    const int id = static_cast<int>(json::to_int(choices[i], -1));
    // The first card stands at x 40 and the second at 156. Their labels start 30 further left, at
    // 10 and 126.
    const float x = PICK_FIRST_X + PICK_PITCH * static_cast<float>(i);
    auto card = CardView::make(id, PICK_CARD_SCALE);
    card->set_position({x, PICK_CARD_Y});
    card->glow = true;
    card->set_interactive(true);
    // The id is captured by value, since the tap comes long after this loop has ended.
    card->tapped.connect(card->life(), [this, id](CardView&) {
      _send(object{{"t", "pick"}, {"card", id}});
    });
    box->add_child(std::move(card));
    auto word = ui_theme().label(kind_word(id), 8, UiTheme::MUTED, true);
    word->set_horizontal_alignment(gui::HAlign::CENTER);
    word->set_rect({x - PICK_WORD_OUTSET, PICK_CARD_Y + PICK_WORD_DROP, PICK_WORD_W, 0.0f});
    box->add_child(std::move(word));
  }
}

// Unlike clear(), this takes down every child whatever its kind, an earlier result panel included,
// and resets _prompt so that a late answer_go_or_stop() sends nothing.
void PromptLayer::show_result(ResultPanel::Source source) {
  for (const auto& child : children()) {
    child->hide();
    child->queue_free();
  }
  _prompt = Prompt::NONE;
  ResultPanel::open(_screen, *this, std::move(source));
}

PromptLayer::Prompt PromptLayer::prompt() const {
  return _prompt;
}

const ResultPanel* PromptLayer::result() const {
  for (const auto& child : children()) {
    // A replaced panel may still be in the list ahead of the new one, so those waiting for
    // deletion are skipped. The kind check is what makes the cast below valid.
    if (!child->is_queued_for_deletion() && is_kind(*child, "ResultPanel")) {
      return static_cast<const ResultPanel*>(child.get());
    }
  }
  return nullptr;
}

}  // namespace drovik
