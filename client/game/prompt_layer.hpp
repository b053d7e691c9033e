#pragma once

#include <functional>

#include <boost/json.hpp>

#include "client/game/result_panel.hpp"
#include "client/game/table_geometry.hpp"
#include "platform/gui/control.hpp"

namespace drovik {

class Screen;

// The top layer of the table: the GO or STOP question and the pick between two floor cards,
// each on a dark sheet that takes every tap, and the round's result panel.
class PromptLayer : public gui::Control {
 public:
  enum class Prompt { NONE, GO_OR_STOP, PICK };
  static constexpr int DEPTH = 30;
  using Send = std::function<void(boost::json::object action)>;

  // Prompts call `send` with the chosen action ("go", "stop", or "pick" with its card).
  PromptLayer(Screen& screen, const TableGeometry& geometry, Send send);
  const char* kind() const override { return "PromptLayer"; }

  // Takes the prompts down, and the result panel too unless the round's result is still shown.
  void clear(bool keep_result);
  // "YOU HAVE n POINTS" with GO! and STOP, from the player's seat of the view.
  void ask_go_or_stop(const boost::json::object& view, int me);
  // What a tap on GO! (`go`) or STOP does, while that question is shown.
  void answer_go_or_stop(bool go);
  // The two floor cards the played card could take.
  void ask_pick(const boost::json::array& choices);
  // Replaces whatever is shown with the result panel.
  void show_result(ResultPanel::Source source);

  // The prompt shown now.
  Prompt prompt() const;
  // The result panel shown now, or nothing.
  const ResultPanel* result() const;

 private:
  gui::Panel* _prompt_box(gui::Rect2 rect, gui::Color edge);

  Screen& _screen;
  const TableGeometry& _geometry;
  Send _send;
  Prompt _prompt = Prompt::NONE;
};

}  // namespace drovik
