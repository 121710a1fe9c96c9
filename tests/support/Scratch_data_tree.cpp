/*
 * Gives each test a temporary data tree, <scratch>/app/data, with Data_config pointed at its app
 * folder. Files of the game's data/ are copied in one at a time or all at once, and path names a
 * file inside the tree. open_to_everyone loosens modes so that a child running as another user can
 * reach the tree.
 */
#include "support/Scratch_data_tree.h"

#include "foundation/Data_config.h"

#include "support/Capture_stdout.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

#include <sys/stat.h>

Scratch_data_tree::Scratch_data_tree()
{
    QDir root(_scratch.path());
    root.mkpath("app/data");
    _data = QDir(root.filePath("app/data")).absolutePath();
    Capture_stdout quiet;
    // The application directory is set before the instance is created, so that Data_config builds
    // on the scratch tree; its output is kept quiet.
    Data_config::set_application_directory(root.filePath("app"));
    Data_config::instance();
}

void Scratch_data_tree::copy_from_game(QString const& relative)
{
    QString const target = _data + "/" + relative;
    QDir().mkpath(QFileInfo(target).absolutePath());
    // QFile::copy does not overwrite, which is why copy_all_from_game copies only files that are
    // not here yet.
    if (!QFile::copy(QString(TEST_FIXTURE_DIR "/../data/") + relative, target))
        throw std::runtime_error("cannot copy data file " + relative.toStdString());
}

void Scratch_data_tree::copy_all_from_game()
{
    QDir const game(TEST_FIXTURE_DIR "/../data");
    QDirIterator files(game.path(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
    {
        QString const relative = game.relativeFilePath(files.next());
        // What the game writes there when run by hand belongs to no test.
        if (relative == "progress.data" || relative == "simulation_settings.data") continue;
        if (!QFileInfo::exists(_data + "/" + relative)) copy_from_game(relative);
    }
}

std::string Scratch_data_tree::path(QString const& relative) const
{
    return (_data + "/" + relative).toStdString();
}

void Scratch_data_tree::open_to_everyone() const
{
    QByteArray const data = QFile::encodeName(_data);
    ::chmod(data.constData(), 0777);
    // The data folder gets 0777; the app and scratch folders above it get 0755, so other users can
    // pass through.
    for (char const* up : {"/..", "/../.."}) ::chmod((data + up).constData(), 0755);
}
