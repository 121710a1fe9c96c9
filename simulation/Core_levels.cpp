/*
 * Loads, resets, starts and saves levels for Core, and reads and writes the simulation settings
 * and the progress file. A level loaded by index is first turned into a data path; loading by file
 * clears the old level, stops the simulation, reads the file or falls back to the default level,
 * then settles it: the parameters take the file's values, are registered with the options window,
 * and the level is reset with its molecules kept. After each load, default reset and successful
 * save, a hash of the level's file bytes is recorded; level_changed_since_saved compares against
 * it. The placeable counts are snapshotted at the first start_level, given back on every reset and
 * dropped by clear.
 */
#include "simulation/Core.h"

#include "foundation/Data_config.h"
#include "foundation/Dialogs.h"
#include "foundation/Failed_saves.h"
#include "foundation/Main_options_window.h"
#include "foundation/Unreadable_files.h"
#include "simulation/Far_molecules.h"
#include "simulation/Level_file.h"

#include <boost/archive/archive_exception.hpp>

#include <functional>
#include <iostream>

namespace
{

std::string level_file_name(QString const& level_name)
{
    QString const relative = "levels/" + level_name + ".data";
    try
    {
        // When this lookup throws, the lookup that does not throw supplies the path, and
        // read_level_file then reports the missing file.
        return Data_config::instance()->find_in_data_paths(relative, true);
    }
    catch (std::exception const&)
    {
        // Not there: loading it then fails like any other broken level.
        return Data_config::instance()->find_in_data_paths(relative, false);
    }
}

std::string players_settings_path()
{
    // Used both as the save target and to tell the player's settings apart from the game's
    // defaults in load_settings_file.
    return Data_config::instance()->find_in_data_paths("simulation_settings.data", false);
}

std::string level_refusal(std::string const& file_name, std::exception const& error)
{
    // Stored in _level_refusal, which is what the player reads when a file fell back to the
    // default level.
    return "The level file " + file_name + " could not be read (" + error.what() + ").";
}

// Linear scan over the border map; prune_level_elements uses it to keep the field's planes
// whatever their persistence.
bool is_game_field_border(Level_data const& level, Level_element const* element)
{
    for (auto const& border : level._game_field_borders)
    {
        if (border.second == element) return true;
    }
    return false;
}

} // namespace

std::string Core::get_level_name(int index) const
{
    // QStringList::value gives an empty string for an index out of range, so this never fails.
    return _level_names.value(index).toStdString();
}

void Core::load_level(int index)
{
    // An index out of range is ignored, and _current_level keeps its old value.
    if (index < 0 || index >= _level_names.size()) return;
    _current_level = index;
    load_level(level_file_name(_level_names[index]));
}

void Core::load_next_level()
{
    int const next = _current_level + 1;
    std::cout << "Core::load_next_level next level: " << next << std::endl;
    // At the last level nothing is loaded and the current level stays.
    if (next >= _level_names.size())
    {
        std::cout << "No more levels." << std::endl;
        return;
    }
    load_level(next);
}

void Core::load_level(std::string const& file_name)
{
    std::cout << "Core::load_level " << file_name << std::endl;
    // Clearing first keeps the old level's elements and molecules from mixing with the file's, and
    // stopping the timer keeps steps from running on a half-built level.
    clear();
    set_simulation_state(false);

    // A refused file leaves _level_refusal set; reset_level_data does not clear it, so the player
    // is still told why the default level appeared.
    if (!read_level_file(file_name)) reset_level_data();
    try
    {
        settle_loaded_level();
    }
    catch (std::exception const& error)
    {
        // Starting the level went wrong (memory, most likely): the default level
        // needs next to none.
        std::cout << "Failed to load level file: " << file_name << ", level reset: " << error.what() << std::endl;
        // The second settle runs outside any try, so it must succeed on the default level.
        reset_level_data();
        settle_loaded_level();
    }
    std::cout << "Core::load_level B " << level_parameter("gravity") << std::endl;
    // Taken after the settle, so the level as just loaded, with molecules beyond the atom limit
    // already dropped, counts as unchanged.
    remember_level_as_saved();
    emit level_changed(1);
}

