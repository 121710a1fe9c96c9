// What a level designer made in the editor is not lost without a word: saved
// where it can be found again, not dropped in part unsaid, not closed away.
#include "Editor_test.h"

#include "simulation/Core.h"
#include "simulation/Level_file.h"
#include "simulation/Molecule_factory.h"
#include "simulation/Tractor_barrier.h"

#include "support/Hand_edited_level.h"
#include "support/Text_file.h"

#include <QFile>

#include <gmock/gmock.h>

#include <sys/stat.h>

using ::testing::HasSubstr;
using ::testing::Not;

namespace
{

class Editor_work_test : public Editor_test
{
protected:
    // A valid level holding `waters` water molecules, each of three atoms.
    QString save_crowded_level(int waters)
    {
        // The file goes in the test's working directory.
        QString const file = working_directory + "/crowded.data";
        Capture_stdout quiet;
        // The crowd is built on an emptied level. After saving, the level is emptied again, so the
        // file is the only place the waters exist.
        core->reset_level_data();
        Level_data& level = core->get_level_data();
        for (int i = 0; i < waters; ++i)
            level._molecules.push_back(
                create_molecule("H2O", Eigen::Vector3f(float(i % 40) - 20.f, float(i / 40 % 20) - 10.f, 0.f)));
        save_level_file(level, file.toStdString());
        core->reset_level_data();
        return file;
    }
};

} // namespace

TEST_F(Editor_work_test, a_level_saved_under_a_bare_name_gets_the_extension_and_loads_by_that_name)
{
    open_sandbox();
    // A placed tractor gives the level something to save and load.
    editor->add_element(Eigen::Vector3f(0, 0, 0), "Tractor_barrier", false, 1);
    pause_editor();

    // Two names are queued, one for each save: a bare name, then a name with the .level extension.
    dialogs.file_names = {working_directory + "/mylevel", working_directory + "/other.level"};
    click_menu_button("Save Level");
    EXPECT_TRUE(QFile::exists(working_directory + "/mylevel.data"));
    EXPECT_FALSE(QFile::exists(working_directory + "/mylevel"));
    // The second dialog call is the information box, which names the file actually written.
    ASSERT_EQ(2u, dialogs.calls.size());
    EXPECT_EQ("information", dialogs.calls[1].kind);
    EXPECT_EQ("Save Level", dialogs.calls[1].title);
    EXPECT_THAT(dialogs.calls[1].text.toStdString(), HasSubstr("mylevel.data"));

    click_menu_button("Save Level");
    EXPECT_TRUE(QFile::exists(working_directory + "/other.level")) << "a name with an extension is kept";

    {
        Capture_stdout quiet;
        core->reset_level_data();
    }
    // Loading by the bare name must find mylevel.data, with no warning about a missing file.
    dialogs.file_names = {working_directory + "/mylevel"};
    click_menu_button("Load Level");
    EXPECT_EQ(1u, elements<Tractor_barrier>().size()) << "mylevel.data, loaded";
    EXPECT_EQ("open_file_name", dialogs.calls.back().kind) << "and no word of a missing file";
}

TEST_F(Editor_work_test, a_level_beyond_the_atom_limit_says_once_how_many_molecules_were_left_out)
{
    open_sandbox();
    QString const crowded = save_crowded_level(1400);
    pause_editor();

    dialogs.file_names = {crowded};
    click_menu_button("Load Level");
    // 4096 atoms hold 1365 waters.
    EXPECT_EQ(1365u, core->get_level_data()._molecules.size());
    ASSERT_EQ(2u, dialogs.calls.size());
    EXPECT_EQ("warning", dialogs.calls[1].kind);
    EXPECT_THAT(dialogs.calls[1].text.toStdString(), HasSubstr(" 35 of its molecules were left out"));
    // Loading directly through the core again shows what it prints: one summary line instead of a
    // line per molecule.
    std::string const said = printed([&] { core->load_level(crowded.toStdString()); });
    EXPECT_THAT(said, Not(HasSubstr("Reached max number of atoms"))) << "one line, not one per molecule";
    EXPECT_THAT(said, HasSubstr("35 molecules beyond the atom limit were left out"));

    // The queued name points at the same file, which save_crowded_level overwrites with only 10
    // waters.
    dialogs.file_names = {crowded};
    save_crowded_level(10);
    click_menu_button("Load Level");
    // Only the file dialog is added, so the count goes from two calls to three.
    EXPECT_EQ(3u, dialogs.calls.size()) << "a level within the limit loads without a word";
}

