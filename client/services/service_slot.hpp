#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

namespace drovik {

// Holds the one instance of a global service. Start-up installs each service in order; tests
// swap in their own (a store on a temporary folder, a silent sound service) and put the old one
// back. Reaching a service that was never installed is a programming error and stops the app.
template <class T>
class ServiceSlot {
 public:
  static T& get() {
    if (!slot()) {
      std::fputs("drovik: a service was used before it was started\n", stderr);
      std::abort();
    }
    return *slot();
  }
  static bool installed() { return slot() != nullptr; }
  // Installs `service` and hands back the one it replaces (or nothing).
  static std::unique_ptr<T> install(std::unique_ptr<T> service) {
    std::swap(slot(), service);
    return service;
  }
  static std::unique_ptr<T> release() { return std::move(slot()); }

 private:
  static std::unique_ptr<T>& slot() {
    static std::unique_ptr<T> instance;
    return instance;
  }
};

// Installs a service for a scope and restores the previous one after (tests).
template <class T>
class ScopedService {
 public:
  explicit ScopedService(std::unique_ptr<T> service)
      : _previous(ServiceSlot<T>::install(std::move(service))) {}
  ScopedService(const ScopedService&) = delete;
  ScopedService& operator=(const ScopedService&) = delete;
  ~ScopedService() { ServiceSlot<T>::install(std::move(_previous)); }

  T& get() { return ServiceSlot<T>::get(); }

 private:
  std::unique_ptr<T> _previous;
};

}  // namespace drovik
