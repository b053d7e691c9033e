/*
 * Puts a deal verdict on screen as a sheet of text over a dimmed background. open() places the
 * full-canvas layer in the holder, gathers the text as coloured lines, sizes the panel from their
 * number and then turns each line into a label. The layer handles its own closing, so the caller
 * need not keep the returned pointer to dismiss it.
 */
#include "client/game/deal_detail.hpp"

#include <memory>
#include <string>

#include "client/services/layout.hpp"
#include "client/services/ui_theme.hpp"
#include "client/ui/screen.hpp"
#include "platform/gui/label.hpp"

namespace drovik {

namespace {

constexpr float INSET = 10.0f;

}  // namespace

DealDetail::DealDetail() : gui::ColorRect(gui::Color{0.0f, 0.0f, 0.0f, 0.5f}) {
  set_mouse_filter(gui::MouseFilter::STOP);
  // Pointer events reaching the layer are marked handled, presses and moves included; the release
  // of the left button is what closes it.
  on_pointer = [this](gui::PointerEvent& event) {
    event.handled = true;
    if (event.is_left_release()) queue_free();
  };
}

DealDetail* DealDetail::open(Screen& screen, gui::Control& holder, const DealVerdict& verdict,
                             const std::vector<std::string>& seat_names) {
  std::unique_ptr<DealDetail> layer(new DealDetail());
  const gui::Vec2 canvas = drovik::layout().size();
  // The holder starts T below the canvas top, so the layer moves up by T to cover the whole
  // canvas.
  layer->set_rect({0.0f, static_cast<float>(-screen.T), canvas.x, canvas.y});
  DealDetail* placed = holder.add_child(std::move(layer));

  // Every line first, so the panel is as tall as they need.
  struct Line {
    std::string text;
    gui::Color color;
  };
  std::vector<Line> lines;
  auto hex_lines = [&](const std::string& title, const std::string& hex) {
    lines.push_back({title, UiTheme::MUTED});
    if (hex.empty()) lines.push_back({"none", UiTheme::TEXT});
    // Cuts the text into rows of HEX_PER_LINE: a 64-digit seed takes two rows, at 0 and 32. The
    // last row may be shorter.
    for (std::size_t at = 0; at < hex.size(); at += HEX_PER_LINE)
      lines.push_back({hex.substr(at, HEX_PER_LINE), UiTheme::TEXT});
  };
  hex_lines("COMMITMENT", verdict.commitment);
  hex_lines("SERVER SEED", verdict.server_seed);
  lines.push_back({"CLIENT SEEDS", UiTheme::MUTED});
  for (std::size_t seat = 0; seat < verdict.seeds.size(); ++seat) {
    // A seat beyond the given names gets an empty name, but its seed is still listed.
    const std::string name = seat < seat_names.size() ? seat_names[seat] : "";
    const std::string& seed = verdict.seeds[seat];
    if (seed.empty()) {
      lines.push_back({name + ": none", UiTheme::TEXT});
    } else {
      lines.push_back({name + ":", UiTheme::TEXT});
      lines.push_back({seed, UiTheme::TEXT});
    }
  }
  lines.push_back({"CHECKED", UiTheme::MUTED});
  for (const auto& check : verdict.checks)
    lines.push_back(
        {(check.ok ? "OK  " : "NO  ") + check.text, check.ok ? UiTheme::GOOD : UiTheme::BAD});
  lines.push_back({"TAP TO CLOSE", UiTheme::MUTED});

  const float title_h = 22.0f;
  // With 20 lines this is 22 + 20 * 12 + 2 * 10 = 282.
  const float height = title_h + LINE * static_cast<float>(lines.size()) + 2.0f * INSET;
  // Centred in the screen's height, but at least 8 from its top when the list is long. T is added
  // back because the layer itself was moved up by it. With H at 640 and a height of 282, the top
  // is 320 - 141 = 179 plus T.
  const float top = std::max(8.0f, static_cast<float>(screen.H) / 2.0f - height / 2.0f) +
                    static_cast<float>(screen.T);
  gui::Panel* card = screen.panel({(canvas.x - WIDTH) / 2.0f, top, WIDTH, height}, UiTheme::PANEL,
                                  verdict.fair ? UiTheme::GOOD : UiTheme::BAD, placed);
  auto title = ui_theme().label(verdict.fair ? "FAIR DEAL" : "DEAL MISMATCH", 16,
                                verdict.fair ? UiTheme::GOOD : UiTheme::BAD, false);
  title->set_horizontal_alignment(gui::HAlign::CENTER);
  title->set_rect({0.0f, INSET - 4.0f, WIDTH, title_h});
  card->add_child(std::move(title));
  float y = INSET + title_h;
  for (const auto& line : lines) {
    auto label = ui_theme().label(line.text, 8, line.color, true);
    // A line wider than the panel, such as one with a long name, is cut at the edge instead of
    // running over it.
    label->set_clip_text(true);
    label->set_rect({INSET, y, WIDTH - 2.0f * INSET, LINE});
    card->add_child(std::move(label));
    y += LINE;
  }
  return placed;
}

}  // namespace drovik
