// The numbering of operating-system errors as DOS error numbers and the
// wording of a failed open, shown on failures that are really provoked; the
// errno values no test can bring about are checked against the table alone.
// Also the locale's character set as the environment names it.
#include "platform/console.h"
#include "platform/files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A scratch folder holding plain.dat, the directory maps/ and loop.dat, a
// link to itself.
class RealFailure : public ::testing::Test {
protected:
    void SetUp() override {
        char folder[] = "/tmp/os_errors_testXXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        base_ = folder;
        std::FILE* made = std::fopen((base_ + "/plain.dat").c_str(), "w");
        ASSERT_NE(made, nullptr);
        std::fclose(made);
        ASSERT_EQ(mkdir((base_ + "/maps").c_str(), 0700), 0);
        ASSERT_EQ(symlink("loop.dat", (base_ + "/loop.dat").c_str()), 0);
    }

    void TearDown() override {
        std::remove((base_ + "/plain.dat").c_str());
        std::remove((base_ + "/loop.dat").c_str());
        rmdir((base_ + "/maps").c_str());
        rmdir(base_.c_str());
    }

    std::string base_;
};

TEST_F(RealFailure, AFailedOpenIsNumberedAndWordedByItsCause) {
    const struct {
        std::string path;
        int osError;
        int dos;
        const char* wording;
    } cases[] = {
        {"missing-here.dat", ENOENT, 2, "No such file or directory"},
        {"/missing-at-the-root.dat", ENOENT, 2, "No such file or directory"},
        {base_ + "/missing.dat", ENOENT, 2, "No such file or directory"},
        {base_ + "/gone/missing.dat", ENOENT, 3, "a directory on its path does not exist"},
        {base_ + "/gone/deeper/missing.dat", ENOENT, 3, "a directory on its path does not exist"},
        {base_ + "/plain.dat/inner.dat", ENOTDIR, 3, "Not a directory"},
        {base_ + "/loop.dat", ELOOP, 3, "Too many levels of symbolic links"},
        {base_ + "/" + std::string(5000, 'x'), ENAMETOOLONG, 3, "File name too long"},
        {base_ + "/maps", EISDIR, 5, "Is a directory"},
    };
    for (const auto& c : cases) {
        int descriptor = -1;
        bool mayWait = false;
        int osError = platform::OpenForReading(c.path.c_str(), descriptor, mayWait);
        EXPECT_EQ(osError, c.osError) << c.path.substr(0, 80);
        EXPECT_EQ(platform::DosErrorNumber(osError, c.path.c_str()), c.dos) << c.path.substr(0, 80);
        EXPECT_STREQ(platform::OpenErrorText(osError, c.path.c_str()), c.wording) << c.path.substr(0, 80);
    }
}

TEST_F(RealFailure, ReadsThatFailAreNumberedByTheirCause) {
    unsigned char buffer[4];
    std::size_t got = 99;
    int descriptor = -1;
    bool mayWait = true;
    // The process's own memory at address 0 opens but cannot be read.
    ASSERT_EQ(platform::OpenForReading("/proc/self/mem", descriptor, mayWait), 0);
    int osError = platform::ReadBytes(descriptor, mayWait, buffer, sizeof buffer, got);
    EXPECT_EQ(osError, EIO);
    EXPECT_EQ(platform::DosErrorNumber(osError, nullptr), 161);
    platform::CloseFile(descriptor);
    // A closed descriptor: DOS's invalid handle.
    osError = platform::ReadBytes(descriptor, mayWait, buffer, sizeof buffer, got);
    EXPECT_EQ(osError, EBADF);
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(platform::DosErrorNumber(osError, nullptr), 6);
}

TEST_F(RealFailure, AFileWithoutReadPermissionIsAccessDenied) {
    if (geteuid() == 0) GTEST_SKIP() << "the superuser reads any file";
    const std::string path = base_ + "/plain.dat";
    ASSERT_EQ(chmod(path.c_str(), 0200), 0);
    int descriptor = -1;
    bool mayWait = false;
    int osError = platform::OpenForReading(path.c_str(), descriptor, mayWait);
    EXPECT_EQ(osError, EACCES);
    EXPECT_EQ(platform::DosErrorNumber(osError, path.c_str()), 5);
}

TEST(DosErrorNumber, NumbersTheErrnosNoTestCanProvoke) {
    const struct {
        int osError;
        int dos;
    } cases[] = {{EMFILE, 4},     {ENFILE, 4},         {EPERM, 5},  {ENOMEM, 8},   {EROFS, 150},
                 {ENXIO, 152},    {ENODEV, 152},       {ENOMEDIUM, 152}, {EMEDIUMTYPE, 157},
                 {ENOSPC, 162},   {EINVAL, 162},       {ETXTBSY, 162}};
    for (const auto& c : cases) EXPECT_EQ(platform::DosErrorNumber(c.osError, nullptr), c.dos) << "errno " << c.osError;
}

// LC_ALL, else LC_CTYPE, else LANG: the first that is set and not empty.
TEST(Locale, TheCharacterSetIsUtf8WhenTheFirstLocaleSetNamesIt) {
    const struct {
        const char* all;  // null: unset
        const char* ctype;
        const char* lang;
        bool utf8;
    } cases[] = {
        {nullptr, nullptr, nullptr, false},
        {"C", nullptr, "C.UTF-8", false},
        {"", "C.UTF-8", "C", true},
        {nullptr, "", "de_DE.utf8@euro", true},
        {nullptr, nullptr, "en_US.UTF-8", true},
        {nullptr, nullptr, "en_US.ISO-8859-1", false},
        {nullptr, nullptr, "en_US", false},
        {"C.utf-8", nullptr, nullptr, true},
        {"C.UTF-16", nullptr, nullptr, false},
        {"C.UTF-88", nullptr, nullptr, false},
        {"C.UTF", nullptr, nullptr, false},
        {"POSIX", nullptr, nullptr, false},
        {"utf8", nullptr, nullptr, false},
    };
    for (const auto& c : cases) {
        const char* values[] = {c.all, c.ctype, c.lang};
        const char* names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
        for (int i = 0; i < 3; ++i) {
            if (values[i] == nullptr) {
                unsetenv(names[i]);
            } else {
                setenv(names[i], values[i], 1);
            }
        }
        EXPECT_EQ(platform::LocaleIsUtf8(), c.utf8)
            << (c.all ? c.all : "(unset)") << " " << (c.ctype ? c.ctype : "(unset)") << " " << (c.lang ? c.lang : "(unset)");
    }
}

}  // namespace
