#include "ui/screen_placement.h"

namespace sorvane {

namespace {

// The start of a span of `length` that lies within [first, first + room), moved as little as
// possible; its start wins when it cannot fit.
int Placed_start(int start, int length, int first, int room) {
  const int end_of_room = first + room;
  if (start + length > end_of_room) start = end_of_room - length;
  if (start < first) start = first;
  return start;
}

}  // namespace

Screen_point Placed_within(const Control_rectangle& frame, const Control_rectangle& available) {
  return {Placed_start(frame.left, frame.width, available.left, available.width),
          Placed_start(frame.top, frame.height, available.top, available.height)};
}

}  // namespace sorvane
