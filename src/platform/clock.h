#pragma once

#include "listing/search_entry.h"

namespace sorvane {

// The present moment in local time to the second, and how far local time is ahead of UTC now,
// in minutes: the moment a catalogue says it was made.
Local_date_time Local_time_now(int& utc_offset_minutes);

}  // namespace sorvane
