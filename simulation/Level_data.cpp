/*
 * Holds a level: its settings both as a Parameter tree and as plain fields, its elements owned
 * through shared pointers with a raw-pointer list per kind, the six border planes of the game
 * field, and the counts the player may place. Slider changes reach the fields through the
 * callbacks that call apply_parameters or update_game_field; update_parameters_from_data copies
 * the fields back without firing callbacks. After a file is read, settle_ownership and
 * settle_loaded_values make the ownership consistent and bring the values into the sliders'
 * ranges. get_temperature samples a grid spanning the field by bilinear interpolation.
 */
#include "simulation/Level_data.h"

#include "simulation/Far_molecules.h"
#include "simulation/Loaded_level_check.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <set>
#include <stdexcept>

namespace
{

template <class T> void remove_pointer(std::vector<T*>& list, Level_element const* element)
{
    // Compares through Level_element const*, so one function serves each kind's list.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [element](T* entry) { return static_cast<Level_element const*>(entry) == element; }),
               list.end());
}

// Drops empty entries, entries `keep` refuses, and every repeat of an entry.
template <class T, class Keep> void keep_each_once(std::vector<T*>& list, Keep const& keep)
{
    std::set<T*> seen;
    // Tests run in order: empty, then repeated (insert fails on a second copy), then keep, so keep
    // sees each entry once; {a, null, a, b} with keep true becomes {a, b}.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](T* entry) { return !entry || !seen.insert(entry).second || !keep(entry); }),
               list.end());
}

// Into [lowest, highest]; a value that is not a number goes to the lowest.
float clamp_into(float value, float lowest, float highest)
{
    // Comparisons with NaN are false, so NaN falls through to lowest; clamp_into(5, 0, 1) gives 1.
    return value > highest ? highest : (value >= lowest ? value : lowest);
}

// Into [0, 1]; a value that is not a number (an empty field) counts as 0.
float unit_clamp(float value)
{
    return clamp_into(value, 0.f, 1.f);
}

// Of each kind the player may place.
int const most_available = 9;

} // namespace

Level_data::Level_data()
{
    std::cout << "Level_data::Level_data" << std::endl;

    // Size changes rebuild the border planes; any other change reads every parameter back into the
    // fields.
    auto const size_changed = [this] { update_game_field(); };
    auto const setting_changed = [this] { apply_parameters(); };

    // The first number is the value reset() restores, with the lowest and highest following.
    add_parameter(_parameters, new Parameter("Game Field Width", 80.f, 40.f, 200.f, size_changed));
    add_parameter(_parameters, new Parameter("Game Field Height", 40.f, 20.f, 200.f, size_changed));
    add_parameter(_parameters, new Parameter("Game Field Depth", 40.f, 5.f, 100.f, size_changed));
    add_parameter(_parameters, new Parameter("score_time_factor", 60.f, 1.f, 3000.f, setting_changed));
    add_parameter(_parameters, new Parameter("rotation_damping", 0.3f, 0.1f, 1.f, setting_changed));
    add_parameter(_parameters, new Parameter("translation_damping", 0.3f, 0.1f, 1.f, setting_changed));
    add_parameter(_parameters, new Parameter("rotation_fluctuation", 0.f, -50.f, 50.f, setting_changed));
    add_parameter(_parameters, new Parameter("translation_fluctuation", 0.f, -50.f, 50.f, setting_changed));
    add_parameter(_parameters, new Parameter("Temperature", 0.f, -50.f, 50.f, setting_changed));
    add_parameter(_parameters, new Parameter("Damping", 0.3f, 0.1f, 1.f, setting_changed));
    add_parameter(_parameters, new Parameter("gravity", 0.f, 0.f, 10.f, setting_changed));

    // Holds a string rather than a number, so it is filled in field by field.
    Parameter* background = new Parameter();
    background->_name = "background_name";
    background->_value = std::string("iss_interior_1.png");
    background->_callback = setting_changed;
    add_parameter(_parameters, background);

    // The sublist is a member, so the tree refers to it without owning it; each placeable kind
    // starts at 0 with a range of 0 to 9.
    _parameters._children["Available elements"] = &_available_element_parameters;
    for (std::string const& name : available_element_kinds())
        add_parameter(_available_element_parameters, new Parameter(name, 0, 0, most_available, setting_changed));
}

