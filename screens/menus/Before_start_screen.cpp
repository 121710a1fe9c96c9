/*
 * Shows the menu before a level starts, titled with the current level's name, with Start and Back
 * choices. It warns once when the level file was refused and once about molecules placed far away.
 */
#include "screens/menus/Before_start_screen.h"

#include "app/My_viewer.h"
#include "foundation/Dialogs.h"
#include "screens/Screen_flow.h"
#include "simulation/Core.h"

Before_start_screen::Before_start_screen(My_viewer* viewer, Core* core)
    : Titled_menu_screen(viewer, core, core->get_level_name(core->get_current_level()), QRectF(0.0, 0.1, 1.0, 0.3), 3.f)
{
    add_items(before_start_items(), {{Menu_item::Start_level, [this] { start_level(); }},
                                     {Menu_item::Back_to_main_menu, [this] { back_to_main_menu(); }}});
    generate_textures();

    // The default level, an empty field, took the place of one that could not be read.
    QString const refusal = QString::fromStdString(core->get_level_refusal());
    // The message text itself is the key given to warning_once.
    if (!refusal.isEmpty())
        Dialogs::instance().warning_once(refusal, "Level File", refusal + "\nAn empty field is shown in its place.",
                                         viewer);
    QString const far_molecules = QString::fromStdString(core->get_far_molecules_notice());
    if (!far_molecules.isEmpty()) Dialogs::instance().warning_once(far_molecules, "Level File", far_molecules, viewer);
}

void Before_start_screen::start_level()
{
    // burst runs before the screen hands control on, both when starting the level and when going
    // back to the main menu.
    burst();
    start_level_from_title(_core, *this);
}

void Before_start_screen::back_to_main_menu()
{
    burst();
    leave_for_main_menu(viewer, _core, *this);
}
