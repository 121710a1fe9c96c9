/*
 * Runs every save of one of the player's files the same way. A file that Unreadable_files protects
 * is refused without writing, and a write that returns false or throws a std::exception fails with
 * its reason; either outcome is logged. Unasked saves queue one notice per path for the whole run
 * in a static list that show_failed_save_notices later drains, while saves the player asked for
 * show their box at once.
 */
#include "foundation/Failed_saves.h"

#include "foundation/Dialogs.h"
#include "foundation/Unreadable_files.h"

#include <QFileInfo>
#include <QStringList>

#include <iostream>
#include <set>

namespace
{

std::set<std::string>& told_files()
{
    // Never cleared: a path that fails, then saves, then fails again is not told of a second time.
    static std::set<std::string> files;
    return files;
}

QStringList& pending_notices()
{
    static QStringList notices;
    return notices;
}

QString failure_text(std::string const& path, QString const& what, std::string const& reason)
{
    QString const shown = QFileInfo(QString::fromLocal8Bit(path.c_str())).absoluteFilePath();
    return what + " could not be saved to " + shown + " (" + QString::fromLocal8Bit(reason.c_str()) +
           "). A file already there is left as it was.";
}

void tell_once(std::string const& path, QString const& what, std::string const& reason)
{
    // insert() reports false for a path already told, and then nothing is queued.
    if (told_files().insert(path).second) pending_notices().append(failure_text(path, what, reason));
}

enum class Outcome
{
    saved,
    refused, // a file that must stay as it is
    failed
};

Outcome try_saving(std::string const& path, char const* log_prefix,
                   std::function<bool(std::string& error)> const& write, std::string& error)
{
    // Stays failed when the write returns false or throws; only a protection refusal changes it.
    Outcome outcome = Outcome::failed;
    if (!may_replace_players_file(path, error))
        outcome = Outcome::refused;
    else
    {
        try
        {
            if (write(error)) return Outcome::saved;
        }
        catch (std::exception const& exception)
        {
            // The exception's text becomes the reason; an exception not derived from
            // std::exception is not caught here.
            error = exception.what();
        }
    }
    std::cout << log_prefix << path << ": " << error << std::endl;
    return outcome;
}

} // namespace

bool save_players_file(std::string const& path, QString const& what, char const* log_prefix,
                       std::function<bool(std::string& error)> const& write)
{
    std::string error;
    Outcome const outcome = try_saving(path, log_prefix, write, error);
    // The player was told of a refused file when it was read.
    if (outcome == Outcome::failed) tell_once(path, what, error);
    return outcome == Outcome::saved;
}

bool save_players_file_asked(std::string const& path, QString const& what, char const* log_prefix,
                             std::function<bool(std::string& error)> const& write, QWidget* parent)
{
    std::string error;
    if (try_saving(path, log_prefix, write, error) == Outcome::saved) return true;
    Dialogs::instance().warning("Could Not Save", failure_text(path, what, error), parent);
    return false;
}

void show_failed_save_notices(QWidget* parent, bool game_ends)
{
    if (pending_notices().isEmpty()) return;
    // Taken first: the box runs events of its own.
    QStringList notices;
    // Anything queued while the box is open lands in the emptied list and is shown by a later
    // call.
    notices.swap(pending_notices());
    // Once the game ends there is no later save to promise.
    if (!game_ends) notices.append("The game tries again at every later save.");
    Dialogs::instance().warning("Could Not Save", notices.join("\n\n"), parent);
}
