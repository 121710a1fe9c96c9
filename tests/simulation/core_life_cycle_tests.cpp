/*
 * Google Test cases for how Core loads, saves, starts and resets levels, and for how it reads its
 * settings and progress files when it is built. Each test works on the Core_fixture's `core` and
 * its current level. It checks results through Core's getters and the `level()` fields, through Qt
 * signals counted with QSignalSpy, and through stdout text caught by Capture_stdout. Several tests
 * first save a file into the fixture's data directory, then edit or damage the bytes on disk
 * before loading them back or building a new Core.
 */
#include "Core_fixture.h"

#include "simulation/Molecule_factory.h"
#include "simulation/Tractor_barrier.h"

#include <QFile>
#include <QSignalSpy>

#include <gmock/gmock.h>

#include <cmath>

using ::testing::HasSubstr;

namespace
{

// Writes a comma-separated list into the "levels" parameter without an update, then calls the
// parameter's callback itself so Core rebuilds its level list. The first test shows that empty
// entries are dropped: "One,,Two" gives two names.
void set_levels(Core& core, std::string const& names)
{
    Parameter& levels = *core.get_parameters()["levels"];
    levels.set_value_no_update(names);
    levels._callback();
}

} // namespace

TEST_F(Core_test, level_indices_outside_the_list_do_nothing)
{
    // Dereferences the lookup with no check, so the "levels" parameter must exist.
    set_levels(*core, "One,,Two");
    ASSERT_EQ((QStringList{"One", "Two"}), core->get_level_names());
    QSignalSpy changes(core.get(), &Core::level_changed);

    // With two names the valid indices are 0 and 1, so -1 and 2 both fall outside the list. The
    // checks below show that neither call emits level_changed or moves the current level away from
    // 0.
    core->load_level(-1);
    core->load_level(2);
    EXPECT_EQ(0, changes.count());
    EXPECT_EQ(0, core->get_current_level());

    Capture_stdout out;
    core->load_next_level(); // to "Two", which has no file
    // The second call, made from index 1, asks for index 2, which is past the list. It prints "No
    // more levels." and leaves the current level at 1.
    core->load_next_level();
    EXPECT_EQ(1, core->get_current_level());
    EXPECT_THAT(out.text(), HasSubstr("Core::load_next_level next level: 2\nNo more levels.\n"));
}

TEST_F(Core_test, a_broken_level_file_gives_the_default_level_with_the_simulation_off)
{
    std::string const garbage = data.path("garbage.data");
    std::string error;
    ASSERT_TRUE(write_file_atomically(garbage, "this is not a level", error));
    // The simulation is switched on first so the failed load can be seen switching it off.
    core->set_simulation_state(true);
    QSignalSpy changes(core.get(), &Core::level_changed);

    Capture_stdout out;
    core->load_level(garbage);

    EXPECT_THAT(out.text(), HasSubstr("Boost Archive Exception. Failed to load level file: " + garbage + ", reason: "));
    EXPECT_GE(changes.count(), 2); // the reset to the default level, then the load's own
    EXPECT_FALSE(core->get_simulation_state());
    // The element count equals the border count, so the reset default level holds only its six
    // field borders.
    EXPECT_EQ(6u, level()._game_field_borders.size());
    EXPECT_EQ(6u, level()._level_elements.size());
}

TEST_F(Core_test, a_listed_level_without_a_file_is_reported_and_gives_the_default_level)
{
    set_levels(*core, "Nowhere");
    Capture_stdout out;
    core->load_level(0);
    EXPECT_THAT(out.text(), HasSubstr("Failed to load level file: "));
    EXPECT_THAT(out.text(), HasSubstr("levels/Nowhere.data, level reset: "));
    EXPECT_EQ(6u, level()._level_elements.size());
}

TEST_F(Core_test, a_saved_level_loads_back_with_its_elements_shared_between_the_lists)
{
    // Adds three elements of different kinds so the reload can be checked list by list. The
    // molecule added below goes into `_molecules`, not `_level_elements`.
    level().add_element(new Box_barrier(Eigen::Vector3f(-5, -5, -5), Eigen::Vector3f(5, 5, 5), 10000.f, 2.f));
    level().add_element(new Box_portal(Eigen::Vector3f(10, -5, -5), Eigen::Vector3f(20, 5, 5)));
    level().add_element(new Brownian_box(Eigen::Vector3f(-20, -5, -5), Eigen::Vector3f(-10, 5, 5), 20.f));
    core->add_molecule(create_molecule("H2O", Eigen::Vector3f(0, 0, 10)));
    std::string const file = data.path("mine.data");
    ASSERT_TRUE(core->save_level(file));

    Capture_stdout quiet;
    core->reset_level_data();
    core->load_level(file);

    // 9 elements are the 6 borders plus the 3 added boxes. 7 barriers are the 6 borders plus the
    // Box_barrier. The portal and the Brownian box each sit in their own list.
    EXPECT_EQ(9u, level()._level_elements.size());
    EXPECT_EQ(7u, level()._barriers.size());
    ASSERT_EQ(1u, level()._portals.size());
    ASSERT_EQ(1u, level()._brownian_elements.size());
    EXPECT_EQ(1u, level()._molecules.size());
    bool portal_owned = false;
    // Checks that the portal in `_portals` is the very object owned by `_level_elements`, not a
    // second object built by loading.
    for (auto const& element : level()._level_elements) portal_owned |= element.get() == level()._portals.front();
    EXPECT_TRUE(portal_owned);
    // The Plane(0) border and the first barrier compare equal as pointers, so after loading,
    // borders and barriers share objects.
    EXPECT_EQ(level()._game_field_borders.at(Level_data::Plane(0)), level()._barriers.front());
}

