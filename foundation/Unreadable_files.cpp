#include "foundation/Unreadable_files.h"

#include "foundation/Archive_structure.h"
#include "foundation/Atomic_save.h"
#include "foundation/Dialogs.h"
#include "foundation/Xml_archive_file.h"

#include <boost/archive/archive_exception.hpp>

#include <QFileInfo>

#include <cstdio>
#include <iostream>
#include <map>

#include <sys/stat.h>

namespace
{

// Paths the game may not write over during this run, with the reason.
std::map<std::string, std::string>& protected_files()
{
    static std::map<std::string, std::string> files;
    return files;
}

QStringList& pending_notices()
{
    static QStringList notices;
    return notices;
}

bool is_newer_version(std::exception const& why)
{
    if (dynamic_cast<Newer_archive const*>(&why)) return true;
    auto const* archive_error = dynamic_cast<boost::archive::archive_exception const*>(&why);
    return archive_error && (archive_error->code == boost::archive::archive_exception::unsupported_version ||
                             archive_error->code == boost::archive::archive_exception::unsupported_class_version);
}

bool exists(std::string const& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

// Only a regular file is moved: a pipe or a device in the file's place holds
// nothing of the player's, and is no more the game's to move than to replace.
bool is_regular_file(std::string const& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The first "<path>.unreadable-N" not taken yet.
std::string free_keeping_name(std::string const& path)
{
    for (int number = 1;; ++number)
    {
        std::string const name = path + ".unreadable-" + std::to_string(number);
        if (!exists(name)) return name;
    }
}

QString shown(std::string const& path)
{
    return QFileInfo(QString::fromLocal8Bit(path.c_str())).absoluteFilePath();
}

// Where a file reached through links lies: a link climbing out of a linked
// folder ("alias/../x") leads elsewhere than its text cleaned up.
QString shown_where_it_lies(std::string const& path)
{
    QString const canonical = QFileInfo(QString::fromLocal8Bit(path.c_str())).canonicalFilePath();
    return canonical.isEmpty() ? shown(path) : canonical;
}

// "Your simulation settings file /…/simulation_settings.data": the file is the
// subject of every notice, so that the verb agrees whatever the file holds.
QString the_file(QString const& what, std::string const& path)
{
    return what + " file " + shown(path);
}

// The sandbox reads the settings each time it opens: the player hears once.
void protect(std::string const& path, std::string const& reason, QString const& notice)
{
    if (protected_files().emplace(path, reason).second) pending_notices().append(notice);
}

// Keeps aside, or leaves and protects, the file a read failed on for `why`.
void keep_unreadable_file(std::string const& path, QString const& what, std::exception const& why)
{
    QString const reason = QString::fromUtf8(why.what());
    if (dynamic_cast<Unreadable_file const*>(&why))
    {
        // Another user's file, or one behind a failing disk: what it holds is
        // unknown, so it is neither moved nor replaced.
        std::cout << "keep_unreadable_file " << path << " cannot be read: it is left as it is" << std::endl;
        protect(path, "the file there could not be read",
                the_file(what, path) + " could not be read (" + reason +
                    "), so the game runs without it and saves nothing over it.");
        return;
    }
    if (is_newer_version(why))
    {
        std::cout << "keep_unreadable_file " << path << " is of a newer version: it is left as it is" << std::endl;
        protect(path, "the file there was written by a newer version of the game",
                the_file(what, path) +
                    " was written by a newer version of the game. This version runs without it and saves nothing "
                    "over it.");
        return;
    }
    // A linked file is kept aside where it is, so that the link goes on
    // naming the fresh one the next save writes there.
    std::string file;
    if (!follow_links(path, file) || !is_regular_file(file)) return;
    // Moved rather than copied: a full disk cannot stop it, and the fresh file
    // the next save writes takes the old name without touching the kept one.
    std::string const kept = free_keeping_name(file);
    if (std::rename(file.c_str(), kept.c_str()) != 0)
    {
        std::cout << "keep_unreadable_file " << path << " could not be moved aside: it is left as it is" << std::endl;
        protect(path, "the file there could neither be read nor moved aside",
                the_file(what, path) + " could not be read (" + reason +
                    ") and could not be moved aside, so the game runs without it and saves nothing over it.");
        return;
    }
    std::cout << "keep_unreadable_file " << path << " kept as " << kept << std::endl;
    protected_files().erase(path);
    pending_notices().append(the_file(what, path) + " could not be read (" + reason +
                             "), so the game runs without it. The old file is kept as " + shown_where_it_lies(kept) +
                             ".");
}

} // namespace

void read_players_file(std::string const& path, QString const& what, std::function<void()> const& read)
{
    try
    {
        read();
    }
    catch (std::exception const& error)
    {
        keep_unreadable_file(path, what, error);
        throw;
    }
    // Read now, or gone: nothing of the player's is there that a save could lose.
    protected_files().erase(path);
}

bool may_replace_players_file(std::string const& path, std::string& reason)
{
    auto const found = protected_files().find(path);
    if (found == protected_files().end()) return true;
    reason = found->second;
    return false;
}

QStringList take_unreadable_file_notices()
{
    QStringList notices;
    notices.swap(pending_notices());
    return notices;
}

void show_unreadable_file_notices(QWidget* parent)
{
    QStringList const notices = take_unreadable_file_notices();
    if (!notices.isEmpty()) Dialogs::instance().warning("Unreadable File", notices.join("\n\n"), parent);
}
