#ifndef SIMULATION_FAR_MOLECULES_H
#define SIMULATION_FAR_MOLECULES_H

#include <list>
#include <string>

class Molecule;

// Molecules a level file cannot hold. A molecule that drifted or was thrown out
// of the field is no reason to refuse the rest of a level: a file leaves it out,
// and the player is told how many were, and why.

// Its centre lies within level_reach of the field's centre, and every atom within
// level_reach of the molecule's centre.
bool lies_within_level_reach(Molecule const& molecule);

// Within the reach, and every number of it finite: a file gives it back as it is.
bool loads_back_from_a_level_file(Molecule const& molecule);

// Removes the molecules that do not lie within the reach; returns how many.
int leave_out_far_molecules(std::list<Molecule>& molecules);

// The molecules a file was written or read without, by what was wrong with them.
struct Molecules_left_out
{
    // Every number finite, but lying beyond the reach.
    int far = 0;
    // Holding a number that is not finite, wherever it lies.
    int not_finite = 0;

    int total() const { return far + not_finite; }
};

Molecules_left_out count_molecules_a_file_leaves_out(std::list<Molecule> const& molecules);

// "3 molecules lying farther than ... were left out of " + where + ".", a
// sentence for each kind left out, told when a level is saved or loaded
// without them.
std::string molecules_left_out_notice(Molecules_left_out const& left_out, std::string const& where);

#endif
