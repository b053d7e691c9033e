#pragma once
// The open connections of the server, counted per client address and in all, so that one caller
// cannot hold every descriptor of the process. A connection holds a Ticket while it is open.

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>

namespace drovik::server {

class ConnectionBook {
 public:
  // A cap of 0 or less is no cap.
  ConnectionBook(int per_address, int total) : _per_address(per_address), _total(total) {}

  class Ticket {
   public:
    Ticket() = default;
    Ticket(Ticket&& other) noexcept;
    Ticket& operator=(Ticket&& other) noexcept;
    ~Ticket();
    Ticket(const Ticket&) = delete;
    Ticket& operator=(const Ticket&) = delete;

   private:
    friend class ConnectionBook;
    Ticket(ConnectionBook* book, std::string address) : _book(book), _address(std::move(address)) {}
    void release();
    ConnectionBook* _book = nullptr;
    std::string _address;  // empty: counted only in the total
  };

  // A ticket for one more connection; false when a cap is reached. An empty address counts only
  // in the total (a trusted proxy's socket, whose callers are counted when they are known).
  bool admit(const std::string& address, Ticket& ticket);

  size_t open() const { return _open; }

 private:
  void release(const std::string& address);

  int _per_address;
  int _total;
  size_t _open = 0;
  std::unordered_map<std::string, int> _by_address;
};

}  // namespace drovik::server
