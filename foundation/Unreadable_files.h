#ifndef FOUNDATION_UNREADABLE_FILES_H
#define FOUNDATION_UNREADABLE_FILES_H

#include <QString>
#include <QStringList>

#include <functional>
#include <string>

class QWidget;

// The player's own files (progress, settings) that the game found but could not
// read. Nothing the player made is replaced without being kept or told of: a
// damaged file is moved aside as "<name>.unreadable-N" for a fresh one to take
// its place. A file that cannot be read at all, one of a newer version of the
// game, and a damaged one that could not be moved aside stay as they are, with
// every save over them refused until a later read of the file succeeds.

// Reads one of the player's files through `read`, which throws what went wrong.
// A failure is kept or left as above, told, and thrown on for the loader to
// fall back; a good read, or none for want of a file, lets saves over the file
// go through again. `what` says whose file it is and what it holds ("Your
// progress"), as the player is told of "Your progress file …".
void read_players_file(std::string const& path, QString const& what, std::function<void()> const& read);

// False when the file must stay as it is; `reason` then says why.
bool may_replace_players_file(std::string const& path, std::string& reason);

// What was kept or left since the last call, for the player to read once.
QStringList take_unreadable_file_notices();
// The notices in one warning box, when there are any.
void show_unreadable_file_notices(QWidget* parent);

#endif
