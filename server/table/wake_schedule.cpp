/*
 * Keeps two indexes in step: moments in order, to find what is due, and the moment by id, to find
 * an id's old entry.
 */
#include "server/table/wake_schedule.hpp"

namespace drovik::server {

void WakeSchedule::file(const std::string& id, int64_t at) {
  auto it = _at.find(id);
  if (it != _at.end()) {
    if (it->second == at) return;
    // The set entry is found only by its old moment, so it goes before the map entry holding that.
    _by_time.erase({it->second, id});
    _at.erase(it);
  }
  if (at < 0) return;
  _at.emplace(id, at);
  _by_time.emplace(at, id);
}

void WakeSchedule::clear() {
  _by_time.clear();
  _at.clear();
}

std::vector<std::string> WakeSchedule::due(int64_t now) const {
  std::vector<std::string> out;
  for (auto it = _by_time.begin(); it != _by_time.end() && it->first <= now; ++it)
    out.push_back(it->second);
  return out;
}

int64_t WakeSchedule::earliest() const {
  return _by_time.empty() ? -1 : _by_time.begin()->first;
}

}  // namespace drovik::server
