// The editor's Save Level and Load Level with what lies beyond the reach of a
// level: far molecules cost neither the save nor the load, each box says what
// was left out or why a save failed, and a refused load keeps the editor's level.
#include "Editor_test.h"

#include "simulation/Core.h"
#include "simulation/Level_file.h"
#include "simulation/Molecule_factory.h"
#include "simulation/Tractor_barrier.h"

#include "support/Hand_edited_level.h"
#include "support/Text_file.h"

#include <QDir>
#include <QFile>

#include <gmock/gmock.h>

#include <cerrno>
#include <cstring>

using ::testing::HasSubstr;

namespace
{

// Middle part shared by every notice about far molecules. Each expected text is built as the
// count, then this, then the words that follow, so whole box texts are compared exactly.
QString const beyond_reach = " lying farther than 10000 units from the field's centre, or with an atom farther than "
                             "that from ";

class Level_reach_test : public Editor_test
{
protected:
    // Goes through core->add_molecule, unlike the second test, which pushes straight into the
    // level's _molecules.
    void add_molecule(std::string const& type, Eigen::Vector3f const& position)
    {
        core->add_molecule(create_molecule(type, position));
    }

    // The last box, which must be the only one since `calls_before`.
    Scripted_dialogs::Call const& box_since(std::size_t calls_before, std::string const& kind = "warning")
    {
        // Exactly one dialog call may have come since calls_before, and it must be of the given
        // kind. The returned reference points into dialogs.calls, so read it before another dialog
        // call appends there.
        EXPECT_EQ(calls_before + 1, dialogs.calls.size());
        EXPECT_EQ(kind, dialogs.calls.back().kind);
        return dialogs.calls.back();
    }
};

} // namespace

TEST_F(Level_reach_test, a_save_leaves_far_molecules_out_and_says_how_many_in_the_box)
{
    open_sandbox();
    // With the simulation stopped, the molecules stay where they were placed, so the positions
    // compared after the load are exact.
    core->set_simulation_state(false);
    add_molecule("H2O", Eigen::Vector3f(1.f, 2.f, 3.f));
    // 3e4 along x lies past the 10000 units named in beyond_reach. Together with the -2e6 along z
    // below, 2 of the 4 molecules are out of reach.
    add_molecule("Na", Eigen::Vector3f(3e4f, 0.f, 0.f));
    add_molecule("Cl", Eigen::Vector3f(-4.f, 0.f, 2.f));
    add_molecule("Cl", Eigen::Vector3f(0.f, 0.f, -2e6f));
    pause_editor();

    QString const file = working_directory + "/far.data";
    dialogs.file_names = {file};
    click_menu_button("Save Level");
    // box_since(1) because the first call is the file-name prompt answered from
    // dialogs.file_names; the box is the second.
    Scripted_dialogs::Call const& saved = box_since(1);
    EXPECT_EQ("Save Level", saved.title);
    EXPECT_EQ("The level was saved to " + file + ".\n2 molecules" + beyond_reach +
                  "their own centre, were left out of the file.",
              saved.text);
    // Leaving molecules out of the file does not remove them from the editor.
    EXPECT_EQ(4u, level()._molecules.size()) << "the editor keeps what it holds";

    // The quick save, silent when all is saved, tells of what it left out.
    std::size_t const calls = dialogs.calls.size();
    // The Ctrl-click save writes working_directory/state.data without a file prompt, so the box is
    // the only new call.
    click_menu_button("Save Level", Qt::ControlModifier);
    EXPECT_EQ("The level was saved to " + working_directory + "/state.data.\n2 molecules" + beyond_reach +
                  "their own centre, were left out of the file.",
              box_since(calls).text);

    dialogs.file_names = {file};
    // The file holds only the two near molecules, so the load opens no box after its file prompt.
    click_menu_button("Load Level");
    EXPECT_EQ("open_file_name", dialogs.calls.back().kind) << "nothing was left out of this load";
    ASSERT_EQ(2u, level()._molecules.size());
    // The load keeps the molecules in their saved order: H2O first, then the Cl at (-4, 0, 2).
    EXPECT_EQ(Eigen::Vector3f(1.f, 2.f, 3.f), level()._molecules.front()._x);
    EXPECT_EQ(Eigen::Vector3f(-4.f, 0.f, 2.f), level()._molecules.back()._x);
}

