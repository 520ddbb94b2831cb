#include "SystemWriteError.h"

#include <cerrno>

void ClearSystemWriteError()
{
    errno = 0;
}

QString SystemWriteError()
{
    const int error = errno;
    switch (error) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
    case EFBIG:
    case EIO:
        return qt_error_string(error);
    default:
        return {};
    }
}
