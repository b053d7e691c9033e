#pragma once
// A stored round shown again: the updates its table sent while it was played, rebuilt by playing
// the stored log through the engine, as they would have reached the asker's seat (a watcher's
// view for someone who watched), with every hand face up in `st.view.open`. The client feeds
// them through its table's update pipeline, so it never works out a move or a score itself.

#include <memory>

#include "server/db/storage.hpp"
#include "server/lobby/reply.hpp"
#include "server/rules/deck.hpp"

namespace drovik::server {

// GET /api/rounds/<id>/replay: {"id", "updates": [...]}, one update for the deal, one per move,
// the last in the result phase with the stored result. A log the engine cannot play again
// (another rules version, a broken log) is refused with 409 and the reason.
Reply round_replay(const PlayerRound& round, std::shared_ptr<const rules::Deck> deck);

}  // namespace drovik::server
