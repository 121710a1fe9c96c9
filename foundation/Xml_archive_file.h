#ifndef FOUNDATION_XML_ARCHIVE_FILE_H
#define FOUNDATION_XML_ARCHIVE_FILE_H

#include "foundation/Archive_structure.h"
#include "foundation/Atomic_save.h"
#include "foundation/Checked_xml_iarchive.h"

#include <boost/archive/xml_oarchive.hpp>
#include <boost/serialization/nvp.hpp>

#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

// Whole-file reading and writing of XML archives, so that a save either replaces
// the file completely or leaves it untouched, and a damaged file is refused before
// the serialisation library (which can abort, exhaust memory or write past its
// tables on one) acts on it.

// A file that is there but cannot be read: no permission, a ring of links, an
// I/O error. Unlike a damaged file, it may hold all the player has: one of the
// player's own files is left where it is, unread, and not saved over until a
// later read succeeds (Unreadable_files).
class Unreadable_file : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// False only when there is no file. Anything but a regular file, and a file
// larger than any the game writes, throws Damaged_archive unread; a file that
// cannot be opened or read throws Unreadable_file with the reason.
bool read_file_bytes(std::string const& path, std::string& bytes);

// The root element of a file named after itself: its name without the directory.
std::string file_base_name(std::string const& path);

template <class T> std::string write_xml_archive(char const* root, T const& value)
{
    std::ostringstream out;
    {
        boost::archive::xml_oarchive archive(out);
        archive << boost::serialization::make_nvp(root, value);
    }
    return out.str();
}

// Objects inside elements named in `private_elements` may not be referred to
// from elsewhere in the file (see Archive_structure).
template <class T>
void read_xml_archive(std::string const& bytes, char const* root, T& value, std::set<std::string> private_elements = {})
{
    Archive_structure const structure(bytes, std::move(private_elements));
    std::istringstream in(bytes);
    Checked_xml_iarchive archive(in, structure);
    archive >> boost::serialization::make_nvp(root, value);
}

#endif
