// A molecule out beyond what a level reaches, thrown there or put there by hand,
// is left out of the file and the player told so; it costs neither the save nor
// the rest of the level.
#include "Core_fixture.h"

#include "simulation/Level_file.h"

#include "support/Full_disk.h"
#include "support/Hand_edited_level.h"
#include "support/Text_file.h"

#include <QDir>

#include <gmock/gmock.h>

#include <cerrno>
#include <cmath>
#include <cstring>

using ::testing::HasSubstr;

namespace
{

// Middle of the far-molecule message, shared by the save and load tests, which put a count before
// it and "their own centre" after it. With a count of one the text reads "its own centre" and
// "was", so that case is spelled out in full further down.
std::string const beyond_reach = " lying farther than 10000 units from the field's centre, or with an atom farther "
                                 "than that from ";

class Far_molecules_test : public Core_test
{
protected:
    // Adds a molecule through the core and hands back the one now last in the level, so a test can
    // edit it in place. The level's molecules are held in a std::list, whose elements stay put as
    // more are added, so each returned reference stays good.
    Molecule& add(std::string const& type, Eigen::Vector3f const& position)
    {
        core->add_molecule(create_molecule(type, position));
        return level()._molecules.back();
    }
};

} // namespace

TEST_F(Far_molecules_test, a_save_leaves_out_what_no_file_gives_back_and_the_near_molecules_round_trip)
{
    // 0.8 and 0.6 square to 0.64 + 0.36 = 1, so this is a unit quaternion, and the orientation can
    // come back from the file and be checked with isApprox.
    add("H2O", Eigen::Vector3f(1.f, 2.f, 3.f)).set_orientation(Eigen::Quaternionf(0.8f, 0.6f, 0.f, 0.f));
    // Its centre at 20000 units lies beyond the 10000 of the message, making it the first of the
    // two far ones.
    add("Na", Eigen::Vector3f(2e4f, 0.f, 0.f));
    add("Cl", Eigen::Vector3f(-4.f, 0.f, 2.f))._P = Eigen::Vector3f(1.f, -2.f, 0.5f);
    // The centre is at the origin, but one atom sits 30000 units from it: the second far one,
    // caught by the atom rule.
    add("H2O", Eigen::Vector3f::Zero())._atoms[1]._r_0.x() = -3e4f;
    add("Na", Eigen::Vector3f(5.f, 5.f, 5.f))._P.x() = std::nanf(""); // thrown by a blown-up step
    add("Cl", Eigen::Vector3f::Zero())._x.y() = std::nanf("");        // beyond any reach, but told as what it is
    // Copied before the save so the water's pose can still be checked after the load replaces the
    // level.
    std::list<Molecule> const held = level()._molecules;

    std::string const file = data.path("far.data");
    Capture_stdout out;
    Level_save_result const saved = core->save_level(file);
    ASSERT_TRUE(saved) << saved.failure;
    // Of the six molecules, 2 are far (the Na at 20000 and the water with its far atom) and 2 are
    // not finite (the NaN motion and the NaN position). The NaN position is not also counted as
    // far, so the tallies add up to the four left out.
    EXPECT_EQ(2, saved.molecules_left_out.far);
    EXPECT_EQ(2, saved.molecules_left_out.not_finite);
    // Both counts go out on one line of stdout, far sentence first, each naming the file.
    EXPECT_THAT(out.text(),
                HasSubstr("Core::save_level 2 molecules" + beyond_reach + "their own centre, were left out of " + file +
                          ". 2 molecules with an impossible value (infinite, or no number at all) in "
                          "their position, motion or atoms were left out of " +
                          file + ".\n"));
    EXPECT_EQ(6u, level()._molecules.size()) << "the game keeps what it holds";
    // Though four molecules were not written, the level counts as saved.
    EXPECT_FALSE(core->level_changed_since_saved()) << "what could be saved was";

    // The load replaces the six with the two that were written: the first water, then the Cl, in
    // the order they were added.
    core->load_level(file);
    EXPECT_EQ("", core->get_far_molecules_notice()) << "the file holds none of them";
    ASSERT_EQ(2u, level()._molecules.size());
    Molecule const& water = level()._molecules.front();
    Molecule const& chloride = level()._molecules.back();
    EXPECT_EQ(held.front()._x, water._x);
    EXPECT_TRUE(held.front()._q.isApprox(water._q));
    EXPECT_EQ(Eigen::Vector3f(-4.f, 0.f, 2.f), chloride._x);
    EXPECT_EQ(Eigen::Vector3f(1.f, -2.f, 0.5f), chloride._P);
}

