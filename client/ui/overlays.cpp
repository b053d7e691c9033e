/*
 * Draws the layers that can lie over a screen: a toast that fades by itself, and modal dialogs on
 * a dimmed layer. confirm and reward_popup both build their card inside dim_layer, then look once
 * per frame whether a button handler has written to a shared value or the layer has gone. Handlers
 * and coroutine share that value through a shared_ptr, so it outlives whichever side ends first.
 * The caller of dim_layer has to free the layer, which both dialogs do after the wait.
 */
#include <memory>

#include "client/services/layout.hpp"
#include "client/services/sfx.hpp"
#include "client/ui/screen.hpp"
#include "platform/anim/awaitables.hpp"
#include "platform/anim/scheduler.hpp"
#include "platform/gui/box_container.hpp"
#include "platform/gui/button.hpp"
#include "platform/gui/label.hpp"
#include "platform/gui/panel.hpp"

namespace drovik {
namespace {

constexpr double TOAST_HOLD = 1.8;
constexpr double TOAST_FADE = 0.3;
constexpr double POP_IN = 0.18;

// A label centred across a holder's full width at height y.
gui::Label* centred_label(gui::Control& holder, const std::string& text, float y, int size,
                          gui::Color color, bool small) {
  auto out = ui_theme().label(text, size, color, small);
  out->set_horizontal_alignment(gui::HAlign::CENTER);
  out->set_position({0.0f, y});
  out->set_size({holder.size().x, 0.0f});
  return holder.add_child(std::move(out));
}

}  // namespace

// Each call adds a box of its own that lives for about 1.8 + 0.3 = 2.1 seconds; it does not wait
// for an earlier toast to go.
void Screen::toast(const std::string& text, gui::Color color, double y) {
  // The box grows downward from its top edge when the text needs more lines.
  auto box = std::make_unique<gui::PanelContainer>();
  box->add_style_override("panel", UiTheme::box(UiTheme::INK, UiTheme::EDGE, 2, 0, 8));
  box->set_custom_minimum_size({300.0f, 30.0f});
  box->set_position({30.0f, static_cast<float>(y + mid)});
  box->set_size({300.0f, 30.0f});
  box->set_depth(TOAST_DEPTH);
  // Taps pass through the toast to the controls under it.
  box->set_mouse_filter(gui::MouseFilter::IGNORE);
  auto message = ui_theme().label(text, 8, color, true);
  message->set_horizontal_alignment(gui::HAlign::CENTER);
  message->set_vertical_alignment(gui::VAlign::CENTER);
  message->set_autowrap(true);
  box->add_child(std::move(message));
  gui::PanelContainer* placed = add_child(std::move(box));
  placed->update_layout();

  // Tied to the box's token rather than the screen's, because the lambdas hold a bare pointer to
  // the box.
  anim::tween(placed->life())
      ->pause(TOAST_HOLD)
      .property([placed](double a) { placed->set_opacity(static_cast<float>(a)); }, 1.0, 0.0,
                TOAST_FADE)
      .callback([placed] { placed->queue_free(); });
}

gui::Control* Screen::dim_layer(float opacity) {
  const gui::Vec2 canvas = drovik::layout().size();
  auto layer = std::make_unique<gui::ColorRect>(gui::Color{0.0f, 0.0f, 0.0f, opacity});
  // The screen's origin lies T below the canvas top, so moving up by T lets the layer cover the
  // whole canvas.
  layer->set_rect({0.0f, static_cast<float>(-T), canvas.x, canvas.y});
  layer->set_depth(DIM_DEPTH);
  // STOP and the handled flag keep pointer events from the screen below while a dialog is up.
  layer->set_mouse_filter(gui::MouseFilter::STOP);
  layer->on_pointer = [](gui::PointerEvent& event) { event.handled = true; };
  return add_child(std::move(layer));
}

// Returns the index of the pressed option, or -1 when still_asked turned false or the layer went
// away first. The parameters are taken by value because the coroutine can run on after the
// caller's arguments are gone. With no options, only the two ways to -1 remain.
anim::Task<int> Screen::confirm(std::string text, std::vector<ConfirmOption> options,
                                std::function<bool()> still_asked) {
  gui::Control* layer = dim_layer(0.6f);
  const core::LifeToken layer_alive = layer->life();
  auto answer = std::make_shared<int>(-1);

  auto card = std::make_unique<gui::PanelContainer>();
  card->set_custom_minimum_size({288.0f, 0.0f});
  // Screen coordinates, turned into the layer's own (it starts at the canvas top).
  card->set_position({36.0f, static_cast<float>(200.0 + mid + T)});
  auto stack = std::make_unique<gui::VBoxContainer>();
  stack->set_separation(10);
  auto question = ui_theme().label(text, 16, UiTheme::TEXT, false);
  question->set_horizontal_alignment(gui::HAlign::CENTER);
  question->set_autowrap(true);
  question->set_custom_minimum_size({260.0f, 0.0f});
  stack->add_child(std::move(question));
  for (std::size_t i = 0; i < options.size(); ++i) {
    auto choice = button(options[i].caption, options[i].color, 16);
    choice->pressed.connect(choice->life(), [answer, i] {
      // The first press wins: a second one before the next frame finds a value of 0 or more and
      // changes nothing.
      if (*answer < 0) *answer = static_cast<int>(i);
    });
    stack->add_child(std::move(choice));
  }
  card->add_child(std::move(stack));
  layer->add_child(std::move(card))->update_layout();

  // From here on only the layer's token is trusted: the screen may be gone when we wake.
  while (*answer < 0 && core::alive(layer_alive)) {
    // Asked before each wait, so a question that is already out of date is dropped without waiting
    // a frame. An empty function lets the question stand until it is answered.
    if (still_asked && !still_asked()) break;
    co_await anim::next_frame();
  }
  if (core::alive(layer_alive)) layer->queue_free();
  co_return *answer;
}

// Ends on OK or when the layer is gone. The caller is not told which, so it has to check for
// itself that its screen is still up.
anim::Task<> Screen::reward_popup(std::string title, std::int64_t amount, std::string sub) {
  sfx().play("coins");
  gui::Control* layer = dim_layer(0.65f);
  const core::LifeToken layer_alive = layer->life();
  auto done = std::make_shared<bool>(false);

  gui::Panel* card = panel({40.0f, static_cast<float>(210.0 + mid + T), 280.0f, 170.0f},
                           UiTheme::PANEL, UiTheme::GOLD, layer);
  centred_label(*card, title, 14.0f, 8, UiTheme::GOLD, true);
  tex_rect(icon("coin"), {(280.0f - 48.0f) / 2.0f, 34.0f, 48.0f, 48.0f}, card);
  centred_label(*card, "+" + UiTheme::num(amount), 84.0f, 24, UiTheme::GOLD, false);
  if (!sub.empty()) centred_label(*card, sub, 114.0f, 8, UiTheme::MUTED, true);
  auto ok = button("OK", UiTheme::GOOD, 16);
  ok->set_rect({(280.0f - 120.0f) / 2.0f, 128.0f, 120.0f, 34.0f});
  ok->pressed.connect(ok->life(), [done] { *done = true; });
  card->add_child(std::move(ok));

  // Half of 280 by 170, so the card grows from its centre. The scale below matches the tween's
  // start value; without it the card could appear at full size first.
  card->set_pivot({140.0f, 85.0f});
  card->set_scale({0.6f, 0.6f});
  // BACK_OUT runs a little past 1.0 before it settles, which gives the pop.
  anim::tween(card->life())
      ->property(
          [card](double s) {
            card->set_scale({static_cast<float>(s), static_cast<float>(s)});
          },
          0.6, 1.0, POP_IN, anim::Ease::BACK_OUT);

  while (!*done && core::alive(layer_alive)) co_await anim::next_frame();
  if (core::alive(layer_alive)) layer->queue_free();
}

}  // namespace drovik
