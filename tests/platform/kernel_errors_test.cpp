// The errno to Win32 translation and the last-error slot.
#include "platform/layer.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

TEST(KernelErrors, ErrnoBecomesTheWindowsCode)
{
    struct Case {
        int err;
        DWORD code;
    } cases[] = {
        {ENOENT, 2},   {ENOTDIR, 3},       {EMFILE, 4},   {EACCES, 5},         {EPERM, 5},       {EISDIR, 5},
        {EBADF, 6},    {ENOMEM, 8},        {EROFS, 19},   {EBUSY, 170},        {EEXIST, 80},     {EINVAL, 87},
        {ENOSPC, 112}, {EFBIG, 112},       {EDQUOT, 112}, {ENAMETOOLONG, 206}, {ENOTEMPTY, 145}, {EIO, 1117},
        {EAGAIN, 31},  {ECONNREFUSED, 31}, {0, 31},
    };
    for (const Case &c : cases)
        EXPECT_EQ(layer::Win32ErrorFromErrno(c.err), c.code) << "errno " << c.err;
}

TEST(KernelErrors, SetLastErrorFromErrnoStoresAndReturnsTheCode)
{
    errno = ENOSPC;
    EXPECT_EQ(layer::SetLastErrorFromErrno(), (DWORD)ERROR_DISK_FULL);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_DISK_FULL);
    SetLastError(0xdeadbeef);
    EXPECT_EQ(GetLastError(), 0xdeadbeefu);
}

}  // namespace
