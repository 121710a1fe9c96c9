// Start-up names every missing or unreadable data file; that only holds while
// the manifest lists every file the game ships and uses.
#include "app/Data_manifest.h"
#include "simulation/Core.h"

#include "support/Capture_stdout.h"
#include "support/Child_process.h"
#include "support/Scratch_data_tree.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include <sys/stat.h>

namespace
{

// The game's files under data/ but for the notes beside them and the licences.
QStringList shipped_files()
{
    // Paths are taken relative to data/. Notes, licences and the two .data files named below are
    // kept out, because the manifest is not expected to list them.
    QDir const game(TEST_FIXTURE_DIR "/../data");
    QStringList files;
    QDirIterator found(game.path(), QDir::Files, QDirIterator::Subdirectories);
    while (found.hasNext())
    {
        QString const relative = game.relativeFilePath(found.next());
        if (relative.endsWith(".md") || relative.endsWith(".txt") || relative == "progress.data" ||
            relative == "simulation_settings.data")
            continue;
        files.append(relative);
    }
    // Sorted, like the manifest below, so that the two joined strings compare equal whatever order
    // the directory walk gives.
    files.sort();
    return files;
}

} // namespace

TEST(Data_manifest, names_each_shipped_file_when_it_alone_is_missing)
{
    // A scratch copy, so the renames below never touch the game's own data.
    Scratch_data_tree data;
    data.copy_all_from_game();
    QStringList levels;
    {
        // Core prints while it starts, and that output is kept out of the test log.
        Capture_stdout quiet;
        levels = Core().get_level_names();
    }
    // The number of levels the game ships. Adding or removing a level means changing it here.
    ASSERT_EQ(11, levels.size());

    QStringList required = required_data_files(levels);
    required.sort();
    // Comparing the joined strings shows both whole lists when they differ.
    EXPECT_EQ(shipped_files().join(", ").toStdString(), required.join(", ").toStdString())
        << "a file the game ships is missing from the manifest, or the reverse";
    // Checks the untouched tree first, so that each missing file below is the only cause of the
    // result.
    EXPECT_TRUE(unusable_data_files(required).empty());

    // Each file is moved aside alone and put back before the next one, so exactly one is missing
    // at a time. ASSERT on the renames stops the test rather than let a file that failed to return
    // spoil every later check.
    for (QString const& file : required)
    {
        QString const path = data.data_directory() + "/" + file;
        ASSERT_TRUE(QFile::rename(path, path + ".away"));
        Unusable_data_files const unusable = unusable_data_files(required);
        EXPECT_EQ(QStringList{file}, unusable.missing);
        EXPECT_TRUE(unusable.not_regular.isEmpty());
        ASSERT_TRUE(QFile::rename(path + ".away", path));
    }
}

TEST(Data_manifest, tells_files_that_are_missing_apart_from_those_that_are_no_regular_file)
{
    Scratch_data_tree data;
    data.copy_all_from_game();
    // Only these two levels' files, plus the rest of the manifest, are required here.
    QStringList const required = required_data_files({"Level 1", "Level 3"});
    auto const path = [&data](QString const& file) { return data.data_directory() + "/" + file; };

    // A named pipe would hang the reader; a directory holds no level either.
    ASSERT_TRUE(QFile::remove(path("levels/Level 3.data")));
    // The level file is replaced by a named pipe, and the texture by a directory. Both still
    // exist, so they must be reported as not regular rather than missing.
    ASSERT_EQ(0, ::mkfifo(path("levels/Level 3.data").toLocal8Bit().constData(), 0644));
    ASSERT_TRUE(QFile::remove(path("textures/slider.png")) && QDir().mkpath(path("textures/slider.png")));
    ASSERT_TRUE(QFile::remove(path("shaders/blur_1D.frag")));
    Unusable_data_files const unusable = unusable_data_files(required);
    EXPECT_EQ(QStringList{"shaders/blur_1D.frag"}, unusable.missing);
    EXPECT_EQ((QStringList{"textures/slider.png", "levels/Level 3.data"}), unusable.not_regular);
    // Each list gets its own line, and its wording follows its count: singular for one file,
    // plural with ", " between names, as the last check shows.
    EXPECT_EQ("A data file the game needs is missing: shaders/blur_1D.frag\n"
              "Data files the game needs are not regular files: textures/slider.png, levels/Level 3.data",
              unusable_data_files_text(unusable));

    // The same path gives different texts depending on what lies there: a pipe gives "not a
    // regular file", and a path with nothing there gives "missing".
    EXPECT_EQ("A data file the game needs is not a regular file: levels/Level 3.data",
              data_file_not_found_text("levels/Level 3.data"));
    EXPECT_EQ("A data file the game needs is missing: levels/Level 9.data",
              data_file_not_found_text("levels/Level 9.data"));
    // Builds a result with two missing files and both other lists empty.
    EXPECT_EQ("Data files the game needs are missing: a, b", unusable_data_files_text({{"a", "b"}, {}, {}}));
}

TEST(Data_manifest, names_a_file_the_player_may_not_read_with_the_reason)
{
    Scratch_data_tree data;
    data.copy_all_from_game();
    // Opened up so that a different user in the child process can reach the tree; only the shader
    // is then closed to everyone.
    data.open_to_everyone();
    QStringList const required = required_data_files({"Level 1"});
    std::string const shader = data.path("shaders/fullscreen_square.vert");
    ASSERT_EQ(0, ::chmod(shader.c_str(), 0));
    std::vector<Child_end> const ends = run_in_children(
        1,
        [&](std::size_t, std::string& note) {
            // An empty note means the child now runs as a user who may not read the shader.
            // Otherwise it exits with child_cannot_try, and the test is skipped instead of failed.
            note = become_a_player_who_may_not_read(shader);
            if (!note.empty()) return child_cannot_try;
            note = unusable_data_files_text(unusable_data_files(required)).toStdString();
            return 0;
        },
        1, std::size_t(1) << 30, 60);
    ::chmod(shader.c_str(), 0644);

    ASSERT_EQ(1u, ends.size());
    if (ends[0].exited && ends[0].code == child_cannot_try) GTEST_SKIP() << ends[0].note;
    EXPECT_TRUE(ends[0].exited && ends[0].code == 0) << ends[0].describe();
    // The reason is the system's text for EACCES, in parentheses after the path.
    EXPECT_EQ(std::string("A data file the game needs cannot be read: shaders/fullscreen_square.vert (") +
                  std::strerror(EACCES) + ")",
              ends[0].note);
}