Level_data::~Level_data() = default;

void Level_data::add_parameter(Parameter_list& list, Parameter* parameter)
{
    // _owned_parameters holds the ownership, and the list only refers to the parameter.
    _owned_parameters.emplace_back(parameter);
    list.add(parameter);
}

Parameter& Level_data::parameter(std::string const& path)
{
    return *_parameters[path];
}

bool Level_data::owns(Level_element const* element) const
{
    return std::any_of(_level_elements.begin(), _level_elements.end(),
                       [element](boost::shared_ptr<Level_element> const& owner) { return owner.get() == element; });
}

void Level_data::take_ownership(Level_element* element)
{
    _level_elements.emplace_back(element);
}

template <class Kind> void Level_data::list_and_own(std::vector<Kind*>& list, Kind* element)
{
    // An empty element or one already owned is ignored, so going through here never lists an
    // element twice.
    if (!element || owns(element)) return;
    list.push_back(element);
    take_ownership(element);
}

void Level_data::add_element(Barrier* barrier)
{
    list_and_own(_barriers, barrier);
}

void Level_data::add_element(Portal* portal)
{
    list_and_own(_portals, portal);
}

void Level_data::add_element(Brownian_element* element)
{
    list_and_own(_brownian_elements, element);
}

void Level_data::add_element(Molecule_releaser* releaser)
{
    list_and_own(_molecule_releasers, releaser);
}

void Level_data::delete_element(Level_element* element)
{
    // The kind is unknown, so every list is searched; raw pointers go first, and the owning
    // pointer is released last, when the element may be destroyed.
    remove_pointer(_molecule_releasers, element);
    remove_pointer(_barriers, element);
    remove_pointer(_portals, element);
    remove_pointer(_brownian_elements, element);
    // A border map entry would dangle once the element is gone.
    for (auto border = _game_field_borders.begin(); border != _game_field_borders.end();)
    {
        if (border->second == element)
            border = _game_field_borders.erase(border);
        else
            ++border;
    }
    _level_elements.erase(
        std::remove_if(_level_elements.begin(), _level_elements.end(),
                       [element](boost::shared_ptr<Level_element> const& owner) { return owner.get() == element; }),
        _level_elements.end());
}

void Level_data::release_elements()
{
    // The raw-pointer lists and the border map are emptied before the owners are released, so none
    // of them refers to a freed element.
    _game_field_borders.clear();
    _barriers.clear();
    _portals.clear();
    _brownian_elements.clear();
    _molecule_releasers.clear();
    _temporary_elements.clear();
    _level_elements.clear();
}

void Level_data::clear_elements()
{
    _molecules.clear();
    release_elements();
    // Gravity goes too; gravity() creates a default entry again the next time it is asked for.
    _external_forces.clear();
}

void Level_data::reset()
{
    struct Default
    {
        char const* name;
        float value;
    };
    // Only these six are restored; score_time_factor, the background and the placeable counts keep
    // their values.
    Default const defaults[] = {{"Game Field Width", 80.f}, {"Game Field Height", 40.f}, {"Game Field Depth", 40.f},
                                {"Temperature", 0.f},       {"Damping", 0.3f},           {"gravity", 0.f}};
    for (Default const& entry : defaults)
    {
        Parameter& setting = parameter(entry.name);
        setting.set_value_no_update(entry.value);
        // Each size callback rebuilds the borders, so they are rebuilt three times here.
        if (setting._callback) setting._callback();
    }
    apply_parameters();
}

void Level_data::reset_elements()
{
    for (auto const& element : _level_elements)
    {
        if (element) element->reset();
    }
}

External_force& Level_data::gravity()
{
    // std::map operator[] creates a default entry when gravity is missing.
    return _external_forces["gravity"];
}

