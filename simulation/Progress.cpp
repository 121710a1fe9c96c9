/*
 * Reads and writes the player's progress as an XML archive rooted at "_progress". Loading never
 * throws: any failure prints the reason and gives a fresh Progress. Saving builds the archive in
 * memory, reads it back into a scratch Progress, and only then writes the file atomically.
 */
#include "simulation/Progress.h"

#include "foundation/Failed_saves.h"
#include "foundation/Unreadable_files.h"
#include "foundation/Xml_archive_file.h"

#include <algorithm>
#include <iostream>

int Progress::level_to_continue(int level_count) const
{
    // Both values are clamped at zero, and the result at the level count. last_level 7 with 5
    // levels gives 5; last_level -3 gives 0.
    return std::min(std::max(last_level, 0), std::max(level_count, 0));
}

Progress load_progress_file(std::string const& path)
{
    std::string reason;
    try
    {
        Progress progress;
        read_players_file(path, "Your progress", [&] {
            std::string bytes;
            // A missing file is not an error: the default Progress is returned as it is.
            if (read_file_bytes(path, bytes))
                read_xml_archive(bytes, "_progress", progress);
            else
                std::cout << "No progress file found" << std::endl;
        });
        return progress;
    }
    catch (std::exception const& error)
    {
        reason = error.what();
    }
    catch (...)
    {
        reason = "unknown error";
    }
    // Reached after either kind of exception, so a damaged file and an unknown throw both end in a
    // reset.
    std::cout << "Failed to load progress file, progress reset: " << reason << std::endl;
    return Progress();
}

bool save_progress_file(Progress const& progress, std::string const& path)
{
    return save_players_file(path, "Your progress", "Core::save_progress could not save ", [&](std::string& error) {
        std::string const bytes = write_xml_archive("_progress", progress);
        // A run holding a NaN would be written, then refuse to load and take
        // every other run with it.
        Progress trial;
        // If the trial read throws, write_file_atomically is never reached, so the file on disk is
        // not replaced by bytes that would not load.
        read_xml_archive(bytes, "_progress", trial);
        return write_file_atomically(path, bytes, error);
    });
}
