// The player's own files that the game cannot read or write: kept, or left
// alone, and told of once; never replaced unasked.
#include "foundation/Failed_saves.h"
#include "foundation/Unreadable_files.h"
#include "foundation/Xml_archive_file.h"
#include "simulation/Core.h"
#include "simulation/Progress.h"

#include "support/Capture_stdout.h"
#include "support/Child_process.h"
#include "support/Full_disk.h"
#include "support/Scratch_data_tree.h"
#include "support/Scripted_dialogs.h"
#include "support/Text_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gmock/gmock.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace
{

// Replaces only the first occurrence of `from`. The expectation fails the test when `from` is
// absent, so an archive whose text differs cannot leave the bytes unedited and the test passing on
// them.
std::string replaced(std::string text, std::string const& from, std::string const& to)
{
    std::string::size_type const at = text.find(from);
    EXPECT_NE(std::string::npos, at) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// As the player is told of a file.
std::string absolute(std::string const& path)
{
    // Made absolute with QFileInfo::absoluteFilePath, which does not resolve links, so a linked
    // file is named by the path as given.
    return QFileInfo(QString::fromStdString(path)).absoluteFilePath().toStdString();
}

// Progress of `reached` levels and one run of the first.
std::string progress_bytes(int reached = 5)
{
    // The 12.5 full time is what the damaged-progress test finds as 1.250000000e+01 and replaces
    // with nan. write_xml_archive returns the archive as text under the name _progress.
    Progress progress;
    progress.last_level = reached;
    progress.scores["Level 1"].push_back(Score());
    progress.scores["Level 1"].back().full_time = 12.5f;
    return write_xml_archive("_progress", progress);
}

class Players_file_test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each tree gets the game's shipped defaults.
        data.copy_from_game("default_simulation_settings.data");
        // Notices left pending by earlier tests in this process are drained, so each test counts
        // only its own.
        take_unreadable_file_notices();
    }

    // Cores print while starting, and that output is swallowed here. A started core has already
    // read the progress file, since the tests check core->progress right after.
    std::unique_ptr<Core> start_core()
    {
        Capture_stdout quiet;
        return std::make_unique<Core>();
    }

    // The player's settings as the game saves them.
    std::string saved_settings(Core& core)
    {
        Capture_stdout quiet;
        // The save must succeed; the text returned serves later tests as a known good file.
        EXPECT_TRUE(core.save_simulation_settings());
        return read_text(settings);
    }

    // The game run anew in a data tree of its own: a file is told of once a
    // run, and this process is one run.
    static std::unique_ptr<Scratch_data_tree> another_run()
    {
        // Cores started while it lives read and write this tree, as the notices naming its paths
        // show.
        auto run = std::make_unique<Scratch_data_tree>();
        run->copy_from_game("default_simulation_settings.data");
        return run;
    }

    // Declared before progress and settings, so it is built first and their paths can be taken
    // from it.
    Scratch_data_tree data;
    std::string const progress = data.path("progress.data");
    std::string const settings = data.path("simulation_settings.data");
};

TEST_F(Players_file_test, progress_of_a_newer_version_is_never_saved_over_and_the_player_is_told)
{
    // Two ways to be newer: the progress class version raised from 2 to 3, and the archive version
    // from 18 to 99. Each gets a fresh run so its single notice is not held back by the once-a-run
    // rule.
    for (auto const& newer :
         {replaced(progress_bytes(), "tracking_level=\"0\" version=\"2\"", "tracking_level=\"0\" version=\"3\""),
          replaced(progress_bytes(), "archive\" version=\"18\"", "archive\" version=\"99\"")})
    {
        std::unique_ptr<Scratch_data_tree> run = another_run();
        std::string const run_progress = run->path("progress.data");
        write_text(run_progress, newer);
        std::unique_ptr<Core> core = start_core();
        EXPECT_EQ(0, core->progress.last_level) << "the game runs on the defaults";

        core->progress.last_level = 1;
        Capture_stdout out;
        // The save is refused outright, with "could not save" on stdout.
        EXPECT_FALSE(core->save_progress());
        EXPECT_THAT(out.text(), HasSubstr("could not save"));
        // The newer file stays byte for byte and is not set aside as damaged.
        EXPECT_EQ(newer, read_text(run_progress));
        EXPECT_FALSE(QFile::exists(QString::fromStdString(run_progress + ".unreadable-1")));

        // Exactly one notice, worded for a newer version.
        QStringList const notices = take_unreadable_file_notices();
        ASSERT_EQ(1, notices.size());
        EXPECT_EQ("Your progress file " + absolute(run_progress) +
                      " was written by a newer version of the game. This version runs without it and saves nothing "
                      "over it.",
                  notices[0].toStdString());
    }
}

