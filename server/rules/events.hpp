#pragma once
#include <boost/json.hpp>
#include <string>
#include <vector>

// Builders for the table events the engine emits, so every file writes the same shapes.
namespace drovik::rules::events {

boost::json::object deal(const boost::json::object& mission, int mult);
// The deal laid all four cards of `month` on the floor and is dealt again; a "deal" follows.
boost::json::object redeal(int month);
boost::json::object play(int seat, int card);
boost::json::object flip(int card);
boost::json::object capture(int seat, const std::vector<int>& cards);
boost::json::object steal(int card, int from, int to);
boost::json::object bonus(int seat);
boost::json::object special(int seat, const char* kind);
boost::json::object bomb(int seat, const std::vector<int>& cards);
boost::json::object shake(int seat, const std::vector<int>& cards);
boost::json::object go(int seat, int n);
boost::json::object stop(int seat, const std::string& reason);
boost::json::object simple(const char* kind);  // "nagari", "pass", "drovik", "result"

}  // namespace drovik::rules::events