TEST_F(Far_molecules_test, a_file_with_molecules_moved_out_by_hand_loads_without_them_and_says_how_many)
{
    add("H2O", Eigen::Vector3f(1.f, 2.f, 3.f));
    add("Na", Eigen::Vector3f(-4.f, 0.f, 2.f));
    add("H2O", Eigen::Vector3f(6.f, 1.f, -2.f));
    // A box element, so the check after the load can show the level's other elements survive the
    // molecules being dropped.
    level().add_element(new Box_barrier(Eigen::Vector3f(-5, -5, -5), Eigen::Vector3f(5, 5, 5), 10000.f, 2.f));
    std::string const file = data.path("edited.data");
    ASSERT_TRUE(core->save_level(file));
    // Molecule 0's _x is set to -1e30 and molecule 2's _r_0 to 2.5e4 by hand, which leaves only
    // the Na at index 1 within reach.
    write_text(file, with_molecule_coordinate(with_molecule_coordinate(read_text(file), 0, "_x", "-1e30"), 2, "_r_0",
                                              "2.5e4"));

    std::string reason;
    // Far molecules do not make the file unloadable.
    EXPECT_TRUE(is_loadable_level_file(file, reason)) << reason;
    Capture_stdout out;
    core->load_level(file);
    // On load the notice says "the level file", unlike the save's stdout line. It is given both by
    // the getter and, prefixed with the method name, on stdout.
    std::string const notice =
        "2 molecules" + beyond_reach + "their own centre, were left out of the level file " + file + ".";
    EXPECT_EQ(notice, core->get_far_molecules_notice());
    EXPECT_THAT(out.text(), HasSubstr("Core::load_level " + notice + "\n"));
    // No refusal: the level loads without them.
    EXPECT_EQ("", core->get_level_refusal());
    ASSERT_EQ(1u, level()._molecules.size());
    EXPECT_EQ(Eigen::Vector3f(-4.f, 0.f, 2.f), level()._molecules.front()._x);
    // Seven elements, the box added above among them, are expected after the load.
    EXPECT_EQ(6u + 1u, level()._level_elements.size()) << "the rest of the level is there";

    // Saved again with only the Na, which is then pushed to 100000 units, so a count of one gets
    // the singular wording.
    ASSERT_TRUE(core->save_level(file));
    write_text(file, with_molecule_coordinate(read_text(file), 0, "_x", "1e5"));
    core->load_level(file);
    EXPECT_THAT(core->get_far_molecules_notice(), HasSubstr("1 molecule lying farther than 10000 units from the "
                                                            "field's centre, or with an atom farther than that from "
                                                            "its own centre, was left out of the level file "));
    EXPECT_TRUE(level()._molecules.empty());

    // Only its molecules are left out: an element out there refuses the level.
    write_text(file, every_position_at(read_text(file), "1e30"));
    // Every position, the elements' included, is now at 1e30. The load is refused naming a
    // Plane_barrier, and the notice from the previous load does not linger.
    core->load_level(file);
    EXPECT_THAT(core->get_level_refusal(), HasSubstr("a Plane_barrier at (1e+30, 1e+30, 1e+30), farther than"));
    EXPECT_EQ("", core->get_far_molecules_notice());
}

TEST_F(Far_molecules_test, a_failed_save_says_why_and_leaves_the_file_whole)
{
    add("H2O", Eigen::Vector3f(1.f, 2.f, 3.f));
    std::string const file = data.path("mine.data");
    ASSERT_TRUE(core->save_level(file));
    std::string const before = read_text(file);
    // An unsaved change, so each failed save below must leave the level marked as changed.
    add("Na", Eigen::Vector3f(-4.f, 0.f, 2.f));

    std::string const folder = data.path("folder.data");
    // A folder with a data file's name: saving to it fails with EISDIR's text, both in the result
    // and on stdout.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
    Capture_stdout out;
    Level_save_result const into_folder = core->save_level(folder);
    EXPECT_FALSE(into_folder);
    EXPECT_EQ(std::strerror(EISDIR), into_folder.failure);
    EXPECT_THAT(out.text(), HasSubstr("Core::save_level failed: " + folder + ": " + std::strerror(EISDIR) + "\n"));

    // A path under an existing file fails with ENOTDIR's text.
    EXPECT_EQ(std::strerror(ENOTDIR), core->save_level(file + "/level.data").failure) << "a file where a folder goes";
    {
        // Inside this scope the save over the existing file fails with EFBIG's text. The Full_disk
        // ends before the file is read back.
        Full_disk full(64);
        EXPECT_EQ(std::strerror(EFBIG), core->save_level(file).failure);
    }
    // After the three failures the file holds, byte for byte, what the first save wrote.
    EXPECT_EQ(before, read_text(file));
    EXPECT_TRUE(core->level_changed_since_saved()) << "nothing was saved";
}