TEST_F(Players_file_test, damaged_progress_is_kept_beside_before_a_save_replaces_it)
{
    // A run lasting no finite time is written by the library but refused on reading.
    std::string const damaged =
        replaced(progress_bytes(), "<full_time>1.250000000e+01</full_time>", "<full_time>nan</full_time>");
    // .unreadable-1 is already taken by an earlier run, so the damaged file is set aside as
    // .unreadable-2 and the earlier copy is untouched.
    write_text(progress + ".unreadable-1", "kept by an earlier run");
    write_text(progress, damaged);
    std::unique_ptr<Core> core = start_core();
    // Unreadable progress leaves the defaults, with last level 0.
    EXPECT_EQ(0, core->progress.last_level);

    std::string const kept = progress + ".unreadable-2";
    EXPECT_EQ(damaged, read_text(kept));
    EXPECT_EQ("kept by an earlier run", read_text(progress + ".unreadable-1"));
    QStringList notices = take_unreadable_file_notices();
    ASSERT_EQ(1, notices.size());
    // The reason in brackets comes from the reader and is not pinned down; only the text around it
    // is.
    EXPECT_THAT(notices[0].toStdString(),
                StartsWith("Your progress file " + absolute(progress) + " could not be read ("));
    EXPECT_THAT(notices[0].toStdString(),
                EndsWith("), so the game runs without it. The old file is kept as " + absolute(kept) + "."));

    // A save now writes fresh progress over the damaged file; the copy set aside stays as it was
    // and no second notice comes.
    core->progress.last_level = 2;
    {
        Capture_stdout quiet;
        ASSERT_TRUE(core->save_progress());
        EXPECT_EQ(2, load_progress_file(progress).last_level);
    }
    EXPECT_EQ(damaged, read_text(kept));
    EXPECT_TRUE(take_unreadable_file_notices().isEmpty()) << "told once";
}

TEST_F(Players_file_test, progress_kept_in_a_linked_file_stays_there_damaged_or_saved)
{
    std::string const linked = data.path("elsewhere/progress.data");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(data.path("elsewhere"))));
    // The link's relative target resolves against the data folder, so progress.data points at
    // elsewhere/progress.data.
    ASSERT_EQ(0, ::symlink("elsewhere/progress.data", progress.c_str()));
    // The first 100 bytes of an archive: cut short, and so unreadable.
    std::string const damaged = progress_bytes().substr(0, 100);
    write_text(linked, damaged);

    std::unique_ptr<Core> core = start_core();
    // The damaged copy is set aside next to the link's target, not next to the link.
    EXPECT_EQ(damaged, read_text(linked + ".unreadable-1")) << "kept beside the linked file";
    EXPECT_THAT(take_unreadable_file_notices().join("").toStdString(), HasSubstr(linked + ".unreadable-1"));

    core->progress.last_level = 2;
    Capture_stdout quiet;
    ASSERT_TRUE(core->save_progress());
    // lstat looks at the link itself, showing the save wrote through it into the target and left
    // the link in place.
    struct stat info;
    ASSERT_EQ(0, ::lstat(progress.c_str(), &info));
    EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link stays a link";
    EXPECT_EQ(2, load_progress_file(linked).last_level);
}

