// The trigonometry of motion and angles, computed by our own code so that
// every build (the desktop's C library, the browser's) gets the very same
// bits for the same input: the same seed and input then give the same frames
// everywhere. Accurate to about one unit in the last place.
#pragma once

namespace vimbo::maths {

double sin(double x);
double cos(double x);
double atan2(double y, double x);
double hypot(double x, double y);

}  // namespace vimbo::maths