// Saves a good file first, keeps its bytes, then makes a second save fail and checks that the
// bytes on disk did not change.
TEST_F(Core_test, a_failed_save_keeps_the_earlier_file)
{
    std::string const file = data.path("mine.data");
    ASSERT_TRUE(core->save_level(file));
    std::string before;
    ASSERT_TRUE(read_file_bytes(file, before));

    // Once this Moving_box_barrier is in the level, save_level returns false. The test relies only
    // on that result and on the printed message.
    level().add_element(new Moving_box_barrier(Eigen::Vector3f(-1, -1, -1), Eigen::Vector3f(1, 1, 1), 1.f, 1.f));
    Capture_stdout out;
    EXPECT_FALSE(core->save_level(file));
    EXPECT_THAT(out.text(), HasSubstr("Core::save_level failed: "));
    std::string after;
    ASSERT_TRUE(read_file_bytes(file, after));
    EXPECT_EQ(before, after);
}

TEST_F(Core_test, starting_a_level_clears_the_run_and_switches_the_simulation_on)
{
    // Sets up one box that start_level must remove (not persistent) and one that must stay but
    // lose its selection.
    Box_barrier* placed = new Box_barrier(Eigen::Vector3f(-5, -5, -5), Eigen::Vector3f(5, 5, 5), 10000.f, 2.f);
    placed->set_persistent(false);
    Box_barrier* kept = new Box_barrier(Eigen::Vector3f(10, -5, -5), Eigen::Vector3f(20, 5, 5), 10000.f, 2.f);
    kept->set_selected(true);
    level().add_element(placed);
    level().add_element(kept);
    level()._game_field_borders.at(Level_data::Z_min)->set_persistent(false); // borders stay whatever they say
    core->add_molecule(create_molecule("Na", Eigen::Vector3f::Zero()));
    // Five steps of 1/16 leave a nonzero time and a running state, so start_level can be seen
    // clearing both.
    step(5, 1.f / 16.f);
    QSignalSpy states(core.get(), &Core::game_state_changed);
    QSignalSpy changes(core.get(), &Core::level_changed);

    core->start_level();

    EXPECT_EQ(Core::Running, core->get_game_state());
    EXPECT_EQ(1, states.count());
    EXPECT_EQ(1, changes.count());
    EXPECT_EQ(1, changes.front().front().toInt());
    // 7 = the six borders plus the kept box. The non-persistent placed box is gone, while the
    // border marked non-persistent is still there.
    EXPECT_EQ(7u, level()._level_elements.size());
    EXPECT_EQ(6u, level()._game_field_borders.size());
    EXPECT_FALSE(kept->is_selected());
    EXPECT_TRUE(level()._molecules.empty());
    EXPECT_EQ(0, core->get_atom_count());
    EXPECT_EQ(std::vector<int>{500000}, core->get_sensor_data().score);
    // The area after the start is 80 × 40 = 3200.
    EXPECT_FLOAT_EQ(80.f * 40.f, core->get_sensor_data().area);
    EXPECT_FLOAT_EQ(0.f, core->get_current_time());
    EXPECT_TRUE(core->get_simulation_state());
}

TEST_F(Core_test, resetting_while_keeping_the_molecules_renumbers_them)
{
    // Makes three Cl molecules at x = 0, 5 and 10. Popping the front leaves the ones made at x = 5
    // and x = 10.
    for (int i = 0; i < 3; ++i) core->add_molecule(create_molecule("Cl", Eigen::Vector3f(i * 5.f, 0, 0)));
    level()._molecules.pop_front();
    level()._molecules.front()._P = Eigen::Vector3f(1, 2, 3);

    // Passing true keeps the molecules. The checks below show that ids are renumbered from 0, and
    // that each atom's `_parent_id` follows its molecule's new id.
    core->reset_level(true);

    std::vector<int> ids;
    for (Molecule const& molecule : level()._molecules) ids.push_back(molecule._id);
    EXPECT_EQ((std::vector<int>{0, 1}), ids);
    // Momentum `_P` and position `_x` survive the reset. The first molecule left is the one made
    // at x = 5.
    EXPECT_EQ(Eigen::Vector3f(1, 2, 3), level()._molecules.front()._P);
    EXPECT_FLOAT_EQ(5.f, level()._molecules.front()._x.x());
    EXPECT_EQ(0, level()._molecules.front()._atoms.front()._parent_id);
}

