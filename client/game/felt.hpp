#pragma once

#include <vector>

#include "platform/gui/control.hpp"
#include "platform/gui/layer_cache.hpp"
#include "platform/gui/style_box.hpp"

namespace drovik {

// The table cloth: a felt box with a hard ink edge, a dotted weave and a highlight along its top.
// It takes no input.
class Felt : public gui::Control {
 public:
  static constexpr float DOT = 2.0f;
  static constexpr float GRID = 8.0f;
  static constexpr float MARGIN = 6.0f;

  Felt();
  const char* kind() const override { return "Felt"; }

  static gui::StyleBox style();
  // The top-left corners of the weave's dots for a felt of this size: rows 8 apart from 6 down,
  // dots 8 apart from 6 in, every second row shifted 4 to the right, none within 6 of the right
  // or bottom edge.
  static std::vector<gui::Vec2> dot_corners(gui::Vec2 size);

  void draw(gui::Canvas& canvas) override;

 private:
  gui::Vec2 _dots_for{-1.0f, -1.0f};
  std::vector<gui::Vec2> _dot_triangles;  // two triangles per dot, made once per size
  gui::LayerCache _cloth;
};

}  // namespace drovik
