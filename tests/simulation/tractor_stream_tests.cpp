#include "Core_fixture.h"
#include "simulation/Level_file.h"
#include "simulation/Tractor_barrier.h"

#include "support/Property_list.h"
#include "support/Text_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

namespace
{

Tractor_barrier* make_tractor(float strength, bool turned)
{
    // 20 long, so that the reach is 10 + 5 and a particle at full speed moves
    // farther in one step than the last hundredth of the reach.
    auto* tractor = new Tractor_barrier(Eigen::Vector3f(-10.f, -2.f, -3.f), Eigen::Vector3f(10.f, 2.f, 3.f), 10000.f);
    tractor->apply_parameters(Property_list().set("tractor_strength", strength).list());
    if (turned)
    {
        Eigen::Matrix4f transform = Eigen::Matrix4f::Identity();
        transform.topLeftCorner<3, 3>() =
            Eigen::AngleAxisf(1.1f, Eigen::Vector3f(0.3f, -0.5f, 0.8f).normalized()).toRotationMatrix();
        tractor->set_transform(transform);
        tractor->set_position(Eigen::Vector3f(3.f, -7.f, 2.f));
    }
    return tractor;
}

// The first particle, in the tractor's frame, that lies outside its reach or
// box, or that runs off the axis or against the push; empty when none does.
std::string stray_particle(Tractor_barrier const& tractor)
{
    Eigen::Vector3f const half = tractor.get_extent() / 2.f;
    float const reach = half.x() + tractor.get_radius();
    for (Particle const& particle : tractor.get_particles())
    {
        Eigen::Vector3f const& at = particle.position;
        bool const inside = std::abs(at.x()) <= reach && std::abs(at.y()) <= half.y() && std::abs(at.z()) <= half.z();
        bool const along_push = particle.speed.x() * tractor.get_tractor_strength() >= 0.f &&
                                particle.speed.y() == 0.f && particle.speed.z() == 0.f;
        if (inside && along_push) continue;
        std::ostringstream text;
        text << "a particle at (" << at.transpose() << ") moving (" << particle.speed.transpose() << ") in a reach of "
             << reach << " pushed by " << tractor.get_tractor_strength();
        return text.str();
    }
    return std::string();
}

// Animates for `seconds` and gives the first stray particle seen after any step.
std::string stray_while_animating(Tractor_barrier& tractor, float seconds, float dt)
{
    for (float time = 0.f; time < seconds; time += dt)
    {
        tractor.animate(dt);
        std::string const stray = stray_particle(tractor);
        if (!stray.empty()) return stray;
    }
    return std::string();
}

// Writes `value` as the `index`-th coordinate of the `field` ("<position>" or
// "<speed>") of the `item`-th particle in a level file holding one tractor.
void set_particle_value(std::string& text, int item, char const* field, int index, char const* value)
{
    std::string::size_type at = text.find("<_particles");
    for (int found = -1; found < item && at != std::string::npos;)
    {
        at = text.find("<item", at + 1);
        if (at != std::string::npos && text.compare(at, 13, "<item_version") != 0) ++found;
    }
    ASSERT_NE(std::string::npos, at) << "particle " << item;
    at = text.find(field, at);
    for (int i = 0; i <= index; ++i) at = text.find("<v>", at) + 3;
    text.replace(at, text.find("</v>", at) - at, value);
}

} // namespace

TEST(Tractor_stream, stays_in_the_reach_and_runs_with_the_push_at_either_sign_and_turned)
{
    for (float const strength : {10.f, -10.f, 2.5f, -0.5f})
    {
        for (bool const turned : {false, true})
        {
            std::unique_ptr<Tractor_barrier> tractor(make_tractor(strength, turned));
            std::string const when = "strength " + std::to_string(strength) + (turned ? ", turned" : "");
            EXPECT_EQ("", stray_while_animating(*tractor, 6.f, 0.04f)) << when;
            EXPECT_FALSE(tractor->get_particles().empty()) << when;
            // The longest step the game takes: 100 x speed of a 100 ms tick.
            EXPECT_EQ("", stray_while_animating(*tractor, 40.f, 10.f)) << when;
        }
    }
}

