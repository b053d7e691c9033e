#pragma once
// When each table is next due, so that a tick visits only the tables whose time has come
// instead of every table of the server.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace drovik::server {

class WakeSchedule {
 public:
  // Files `id` under the moment `at`, in place of its earlier filing; -1 takes it off.
  void file(const std::string& id, int64_t at);
  void remove(const std::string& id) { file(id, -1); }
  void clear();

  // The ids due by `now`, earliest first and in id order at the same moment. They stay filed
  // until they are filed again.
  std::vector<std::string> due(int64_t now) const;
  // The earliest moment filed, or -1 when nothing is.
  int64_t earliest() const;
  std::size_t size() const { return _at.size(); }

 private:
  std::set<std::pair<int64_t, std::string>> _by_time;
  std::map<std::string, int64_t> _at;  // the moment each id is filed under
};

}  // namespace drovik::server