// As when the game runs as an ordinary user and the files are another's, with
// mode 000: the child process drops to "nobody" where it starts as root.
TEST_F(Players_file_test, progress_and_settings_the_player_may_not_read_are_told_with_the_reason_and_left_byte_for_byte)
{
    std::unique_ptr<Scratch_data_tree> run = another_run();
    std::string const run_progress = run->path("progress.data");
    std::string const run_settings = run->path("simulation_settings.data");
    write_text(run_progress, progress_bytes());
    write_text(run_settings, "the player's settings");
    // Mode 000 on both files; the modes are put back after the child ends so the parent can read
    // them again.
    for (std::string const& file : {run_progress, run_settings}) ASSERT_EQ(0, ::chmod(file.c_str(), 0));
    // Saves could replace them but for the rule: the folder is open to all.
    run->open_to_everyone();

    // One child runs the body; each Child_end carries whether it exited, its code and the note it
    // filled in.
    std::vector<Child_end> const ends = run_in_children(
        1,
        [&](std::size_t, std::string& note) {
            // When the child cannot become such a player, it reports child_cannot_try with the
            // reason, and the test is skipped.
            note = become_a_player_who_may_not_read(run_progress);
            if (!note.empty()) return child_cannot_try;
            Capture_stdout quiet;
            Scripted_dialogs dialogs;
            std::unique_ptr<Core> core = std::make_unique<Core>();
            // Starting the core read the progress; this reads the settings, so both notices are
            // gathered into the note for the parent to check.
            core->load_simulation_settings();
            note = take_unreadable_file_notices().join("\n").toStdString();
            core->progress.last_level = 1;
            // The settings save is tried only when the progress save fails; either one succeeding
            // fails the test.
            bool const saved = core->save_progress() || core->save_simulation_settings();
            show_failed_save_notices(nullptr);
            // Exit code 0 only when nothing was saved, no dialog was shown by
            // show_failed_save_notices, and last_level is still the 1 set above.
            return saved || !dialogs.calls.empty() || core->progress.last_level != 1 ? 1 : 0;
        },
        1, std::size_t(1) << 30, 120);
    for (std::string const& file : {run_progress, run_settings}) ::chmod(file.c_str(), 0600);

    ASSERT_EQ(1u, ends.size());
    if (ends[0].exited && ends[0].code == child_cannot_try) GTEST_SKIP() << ends[0].note;
    EXPECT_TRUE(ends[0].exited && ends[0].code == 0) << "saved, or told more, or " << ends[0].describe();
    std::string const denied = std::strerror(EACCES);
    // Both notices, progress first, each with EACCES's text and the wording that promises nothing
    // is saved over the file.
    EXPECT_EQ("Your progress file " + absolute(run_progress) + " could not be read (" + denied +
                  "), so the game runs without it and saves nothing over it.\nYour simulation settings file " +
                  absolute(run_settings) + " could not be read (" + denied +
                  "), so the game runs without it and saves nothing over it.",
              ends[0].note);
    EXPECT_EQ(progress_bytes(), read_text(run_progress));
    EXPECT_EQ("the player's settings", read_text(run_settings));
    // The folder holds just the three files, hidden ones included: nothing set aside and no
    // half-written copy.
    EXPECT_EQ(QStringList({"default_simulation_settings.data", "progress.data", "simulation_settings.data"}),
              QDir(run->data_directory()).entryList(QDir::Files | QDir::Hidden, QDir::Name))
        << "nothing kept aside, no unfinished copy";
}

TEST_F(Players_file_test, shipped_settings_that_cannot_be_read_leave_the_stored_progress_as_it_was)
{
    // Cut short, it is named at start-up (Game_process); here a run goes on regardless.
    write_text(data.path("default_simulation_settings.data"), "<not an archive");
    std::string const stored = progress_bytes(10);
    write_text(progress, stored);
    std::unique_ptr<Core> core = start_core();
    // Unreadable shipped defaults leave no level list, and the core reports that.
    EXPECT_NE("", core->get_level_list_failure());
    EXPECT_EQ(10, core->progress.last_level) << "not weighed against a list of no levels";

    Capture_stdout quiet;
    // With no level list the save is refused and the stored progress stays byte for byte.
    EXPECT_FALSE(core->save_progress());
    EXPECT_EQ(stored, read_text(progress));
}

