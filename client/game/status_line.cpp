/*
 * Puts one line of text in a box over the felt and picks which of several messages it is. The
 * constructor builds the box and its label once; after that show() chooses the text from a
 * snapshot, while show_waiting() writes a countdown its caller supplies into the same label. The
 * two keep no other state, so text() returns whatever the later of them wrote.
 */
#include "client/game/status_line.hpp"

#include "client/game/invite_board.hpp"

#include "client/game/table_controls.hpp"
#include "client/game/table_snapshot.hpp"
#include "client/game/table_text.hpp"
#include "client/services/ui_theme.hpp"
#include "platform/gui/label.hpp"
#include "platform/gui/panel.hpp"
#include "platform/json/loose.hpp"

namespace drovik {

namespace {

const gui::Color MISSION_EDGE = gui::Color::hex("#5a3a8a");
constexpr float LINE_H = 16.0f;
constexpr gui::Vec2 TEXT_AT{5.0f, 4.0f};

}  // namespace

StatusLine::StatusLine(const TableGeometry& geometry) {
  set_mouse_filter(gui::MouseFilter::IGNORE);
  gui::Panel* box =
      flat_box(*this,
               {static_cast<float>(TableGeometry::FELT_X), static_cast<float>(geometry.STATUS_Y),
                static_cast<float>(TableGeometry::FELT_W), LINE_H},
               UiTheme::FIELD, MISSION_EDGE, 2, 0);
  _label = text_at(*box, "", TEXT_AT, 8, UiTheme::GEM, true);
  _label->set_clip_text(true);
  // The inset comes off both sides, so a line too long for the strip is cut 5 units short of the
  // right edge, matching the left.
  _label->set_size({static_cast<float>(TableGeometry::FELT_W) - 2.0f * TEXT_AT.x, 10.0f});
}

void StatusLine::show(const TableSnapshot& snapshot, bool practice) {
  const boost::json::object& st = snapshot.state();
  std::string line;
  const boost::json::value* mission = snapshot.view().if_contains("mission");
  // The order of these tests is their priority. Waiting for the host comes before the phase, or
  // the countdown could show instead, and a queued player gets the watcher's note even when the
  // round has a mission. When nothing matches, the empty line clears the old text.
  if (InviteBoard::awaiting_host(snapshot)) {
    line = "Waiting for friends...";
  } else if (snapshot.phase() == "waiting") {
    // The snapshot counts in milliseconds and the text takes seconds: 4500 is passed on as 4.5.
    line =
        table_text::waiting(static_cast<double>(json::get_int(st, "countdown")) / 1000.0, practice);
  } else if (json::get_flag(st, "queued")) {
    line = "Watching. You'll be dealt in next round.";
  } else if (mission && mission->is_object()) {
    line = table_text::mission(mission->get_object());
  }
  _label->set_text(line);
}

void StatusLine::show_waiting(double seconds_left, bool practice) {
  _label->set_text(table_text::waiting(seconds_left, practice));
}

const std::string& StatusLine::text() const {
  return _label->text();
}

}  // namespace drovik
