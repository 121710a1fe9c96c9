#ifndef FOUNDATION_ATOMIC_SAVE_H
#define FOUNDATION_ATOMIC_SAVE_H

#include <string>

// Replaces the file only once every byte is written; on failure the old file
// stays and error says why. A file reached through symbolic links is replaced
// where the links lead, and the links stay. Two copies of the game may save the
// same file at once: each save only clears away the unfinished copies of saves
// that can no longer finish.
// Only a regular file is replaced, or one made where nothing is: a device, a
// pipe or a folder at the end of the path fails the save. A replaced file keeps
// its owner, group and mode where the system lets the saver give them, and a
// refusal of those never fails the save; a group it cannot keep gets only the
// rights the file gave to others. A new file gets 0666 less the umask.
bool write_file_atomically(std::string const& path, std::string const& bytes, std::string& error);

// A write past the file-size limit (ulimit -f) ends the process by SIGXFSZ
// unless it is ignored; ignored, the write fails with EFBIG and the save with
// "File too large", leaving the old file. Called once, as the game starts.
void let_saves_fail_past_the_file_size_limit();

// The file that `path` names once its chain of symbolic links is followed; a
// link to a file not there yet leads to where it will be. False, with errno
// set, for a loop or a link that cannot be read.
bool follow_links(std::string const& path, std::string& file);

#endif
