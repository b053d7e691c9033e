/*
 * Admitting counts a connection and gives its ticket the duty to uncount it; moving a ticket
 * passes that duty on, so it happens once.
 */
#include "server/api/connection_book.hpp"

namespace drovik::server {

ConnectionBook::Ticket::Ticket(Ticket&& other) noexcept
    : _book(other._book), _address(std::move(other._address)) {
  other._book = nullptr;
}

ConnectionBook::Ticket& ConnectionBook::Ticket::operator=(Ticket&& other) noexcept {
  if (this != &other) {
    release();
    _book = other._book;
    _address = std::move(other._address);
    other._book = nullptr;
  }
  return *this;
}

ConnectionBook::Ticket::~Ticket() {
  release();
}

void ConnectionBook::Ticket::release() {
  if (_book) _book->release(_address);
  _book = nullptr;
}

bool ConnectionBook::admit(const std::string& address, Ticket& ticket) {
  if (_total > 0 && _open >= static_cast<size_t>(_total)) return false;
  if (!address.empty()) {
    int& count = _by_address[address];
    if (_per_address > 0 && count >= _per_address) {
      if (count == 0) _by_address.erase(address);
      return false;
    }
    ++count;
  }
  ++_open;
  // If the ticket passed in still holds a connection, it is given back only here, after the caps
  // were checked with it counted.
  ticket = Ticket(this, address);
  return true;
}

void ConnectionBook::release(const std::string& address) {
  --_open;
  if (address.empty()) return;
  auto it = _by_address.find(address);
  // An address leaves the map with its last connection, so the map does not grow with past
  // callers.
  if (it != _by_address.end() && --it->second <= 0) _by_address.erase(it);
}

}  // namespace drovik::server
