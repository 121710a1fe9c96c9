/*
 * Decides which molecules a level file can hold: a molecule is kept only when every number in it
 * is finite and it lies within level_reach. On reading, leave_out_far_molecules removes the far
 * ones; on saving, the count and keep functions sort the molecules the same way.
 * molecules_left_out_notice turns the counts into the sentences the player reads.
 */
#include "simulation/Far_molecules.h"

#include "simulation/Level_limits.h"
#include "simulation/Molecule.h"

#include <algorithm>
#include <cmath>

namespace
{

bool atom_has_only_finite_numbers(Atom const& atom)
{
    // Covers the rest offset, the current position, mass, charge and radius of the atom.
    return atom._r_0.allFinite() && atom.get_position().allFinite() && std::isfinite(atom._mass) &&
           std::isfinite(atom._charge) && std::isfinite(atom._radius);
}

// A reader refuses a number that is not finite, and with it the whole level.
bool has_only_finite_numbers(Molecule const& molecule)
{
    // Checks every stored quantity of the rigid body, including orientation, inertia, momenta,
    // velocities, force and torque, then each atom.
    return molecule._x.allFinite() && std::isfinite(molecule._mass) && std::isfinite(molecule._accumulated_charge) &&
           molecule._q.coeffs().allFinite() && molecule._I_body.allFinite() && molecule._I_body_inv.allFinite() &&
           molecule._I_inv.allFinite() && molecule._R.allFinite() && molecule._P.allFinite() &&
           molecule._L.allFinite() && molecule._v.allFinite() && molecule._omega.allFinite() &&
           molecule._force.allFinite() && molecule._torque.allFinite() &&
           std::all_of(molecule._atoms.begin(), molecule._atoms.end(), atom_has_only_finite_numbers);
}

// "1 molecule <why> was left out of <where>." or "2 molecules <why> were …".
std::string sentence(int count, std::string const& why, std::string const& where)
{
    bool const one = count == 1;
    // The why text carries its own trailing punctuation: the far case, for example, ends in a
    // comma before "was left out".
    return std::to_string(count) + (one ? " molecule " : " molecules ") + why + (one ? " was" : " were") +
           " left out of " + where + ".";
}

} // namespace

bool lies_within_level_reach(Molecule const& molecule)
{
    // The centre is checked against the field's centre; then each atom's rest offset _r_0 is
    // checked on its own, relative to the molecule's centre.
    if (!within_reach(molecule._x)) return false;
    return std::all_of(molecule._atoms.begin(), molecule._atoms.end(),
                       [](Atom const& atom) { return within_reach(atom._r_0); });
}

bool loads_back_from_a_level_file(Molecule const& molecule)
{
    // Finite numbers are checked first, so a molecule holding a NaN fails on that check.
    return has_only_finite_numbers(molecule) && lies_within_level_reach(molecule);
}

int leave_out_far_molecules(std::list<Molecule>& molecules)
{
    std::size_t const before = molecules.size();
    molecules.remove_if([](Molecule const& molecule) { return !lies_within_level_reach(molecule); });
    // Removal keeps the order of the remaining molecules; for example, 5 before and 3 after
    // returns 2.
    return int(before - molecules.size());
}

Molecules_left_out count_molecules_a_file_leaves_out(std::list<Molecule> const& molecules)
{
    Molecules_left_out left_out;
    for (Molecule const& molecule : molecules)
    {
        // A NaN lies beyond any reach too: it is told as what it is.
        if (!has_only_finite_numbers(molecule))
            ++left_out.not_finite;
        else if (!lies_within_level_reach(molecule))
            ++left_out.far;
    }
    return left_out;
}

std::string molecules_left_out_notice(Molecules_left_out const& left_out, std::string const& where)
{
    // The reach is truncated to an int for the sentence.
    std::string const far = "lying farther than " + std::to_string(int(level_reach)) +
                            " units from the field's centre, or with an atom farther than that from ";
    std::string notice;
    if (left_out.far > 0)
        notice = sentence(left_out.far, far + (left_out.far == 1 ? "its" : "their") + " own centre,", where);
    if (left_out.not_finite > 0)
    {
        // When both kinds were left out, the two sentences are joined by a space; when neither
        // was, the notice is empty.
        if (!notice.empty()) notice += " ";
        std::string const owner = left_out.not_finite == 1 ? "its" : "their";
        notice += sentence(left_out.not_finite,
                           "with an impossible value (infinite, or no number at all) in " + owner +
                               " position, motion or atoms",
                           where);
    }
    return notice;
}
