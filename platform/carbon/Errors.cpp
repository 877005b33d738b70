/*
 * Folds the errno values of system calls into fewer Carbon result codes, so the exact cause cannot
 * be recovered from the result; an unlisted value falls to ioErr, so no nonzero errno is ever
 * taken for success.
 */
#include "platform/carbon/Errors.h"

#include <cerrno>

namespace carbon {

OSStatus StatusForErrno(int errorNumber) {
    switch (errorNumber) {
        case 0: return noErr;
        case ENOENT: return fnfErr;
        case ENOTDIR: return dirNFErr;
        case EACCES:
        case EPERM: return afpAccessDenied;
        case EROFS: return wPrErr;
        case EEXIST: return dupFNErr;
        case ENOTEMPTY:
        case EBUSY:
        case ETXTBSY: return fBsyErr;
        case ENOSPC:
        case EDQUOT: return dskFulErr;
        case ENAMETOOLONG:
        case EINVAL: return bdNamErr;
        case ENOMEM: return memFullErr;
        case ECANCELED: return userCanceledErr;
        case ESRCH: return procNotFound;
        default: return ioErr;
    }
}

}  // namespace carbon
