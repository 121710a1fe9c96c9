#include "simulation/Far_molecules.h"

#include "simulation/Level_limits.h"
#include "simulation/Molecule.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace
{

bool atoms_load_back(Molecule const& molecule)
{
    for (Atom const& atom : molecule._atoms)
    {
        if (!atom.get_position().allFinite() || !std::isfinite(atom._mass) || !std::isfinite(atom._charge) ||
            !std::isfinite(atom._radius))
            return false;
    }
    return true;
}

} // namespace

bool lies_within_level_reach(Molecule const& molecule)
{
    if (!within_reach(molecule._x)) return false;
    return std::all_of(molecule._atoms.begin(), molecule._atoms.end(),
                       [](Atom const& atom) { return within_reach(atom._r_0); });
}

bool loads_back_from_a_level_file(Molecule const& molecule)
{
    // A reader refuses a number that is not finite, and with it the whole level.
    return lies_within_level_reach(molecule) && std::isfinite(molecule._mass) &&
           std::isfinite(molecule._accumulated_charge) && molecule._q.coeffs().allFinite() &&
           molecule._I_body.allFinite() && molecule._I_body_inv.allFinite() && molecule._I_inv.allFinite() &&
           molecule._R.allFinite() && molecule._P.allFinite() && molecule._L.allFinite() && molecule._v.allFinite() &&
           molecule._omega.allFinite() && molecule._force.allFinite() && molecule._torque.allFinite() &&
           atoms_load_back(molecule);
}

int leave_out_far_molecules(std::list<Molecule>& molecules)
{
    std::size_t const before = molecules.size();
    molecules.remove_if([](Molecule const& molecule) { return !lies_within_level_reach(molecule); });
    return int(before - molecules.size());
}

std::string far_molecules_left_out_notice(int count, std::string const& where)
{
    bool const one = count == 1;
    std::ostringstream notice;
    notice << count << (one ? " molecule" : " molecules") << " lying farther than " << level_reach
           << " units from the field's centre, or with an atom farther than that from " << (one ? "its" : "their")
           << " own centre, " << (one ? "was" : "were") << " left out of " << where << ".";
    return notice.str();
}