TEST_F(Editor_work_test, every_placement_the_atom_limit_cuts_short_is_told_first_in_a_box_then_in_a_line)
{
    open_sandbox();
    core->set_simulation_state(false);
    auto const place_waters = [this](int count) {
        set_molecules_per_click("H2O", count);
        click_palette("H2O");
        Capture_stdout quiet;
        // The molecules are placed around (0, 0, 0) and given 20 frames.
        driver->click(middle_pixel(0.f, 0.f));
        driver->step_frames(20);
    };
    auto const warnings = [this] {
        std::vector<QString> told;
        for (Scripted_dialogs::Call const& call : dialogs.calls)
            if (call.kind == "warning") told.push_back(call.title + ": " + call.text);
        return told;
    };
    auto const line = [this]() -> std::string {
        Draggable_label const* notice = editor->get_notice_label();
        return notice ? notice->get_text() : "";
    };

    place_waters(1000);
    ASSERT_EQ(1000u, level()._molecules.size());
    EXPECT_TRUE(warnings().empty()) << "within the limit, not a word";
    EXPECT_EQ("", line());

    // 4096 atoms hold 1365 waters.
    place_waters(1000);
    EXPECT_EQ(1365u, level()._molecules.size());
    ASSERT_EQ(1u, warnings().size());
    EXPECT_EQ("Atom Limit: The field holds as many atoms as the game can simulate (4096): only 365 of the 1000 "
              "molecules were placed.",
              warnings()[0]);
    EXPECT_EQ("", line()) << "the box has told it";

    place_waters(1000);
    EXPECT_EQ(1365u, level()._molecules.size());
    EXPECT_EQ(1u, warnings().size()) << "one box a run";
    // The next attempt places nothing and is reported only in the notice line, at full alpha at
    // first.
    EXPECT_EQ("Atom limit reached: no molecule was placed.", line());
    EXPECT_FLOAT_EQ(1.f, editor->get_notice_label()->get_alpha());
    // After 250 frames the line has cleared.
    driver->step_frames(250);
    EXPECT_EQ("", line()) << "gone after a few seconds";

    // Room for 1000 waters and 365 of the next 500.
    dialogs.choices = {1};
    click_text("Reset");
    ASSERT_EQ(0u, level()._molecules.size());
    place_waters(1000);
    EXPECT_EQ("", line());
    place_waters(500);
    EXPECT_EQ(1365u, level()._molecules.size());
    // Once the box has been shown in this run, a partial placement of 365 of 500 is reported only
    // in the line.
    EXPECT_EQ("Atom limit reached: only 365 of the 500 molecules were placed.", line());
    place_waters(1);
    // A single further water replaces the previous line with its own, and the warning count stays
    // at one.
    EXPECT_EQ("Atom limit reached: no molecule was placed.", line()) << "the next click's line in its place";
    EXPECT_EQ(1u, warnings().size());
}