bool Core::read_level_file(std::string const& file_name)
{
    // Both notices are cleared first, so each describes only this file.
    _level_refusal.clear();
    _far_molecules_notice.clear();
    try
    {
        load_level_file(file_name, _level_data);
        std::cout << "Core::load_level A " << level_parameter("gravity") << std::endl;
        // The far count comes from Level_data::settle_loaded_values, which removed those molecules
        // while reading; {far, 0} reports them as the far kind only.
        if (int const far = _level_data.far_molecules_left_out_of_read())
        {
            _far_molecules_notice = molecules_left_out_notice({far, 0}, "the level file " + file_name);
            std::cout << "Core::load_level " << _far_molecules_notice << std::endl;
        }
        return true;
    }
    catch (boost::archive::archive_exception const& error)
    {
        // Caught before std::exception because archive_exception derives from it; the player's
        // message is the same, and only the log line differs.
        std::cout << "Boost Archive Exception. Failed to load level file: " << file_name << ", reason: " << error.what()
                  << std::endl;
        _level_refusal = level_refusal(file_name, error);
    }
    catch (std::exception const& error)
    {
        std::cout << "Failed to load level file: " << file_name << ", level reset: " << error.what() << std::endl;
        _level_refusal = level_refusal(file_name, error);
    }
    catch (...)
    {
        // An exception of no known type gives a dialog instead of a refusal, so _level_refusal
        // stays empty in this case.
        Dialogs::instance().warning("Error", "Error reading the specified level file " +
                                                 QString::fromStdString(file_name) + "\nLoading defaults.");
    }
    return false;
}

void Core::settle_loaded_level()
{
    // Order matters: the fields read from the file are copied into the parameters first, then the
    // list is registered, then the reset rebuilds molecule ids and the atom count from the file's
    // molecules.
    _level_data.update_parameters_from_data();
    register_level_parameters();
    reset_level(true);
}

void Core::reset_level_data()
{
    clear();
    _far_molecules_notice.clear();
    // Level_data::reset fires the size callbacks, which rebuild the field's border planes after
    // clear removed them.
    _level_data.reset();
    register_level_parameters();
    remember_level_as_saved();
    emit level_changed(1);
}

void Core::clear()
{
    // Level_data::clear_elements also empties the molecules; forget_molecules then drops the id
    // map that pointed into them.
    _level_data.clear_elements();
    forget_molecules();
    _available_at_start.reset();
}

void Core::forget_molecules()
{
    // _molecule_ids holds raw pointers into this list, so both are emptied together, and ids
    // restart at 0.
    _level_data._molecules.clear();
    _molecule_ids.clear();
    _next_molecule_id = 0;
    _atom_count = 0;
}

void Core::start_level()
{
    std::cout << "Core::start_level" << std::endl;
    set_game_state(Running);
    reset_level(false); // prunes, drops the molecules, resets the elements and the clock
    // Taken only once per level: a restart keeps the counts from before any placing, since
    // reset_level has just restored them from the existing snapshot.
    if (!_available_at_start) _available_at_start = _level_data._available_elements;
    set_simulation_state(true);
}

void Core::reset_level(bool keep_molecules)
{
    prune_level_elements();
    restore_available_elements();

    std::list<Molecule> kept;
    // The molecules are moved aside before forget_molecules empties the list, then added back one
    // by one in list order so each gets a fresh id and is counted; any molecule that does not fit
    // the atom limit is counted in _molecules_left_out instead.
    if (keep_molecules) kept.swap(_level_data._molecules);
    forget_molecules();
    _molecules_left_out = 0;
    for (Molecule const& molecule : kept)
    {
        if (has_room_for(molecule))
            add_molecule(molecule);
        else
            ++_molecules_left_out;
    }
    if (_molecules_left_out > 0)
        std::cout << "Core::reset_level " << _molecules_left_out << " molecules beyond the atom limit were left out"
                  << std::endl;

    _sensor_data.reset();
    // With the default field, 80 × 40 gives an area of 3200.
    _sensor_data.area = _level_data._game_field_width * _level_data._game_field_height;
    _level_data.reset_elements();
    // The clocks restart at zero, so element updates and sensor samples begin again with the
    // level's time.
    _current_time = 0.f;
    _last_sensor_time = 0.f;
    _last_element_update = 0.f;
    emit level_changed(1);
}

void Core::restore_available_elements()
{
    // Before the first start_level there is no snapshot and the counts stay as loaded.
    if (_available_at_start) _level_data.set_available_elements(*_available_at_start);
}

void Core::prune_level_elements()
{
    // Collected first because delete_element erases from _level_elements, which the loop is
    // walking.
    std::vector<Level_element*> doomed;
    for (auto const& element : _level_data._level_elements)
    {
        if (!element->is_persistent() && !is_game_field_border(_level_data, element.get()))
            doomed.push_back(element.get());
    }
    for (Level_element* element : doomed) _level_data.delete_element(element);
    _level_data._temporary_elements.clear();
}

