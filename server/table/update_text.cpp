/*
 * Cuts an update's JSON into literal pieces, each followed by a hole, then builds a connection's
 * text by joining the pieces and filling the holes. The constructor does the cutting through
 * write(), which calls itself for the view object. The pieces stay fixed after that, so text() can
 * run for one seat after another and watcher_text() can keep its first result.
 */
#include "server/table/update_text.hpp"

namespace json = boost::json;

namespace drovik::server {

UpdateText::UpdateText(const json::object& state, const json::array& events) {
  _pieces.push_back({R"({"t":"update","st":)", Hole::none});
  write(state, false);
  _pieces.push_back({R"(,"ev":)" + json::serialize(events) + "}", Hole::none});
}

// Appends the object member by member, leaving a hole for each member a connection fills in.
void UpdateText::write(const json::object& object, bool in_view) {
  _pieces.push_back({"{", Hole::none});
  bool first = true;
  for (const auto& member : object) {
    std::string& text = _pieces.back().text;
    if (!first) text += ',';
    first = false;
    text += json::serialize(json::string_view(member.key()));
    text += ':';
    const std::string_view key = member.key();
    Hole hole = Hole::none;
    if (in_view) {
      if (key == "hand") hole = Hole::hand;
    } else if (key == "you") {
      hole = Hole::you;
    } else if (key == "legal") {
      hole = Hole::legal;
    } else if (key == "queued") {
      hole = Hole::queued;
    } else if (key == "view" && member.value().is_object()) {
      // The nested call appends to _pieces and may move its elements, so `text` must not be used
      // again in this pass.
      write(member.value().get_object(), true);
      continue;
    }
    if (hole == Hole::none) {
      text += json::serialize(member.value());
    } else {
      // The state's own value is dropped here: {"you":0,"n":1} becomes the piece {"you": with a
      // hole, then the piece ,"n":1} without one.
      _pieces.back().hole = hole;
      _pieces.push_back({"", Hole::none});
    }
  }
  _pieces.back().text += '}';
}

std::string UpdateText::text(int you, bool queued, const json::array& hand,
                             const json::array& legal) const {
  std::string out;
  std::size_t size = 0;
  for (const Piece& p : _pieces) size += p.text.size();
  out.reserve(size + 256);
  for (const Piece& p : _pieces) {
    out += p.text;
    switch (p.hole) {
      case Hole::none:
        break;
      case Hole::you:
        out += std::to_string(you);
        break;
      case Hole::hand:
        out += json::serialize(hand);
        break;
      case Hole::legal:
        out += json::serialize(legal);
        break;
      case Hole::queued:
        out += queued ? "true" : "false";
        break;
    }
  }
  return out;
}

const std::string& UpdateText::watcher_text() const {
  if (!_watcher) _watcher = text(-1, true, {}, {});
  return *_watcher;
}

}  // namespace drovik::server
