#pragma once

#include <array>
#include <cstddef>

namespace drovik {

// Where a replay stands: how many of its updates have been shown, whether it plays by itself and
// how fast. Stepping back is done by showing the replay again from the start up to the step
// before, so the cursor only ever moves forward.
class ReplayCursor {
 public:
  static constexpr std::array<int, 3> SPEEDS{1, 2, 4};
  // The pause between two steps at x1, counted once a step's animations are over.
  static constexpr double STEP_SECONDS = 1.2;

  ReplayCursor() = default;
  ReplayCursor(std::size_t steps, std::size_t shown, bool playing, int speed)
      : _steps(steps), _shown(shown < steps ? shown : steps), _playing(playing) {
    for (std::size_t i = 0; i < SPEEDS.size(); ++i) {
      if (SPEEDS[i] == speed) _speed = i;
    }
  }

  std::size_t steps() const { return _steps; }
  // Updates shown so far (the deal is the first).
  std::size_t shown() const { return _shown; }
  bool at_end() const { return _shown >= _steps; }
  // The index of the next update to show, and the cursor past it.
  std::size_t advance() { return _shown < _steps ? _shown++ : _steps; }

  bool playing() const { return _playing && !at_end(); }
  void set_playing(bool on) { _playing = on; }

  int speed() const { return SPEEDS[_speed]; }
  // x1, x2, x4, then x1 again.
  void next_speed() { _speed = (_speed + 1) % SPEEDS.size(); }
  double pause() const { return STEP_SECONDS / speed(); }

 private:
  std::size_t _steps = 0;
  std::size_t _shown = 0;
  bool _playing = false;
  std::size_t _speed = 0;
};

}  // namespace drovik