void Level_data::apply_parameters()
{
    _score_time_factor = parameter("score_time_factor").get_value<float>();
    _background_name = parameter("background_name").get_value<std::string>();

    float const temperature = parameter("Temperature").get_value<float>();
    // Temperature drives both fluctuations and Damping both dampings; the separate rotation and
    // translation parameters are not read here.
    _rotation_fluctuation = temperature;
    _translation_fluctuation = temperature;

    float const damping = parameter("Damping").get_value<float>();
    _rotation_damping = damping;
    _translation_damping = damping;

    // The parameter is a positive strength, while the force points down: a gravity of 2 gives a
    // force z of -2.
    gravity()._force.z() = -parameter("gravity").get_value<float>();

    _game_field_width = parameter("Game Field Width").get_value<float>();
    _game_field_height = parameter("Game Field Height").get_value<float>();

    for (auto const& entry : _available_element_parameters._list)
        _available_elements[entry.first] = entry.second->get_value<int>();

    // Writing back makes the separate rotation and translation parameters show the values just
    // derived.
    update_parameters_from_data();
}

void Level_data::update_parameters_from_data()
{
    parameter("score_time_factor").set_value_no_update(_score_time_factor);
    parameter("background_name").set_value_no_update(_background_name);
    parameter("rotation_damping").set_value_no_update(_rotation_damping);
    parameter("translation_damping").set_value_no_update(_translation_damping);
    parameter("rotation_fluctuation").set_value_no_update(_rotation_fluctuation);
    parameter("translation_fluctuation").set_value_no_update(_translation_fluctuation);

    // The shared sliders show the mean: rotation damping 0.2 and translation damping 0.4 give
    // Damping 0.3.
    parameter("Temperature").set_value_no_update((_rotation_fluctuation + _translation_fluctuation) / 2.f);
    parameter("Damping").set_value_no_update((_rotation_damping + _translation_damping) / 2.f);

    parameter("gravity").set_value_no_update(-gravity()._force.z());

    // The border planes take precedence over stored sizes: X planes give the width, Y planes the
    // depth, Z planes the height.
    if (has_game_field_borders())
    {
        auto const at = [this](Plane plane) { return _game_field_borders.at(plane)->get_position(); };
        parameter("Game Field Width").set_value_no_update(at(X_max).x() - at(X_min).x());
        parameter("Game Field Depth").set_value_no_update(at(Y_max).y() - at(Y_min).y());
        parameter("Game Field Height").set_value_no_update(at(Z_max).z() - at(Z_min).z());
    }
    refresh_game_field_size();
    update_available_element_parameters();
}

void Level_data::update_available_element_parameters()
{
    for (auto const& entry : _available_element_parameters._list)
        entry.second->set_value_no_update(_available_elements[entry.first]);
}

std::vector<std::string> const& Level_data::available_element_kinds()
{
    static std::vector<std::string> const kinds{"Box_barrier",    "Brownian_box",      "Box_portal",
                                                "Sphere_portal",  "Molecule_releaser", "Charged_barrier",
                                                "Tractor_barrier"};
    return kinds;
}

bool Level_data::take_available_element(std::string const& kind)
{
    auto const found = _available_elements.find(kind);
    // A missing kind or a count below 1 refuses, and the count is left unchanged.
    if (found == _available_elements.end() || found->second < 1) return false;
    --found->second;
    update_available_element_parameters();
    return true;
}

void Level_data::set_available_elements(std::map<std::string, int> const& counts)
{
    _available_elements = counts;
    update_available_element_parameters();
}

void Level_data::update_game_field()
{
    float const width = parameter("Game Field Width").get_value<float>();
    float const height = parameter("Game Field Height").get_value<float>();
    float const depth = parameter("Game Field Depth").get_value<float>();
    // x holds width, y depth and z height: 80, 40, 40 gives planes at x = ±40, y = ±20 and z =
    // ±20.
    Eigen::Vector3f const half_size(width / 2.f, depth / 2.f, height / 2.f);
    rebuild_game_field_borders(-half_size, half_size);
    refresh_game_field_size();
}

