#pragma once
#include "platform/core/signal.hpp"
#include "platform/gui/control.hpp"

namespace drovik::gui {

// A value within [min, max], snapped to multiples of `step` from min (step 0 = no snapping).
class Range : public Control {
 public:
  void set_min(double v);
  void set_max(double v);
  void set_step(double v);
  // Clamps and snaps; emits value_changed when the stored value changes.
  void set_value(double v);
  double min() const { return _min; }
  double max() const { return _max; }
  double step() const { return _step; }
  double value() const { return _value; }
  // (value - min) / (max - min), 0 when the range is empty.
  double ratio() const;
  void set_ratio(double r) { set_value(_min + r * (_max - _min)); }

  core::Signal<double> value_changed;

 private:
  double snapped(double v) const;
  double _min = 0.0;
  double _max = 100.0;
  double _step = 1.0;
  double _value = 0.0;
};

// A horizontal slider: press or drag along it to pick a value. Styles "slider" (the track) and
// "grabber_area" (the filled part), colour "grabber" (the handle).
class HSlider : public Range {
 public:
  HSlider();
  const char* kind() const override { return "HSlider"; }
  void pointer_event(PointerEvent& event) override;
  void draw(Canvas& canvas) override;

 protected:
  Vec2 content_minimum_size() const override;

 private:
  bool _dragging = false;
};

// A bar filled by the value's share of the range. Styles "background" and "fill"; with
// show_percentage, the percentage in "font_color" in the middle.
class ProgressBar : public Range {
 public:
  ProgressBar();
  const char* kind() const override { return "ProgressBar"; }
  void set_show_percentage(bool show) { _show_percentage = show; }
  bool show_percentage() const { return _show_percentage; }
  void draw(Canvas& canvas) override;

 protected:
  Vec2 content_minimum_size() const override;

 private:
  bool _show_percentage = false;
};

}  // namespace drovik::gui