Level_save_result Core::save_level(std::string const& file_name)
{
    Level_save_result result;
    try
    {
        // Fills in which molecules the file was written without; remember_level_as_saved runs only
        // when this returns without throwing.
        result.molecules_left_out = save_level_file(_level_data, file_name);
        result.saved = true;
        remember_level_as_saved();
        if (result.molecules_left_out.total() > 0)
            std::cout << "Core::save_level " << molecules_left_out_notice(result.molecules_left_out, file_name)
                      << std::endl;
    }
    catch (std::exception const& error)
    {
        result.failure = error.what();
    }
    catch (...)
    {
        result.failure = "unknown error";
    }
    if (!result.saved) std::cout << "Core::save_level failed: " << file_name << ": " << result.failure << std::endl;
    return result;
}

std::size_t Core::level_fingerprint() const
{
    // Hashes the bytes the level would be written as, so any change that reaches the file shows as
    // a different fingerprint.
    return std::hash<std::string>()(level_file_bytes(_level_data));
}

void Core::remember_level_as_saved()
{
    try
    {
        _saved_level_fingerprint = level_fingerprint();
    }
    catch (std::exception const& error)
    {
        std::cout << "Core::remember_level_as_saved " << error.what() << std::endl;
        // With the fingerprint at 0, a level whose hash is not 0 counts as changed.
        _saved_level_fingerprint = 0;
    }
}

bool Core::level_changed_since_saved() const
{
    try
    {
        return level_fingerprint() != _saved_level_fingerprint;
    }
    catch (std::exception const& error)
    {
        std::cout << "Core::level_changed_since_saved " << error.what() << std::endl;
        // Reached when the level cannot be turned into file bytes; the level then counts as
        // changed.
        return true; // when in doubt, the player is asked
    }
}

std::string Core::load_settings_file(char const* file_name)
{
    std::string reason;
    try
    {
        // A file missing from the data paths throws here and is reported like an unreadable one.
        std::string const path = Data_config::instance()->find_in_data_paths(file_name, true);
        // The defaults are the game's own; the settings are the player's.
        if (path == players_settings_path())
            read_players_file(path, "Your simulation settings", [&] { _parameters.load(path); });
        else
            _parameters.load(path);
        return std::string();
    }
    catch (std::exception const& error)
    {
        reason = error.what();
    }
    catch (...)
    {
        reason = "unknown error";
    }
    std::cout << "Couldn't load simulation settings file: " << file_name << ", " << reason << std::endl;
    return reason;
}

std::string Core::load_default_simulation_settings()
{
    // The values built in code stay when the file cannot be read.
    std::string const failure = load_settings_file("default_simulation_settings.data");
    // Runs even when the file failed, so the values currently held, partly merged or built in
    // code, take effect either way.
    update_parameters();
    return failure;
}

void Core::load_simulation_settings()
{
    // If the player's file fails, the defaults file is loaded instead, and that file's failure
    // reason is dropped here.
    if (load_settings_file("simulation_settings.data").empty())
        update_parameters();
    else
        load_default_simulation_settings();
}

bool Core::save_simulation_settings()
{
    try
    {
        std::string const path = players_settings_path();
        // Exceptions from finding the path or writing the file become a false result.
        return save_players_file(path, "Your simulation settings", "Couldn't save sim settings: ",
                                 [this, &path](std::string& error) { return _parameters.save(path, error); });
    }
    catch (std::exception const& error)
    {
        std::cout << "Couldn't save sim settings: " << error.what() << std::endl;
        return false;
    }
}

bool Core::save_progress()
{
    // Resolved before the check only so the log can name the file.
    std::string const path = Data_config::instance()->find_in_data_paths("progress.data", false);
    if (!_level_list_failure.empty())
    {
        std::cout << "Core::save_progress " << path << " is left as it was: the list of levels could not be read"
                  << std::endl;
        // Without the list of levels the progress file is never written during this run.
        return false;
    }
    return save_progress_file(progress, path);
}

void Core::register_level_parameters()
{
    // Called after each load and default reset, so the options window shows this Level_data's
    // parameters under "Level Data".
    Main_options_window::instance()->add_parameter_list("Level Data", _level_data.get_parameters());
}

float Core::level_parameter(char const* name)
{
    // The name must exist in the level's parameter list; it is used here only for logging gravity.
    return _level_data.get_parameters()[name]->get_value<float>();
}
