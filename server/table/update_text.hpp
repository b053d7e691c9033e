#pragma once
// The text of one update for every connection that sees it. What they all share (the table, the
// round's open cards and scores, the result, the events) is written once per update; what
// differs per seat (its number, its hand, its legal moves, whether it waits for the next deal)
// is put in between. Watchers see the same text, which is written once for all of them.

#include <boost/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace drovik::server {

class UpdateText {
 public:
  // `state` as a watcher is shown it: "you", "legal", "queued" and the view's "hand" are the
  // members each connection fills in for itself.
  UpdateText(const boost::json::object& state, const boost::json::array& events);

  // The update for a seat (or a watcher, `you` -1) with its own members.
  std::string text(int you, bool queued, const boost::json::array& hand,
                   const boost::json::array& legal) const;
  // The update as every watcher gets it.
  const std::string& watcher_text() const;

 private:
  enum class Hole { none, you, hand, legal, queued };
  struct Piece {
    std::string text;  // written as is, then the hole
    Hole hole = Hole::none;
  };
  void write(const boost::json::object& object, bool in_view);

  std::vector<Piece> _pieces;
  mutable std::optional<std::string> _watcher;
};

}  // namespace drovik::server
