// Files the tests write: a scratch folder that goes, with everything in
// it, when the test that made it ends; whole files read and written.
#ifndef TAVOK_TESTS_TEST_FILES_H
#define TAVOK_TESTS_TEST_FILES_H

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

class ScratchFolder
{
public:
    ScratchFolder() : dir(make()) { }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return dir; }
    std::string path(const std::string& name) const { return dir + "/" + name; }

private:
    static std::string make()
    {
        char name[] = "/tmp/tavok-test-XXXXXX";
        if (!::mkdtemp(name))
            throw std::runtime_error("no scratch folder");
        return name;
    }

    std::string dir;
};

inline std::string file_text(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void put_file(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

#endif
