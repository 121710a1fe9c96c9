// Start-up names every missing data file; that only holds while the manifest
// lists every file the game ships and uses.
#include "app/Data_manifest.h"
#include "simulation/Core.h"

#include "support/Capture_stdout.h"
#include "support/Scratch_data_tree.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

#include <sys/stat.h>

namespace
{

// The game's files under data/ but for the notes beside them and the licences.
QStringList shipped_files()
{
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
    files.sort();
    return files;
}

} // namespace

TEST(Data_manifest, names_each_shipped_file_when_it_alone_is_missing)
{
    Scratch_data_tree data;
    data.copy_all_from_game();
    QStringList levels;
    {
        Capture_stdout quiet;
        levels = Core().get_level_names();
    }
    ASSERT_EQ(11, levels.size());

    QStringList required = required_data_files(levels);
    required.sort();
    EXPECT_EQ(shipped_files().join(", ").toStdString(), required.join(", ").toStdString())
        << "a file the game ships is missing from the manifest, or the reverse";
    EXPECT_TRUE(unusable_data_files(required).empty());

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
    QStringList const required = required_data_files({"Level 1", "Level 3"});
    auto const path = [&data](QString const& file) { return data.data_directory() + "/" + file; };

    // A named pipe would hang the reader; a directory holds no level either.
    ASSERT_TRUE(QFile::remove(path("levels/Level 3.data")));
    ASSERT_EQ(0, ::mkfifo(path("levels/Level 3.data").toLocal8Bit().constData(), 0644));
    ASSERT_TRUE(QFile::remove(path("textures/slider.png")) && QDir().mkpath(path("textures/slider.png")));
    ASSERT_TRUE(QFile::remove(path("shaders/blur_1D.frag")));
    Unusable_data_files const unusable = unusable_data_files(required);
    EXPECT_EQ(QStringList{"shaders/blur_1D.frag"}, unusable.missing);
    EXPECT_EQ((QStringList{"textures/slider.png", "levels/Level 3.data"}), unusable.not_regular);
    EXPECT_EQ("A data file the game needs is missing: shaders/blur_1D.frag\n"
              "Data files the game needs are not regular files: textures/slider.png, levels/Level 3.data",
              unusable_data_files_text(unusable));

    EXPECT_EQ("A data file the game needs is not a regular file: levels/Level 3.data",
              data_file_not_found_text("levels/Level 3.data"));
    EXPECT_EQ("A data file the game needs is missing: levels/Level 9.data",
              data_file_not_found_text("levels/Level 9.data"));
    EXPECT_EQ("Data files the game needs are missing: a, b", unusable_data_files_text({{"a", "b"}, {}}));
}
