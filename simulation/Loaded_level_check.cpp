/*
 * Walks every element of a level just read and throws std::runtime_error on the first one the game
 * cannot hold, with a reason that names it the way the level file does. For each element, the
 * Kind_name visitor picks that name. check_within then tests the position, the bounding box
 * corners and each animation's ends against level_reach. Last, the Element_check visitor adds the
 * checks that only releasers and plane barriers need. The level's own molecules are not checked
 * here.
 */
#include "simulation/Loaded_level_check.h"

#include "simulation/Level_data.h"
#include "simulation/Level_element_visitor.h"
#include "simulation/Level_limits.h"
#include "simulation/Molecule_factory.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <string>

namespace
{

// The names a level file gives the kinds, so that a hand editor finds the entry.
class Kind_name : public Level_element_visitor
{
public:
    // Kept for any element whose visit is not overridden below, so a message still reads "an
    // element at ...".
    std::string name = "an element";

    void visit(Brownian_box&) override { name = "a Brownian_box"; }
    void visit(Sphere_portal&) override { name = "a Sphere_portal"; }
    void visit(Box_portal&) override { name = "a Box_portal"; }
    void visit(Molecule_releaser&) override { name = "a Molecule_releaser"; }
    void visit(Charged_barrier&) override { name = "a Charged_barrier"; }
    void visit(Tractor_barrier&) override { name = "a Tractor_barrier"; }
    void visit(Box_barrier&) override { name = "a Box_barrier"; }
    void visit(Plane_barrier&) override { name = "a Plane_barrier"; }
};

// Formats the coordinates in parentheses, separated by ", ". For example, a Vector3f of 1, 2.5 and
// 3 gives "(1, 2.5, 3)".
template <int Size> std::string shown(Eigen::Matrix<float, Size, 1> const& point)
{
    std::ostringstream text;
    text << '(';
    for (int axis = 0; axis < Size; ++axis) text << (axis ? ", " : "") << point[axis];
    text << ')';
    return text.str();
}

// `from` names what the point is measured from.
template <int Size>
void check_within(Eigen::Matrix<float, Size, 1> const& point, std::string const& what,
                  std::string const& from = "the field's centre")
{
    // within_reach is false for NaN, so a NaN coordinate also throws. A Box_barrier at x = 20000
    // gives "a Box_barrier at (20000, 0, 0), farther than the 10000 units from the field's centre
    // that a level reaches".
    if (within_reach(point)) return;
    std::ostringstream reason;
    reason << what << ' ' << shown(point) << ", farther than the " << level_reach << " units from " << from
           << " that a level reaches";
    throw std::runtime_error(reason.str());
}

// Sorted before joining, so the message lists the known types in the same order whatever order
// get_molecule_names returns them in.
std::string known_molecule_types()
{
    std::vector<std::string> names = get_molecule_names();
    std::sort(names.begin(), names.end());
    std::string list;
    for (std::string const& name : names) list += (list.empty() ? "" : ", ") + name;
    return list;
}

// A releaser's next molecule is part of the releaser: refused with it, not left out.
void check_prepared_molecule(std::string const& kind, Molecule const& molecule)
{
    // The molecule's centre is measured from the field's centre, but each atom's _r_0 is an offset
    // measured from the molecule's own centre.
    check_within(molecule._x, kind + " with its next molecule at");
    for (Atom const& atom : molecule._atoms)
        check_within(atom._r_0, kind + " with its next molecule holding an atom at the offset",
                     "that molecule's centre");
}

class Element_check : public Level_element_visitor
{
public:
    explicit Element_check(std::string kind) : _kind(std::move(kind)) {}

    void visit(Molecule_releaser& releaser) override
    {
        // The type is checked before the prepared molecule, so an unknown type is reported first.
        if (!molecule_exists(releaser.get_molecule_type()))
            throw std::runtime_error(_kind + " of the molecule type \"" + releaser.get_molecule_type() +
                                     "\", which the game does not know (it knows " + known_molecule_types() + ")");
        // A releaser with no prepared molecule passes this check.
        if (Molecule const* prepared = releaser.get_prepared_molecule()) check_prepared_molecule(_kind, *prepared);
    }

    void visit(Plane_barrier& plane) override
    {
        // A plane's box is empty: its drawn extent is its size.
        if (!plane.get_extent() || within_reach(*plane.get_extent(), 2.f * level_reach)) return;
        std::ostringstream reason;
        reason << _kind << " spanning " << shown(*plane.get_extent()) << ", wider than the " << 2.f * level_reach
               << " units across that a level reaches";
        throw std::runtime_error(reason.str());
    }

private:
    std::string _kind;
};

void check_element(Level_element& element)
{
    Kind_name kind;
    element.accept(kind);
    check_within(element.get_position(), kind.name + " at");
    Eigen::AlignedBox3f const box = element.get_bounding_box();
    // An empty box has no meaningful corners to test; a plane barrier's box is one such box.
    if (!box.isEmpty())
    {
        check_within(box.min(), kind.name + " reaching");
        check_within(box.max(), kind.name + " reaching");
    }
    for (Animation const& animation : element.get_animations())
    {
        check_within(animation._start, kind.name + " moving from");
        check_within(animation._end, kind.name + " moving to");
    }
    // Given the kind's name so that its messages begin the same way as those above.
    Element_check check(kind.name);
    element.accept(check);
}

} // namespace

void check_loaded_level(Level_data& level)
{
    // The first throw ends the walk, so only the first bad element is named.
    for (auto const& element : level._level_elements) check_element(*element);
}