TEST_F(Core_test, every_shipped_level_loads_and_runs_without_losing_a_molecule_to_infinity)
{
    ASSERT_FALSE(core->get_level_names().isEmpty());
    // Copies each listed level file from the game into the test data directory, so
    // load_level(index) can find it by name.
    for (QString const& name : core->get_level_names()) data.copy_from_game("levels/" + name + ".data");

    for (int index = 0; index < core->get_level_names().size(); ++index)
    {
        std::string const name = core->get_level_name(index);
        Capture_stdout out;
        core->load_level(index);
        EXPECT_THAT(out.text(), ::testing::Not(HasSubstr("Failed"))) << name;
        core->start_level();
        // 30 × 16 = 480 steps of 1/16, which is 30 simulated seconds per level. Every molecule's
        // position and momentum must stay finite throughout.
        step(30 * 16, 1.f / 16.f);
        for (Molecule const& molecule : level()._molecules)
        {
            ASSERT_TRUE(molecule._x.allFinite()) << name;
            ASSERT_TRUE(molecule._P.allFinite()) << name;
        }
    }
}

TEST_F(Core_test, placed_elements_give_their_counts_back_on_every_reset_of_the_started_level)
{
    Parameter& shown = level_parameter("Available elements/Tractor_barrier");
    // Sets the available count of Tractor_barrier and fires the parameter's callback, so the
    // level's `_available_elements` follows the parameter.
    auto const make_available = [&shown](int count) { // as the editor's slider does
        shown.set_value_no_update(count);
        shown._callback();
    };
    make_available(1);
    // Takes one from the available count and places a non-persistent tractor. It returns false,
    // placing nothing, when the count is already zero.
    auto const place_tractor = [this] {
        if (!level().take_available_element("Tractor_barrier")) return false;
        auto* tractor = new Tractor_barrier(Eigen::Vector3f(-10, -20, -10), Eigen::Vector3f(10, 20, 10), 10000.f);
        tractor->set_persistent(false);
        level().add_element(tractor);
        return true;
    };
    // Uses `at`, which throws if the level has no "Tractor_barrier" entry.
    auto const available = [this] { return level()._available_elements.at("Tractor_barrier"); };
    core->start_level();

    ASSERT_TRUE(place_tractor());
    EXPECT_EQ(0, available());
    EXPECT_EQ(0, shown.get_value<int>());
    EXPECT_FALSE(place_tractor()) << "nothing left to place";

    // Restarting gives back the count used by the placed tractor and removes the tractor. That
    // leaves the 6 border elements, and the parameter shows 1 again.
    core->reset_level(false); // "Restart Level"
    EXPECT_EQ(1, available());
    EXPECT_EQ(1, shown.get_value<int>());
    EXPECT_EQ(6u, level()._level_elements.size()) << "the placed tractor went with the restart";

    ASSERT_TRUE(place_tractor());
    // Sets the Finished state before start_level, so the start follows the path taken after a
    // finished game.
    core->set_game_state(Core::Finished);
    core->start_level(); // "Play Again"
    EXPECT_EQ(1, available());

    // Back in the editor the designer's own counts hold for the next test play.
    ASSERT_TRUE(place_tractor());
    // A reset followed by Not_running leaves the count at 1. A count of 3 set in this state then
    // holds when start_level is called.
    core->reset_level(false);
    core->set_game_state(Core::Not_running);
    EXPECT_EQ(1, available());
    make_available(3);
    core->start_level();
    EXPECT_EQ(3, available());

    // A level loaded afresh starts from its own file.
    ASSERT_TRUE(place_tractor());
    std::string const file = data.path("two_tractors.data");
    // The count is set to 2 before the save, so the file stores 2. Loading and starting that file
    // must give 2, whatever the count was before the load.
    make_available(2);
    ASSERT_TRUE(core->save_level(file));
    Capture_stdout quiet;
    core->load_level(file);
    core->start_level();
    EXPECT_EQ(2, available());
}

