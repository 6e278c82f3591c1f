// Tests of replacing a file: what a save keeps of the file it replaces
// (contents on failure, permissions, owner and group, also when the saver
// does not own the file) and names up to the file system's limit. The
// model file, exported tables and saved charts all save this way.
#include "file_replace.h"
#include "modelfile.h"
#include "results_text.h"

#include <gtest/gtest.h>

#include "test_files.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A user and group that are not root's: "nobody" and "nogroup" on Debian.
constexpr uid_t OTHER_UID = 65534;
constexpr gid_t OTHER_GID = 65534;

class FileReplace : public ::testing::Test
{
protected:
    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        if (DIR* h = ::opendir(dir.c_str())) {
            while (dirent* e = ::readdir(h))
                if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, ".."))
                    names.push_back(e->d_name);
            ::closedir(h);
        }
        return names;
    }
    static std::string slurp(const std::string& path) { return file_text(path); }
    static void write(const std::string& path, const std::string& text) { put_file(path, text); }

    const ScratchFolder scratch;
    const std::string dir = scratch.path();
};

// Runs f in a child process and returns its exit status (f's result), so
// that resource limits and changes of user stay out of the test process.
template <typename F> int in_child(F f)
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(f());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

} // namespace

TEST_F(FileReplace, AFailedWriteLeavesTheOldFileAsItWas)
{
    // A file size limit makes the write fail half-way, as a full disk does.
    const std::string old_text = "the old contents\n";
    const std::string long_text(100000, 'x');
    struct Case
    {
        const char* name;
        int (*save)(const std::string&, const std::string&);
    };
    const Case cases[] = {
        {"replace_file",
         [](const std::string& p, const std::string& t) {
             try {
                 replace_file(p, t);
             } catch (const FileReplaceError& e) {
                 return e.stage == FileReplaceError::writing ? 0 : 2;
             }
             return 1;
         }},
        {"export",
         [](const std::string& p, const std::string& t) {
             try {
                 save_text_file(p, t);
             } catch (const std::string& e) {
                 return e.rfind("Cannot be written (file too large", 0) == 0 ? 0 : 2;
             }
             return 1;
         }},
    };
    for (const Case& c : cases) {
        const std::string path = dir + "/" + c.name + ".csv";
        write(path, old_text);
        const int status = in_child([&] {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{4096, 4096};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            return c.save(path, long_text);
        });
        EXPECT_EQ(0, status) << c.name;
        EXPECT_EQ(old_text, slurp(path)) << c.name;
    }
    EXPECT_EQ(2u, entries().size()); // no temporary file left behind
}

TEST_F(FileReplace, KeepsPermissionsOwnerAndGroup)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give files to another user";
    // A model of another user and group, saved by root.
    const std::string path = dir + "/shared.tvk";
    write(path, "old\n");
    ASSERT_EQ(0, ::chown(path.c_str(), OTHER_UID, OTHER_GID));
    ASSERT_EQ(0, ::chmod(path.c_str(), 0664));
    replace_file(path, "new\n");
    struct stat st;
    ASSERT_EQ(0, ::stat(path.c_str(), &st));
    EXPECT_EQ(OTHER_UID, st.st_uid);
    EXPECT_EQ(OTHER_GID, st.st_gid);
    EXPECT_EQ(0664u, st.st_mode & 07777);
    EXPECT_EQ("new\n", slurp(path));
}

TEST_F(FileReplace, AGroupMemberSavingAnotherUsersFileLeavesItTheirs)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    // root's group-writable model, saved by a member of its group who may
    // not give files to root: the file must stay root's.
    const std::string path = dir + "/group.tvk";
    write(path, "old\n");
    ASSERT_EQ(0, ::chown(path.c_str(), 0, OTHER_GID));
    ASSERT_EQ(0, ::chmod(path.c_str(), 0664));
    ASSERT_EQ(0, ::chmod(dir.c_str(), 0777));
    const int status = in_child([&] {
        if (::setgid(OTHER_GID) != 0 || ::setuid(OTHER_UID) != 0)
            return 3;
        try {
            write_model_file(make_default_model(SMAA_III, 2, 2, 2), path);
        } catch (const std::string&) {
            return 1;
        }
        return 0;
    });
    ASSERT_EQ(0, status);
    struct stat st;
    ASSERT_EQ(0, ::stat(path.c_str(), &st));
    EXPECT_EQ(0u, st.st_uid);
    EXPECT_EQ(OTHER_GID, st.st_gid);
    EXPECT_EQ(0664u, st.st_mode & 07777);
    EXPECT_EQ(make_default_model(SMAA_III, 2, 2, 2), read_model_file(path));
    EXPECT_EQ(1u, entries().size());
}

