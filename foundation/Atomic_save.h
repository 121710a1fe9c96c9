#ifndef FOUNDATION_ATOMIC_SAVE_H
#define FOUNDATION_ATOMIC_SAVE_H

#include <string>

// Replaces the file only once every byte is written; on failure the old file
// stays and error says why. A file reached through symbolic links is replaced
// where the links lead, and the links stay. Two copies of the game may save the
// same file at once: each save only clears away the unfinished copies of saves
// that can no longer finish.
bool write_file_atomically(std::string const& path, std::string const& bytes, std::string& error);

// The file that `path` names once its chain of symbolic links is followed; a
// link to a file not there yet leads to where it will be. False, with errno
// set, for a loop or a link that cannot be read.
bool follow_links(std::string const& path, std::string& file);

#endif