TEST_F(Level_reach_test, far_molecules_of_a_hand_edited_file_are_left_out_by_load_level_and_by_ctrl)
{
    open_sandbox();
    Level_data& level = core->get_level_data();
    // Pushed straight into the level data; all three lie near the centre when first saved.
    level._molecules.push_back(create_molecule("H2O", Eigen::Vector3f(1.f, 2.f, 3.f)));
    level._molecules.push_back(create_molecule("Na", Eigen::Vector3f(-4.f, 0.f, 2.f)));
    level._molecules.push_back(create_molecule("H2O", Eigen::Vector3f(6.f, 1.f, -2.f)));
    std::string const file = (working_directory + "/edited.data").toStdString();
    save_level_file(level, file);
    // Molecules 1 and 2 are edited by two different coordinates. Only molecule 0, the H2O at (1,
    // 2, 3), should survive the load, and the box should count 2.
    write_text(file,
               with_molecule_coordinate(with_molecule_coordinate(read_text(file), 1, "_x", "5e4"), 2, "_r_0", "-1e30"));
    {
        Capture_stdout quiet;
        // The level is cleared, so anything present after the load came from the file.
        core->reset_level_data();
    }
    pause_editor();

    dialogs.file_names = {QString::fromStdString(file)};
    click_menu_button("Load Level");
    Scripted_dialogs::Call const& loaded = box_since(1);
    EXPECT_EQ("Load Level", loaded.title);
    EXPECT_EQ("2 molecules" + beyond_reach + "their own centre, were left out of the level file " +
                  QString::fromStdString(file) + ".",
              loaded.text);
    ASSERT_EQ(1u, core->get_level_data()._molecules.size());
    EXPECT_EQ(Eigen::Vector3f(1.f, 2.f, 3.f), core->get_level_data()._molecules.front()._x);

    // The edited file is copied to state.data, which the Ctrl-click load reads.
    ASSERT_TRUE(QFile::copy(QString::fromStdString(file), working_directory + "/state.data"));
    {
        Capture_stdout quiet;
        // Cleared again, so the count of 1 at the end comes from the quick load and not from the
        // earlier one.
        core->reset_level_data();
    }
    std::size_t const calls = dialogs.calls.size();
    click_menu_button("Load Level", Qt::ControlModifier);
    EXPECT_EQ("2 molecules" + beyond_reach + "their own centre, were left out of the level file " + working_directory +
                  "/state.data.",
              box_since(calls).text);
    EXPECT_EQ(1u, core->get_level_data()._molecules.size());
}

TEST_F(Level_reach_test, a_failed_save_gives_the_reason_in_its_box_and_the_old_file_stays)
{
    open_sandbox();
    editor->add_element(Eigen::Vector3f(0, 0, 0), "Tractor_barrier", false, 1);
    pause_editor();
    QString const file = working_directory + "/mine.data";
    dialogs.file_names = {file};
    // A successful first save, so that mine.data holds a known text.
    click_menu_button("Save Level");
    std::string const before = read_text(file.toStdString());
    {
        Capture_stdout quiet;
        // A second barrier makes the level differ from what mine.data holds.
        editor->add_element(Eigen::Vector3f(10, 0, 0), "Tractor_barrier", false, 1);
    }
    auto const failure = [this](QString const& path, char const* reason) {
        return "The level could not be saved to " + path + " (" + reason +
               ").\nA file already there is left as it was.";
    };

    QString const folder = working_directory + "/folder.data";
    // A folder at the chosen path makes the write fail with EISDIR. The expected reason is
    // std::strerror's text for it.
    ASSERT_TRUE(QDir().mkpath(folder));
    std::size_t calls = dialogs.calls.size();
    dialogs.file_names = {folder};
    click_menu_button("Save Level");
    // calls + 1 skips the file-name prompt that comes before the box.
    EXPECT_EQ(failure(folder, std::strerror(EISDIR)), box_since(calls + 1).text);

    // A failed save to another path leaves the earlier file as it was.
    EXPECT_EQ(before, read_text(file.toStdString()));

    // The quick save says why too, and names its folder.
    ASSERT_TRUE(QDir().mkpath(working_directory + "/state.data"));
    calls = dialogs.calls.size();
    click_menu_button("Save Level", Qt::ControlModifier);
    EXPECT_EQ(failure(working_directory + "/state.data", std::strerror(EISDIR)), box_since(calls).text);
    // Neither failed save changes what the editor holds.
    EXPECT_EQ(2u, elements<Tractor_barrier>().size());
}
