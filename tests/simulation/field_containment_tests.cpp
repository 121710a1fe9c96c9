// The game field holds its molecules under what the options window and the
// elements offer at their extremes, where the step can follow the forces. (Past
// that, with the force limit switched off, or a step of 100 ms under a limit of
// 100 or more, molecules are thrown out, some beyond what a level file holds.)
#include "Core_fixture.h"
#include "Scattered_molecules.h"

#include "simulation/Charged_barrier.h"
#include "simulation/Tractor_barrier.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace
{

template <class Value> void set(Parameter& parameter, Value value)
{
    parameter.set_value_no_update(value);
    if (parameter._callback) parameter._callback();
}

class Field_containment_test : public Core_test
{
protected:
    void SetUp() override
    {
        Core_test::SetUp();
        Capture_stdout quiet;
        core->start_level();
    }

    // A started default level under the default settings again.
    void start_afresh()
    {
        Capture_stdout quiet;
        core = std::make_unique<Core>();
        core->reset_level_data();
        core->start_level();
    }

    void set_step_ms(int milliseconds) { set(core_parameter("physics_timestep_ms"), milliseconds); }
    void set_max_force(float force) { set(core_parameter("max_force"), force); }

    // Heat at the top and the least damping: the liveliest molecules.
    void set_hot_and_loose()
    {
        set(level_parameter("Temperature"), 50.f);
        set(level_parameter("Damping"), 0.1f);
    }

    // How far the farthest molecule got beyond the borders in `seconds` of
    // play, starting from `count` molecules scattered over the field.
    float farthest_beyond_borders(int count, float seconds)
    {
        Eigen::Vector3f const half = field_size() / 2.f;
        Eigen::Vector3f const spread = field_size() - Eigen::Vector3f::Constant(6.f);
        for (Molecule const& molecule : scattered_molecules(count, spread, 2.5f, 7)) core->add_molecule(molecule);

        float const dt = float(core_parameter("physics_timestep_ms").get_value<int>()) / 1000.f;
        float farthest = 0.f;
        Capture_stdout quiet;
        for (float time = 0.f; time < seconds; time += dt)
        {
            core->update(dt);
            for (Molecule const& molecule : level()._molecules)
            {
                // NaN counts as infinitely far.
                float const beyond = (molecule._x.cwiseAbs() - half).maxCoeff();
                farthest = beyond <= farthest ? farthest : (std::isnan(beyond) ? INFINITY : beyond);
            }
        }
        return farthest;
    }

    Eigen::Vector3f field_size()
    {
        auto const& borders = level()._game_field_borders;
        return borders.at(Level_data::X_max)->get_position() - borders.at(Level_data::X_min)->get_position() +
               borders.at(Level_data::Y_max)->get_position() - borders.at(Level_data::Y_min)->get_position() +
               borders.at(Level_data::Z_max)->get_position() - borders.at(Level_data::Z_min)->get_position();
    }

    // At these extremes the borders, their push held to the force limit, give
    // way by some units (up to 12 at a 100 ms step and the least damping) and
    // push back: none gets as far as a quarter of the widest field.
    static constexpr float held = 50.f;
};

} // namespace

TEST_F(Field_containment_test, holds_the_molecules_at_the_longest_time_step_and_at_the_largest_force_limit)
{
    set_hot_and_loose();
    set_step_ms(100);
    EXPECT_LT(farthest_beyond_borders(200, 30.f), held) << "100 ms, the default force limit";

    start_afresh();
    set_hot_and_loose();
    set_max_force(500.f);
    EXPECT_LT(farthest_beyond_borders(200, 10.f), held) << "10 ms, force limit 500";
}

TEST_F(Field_containment_test, holds_the_molecules_against_the_elements_at_their_extremes)
{
    struct Extreme
    {
        std::string name;
        std::function<void(Level_data&)> place;
    };
    auto const tractors = [](float strength) {
        return [strength](Level_data& level) {
            for (float x : {-30.f, 0.f, 30.f})
            {
                auto* tractor =
                    new Tractor_barrier(Eigen::Vector3f(x - 10, -20, -20), Eigen::Vector3f(x + 10, 20, 20), 10000.f);
                tractor->get_properties()["tractor_strength"]->set_value_no_update(strength);
                tractor->get_properties()["radius"]->set_value_no_update(100.f);
                tractor->apply_parameters(tractor->get_properties());
                level.add_element(tractor);
            }
        };
    };
    auto const charges = [](Level_data& level) {
        for (float charge : {-10.f, 10.f})
        {
            float const x = charge * 3.f;
            level.add_element(new Charged_barrier(Eigen::Vector3f(x - 10, -20, -10), Eigen::Vector3f(x + 10, 0, 10),
                                                  10000.f, 2.f, charge));
        }
    };
    auto const heat = [](float strength) {
        return [strength](Level_data& level) {
            for (float x : {-30.f, 0.f, 30.f})
                level.add_element(
                    new Brownian_box(Eigen::Vector3f(x - 10, -20, -20), Eigen::Vector3f(x + 10, 20, 20), strength));
        };
    };
    for (Extreme const& extreme :
         {Extreme{"tractors at +10", tractors(10.f)}, Extreme{"tractors at -10", tractors(-10.f)},
          Extreme{"charges at -10 and +10", charges}, Extreme{"heat at +50", heat(50.f)},
          Extreme{"cold at -50", heat(-50.f)}})
    {
        SCOPED_TRACE(extreme.name);
        start_afresh();
        set_hot_and_loose();
        set_max_force(500.f);
        extreme.place(level());
        EXPECT_LT(farthest_beyond_borders(100, 10.f), held);
    }
}