TEST_F(Editor_work_test, a_level_edited_by_hand_beyond_what_the_game_holds_is_refused_by_name)
{
    open_sandbox();
    editor->add_element(Eigen::Vector3f(0, 0, 0), "Tractor_barrier", false, 1);
    // The tractor's position is kept, to prove after the refused load that it did not move.
    Eigen::Vector3f const placed = elements<Tractor_barrier>().at(0)->get_position();
    std::string const far = (working_directory + "/far.data").toStdString();
    save_level_file(level(), far);
    // The saved copy has every position set to 1e30, which a level may not reach.
    write_text(far, every_position_at(read_text(far), "1e30"));
    pause_editor();

    dialogs.file_names = {QString::fromStdString(far)};
    click_menu_button("Load Level");
    ASSERT_EQ(2u, dialogs.calls.size());
    EXPECT_EQ("warning", dialogs.calls[1].kind);
    EXPECT_EQ("The level file " + QString::fromStdString(far) +
                  " could not be read (a Plane_barrier at (1e+30, 1e+30, 1e+30), farther than the 10000 units from "
                  "the field's centre that a level reaches).\nThe level in the editor is unchanged.",
              dialogs.calls[1].text);
    ASSERT_EQ(1u, elements<Tractor_barrier>().size());
    EXPECT_EQ(placed, elements<Tractor_barrier>()[0]->get_position());
    // Six borders and the tractor remain: the refused file added nothing.
    EXPECT_EQ(6u + 1u, level()._level_elements.size()) << "the borders and the tractor, nothing more";
}

TEST_F(Editor_work_test, a_named_pipe_chosen_in_the_load_dialog_is_refused_at_once)
{
    open_sandbox();
    editor->add_element(Eigen::Vector3f(0, 0, 0), "Tractor_barrier", false, 1);
    pause_editor();
    QString const pipe = working_directory + "/pipe.data";
    // A FIFO at a .data path. The test expects it to be refused as not a regular file, with the
    // edited level untouched.
    ASSERT_EQ(0, ::mkfifo(pipe.toLocal8Bit().constData(), 0644));

    dialogs.file_names = {pipe};
    click_menu_button("Load Level");
    ASSERT_EQ(2u, dialogs.calls.size());
    EXPECT_EQ("warning", dialogs.calls[1].kind);
    EXPECT_THAT(dialogs.calls[1].text.toStdString(), HasSubstr("Not a regular file"));
    EXPECT_EQ(1u, elements<Tractor_barrier>().size()) << "the edited level is kept";
}

TEST_F(Editor_work_test, closing_the_window_asks_before_a_changed_level_is_lost_and_keeps_the_settings)
{
    open_sandbox();
    {
        Capture_stdout quiet;
        // close returns true when the window is allowed to close. An unchanged level asks nothing.
        EXPECT_TRUE(viewer->close()) << "an unchanged level closes unasked";
    }
    EXPECT_TRUE(dialogs.calls.empty());
    // Both the settings file and the progress file exist after the close.
    EXPECT_TRUE(QFile::exists(QString::fromStdString(data->path("simulation_settings.data"))));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(data->path("progress.data"))));

    // Shown again, the window gets a tractor, which makes the level changed.
    viewer->show();
    editor->add_element(Eigen::Vector3f(0, 0, 0), "Tractor_barrier", false, 1);
    // With a change pending, close returns false after a yes/no question. The window stays up and
    // the tractor stays.
    EXPECT_FALSE(viewer->close());
    ASSERT_EQ(1u, dialogs.calls.size());
    EXPECT_EQ("ask_yes_no", dialogs.calls[0].kind);
    EXPECT_EQ("Unsaved changes will be lost. Really quit?", dialogs.calls[0].text);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(1u, elements<Tractor_barrier>().size());

    // Saved, it is unchanged again; so in the pause over it.
    pause_editor();
    // With Control held, the save adds no dialog call. Afterwards the level counts as unchanged,
    // so this close asks nothing.
    click_menu_button("Save Level", Qt::ControlModifier);
    Capture_stdout quiet;
    EXPECT_TRUE(viewer->close());
    ASSERT_EQ(1u, dialogs.calls.size()) << dialogs.calls.back().kind << " " << dialogs.calls.back().text.toStdString();
}