void Level_data::rebuild_game_field_borders(Eigen::Vector3f const& min_corner, Eigen::Vector3f const& max_corner)
{
    // Copied first because delete_element erases from the map being walked.
    std::vector<Plane_barrier*> old_borders;
    for (auto const& border : _game_field_borders) old_borders.push_back(border.second);
    for (Plane_barrier* border : old_borders) delete_element(border);
    _game_field_borders.clear();

    Eigen::Vector3f const centre = (min_corner + max_corner) / 2.f;
    Eigen::Vector3f const size = max_corner - min_corner;
    for (int axis = 0; axis < 3; ++axis)
    {
        // These pick the two other axes: axis 0 gives 1 and 2, axis 1 gives 0 and 2, axis 2 gives
        // 0 and 1; the plane spans the field's size along them.
        int const first_other = axis == 0 ? 1 : 0;
        int const second_other = axis == 2 ? 1 : 2;
        Eigen::Vector2f const extent(size[first_other], size[second_other]);
        for (int side = 0; side < 2; ++side)
        {
            // Normals point into the field.
            Eigen::Vector3f const normal = Eigen::Vector3f::Unit(axis) * (side == 0 ? 1.f : -1.f);
            // Side 0 sits on the lower face with a normal along +axis; side 1 sits on the upper
            // face with a normal along -axis. For width 80, axis 0 side 0 lies at x = -40; the key
            // is axis + 3 * side.
            Eigen::Vector3f const position = centre - normal * size[axis] / 2.f;
            auto* border = new Plane_barrier(position, normal, 10000.f, 2.f, extent);
            _game_field_borders[Plane(axis + 3 * side)] = border;
            // Listed and owned like any other element, so delete_element can remove it later.
            add_element(border);
        }
    }
}

void Level_data::enable_unstable_options()
{
    // Lowers the damping sliders' minimum to 0.
    for (char const* name : {"Damping", "rotation_damping", "translation_damping"})
        parameter(name).set_min_max(0.f, 1.f);
}

bool Level_data::has_game_field_borders() const
{
    // All six planes must be present and non-empty.
    for (int plane = X_min; plane <= Z_max; ++plane)
    {
        auto const border = _game_field_borders.find(Plane(plane));
        if (border == _game_field_borders.end() || !border->second) return false;
    }
    return true;
}

void Level_data::refresh_game_field_size()
{
    // Without the borders, the width and height fields keep the values apply_parameters set.
    if (!has_game_field_borders()) return;
    _game_field_width =
        _game_field_borders.at(X_max)->get_position().x() - _game_field_borders.at(X_min)->get_position().x();
    _game_field_height =
        _game_field_borders.at(Z_max)->get_position().z() - _game_field_borders.at(Z_min)->get_position().z();
}

float Level_data::get_temperature(Eigen::Vector3f const& point) const
{
    int const width = _temperature_grid.get_width();
    int const height = _temperature_grid.get_height();
    // Maps x from [-w/2, w/2] onto [0, 1]: with a width of 80, x = 20 gives 0.75, and a point
    // outside the field is clamped to the edge.
    float const u = unit_clamp(point.x() / (_game_field_width / 2.f) * 0.5f + 0.5f);
    float const v = unit_clamp(point.z() / (_game_field_height / 2.f) * 0.5f + 0.5f);
    float const fx = float(width - 1) * u;
    float const fy = float(height - 1) * v;
    int const ix = int(std::floor(fx));
    int const iy = int(std::floor(fy));
    // Clamped so that u or v of exactly 1 reads the last column or row instead of one past it.
    int const ix_next = std::min(ix + 1, width - 1);
    int const iy_next = std::min(iy + 1, height - 1);
    float const ax = fx - float(ix);
    float const ay = fy - float(iy);
    Frame_buffer<float> const& grid = _temperature_grid;
    float const bottom = (1.f - ax) * grid.get_pixel(ix, iy) + ax * grid.get_pixel(ix_next, iy);
    float const top = (1.f - ax) * grid.get_pixel(ix, iy_next) + ax * grid.get_pixel(ix_next, iy_next);
    // Blends the two rows by the fraction in z; on a grid 5 wide, u = 0.75 gives fx = 3 and ax =
    // 0, which reads column 3 alone.
    return (1.f - ay) * bottom + ay * top;
}