TEST_F(Players_file_test, settings_behind_a_ring_of_links_are_told_at_the_read_and_a_later_good_read_lets_saves_through)
{
    std::unique_ptr<Core> core = start_core();
    std::string const good = saved_settings(*core);
    // The settings file is removed so the link can take its name; settings points to ring, and
    // ring points back to settings.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(settings)));
    ASSERT_EQ(0, ::symlink("ring", settings.c_str()));
    ASSERT_EQ(0, ::symlink("simulation_settings.data", data.path("ring").c_str()));
    {
        Capture_stdout quiet;
        // Reading through the ring fails with ELOOP, and the save after it is refused.
        core->load_simulation_settings();
        EXPECT_FALSE(core->save_simulation_settings());
    }
    QStringList const notices = take_unreadable_file_notices();
    ASSERT_EQ(1, notices.size());
    EXPECT_EQ("Your simulation settings file " + absolute(settings) + " could not be read (" + std::strerror(ELOOP) +
                  "), so the game runs without it and saves nothing over it.",
              notices[0].toStdString());
    // The link is left as a link, not replaced by a file.
    EXPECT_TRUE(QFileInfo(QString::fromStdString(settings)).isSymLink());

    // Mended by the player: the next read finds the file and lets saves through.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(settings)));
    // The good text saved at the start takes the link's place; the next load reads it, and the
    // save goes through.
    write_text(settings, good);
    Capture_stdout quiet;
    core->load_simulation_settings();
    EXPECT_TRUE(core->save_simulation_settings());
}

TEST_F(Players_file_test, settings_of_a_newer_version_are_told_of_once_run_on_the_defaults_and_never_saved_over)
{
    std::unique_ptr<Core> core = start_core();
    // Mass Factor is set to 0.5 before saving, so the good settings differ from the shipped value.
    Parameter& mass_factor = *core->get_parameters()["Mass Factor"];
    float const shipped = mass_factor.get_value<float>();
    mass_factor.set_value_no_update(0.5f);
    std::string const good = saved_settings(*core);

    // The list or the archive itself of a newer version.
    for (auto const& newer : {replaced(good, "class_id=\"0\" tracking_level=\"1\" version=\"0\"",
                                       "class_id=\"0\" tracking_level=\"1\" version=\"3\""),
                              replaced(good, "archive\" version=\"18\"", "archive\" version=\"99\"")})
    {
        // A fresh run for each variant, so each earns its own notice.
        std::unique_ptr<Scratch_data_tree> run = another_run();
        std::string const own_settings = run->path("simulation_settings.data");
        write_text(own_settings, newer);
        std::unique_ptr<Core> player = start_core();
        Scripted_dialogs dialogs;
        // The sandbox reads the settings each time it opens.
        for (int opening = 0; opening < 2; ++opening)
        {
            Capture_stdout quiet;
            // Set back to 0.5 before each load, so the check after it shows the load restored the
            // shipped value rather than keeping this one.
            player->get_parameters()["Mass Factor"]->set_value_no_update(0.5f);
            player->load_simulation_settings();
            EXPECT_FLOAT_EQ(shipped, player->get_parameters()["Mass Factor"]->get_value<float>());
            // The save is refused on both openings.
            EXPECT_FALSE(player->save_simulation_settings());
        }
        // The file stays byte for byte, and two reads produce only one notice.
        EXPECT_EQ(newer, read_text(own_settings));
        QStringList const notices = take_unreadable_file_notices();
        ASSERT_EQ(1, notices.size()) << "told once";
        EXPECT_THAT(notices[0].toStdString(), StartsWith("Your simulation settings file " + absolute(own_settings) +
                                                         " was written by a newer version of the game."));
        show_failed_save_notices(nullptr);
        EXPECT_TRUE(dialogs.calls.empty()) << "a refused save says nothing more";
    }
}