TEST(Tractor_stream, no_particle_moves_against_the_push_once_it_turns_round)
{
    for (float const dt : {0.04f, 0.5f, 2.5f})
    {
        std::unique_ptr<Tractor_barrier> tractor(make_tractor(10.f, true));
        for (int i = 0; i < 100; ++i) tractor->animate(0.04f);
        ASSERT_GT(tractor->get_particles().size(), 5u);

        tractor->apply_parameters(Property_list().set("tractor_strength", -6.f).list());
        EXPECT_EQ("", stray_particle(*tractor)) << "right after the turn";
        EXPECT_EQ("", stray_while_animating(*tractor, 8.f, dt)) << "steps of " << dt;

        tractor->apply_parameters(Property_list().set("tractor_strength", 3.f).list());
        EXPECT_EQ("", stray_while_animating(*tractor, 4.f, dt)) << "steps of " << dt << ", turned back";
    }

    // A smaller reach or box leaves no particle outside it.
    std::unique_ptr<Tractor_barrier> tractor(make_tractor(4.f, false));
    tractor->apply_parameters(Property_list().set("radius", 60.f).list());
    for (int i = 0; i < 400; ++i) tractor->animate(0.04f);
    tractor->set_extent(Eigen::Vector3f(20.f, 1.f, 1.f));
    tractor->apply_parameters(Property_list().set("radius", 5.f).list());
    EXPECT_EQ("", stray_particle(*tractor));
}

TEST(Tractor_stream, a_level_file_cannot_put_particles_outside_the_reach_or_against_the_push)
{
    Capture_stdout quiet;
    Level_data level;
    Tractor_barrier* tractor = make_tractor(2.f, true);
    for (int i = 0; i < 200; ++i) tractor->animate(0.04f);
    ASSERT_GE(tractor->get_particles().size(), 3u);
    std::size_t const saved = tractor->get_particles().size();
    level.add_element(tractor);

    std::string text = level_file_bytes(level);
    set_particle_value(text, 0, "<position>", 0, "1.0e+03");
    // The second one runs backwards and sideways.
    set_particle_value(text, 1, "<speed>", 0, "-5.0e+01");
    set_particle_value(text, 1, "<speed>", 1, "3.0e+00");
    std::string const file = testing::TempDir() + "stray_tractor_particles.data";
    write_text(file, text);

    Level_data loaded;
    load_level_file(file, loaded);
    auto const* read = dynamic_cast<Tractor_barrier const*>(loaded._barriers.back());
    ASSERT_NE(nullptr, read);
    EXPECT_EQ("", stray_particle(*read));
    EXPECT_EQ(saved - 1, read->get_particles().size()) << "only the one out of reach goes";
}

// A level whose one portal is filled by a molecule put into it by hand, with a
// tractor of the level's own, which survives restarts.
TEST_F(Core_test, a_tractor_leaves_no_particle_behind_the_next_screen_and_streams_again_after_a_restart)
{
    Box_portal* portal = new Box_portal(Eigen::Vector3f(20, -5, -5), Eigen::Vector3f(30, 5, 5));
    portal->get_end_condition().set_min_captured_molecules(1);
    level().add_element(portal);
    Tractor_barrier* tractor = make_tractor(5.f, true);
    level().add_element(tractor);
    Capture_stdout quiet;

    core->start_level();
    step(64, 1.f / 16.f);
    ASSERT_FALSE(tractor->get_particles().empty());
    core->add_molecule(create_molecule("Na", Eigen::Vector3f(25, 0, 0)));
    step(8, 1.f / 16.f);
    ASSERT_EQ(Core::Finished, core->get_game_state());
    EXPECT_TRUE(tractor->get_particles().empty()) << "as the level is won";
    step(48, 1.f / 16.f); // the clock runs on behind the result screen
    EXPECT_TRUE(tractor->get_particles().empty()) << "behind the result screen";

    core->reset_level(false); // "Play Again"
    core->start_level();
    step(32, 1.f / 16.f);
    EXPECT_FALSE(tractor->get_particles().empty()) << "the replayed level streams again";
    core->reset_level(false); // "Restart Level" in the middle of play
    EXPECT_TRUE(tractor->get_particles().empty()) << "as the level restarts";

    core->start_level();
    step(32, 1.f / 16.f);
    core->set_game_state(Core::Finished); // Ctrl+Shift+F
    EXPECT_TRUE(tractor->get_particles().empty()) << "forced to its end";
}
