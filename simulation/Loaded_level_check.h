#ifndef SIMULATION_LOADED_LEVEL_CHECK_H
#define SIMULATION_LOADED_LEVEL_CHECK_H

class Level_data;

// Throws std::runtime_error naming the first element of a level just read that
// the game cannot hold: one whose place, reach, sweep or next molecule lies
// beyond level_reach, or a releaser of a molecule type the game does not know.
// The level's own molecules are not its concern (see Far_molecules).
void check_loaded_level(Level_data& level);

#endif
