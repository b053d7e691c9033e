#include "server/rules/events.hpp"

namespace drovik::rules::events {
namespace {

boost::json::array ints(const std::vector<int>& v) {
  boost::json::array a;
  for (int x : v) a.push_back(x);
  return a;
}

}  // namespace

boost::json::object deal(const boost::json::object& mission, int mult) {
  return {{"e", "deal"}, {"mission", mission}, {"mult", mult}};
}
boost::json::object redeal(int month) {
  return {{"e", "redeal"}, {"month", month}};
}
boost::json::object play(int seat, int card) {
  return {{"e", "play"}, {"seat", seat}, {"card", card}};
}
boost::json::object flip(int card) {
  return {{"e", "flip"}, {"card", card}};
}
boost::json::object capture(int seat, const std::vector<int>& cards) {
  return {{"e", "capture"}, {"seat", seat}, {"cards", ints(cards)}};
}
boost::json::object steal(int card, int from, int to) {
  return {{"e", "steal"}, {"card", card}, {"from", from}, {"to", to}};
}
boost::json::object bonus(int seat) {
  return {{"e", "bonus"}, {"seat", seat}};
}
boost::json::object special(int seat, const char* kind) {
  return {{"e", "special"}, {"seat", seat}, {"kind", kind}};
}
boost::json::object bomb(int seat, const std::vector<int>& cards) {
  return {{"e", "bomb"}, {"seat", seat}, {"cards", ints(cards)}};
}
boost::json::object shake(int seat, const std::vector<int>& cards) {
  return {{"e", "shake"}, {"seat", seat}, {"cards", ints(cards)}};
}
boost::json::object go(int seat, int n) {
  return {{"e", "go"}, {"seat", seat}, {"n", n}};
}
boost::json::object stop(int seat, const std::string& reason) {
  return {{"e", "stop"}, {"seat", seat}, {"reason", reason}};
}
boost::json::object simple(const char* kind) {
  return {{"e", kind}};
}

}  // namespace drovik::rules::events
