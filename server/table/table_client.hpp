#pragma once
// One connected player as a table sees it: a place to send text messages. The transport behind
// it queues both calls, so neither calls back into the table.

#include <cstdint>
#include <string>

namespace drovik::server {

class TableClient {
 public:
  virtual ~TableClient() = default;
  virtual void send(std::string text) = 0;
  // Closes the connection after the messages already sent.
  virtual void close() = 0;
  // Holds back what is sent from now on for `ms` milliseconds (the answer to a failed guess).
  virtual void delay_output(int64_t ms) = 0;
};

}  // namespace drovik::server
