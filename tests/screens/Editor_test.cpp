/*
 * Helpers for the editor fixture. They open the sandbox through a new main menu, click widgets,
 * handles, palette buttons and menu buttons through the driver, and look up sliders, spin boxes
 * and hidden pickables. open_sandbox sets editor, which most other helpers dereference, so it must
 * run first. Console output is silenced around most clicks.
 */
#include "Editor_test.h"

#include "screens/menus/Main_menu_screen.h"
#include "simulation/Core.h"
#include "widgets/Draggable_button.h"
#include "widgets/Draggable_slider.h"
#include "widgets/Draggable_spinbox.h"

#include "support/Capture_stdout.h"

#include <Eigen/Geometry>
#include <QMenu>
#include <QSpinBox>

void Editor_test::SetUp()
{
    Play_test::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The progress starts with the sandbox warning already marked as seen.
    core->progress.sandbox_warning_seen = true;
}

void Editor_test::pause_editor()
{
    Capture_stdout quiet;
    driver->press_key(Qt::Key_Escape);
    // 70 frames let the pause screen fade in before the check that it is on top.
    driver->step_frames(70);
    ASSERT_NE(nullptr, top<Editor_pause_screen>());
}

Editor_screen* Editor_test::open_sandbox()
{
    // The viewer's context is made current before the menu is constructed.
    viewer->makeCurrent();
    Capture_stdout quiet;
    auto* menu = new Main_menu_screen(viewer.get(), core.get());
    viewer->add_screen(menu);
    driver->step_frames(70);
    // Every button labelled "Sandbox" is clicked. Without one, no editor comes up and top returns
    // null.
    for (auto const& button : menu->get_buttons())
        if (button->get_text() == "Sandbox") driver->click(centre_of(*button));
    // The editor is taken from the top of the stack right after the click, and then left to fade
    // in.
    editor = top<Editor_screen>();
    driver->step_frames(70);
    return editor;
}

void Editor_test::click(Draggable const& widget, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    Capture_stdout quiet;
    driver->click(centre_of(widget), button, modifiers);
}

void Editor_test::click_handle(Draggable const& handle, Qt::MouseButton button)
{
    // A handle is clicked at the pixel its world position projects to, not at a widget centre.
    driver->click(driver->pixel_of(handle.get_world_position()), button);
}

void Editor_test::click_palette(std::string const& name, Qt::MouseButton button)
{
    // at() throws std::out_of_range for a name the palette does not have.
    click(*editor->get_palette_buttons().at(name), button);
}

void Editor_test::set_molecules_per_click(std::string const& name, int count)
{
    // For "H2O" the row is "Number of H2O molecules to place".
    QString const row = QString::fromStdString("Number of " + name + " molecules to place");
    // This reaction is queued for the menu that the right click below opens. It sets the spin box
    // in the matching row, if that row exists.
    dialogs.menus.push_back([row, count](QMenu& menu) {
        if (auto* box = Scripted_dialogs::row_widget<QSpinBox>(menu, row)) box->setValue(count);
        return nullptr;
    });
    click_palette(name, Qt::RightButton);
}

void Editor_test::click_text(std::string const& text)
{
    Draggable_button* button = editor->get_text_button(text);
    ASSERT_NE(nullptr, button) << text;
    click(*button);
}

void Editor_test::click_menu_button(std::string const& text, Qt::KeyboardModifiers held)
{
    auto* menu = top<Menu_screen>();
    ASSERT_NE(nullptr, menu);
    for (auto const& button : menu->get_buttons())
    {
        if (button->get_text() != text) continue;
        // The modifiers are held only for this one click and released afterwards. Only the first
        // matching button is pressed.
        driver->hold_keys(held);
        click(*button);
        driver->hold_keys(Qt::NoModifier);
        return;
    }
    FAIL() << "no button " << text;
}

Draggable_slider& Editor_test::slider(std::string const& name) const
{
    if (Draggable_slider* found = editor->get_slider(name)) return *found;
    // Throwing lets callers get a reference rather than checking for null.
    throw std::runtime_error("no slider " + name);
}

Draggable_spinbox& Editor_test::count_spinbox(std::string const& kind) const
{
    Parameter* parameter = core->get_level_data().get_parameters()["Available elements/" + kind];
    for (auto const& widget : editor->get_spinboxes())
        if (auto* found = dynamic_cast<Draggable_spinbox*>(widget.get()); found && found->get_parameter() == parameter)
            return *found;
    throw std::runtime_error("no spin box " + kind);
}

Eigen::Vector2f Editor_test::screen_point(Draggable const& handle) const
{
    // The position is carried through the widget's transform, and only x and y are kept.
    return (Eigen::Affine3f(handle.get_transform()) * handle.get_position()).head<2>();
}

std::vector<std::string> Editor_test::hidden_pickables() const
{
    std::vector<std::string> hidden;
    for (Draggable* pickable : editor->get_pickables())
    {
        Draggable* root = pickable->get_root();
        // Visibility is judged on the root widget, which decides whether the pickable shows.
        if (root->is_visible()) continue;
        auto* label = dynamic_cast<Draggable_label*>(root);
        // A non-empty label text names the widget. Otherwise its tooltip does.
        hidden.push_back(label && !label->get_text().empty() ? label->get_text() : root->get_tooltip());
    }
    return hidden;
}
