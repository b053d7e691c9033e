#pragma once

namespace drovik::audio {

// 20 × log10(v); -inf for 0 and below.
double linear_to_db(double linear);
// The amplitude factor of a level in decibels; 0 for -inf.
double db_to_linear(double db);

}  // namespace drovik::audio
