/*
 * Finds the folders named data beside the executable, one level above it or three levels above it,
 * and resolves data-file names against them in that order. A single instance holds their absolute
 * paths; it is made and scanned on the first call to instance(). The directory override and the
 * no-data handler live in function-local statics, so tests may set them before that call, and a
 * directory set later rescans at once.
 */
#include "foundation/Data_config.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>

#include <cerrno>
#include <cstdlib>
#include <iostream>

#include <sys/stat.h>

namespace
{

QString& application_directory_override()
{
    // Empty means the executable's own directory is searched.
    static QString directory;
    return directory;
}

void show_no_data_box_and_abort()
{
    QMessageBox::critical(nullptr, "Error",
                          "Data path could not be found. Make sure the folder data is in the same directory as the "
                          "executable.");
    std::abort();
}

std::function<void()>& no_data_handler()
{
    static std::function<void()> handler = show_no_data_box_and_abort;
    return handler;
}

Data_config* existing_instance = nullptr;

// Behind a ring of links, or in a folder this user may not search: the reader
// says why, where "No such file." would be untrue.
bool is_there_but_unreadable(QString const& name)
{
    struct stat info;
    // A failure such as ELOOP or EACCES counts as something there; only a missing name, or a
    // missing folder on its path, counts as absent.
    return ::stat(QFile::encodeName(name).constData(), &info) != 0 && errno != ENOENT && errno != ENOTDIR;
}

} // namespace

Data_config* Data_config::instance()
{
    if (!existing_instance)
    {
        existing_instance = new Data_config;
        existing_instance->init();
    }
    return existing_instance;
}

void Data_config::init()
{
    QString const application_directory = application_directory_override().isEmpty()
                                              ? QCoreApplication::applicationDirPath()
                                              : application_directory_override();

    // Cleared first, so a rescan after set_application_directory does not list directories twice.
    _data_paths.clear();
    for (char const* candidate : {"data", "../data", "../../../data"})
    {
        QFileInfo const directory(application_directory + "/" + candidate);
        // Stored cleaned and absolute: "/game/bin/../data" becomes "/game/data".
        if (directory.isDir()) _data_paths.append(QDir(directory.absoluteFilePath()).absolutePath());
    }

    for (QString const& path : _data_paths)
        std::cout << "Data_config::init data path found: " << path.toStdString() << std::endl;

    if (_data_paths.isEmpty())
    {
        std::cout << "Data_config::init no data paths found" << std::endl;
        // A handler that returns leaves the list empty, and every later lookup then throws
        // Missing_data_file.
        no_data_handler()();
    }
}

QString Data_config::find_in_data_paths_qstring(QString const& relative, bool must_exist) const
{
    for (QString const& directory : _data_paths)
    {
        QString const name = directory + "/" + relative;
        // A named pipe in a data file's place would hang whatever reads it.
        QFileInfo const found(name);
        // With must_exist false the file itself is not checked: the name under the first data
        // directory that is still a directory is returned.
        if (must_exist ? found.isFile() || found.isDir() || is_there_but_unreadable(name)
                       : QFileInfo(directory).isDir())
            return name;
    }
    std::cout << "Data_config::find_in_data_paths No such file: " << relative.toStdString() << std::endl;
    throw Missing_data_file(relative.toStdString());
}

std::string Data_config::find_in_data_paths(QString const& relative, bool must_exist) const
{
    return find_in_data_paths_qstring(relative, must_exist).toStdString();
}

void Data_config::set_application_directory(QString const& directory)
{
    application_directory_override() = directory;
    if (existing_instance) existing_instance->init();
}

void Data_config::set_no_data_handler(std::function<void()> handler)
{
    no_data_handler() = std::move(handler);
}