TEST_F(Core_test, a_damaged_defaults_file_leaves_the_values_built_in_code)
{
    // One character of the shipped file changed: this made the game abort at every start.
    std::string defaults;
    ASSERT_TRUE(read_file_bytes(data.path("default_simulation_settings.data"), defaults));
    // Both strings are 20 characters long, so the edit changes one digit and nothing else in the
    // file.
    defaults.replace(defaults.find("<second class_id=\"3\""), 20, "<second class_id=\"4\"");
    std::string error;
    ASSERT_TRUE(write_file_atomically(data.path("default_simulation_settings.data"), defaults, error));
    // Destroys the fixture's Core, so the Core built below is the only one that reads the damaged
    // defaults file.
    core.reset();

    Capture_stdout out;
    Core damaged;
    EXPECT_THAT(out.text(), HasSubstr("Couldn't load simulation settings file: default_simulation_settings.data, "
                                      "damaged archive: "));
    EXPECT_TRUE(damaged.get_level_names().isEmpty());
    // The settings stay at the values set in code: the level list is empty and "Mass Factor" is
    // 0.1.
    EXPECT_EQ(0.1f, damaged.get_parameters()["Mass Factor"]->get_value<float>());
}

TEST_F(Core_test, progress_points_at_a_level_of_the_list)
{
    set_levels(*core, "Intro 0,Intro 1,Intro 2");
    // Saves the three-name list as settings, then moves that file over the defaults file so each
    // new Core starts with these three levels. The old defaults file is removed first because
    // QFile::rename does not overwrite an existing file.
    ASSERT_TRUE(core->save_simulation_settings());
    std::string const defaults = data.path("default_simulation_settings.data");
    QFile::remove(QString::fromStdString(defaults));
    QFile::rename(QString::fromStdString(data.path("simulation_settings.data")), QString::fromStdString(defaults));
    for (int stored : {-7, 100000})
    {
        // The old Core is destroyed before the progress file is written, so the Core built next
        // reads the new file when it is constructed.
        core.reset();
        Progress progress;
        progress.last_level = stored;
        ASSERT_TRUE(save_progress_file(progress, data.path("progress.data")));
        Capture_stdout quiet;
        core = std::make_unique<Core>();
        // A negative stored level becomes 0. A value past the list becomes 3, the number of listed
        // levels.
        EXPECT_EQ(stored < 0 ? 0 : 3, core->progress.last_level) << stored;
    }
}

TEST_F(Core_test, a_portal_wanting_two_billion_molecules_loads_and_runs)
{
    auto* portal = new Box_portal(Eigen::Vector3f(10, -5, -5), Eigen::Vector3f(20, 5, 5));
    level().add_element(portal);
    std::string const file = data.path("greedy.data");
    ASSERT_TRUE(core->save_level(file));
    std::string text;
    ASSERT_TRUE(read_file_bytes(file, text));
    // A freshly saved Box_portal stores 10 here. The test replaces that text with 2000000000 in
    // the file.
    std::string const wanted = "<_min_captured_molecules>10</_min_captured_molecules>";
    text.replace(text.find(wanted), wanted.size(), "<_min_captured_molecules>2000000000</_min_captured_molecules>");
    std::string error;
    ASSERT_TRUE(write_file_atomically(file, text, error));

    Capture_stdout out;
    core->load_level(file);
    EXPECT_THAT(out.text(), ::testing::Not(HasSubstr("Failed")));
    ASSERT_EQ(1u, level()._portals.size());
    auto const* loaded = static_cast<Box_portal const*>(level()._portals.front());
    // On load the demand is capped at Core::max_live_atoms, and the portal's particles stay within
    // swarm_particle_limit. The 100 steps then run with the capped values.
    EXPECT_EQ(Core::max_live_atoms, loaded->get_end_condition().get_min_captured_molecules());
    EXPECT_LE(loaded->get_particles().size(), swarm_particle_limit);
    core->start_level();
    step(100, 1.f / 64.f);
}

TEST_F(Core_test, a_level_holding_nan_is_refused_and_the_earlier_file_kept)
{
    std::string const file = data.path("mine.data");
    ASSERT_TRUE(core->save_level(file));
    std::string before;
    ASSERT_TRUE(read_file_bytes(file, before));

    auto* box = new Box_barrier(Eigen::Vector3f(-1, -1, -1), Eigen::Vector3f(1, 1, 1), 1.f, 1.f);
    // A NaN position can be written but cannot be read back. The message checked below shows that
    // save_level loads the written level back before keeping it.
    box->set_position(Eigen::Vector3f(std::nanf(""), 0.f, 0.f));
    level().add_element(box);
    Capture_stdout out;
    EXPECT_FALSE(core->save_level(file));
    EXPECT_THAT(out.text(), HasSubstr("Core::save_level failed: " + file + ": the level could not be loaded back: "));
    std::string after;
    ASSERT_TRUE(read_file_bytes(file, after));
    EXPECT_EQ(before, after);
}