TEST_F(FileReplace, AFolderThatCannotBeWrittenIsNamed)
{
    // A file anyone may write, in a folder no one but root may: the new
    // file cannot be made beside it.
    const std::string path = dir + "/kept.tvk";
    write(path, "old\n");
    ASSERT_EQ(0, ::chmod(path.c_str(), 0666));
    ASSERT_EQ(0, ::chmod(dir.c_str(), 0555));
    const std::string expected = "Cannot be opened for writing (permission denied in the folder '" + dir + "')";
    const int status = in_child([&] {
        if (::geteuid() == 0 && (::setgid(OTHER_GID) != 0 || ::setuid(OTHER_UID) != 0))
            return 3;
        try {
            write_model_file(make_default_model(SMAA_III, 2, 2, 2), path);
        } catch (const std::string& e) {
            return e == expected ? 0 : 1;
        }
        return 2;
    });
    ::chmod(dir.c_str(), 0755);
    EXPECT_EQ(0, status);
    EXPECT_EQ("old\n", slurp(path));
}

namespace {

// What tavok-batch does on SIGINT and SIGTERM outside its run: the new file
// of a save in progress goes, and the program ends.
extern "C" void end_on_signal(int signal)
{
    remove_unfinished_replacement();
    ::_exit(128 + signal);
}

} // namespace

TEST_F(FileReplace, ASaveEndedBySigtermOrSigintLeavesNoNewFile)
{
    // A child saves a file of 4 MB over and over, so that most of its time
    // is spent between making the new file and renaming it; a real signal
    // at a moment of the parent's choice ends it. Whatever that moment,
    // only the target may be left, whole.
    const std::string path = dir + "/saved.tvk";
    const std::string data(4 << 20, 'w');
    for (int round = 0; round < 12; ++round) {
        const int signal = round % 2 ? SIGINT : SIGTERM;
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            std::signal(SIGINT, end_on_signal);
            std::signal(SIGTERM, end_on_signal);
            try {
                for (;;)
                    replace_file(path, data);
            } catch (...) {
                ::_exit(99);
            }
        }
        while (::access(path.c_str(), F_OK) != 0)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        std::this_thread::sleep_for(std::chrono::microseconds(700 * round));
        ASSERT_EQ(0, ::kill(pid, signal));
        int status = 0;
        ASSERT_EQ(pid, ::waitpid(pid, &status, 0));
        ASSERT_TRUE(WIFEXITED(status)) << round;
        EXPECT_EQ(128 + signal, WEXITSTATUS(status));
        EXPECT_EQ(std::vector<std::string>{"saved.tvk"}, entries()) << "round " << round;
        EXPECT_EQ(data.size(), slurp(path).size());
        ::unlink(path.c_str());
    }
}

TEST_F(FileReplace, NamesUpToTheLimitCanBeSaved)
{
    const long limit = ::pathconf(dir.c_str(), _PC_NAME_MAX);
    ASSERT_GT(limit, 12);
    for (const std::size_t length : {std::size_t(245), static_cast<std::size_t>(limit)}) {
        const std::string path = dir + "/" + std::string(length - 4, 'm') + ".tvk";
        replace_file(path, "new\n");
        EXPECT_EQ("new\n", slurp(path)) << length;
        replace_file(path, "again\n");
        EXPECT_EQ("again\n", slurp(path)) << length;
        ::unlink(path.c_str());
    }
    EXPECT_TRUE(entries().empty());
}