TEST_F(Players_file_test, damaged_simulation_settings_are_kept_beside_and_the_shipped_defaults_are_left_alone)
{
    std::unique_ptr<Core> core = start_core();
    std::string const good = saved_settings(*core);

    // The defaults are the game's own file: refused, but never moved.
    write_text(data.path("default_simulation_settings.data"), "<not an archive");
    // Half of a good settings file: cut short, and so unreadable.
    std::string const damaged = good.substr(0, good.size() / 2);
    write_text(settings, damaged);
    {
        Capture_stdout quiet;
        core->load_simulation_settings();
    }
    // The player's damaged file is set aside as .unreadable-1, while the shipped defaults,
    // unreadable too, stay where and as they were. The single notice is about the player's file.
    EXPECT_EQ(damaged, read_text(settings + ".unreadable-1"));
    EXPECT_EQ("<not an archive", read_text(data.path("default_simulation_settings.data")));
    QStringList const notices = take_unreadable_file_notices();
    ASSERT_EQ(1, notices.size());
    EXPECT_THAT(notices[0].toStdString(),
                StartsWith("Your simulation settings file " + absolute(settings) + " could not be read ("));
}

TEST_F(Players_file_test, a_failed_save_keeps_the_old_file_is_told_once_a_run_and_is_tried_again)
{
    std::unique_ptr<Core> core = start_core();
    core->progress.last_level = 3;
    std::string old_progress;
    std::string old_settings;
    {
        Capture_stdout quiet;
        // Known good files to compare with once the saves fail.
        ASSERT_TRUE(core->save_progress());
        ASSERT_TRUE(core->save_simulation_settings());
        old_progress = read_text(progress);
        old_settings = read_text(settings);
    }

    Scripted_dialogs dialogs;
    core->progress.last_level = 4;
    {
        Capture_stdout out;
        // While this lives, saves fail; each file is tried twice to show that repeats change
        // nothing.
        Full_disk full(64);
        for (int save = 0; save < 2; ++save)
        {
            EXPECT_FALSE(core->save_progress());
            EXPECT_FALSE(core->save_simulation_settings());
        }
        // Each failing save writes its own line to stdout.
        EXPECT_THAT(out.text(), HasSubstr("Core::save_progress could not save " + progress));
        EXPECT_THAT(out.text(), HasSubstr("Couldn't save sim settings: " + settings));
    }
    EXPECT_EQ(old_progress, read_text(progress));
    EXPECT_EQ(old_settings, read_text(settings));
    // None of the four failures leaves a *.saving-* file behind.
    EXPECT_TRUE(QDir(data.data_directory()).entryList({"*.saving-*"}, QDir::Files | QDir::Hidden).isEmpty());

    show_failed_save_notices(nullptr);
    show_failed_save_notices(nullptr);
    // Shown twice, but the two files share one warning box, shown once.
    ASSERT_EQ(1u, dialogs.calls.size()) << "both files in one box, once";
    EXPECT_EQ("warning", dialogs.calls[0].kind);
    EXPECT_EQ("Could Not Save", dialogs.calls[0].title);
    std::string const told = dialogs.calls[0].text.toStdString();
    // The box gives the reason, EFBIG's text, and says the old file is left as it was.
    EXPECT_THAT(told, HasSubstr("Your progress could not be saved to " + progress + " (" + std::strerror(EFBIG) +
                                "). A file already there is left as it was."));
    EXPECT_THAT(told, HasSubstr("Your simulation settings could not be saved to " + settings));

    // Every later save tries again; failing again tells nothing more.
    {
        Capture_stdout quiet;
        // A later save, with room again, goes through and writes level 4; the failure after it
        // adds no box.
        ASSERT_TRUE(core->save_progress());
        EXPECT_EQ(4, load_progress_file(progress).last_level);
        Full_disk full(64);
        EXPECT_FALSE(core->save_progress());
    }
    show_failed_save_notices(nullptr);
    EXPECT_EQ(1u, dialogs.calls.size());
}

} // namespace
