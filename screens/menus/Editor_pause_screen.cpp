/*
 * Builds the pause menu over the editor and over a test play, whose items depend on whether the
 * game is running. It plays, loads and saves the level through Core, and reports what was left out
 * or refused in dialogs. With Ctrl held, load and save skip the file dialog and use "state.data"
 * in the working directory. with_level_extension makes sure a saved file carries the ".data"
 * suffix that the Load dialog filters on.
 */
#include "screens/menus/Editor_pause_screen.h"

#include "app/My_viewer.h"
#include "foundation/Dialogs.h"
#include "screens/Screen_flow.h"
#include "simulation/Core.h"
#include "simulation/Far_molecules.h"
#include "simulation/Level_file.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStringList>

#include <iostream>

namespace
{

bool is_quick_file_choice()
{
    // The modifiers are read at the moment of the call, not remembered.
    return QGuiApplication::keyboardModifiers() & Qt::ControlModifier;
}

} // namespace

Editor_pause_screen::Editor_pause_screen(My_viewer* viewer, Core* core, Main_game_screen* target)
    : Pause_menu_screen(viewer, core, target, "Editor_pause_screen")
{
    // While the game is running, the menu offers a different set of items than while editing.
    add_items(editor_pause_items(core->get_game_state() == Core::Running),
              {{Menu_item::Return_to_editor, [this] { return_to_editor(this->viewer, _core); }},
               {Menu_item::Play_level, [this] { play_level(); }},
               {Menu_item::Load_level, [this] { load_level(); }},
               {Menu_item::Save_level, [this] { save_level(); }},
               {Menu_item::Back_to_main_menu, [this] { back_to_main_menu(); }},
               {Menu_item::Continue, [this] { resume(); }}});
    generate_textures();
}

void Editor_pause_screen::play_level()
{
    // A level without portals is refused before the editor hands it to play.
    if (_core->get_level_data()._portals.empty())
    {
        Dialogs::instance().critical("Portal Missing", "At least one portal is needed to have a playable level.",
                                     viewer);
        return;
    }
    play_level_from_editor(viewer, _core);
}

void Editor_pause_screen::load_level()
{
    // Levels are saved with ".data" added to a bare name (with_level_extension).
    QString const file = existing_file_name(choose_file(false), "data");
    // An empty name means the dialog was cancelled.
    if (file.isEmpty()) return;

    std::string reason;
    // The file is checked before load_level, so an unreadable file leaves the editor's level in
    // place.
    if (!is_loadable_level_file(file.toStdString(), reason))
    {
        std::cout << "Editor_pause_screen::load_level " << file.toStdString() << ": " << reason << std::endl;
        Dialogs::instance().warning("Load Level",
                                    "The level file " + file + " could not be read (" + QString::fromStdString(reason) +
                                        ").\nThe level in the editor is unchanged.",
                                    viewer);
        return;
    }
    _core->load_level(file.toStdString());
    QStringList notices;
    if (!_core->get_far_molecules_notice().empty())
        notices.append(QString::fromStdString(_core->get_far_molecules_notice()));
    // Three molecules left out gives "3 of its molecules were left out."
    if (int const left_out = _core->get_molecules_left_out())
        notices.append("The level holds more atoms than the game can simulate: " + QString::number(left_out) +
                       (left_out == 1 ? " of its molecules was left out." : " of its molecules were left out."));
    if (!notices.isEmpty()) Dialogs::instance().warning("Load Level", notices.join("\n"), viewer);
}

void Editor_pause_screen::save_level()
{
    // Ctrl is read once, before any dialog opens, and that reading later decides whether a
    // successful save is reported.
    bool const quick = is_quick_file_choice();
    // The extension is added after the choice, so "level" is saved as "level.data".
    QString const file = with_level_extension(choose_file(true));
    if (file.isEmpty()) return;
    Level_save_result const saved = _core->save_level(file.toStdString());
    // A failed save converts to false and carries its reason in failure.
    if (!saved)
    {
        Dialogs::instance().warning("Save Level",
                                    "The level could not be saved to " + file + " (" +
                                        QString::fromStdString(saved.failure) +
                                        ").\nA file already there is left as it was.",
                                    viewer);
    }
    else if (saved.molecules_left_out.total() > 0)
    {
        Dialogs::instance().warning(
            "Save Level",
            "The level was saved to " + file + ".\n" +
                QString::fromStdString(molecules_left_out_notice(saved.molecules_left_out, "the file")),
            viewer);
    }
    // The quick save asks nothing and so says nothing either, unless something was left out.
    else if (!quick)
        Dialogs::instance().information("Save Level", "The level was saved to " + file + ".", viewer);
}

void Editor_pause_screen::back_to_main_menu()
{
    // Answering no leaves the editor as it was.
    if (!Dialogs::instance().ask_yes_no("Return to Main Menu",
                                        "Unsaved changes will be lost. Really return to the main menu?", viewer))
        return;
    // The simulation settings are saved before the main menu is started over.
    _core->save_simulation_settings();
    start_over_at_main_menu(viewer, _core);
}

QString with_level_extension(QString const& file)
{
    // The Load dialog lists only "*.data": a level saved under a bare name would
    // seem lost.
    if (file.isEmpty() || !QFileInfo(file).suffix().isEmpty()) return file;
    return file + ".data";
}

QString Editor_pause_screen::choose_file(bool saving) const
{
    // Named with its folder: the boxes tell where it went.
    if (is_quick_file_choice()) return QDir::current().absoluteFilePath("state.data");
    QString const caption = saving ? QObject::tr("Save Level") : QObject::tr("Load Level");
    QString const filter = QObject::tr("State File (*.data)");
    // The dialogs start in the working directory and list only .data files.
    return saving ? Dialogs::instance().save_file_name(caption, ".", filter, viewer)
                  : Dialogs::instance().open_file_name(caption, ".", filter, viewer);
}
