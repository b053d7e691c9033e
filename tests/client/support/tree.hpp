#pragma once
// Lookups in a control tree for screen tests.

#include <functional>
#include <vector>

#include "platform/gui/control.hpp"

namespace drovik::test {

// Every control of type T under `top` (itself included), in tree order, that `keep` accepts.
template <class T>
std::vector<T*> find_all(
    gui::Control& top, const std::function<bool(T&)>& keep = [](T&) { return true; }) {
  std::vector<T*> out;
  std::function<void(gui::Control&)> visit = [&](gui::Control& control) {
    if (auto* hit = dynamic_cast<T*>(&control); hit && keep(*hit)) out.push_back(hit);
    for (const auto& child : control.children()) visit(*child);
  };
  visit(top);
  return out;
}

// The first such control, or nothing.
template <class T>
T* find_first(
    gui::Control& top, const std::function<bool(T&)>& keep = [](T&) { return true; }) {
  std::vector<T*> all = find_all<T>(top, keep);
  return all.empty() ? nullptr : all.front();
}

}  // namespace drovik::test
