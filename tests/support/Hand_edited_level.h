#ifndef TESTS_HAND_EDITED_LEVEL_H
#define TESTS_HAND_EDITED_LEVEL_H

#include <string>

// The text of a level file with every coordinate of every position it holds,
// elements' and atoms', replaced by `value`: a level moved far out by hand.
inline std::string every_position_at(std::string text, std::string const& value)
{
    for (std::string::size_type at = text.find("<_position"); at != std::string::npos;
         at = text.find("<_position", at + 1))
    {
        std::string::size_type coordinate = at;
        for (int axis = 0; axis < 3; ++axis)
        {
            coordinate = text.find("<v>", coordinate) + 3;
            text.replace(coordinate, text.find("</v>", coordinate) - coordinate, value);
        }
    }
    return text;
}

// The text of a level file with the first coordinate under `tag` in the level's
// own molecule `index` (from 0) replaced by `value`: "_x" moves the molecule,
// "_r_0" its first atom within it.
inline std::string with_molecule_coordinate(std::string text, int index, std::string const& tag,
                                            std::string const& value)
{
    std::string::size_type at = text.find("<_molecules");
    for (int i = 0; i <= index; ++i) at = text.find("<_atoms", at + 1);
    at = text.find("<v>", text.find("<" + tag, at)) + 3;
    text.replace(at, text.find("</v>", at) - at, value);
    return text;
}

#endif
