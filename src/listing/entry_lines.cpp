// The entries' lines: the only place where entry lines are made, and where tracks are timed.
#include <memory>

#include "listing/entry_texts.h"
#include "listing/listing_engine.h"
#include "parallel/in_order.h"

namespace sorvane {

namespace {

// A track's duration, or none when it holds no audio that can be measured. A track whose bytes
// could not be read is a failure of the run, kept in `failure`; whatever else goes wrong while
// measuring (content that no reader makes sense of) only costs the track its duration.
std::int64_t Duration_probe(const Track_folder& folder, std::string_view name,
                            std::optional<Listing_error>& failure) {
  try {
    return folder.Length_ms(name).value_or(No_duration);
  } catch (const Listing_error& error) {
    failure = error;
  } catch (...) {
  }
  return No_duration;
}

}  // namespace

// On a share each probe waits on round trips: the folder's tracks are timed as many at once as
// its file system suits, and the lines are then made in order from the times found. The tracks
// that could not be read get no duration, and end the run as a failure once it has listed the
// rest.
Track_durations Listing_engine::Probe_tracks(const Search_result& entries, std::string_view dir) {
  std::vector<std::uint32_t> tracks;
  for (std::size_t position = 0; position < entries.size(); ++position) {
    const auto entry = entries[position];
    if (!Is_dot_name(entry.name) && Is_track_name(entry.name)) {
      tracks.push_back(static_cast<std::uint32_t>(position));
    }
  }
  Track_durations durations(entries.size(), No_duration);
  if (tracks.empty()) return durations;
  std::unique_ptr<const Track_folder> folder;
  try {
    folder = services_.tracks.Open_folder(std::string(dir));
  } catch (const Listing_error& error) {
    Keep_unreadable(Unreadable_entry::Kind::Folder, error, dir);
    return durations;
  }
  std::vector<std::optional<Listing_error>> failures(tracks.size());
  For_each_index(pool_, tracks.size(), entries.Reads_in_flight(), [&](std::size_t index) {
    Stop_if_requested();
    const std::uint32_t position = tracks[index];
    durations[position] = Duration_probe(*folder, entries[position].name, failures[index]);
  });
  for (std::size_t index = 0; index < tracks.size(); ++index) {
    if (failures[index]) {
      Keep_unreadable(Unreadable_entry::Kind::File, *failures[index],
                      Joined_path(dir, entries[tracks[index]].name));
    }
  }
  return durations;
}

void Listing_engine::Write_file_lines(const Listing_options& options,
                                      Listing_destination& destination, std::string_view dir,
                                      const Search_result& entries) {
  const Track_durations durations =
      options.With_duration ? Probe_tracks(entries, dir) : Track_durations();
  for (std::size_t position = 0; position < entries.size(); ++position) {
    Stop_if_requested();
    const auto entry = entries[position];
    if (Is_dot_name(entry.name)) continue;
    Write_entry_line(options, destination, entry,
                     durations.empty() ? No_duration : durations[position]);
  }
}

void Listing_engine::Write_entry_line(const Listing_options& options,
                                      Listing_destination& destination,
                                      const Search_entry_view& entry, std::int64_t duration_ms) {
  const bool track = options.With_duration && Is_track_name(entry.name);
  // A track that cannot be measured, or read, gets no line in a listing file.
  if (track && duration_ms == No_duration) return;
  const bool html = destination.Kind() == Output_kind::Html_file;
  // A text listing with durations indents its tracks and keeps its other entries flush left,
  // whatever the order box; an HTML listing follows the order box alone.
  const bool indented =
      html ? options.Ordered : (track || (options.Ordered && !options.With_duration));
  std::string& line = line_;
  line.clear();
  if (indented) line += html ? "\t<li>" : "\t";
  destination.Append_field(line, entry.name);
  if (track) {
    line += ' ';
    line += Duration_text(duration_ms);
  }
  if (html) line += "<br>";
  destination.Write_line(line);
}

std::shared_ptr<const Listing_lines> Listing_engine::String_list_lines_of(
    const Listing_options& options, std::string_view dir, const Search_result& entries,
    std::int64_t& count) {
  Keep_entries_without_details(entries);
  std::vector<std::uint32_t> positions;
  for (std::size_t position = 0; position < entries.size(); ++position) {
    const auto entry = entries[position];
    if (Is_dot_name(entry.name)) continue;
    ++count;
    // With durations only tracks make a line, and no size is added up; nor is a size that
    // could not be read.
    if (options.With_duration) {
      if (!Is_track_name(entry.name)) continue;
    } else if (!entry.Details_unknown()) {
      if (options.With_size) total_size_.Add(entry.size);
      if (options.With_date && !entry.last_write) result_.dates_left_out = true;
    }
    positions.push_back(static_cast<std::uint32_t>(position));
  }
  Track_durations durations =
      options.With_duration ? Probe_tracks(entries, dir) : Track_durations();
  return std::make_shared<String_list_lines>(options, entries, std::move(positions),
                                             std::move(durations), services_.date_settings);
}

}  // namespace sorvane