void Level_data::settle_ownership(Level_load_guard& guard, bool read_completed)
{
    // An element the file names twice would be animated, reset and counted twice.
    std::set<Level_element const*> owned;
    _level_elements.erase(std::remove_if(_level_elements.begin(), _level_elements.end(),
                                         [&owned](boost::shared_ptr<Level_element> const& element) {
                                             // Afterwards `owned` holds exactly the distinct owned
                                             // elements, and each element has a single owner
                                             // entry.
                                             return !element || !owned.insert(element.get()).second;
                                         }),
                          _level_elements.end());

    // A read that stopped part-way leaves entries to elements it did not finish:
    // only the owned ones are sound. After a complete read every entry is, and an
    // unowned one is adopted.
    auto const keep = [&](Level_element* element) {
        if (owned.count(element)) return true;
        if (!read_completed) return false;
        take_ownership(element);
        owned.insert(element);
        return true;
    };
    std::set<Plane_barrier*> borders;
    for (auto border = _game_field_borders.begin(); border != _game_field_borders.end();)
    {
        // A border is dropped if its key is not one of the six planes, if it is empty, if the same
        // barrier already serves another plane, or if keep refuses it.
        bool const known_side = border->first >= X_min && border->first <= Z_max;
        if (known_side && border->second && borders.insert(border->second).second && keep(border->second))
            ++border;
        else
            border = _game_field_borders.erase(border);
    }
    // A barrier listed twice would push twice.
    keep_each_once(_barriers, keep);
    keep_each_once(_portals, keep);
    keep_each_once(_brownian_elements, keep);
    keep_each_once(_molecule_releasers, keep);
    // Runs last, once the owner list is final.
    guard.free_unowned(_level_elements);
}

void Level_data::settle_loaded_values()
{
    // The file's values stay within what the editor's sliders allow: beyond them
    // a damping of 1e38 turns every molecule into NaN.
    auto const clamp_to_range = [this](char const* name, float& field) {
        Parameter const& range = parameter(name);
        // NaN goes to the minimum; a damping of 1e38 becomes 1.
        field = clamp_into(field, range.get_min<float>(), range.get_max<float>());
    };
    clamp_to_range("Damping", _translation_damping);
    // Both dampings share the Damping range, and both fluctuations share the Temperature range.
    clamp_to_range("Damping", _rotation_damping);
    clamp_to_range("Temperature", _rotation_fluctuation);
    clamp_to_range("Temperature", _translation_fluctuation);
    clamp_to_range("score_time_factor", _score_time_factor);
    auto const gravity_entry = _external_forces.find("gravity");
    if (gravity_entry != _external_forces.end())
    {
        // Flipped to a positive strength for the clamp and back: a force z of -25 becomes 25,
        // clamps to 10, and is stored as -10.
        float strength = -gravity_entry->second._force.z();
        clamp_to_range("gravity", strength);
        gravity_entry->second._force.z() = -strength;
    }
    for (auto& available : _available_elements)
        available.second = std::min(std::max(available.second, 0), most_available);
    for (Molecule const& molecule : _molecules) molecule.check_loaded();
    // Far molecules are removed after the per-molecule check, and their count is kept for Core's
    // notice.
    _far_molecules_left_out_of_read = leave_out_far_molecules(_molecules);
    check_loaded_level(*this);
}

Molecules_left_out Level_data::molecules_a_file_leaves_out() const
{
    return count_molecules_a_file_leaves_out(_molecules);
}

std::list<Molecule> Level_data::molecules_a_file_keeps() const
{
    // Copies only; the level's own molecules stay as they are, including the ones a file would
    // leave out.
    std::list<Molecule> kept;
    for (Molecule const& molecule : _molecules)
    {
        if (loads_back_from_a_level_file(molecule)) kept.push_back(molecule);
    }
    return kept;
}
