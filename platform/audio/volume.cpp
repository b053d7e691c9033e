/*
 * Converts between amplitude factors and decibels: a factor of 10 is 20 dB.
 */
#include "platform/audio/volume.hpp"

#include <cmath>
#include <limits>

namespace drovik::audio {

double linear_to_db(double linear) {
  // Negated so that NaN also gives -inf.
  if (!(linear > 0.0)) return -std::numeric_limits<double>::infinity();
  return 20.0 * std::log10(linear);
}

double db_to_linear(double db) {
  if (std::isnan(db)) return 0.0;
  return std::pow(10.0, db / 20.0);
}

}  // namespace drovik::audio
