#pragma once
// The texts and numbers of the table's redraw that do not need the screen: each is read straight
// from a snapshot record, so the client shows exactly what the server sent.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include <boost/json.hpp>

#include "platform/gui/color.hpp"

namespace drovik::table_text {

// The short label of each capture kind on screen, in the order of TableGeometry::KINDS.
constexpr std::array<const char*, 4> KIND_LABEL{"BRT", "ANI", "RIB", "JNK"};
// The colour of each capture kind's label and counts, in the same order.
gui::Color kind_color(std::size_t kind);

// "<room name> · <stake>/PT", or "· FREE" for a table without a stake.
std::string status(const boost::json::object& room);
// "ROUND n", with "  ·  NAGARI xm" when the round pays more than once.
std::string round(std::int64_t round, std::int64_t mult);
// The mission of the round, by its two cards or by the combination to win with.
std::string mission(const boost::json::object& mission);
// "Waiting for players... bots sit down in %ds", or "Dealing..." at the practice table.
std::string waiting(double seconds_left, bool practice);
// A capture strip's label: kind label, the count, and " +points" when it scores (an empty kind
// label, where a kind mark stands in its place, leaves the count first). When that is
// longer than `max_chars`, the space after the kind label goes, then the one before the points,
// so the label stays inside its strip ("BRT5+15" in the bright strip's seven characters).
std::string strip(const std::string& label, std::int64_t count, std::int64_t points,
                  std::size_t max_chars);
// The step between the cards of a strip `width` wide so that they never run past it.
double strip_step(double width, std::size_t cards);
// The x of the first of `count` hand cards in a row centred on the canvas.
double hand_row_start(std::size_t count, double pitch);

}  // namespace drovik::table_text
