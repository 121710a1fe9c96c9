#ifndef APP_DATA_MANIFEST_H
#define APP_DATA_MANIFEST_H

#include <QStringList>

// Every data file the game needs, relative to a data directory: its shaders,
// meshes, textures and fonts, and the campaign's levels by name. Start-up looks
// for all of them at once, so that a missing one is named before any screen
// would fail over it without a word.
QStringList required_data_files(QStringList const& level_names);

// The files of a list (relative to a data directory) that no data directory
// holds as a regular file the game may read, in order: those that none holds
// at all, those that stand there as something else (a directory, a pipe, a
// device), and those that cannot be opened for reading, each with the reason
// ("shaders/post.frag (Permission denied)").
struct Unusable_data_files
{
    QStringList missing;
    QStringList not_regular;
    QStringList unreadable;

    bool empty() const { return missing.isEmpty() && not_regular.isEmpty() && unreadable.isEmpty(); }
};
Unusable_data_files unusable_data_files(QStringList const& files);

// What the player is told of them, a line for each kind: "A data file the game
// needs is missing: …", "… is not a regular file: …" and "… cannot be read: …",
// or the plural.
QString unusable_data_files_text(Unusable_data_files const& files);

// The same for one file a data directory lookup did not find as a file.
QString data_file_not_found_text(QString const& file);

// The same for one file that was there but could not be used, and why.
QString data_file_unreadable_text(QString const& file, QString const& reason);

#endif
