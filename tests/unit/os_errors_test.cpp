// The numbering of operating-system errors as DOS error numbers, and the
// file-not-found / path-not-found distinction made by looking at the path.
#include "platform/files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

TEST(DosErrorNumber, NumbersEveryMappedErrno) {
    const struct {
        int osError;
        int dos;
    } cases[] = {{ENOTDIR, 3}, {ENAMETOOLONG, 3}, {ELOOP, 3},    {EMFILE, 4},     {ENFILE, 4},
                 {EACCES, 5},  {EPERM, 5},        {EISDIR, 5},   {EBADF, 6},      {ENOMEM, 8},
                 {EROFS, 150}, {ENXIO, 152},      {ENODEV, 152}, {ENOMEDIUM, 152}, {EMEDIUMTYPE, 157},
                 {EIO, 161},   {ENOSPC, 162},     {EINVAL, 162}, {ETXTBSY, 162}};
    for (const auto& c : cases) {
        EXPECT_EQ(platform::DosErrorNumber(c.osError, nullptr), c.dos) << "errno " << c.osError;
        EXPECT_EQ(platform::DosErrorNumber(c.osError, "some/where.dat"), c.dos) << "errno " << c.osError;
    }
}

TEST(DosErrorNumber, TellsAMissingFileFromAMissingPath) {
    char folder[] = "/tmp/os_errors_testXXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    std::string base = folder;
    std::string plainFile = base + "/plain.dat";
    std::FILE* made = std::fopen(plainFile.c_str(), "w");
    ASSERT_NE(made, nullptr);
    std::fclose(made);
    const struct {
        std::string path;
        int dos;
    } cases[] = {
        {"missing.dat", 2},                      // no directory part
        {"/missing.dat", 2},                     // the root is the directory part
        {base + "/missing.dat", 2},              // the directory exists
        {base + "/gone/missing.dat", 3},         // the directory does not
        {plainFile + "/missing.dat", 3},         // the "directory" is a file
        {base + "/gone/deeper/missing.dat", 3},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::DosErrorNumber(ENOENT, c.path.c_str()), c.dos) << c.path;
    EXPECT_EQ(platform::DosErrorNumber(ENOENT, nullptr), 2);
    std::remove(plainFile.c_str());
    rmdir(folder);
}

TEST(OpenForReading, RefusesADirectoryAndReportsTheErrno) {
    int descriptor = -1;
    EXPECT_EQ(platform::OpenForReading("/tmp", descriptor), EISDIR);
    EXPECT_EQ(platform::OpenForReading("/nonexistent-folder/x.dat", descriptor), ENOENT);
    ASSERT_EQ(platform::OpenForReading("/dev/null", descriptor), 0);
    unsigned char buffer[4];
    std::size_t got = 99;
    EXPECT_EQ(platform::ReadBytes(descriptor, buffer, sizeof buffer, got), 0);
    EXPECT_EQ(got, 0u);
    platform::CloseFile(descriptor);
    EXPECT_EQ(platform::ReadBytes(descriptor, buffer, sizeof buffer, got), EBADF);
    EXPECT_EQ(got, 0u);
}

}  // namespace
