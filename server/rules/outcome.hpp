#pragma once
#include <optional>
#include <string>
#include <utility>

namespace drovik::rules {

// A value or the sentence that says why there is none; the engine never throws.
template <class T>
struct Outcome {
  std::optional<T> value;
  std::string error;

  static Outcome ok(T v) { return Outcome{std::move(v), {}}; }
  static Outcome fail(std::string why) { return Outcome{std::nullopt, std::move(why)}; }
  explicit operator bool() const { return value.has_value(); }
  T& operator*() { return *value; }
  const T& operator*() const { return *value; }
  T* operator->() { return &*value; }
  const T* operator->() const { return &*value; }
};

}  // namespace drovik::rules
