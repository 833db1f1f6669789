#pragma once

#include "listing/associations.h"
#include "listing/date_text.h"
#include "listing/directory_search.h"
#include "listing/listing_file.h"
#include "listing/track_length.h"

namespace sorvane {

// The system services a run uses, each behind its interface so that the engine can be driven
// by tests and by other front ends. The referenced objects outlive the engine.
struct Listing_services {
  Directory_search& search;
  Listing_file_creator& files;
  Track_length_probe& tracks;
  Association_registry& associations;
  Program_launcher& launcher;
  Regional_date_settings date_settings;
  // The system's separator between a folder and a name: "/" here, "\\" on Windows.
  char path_separator = '/';
};

}  // namespace sorvane
