/*
 * Lists every data file the game needs, checks each one against the data directories, and turns
 * the failures into text for the player. required_data_files joins the fixed asset list with one
 * "levels/<name>.data" path per level. unusable_data_files looks up each file in every directory
 * Data_config gives and sorts the failures into missing, not regular and unreadable.
 * unusable_data_files_text writes one sentence per non-empty kind, and the two single-file helpers
 * fill the same struct so their text reads the same way.
 */
#include "app/Data_manifest.h"

#include "foundation/Data_config.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace
{

// A new asset goes here as well as where it is loaded.
char const* const assets[] = {
    "default_simulation_settings.data",
    "fonts/Matiz.ttf",
    "fonts/SourceSansPro-Regular.otf",
    "fonts/SourceSansPro-Semibold.otf",
    "meshes/bg_hemisphere.obj",
    "meshes/grid_10x10.obj",
    "meshes/grid_cube.obj",
    "meshes/icosphere_3.obj",
    "meshes/molecule_releaser.obj",
    "meshes/tractor_circle.obj",
    "shaders/atom_impostor.frag",
    "shaders/atom_impostor.vert",
    "shaders/atom_shading.frag",
    "shaders/blur_1D.frag",
    "shaders/depth_blur_1D.frag",
    "shaders/depth_blur_overlay.frag",
    "shaders/distance_particle.vert",
    "shaders/drop_shadow.frag",
    "shaders/force_calc.frag",
    "shaders/force_calc.vert",
    "shaders/fullscreen_square.vert",
    "shaders/heat.frag",
    "shaders/mesh.vert",
    "shaders/molecule.frag",
    "shaders/molecule_new.frag",
    "shaders/particle.frag",
    "shaders/particle.vert",
    "shaders/post.frag",
    "shaders/simple.vert",
    "shaders/simple_texture.frag",
    "shaders/temperature.frag",
    "shaders/temperature.vert",
    "shaders/test.frag",
    "textures/background_grid.png",
    "textures/brownian_panel.png",
    "textures/button_Box_barrier.png",
    "textures/button_Box_portal.png",
    "textures/button_Brownian_box.png",
    "textures/button_Charged_barrier.png",
    "textures/button_Cl.png",
    "textures/button_H2O.png",
    "textures/button_Molecule_releaser.png",
    "textures/button_Na.png",
    "textures/button_Sphere_portal.png",
    "textures/button_Tractor_barrier.png",
    "textures/button_change_speed.png",
    "textures/button_play.png",
    "textures/button_reset_camera.png",
    "textures/handle_settings.png",
    "textures/ice_texture.png",
    "textures/iss_interior_1.png",
    "textures/iss_interior_1_blurred.png",
    "textures/molecule_releaser.png",
    "textures/move.png",
    "textures/panel_charged_barrier.png",
    "textures/particle.png",
    "textures/rotate.png",
    "textures/scale.png",
    "textures/slider.png",
    "textures/slider_coulomb.png",
    "textures/slider_damping.png",
    "textures/slider_gravity.png",
    "textures/slider_height.png",
    "textures/slider_mass.png",
    "textures/slider_temperature.png",
    "textures/slider_waals.png",
    "textures/slider_width.png",
    "textures/spinbox_arrowdown.png",
    "textures/spinbox_arrowup.png",
    "textures/tractor_panel.png",
};

// Empty when the file opens for reading; a shader, an image or a level that
// does not would leave a white field or an empty button without a word.
QString why_unreadable(QString const& path)
{
    // The file is opened and closed straight away, so the test reflects read access as the system
    // grants it, and nothing is read. O_NONBLOCK keeps the open from waiting.
    int const handle = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // errno is read straight after the failed open and turned into the locale's message, such as
    // "Permission denied".
    if (handle < 0) return QString::fromLocal8Bit(std::strerror(errno));
    ::close(handle);
    return QString();
}

} // namespace

QStringList required_data_files(QStringList const& level_names)
{
    QStringList files;
    // The asset names are plain ASCII, so Latin-1 decoding keeps them as written.
    for (char const* asset : assets) files.append(QString::fromLatin1(asset));
    // A level named A becomes "levels/A.data", after all the fixed assets.
    for (QString const& level : level_names) files.append("levels/" + level + ".data");
    return files;
}

Unusable_data_files unusable_data_files(QStringList const& files)
{
    Unusable_data_files unusable;
    // The order of the directories matters: the first one that holds a regular file is the one
    // whose copy is tested for reading.
    QStringList const directories = Data_config::instance()->data_paths();
    for (QString const& file : files)
    {
        QString regular;
        bool present = false;
        for (QString const& directory : directories)
        {
            QFileInfo const found(directory + "/" + file);
            // isFile follows links, so a link to a regular file counts. Once one directory has
            // supplied a regular file, a later directory cannot replace it, even if the first copy
            // turns out to be unreadable.
            if (regular.isEmpty() && found.isFile()) regular = found.filePath();
            // A dangling link is as good as missing.
            present = present || found.exists();
        }
        // If the file is absent from every directory it is missing. If it exists but is never a
        // regular file, for example a folder with the file's name, it is not regular. If it is
        // regular but fails to open, it is listed as unreadable with the reason in parentheses.
        if (regular.isEmpty())
            (present ? unusable.not_regular : unusable.missing).append(file);
        else if (QString const reason = why_unreadable(regular); !reason.isEmpty())
            unusable.unreadable.append(file + " (" + reason + ")");
    }
    return unusable;
}

QString unusable_data_files_text(Unusable_data_files const& files)
{
    QStringList lines;
    // The count decides between the singular and plural openings. Two missing files a and b give
    // "Data files the game needs are missing: a, b".
    auto const tell = [&lines](QStringList const& named, char const* one, char const* several) {
        if (!named.isEmpty()) lines.append(QString(named.size() == 1 ? one : several) + named.join(", "));
    };
    tell(files.missing, "A data file the game needs is missing: ", "Data files the game needs are missing: ");
    tell(files.not_regular,
         "A data file the game needs is not a regular file: ", "Data files the game needs are not regular files: ");
    tell(files.unreadable, "A data file the game needs cannot be read: ", "Data files the game needs cannot be read: ");
    // Kinds with no files add no line, so a struct with nothing in it yields an empty string.
    return lines.join("\n");
}

QString data_file_not_found_text(QString const& file)
{
    // The file is looked up afresh, so the text names whichever kind of failure applies now.
    Unusable_data_files unusable = unusable_data_files({file});
    // Back in its place by now, it was still missing when it was looked for.
    if (unusable.empty()) unusable.missing = QStringList{file};
    return unusable_data_files_text(unusable);
}

QString data_file_unreadable_text(QString const& file, QString const& reason)
{
    Unusable_data_files unusable;
    // The caller's reason is written in parentheses, in the same form unusable_data_files uses.
    unusable.unreadable.append(file + " (" + reason + ")");
    return unusable_data_files_text(unusable);
}
