#pragma once
#include "platform/carbon/MacTypes.h"

namespace carbon {

// The result code for an errno: ENOENT fnfErr, ENOTDIR dirNFErr, EACCES/EPERM afpAccessDenied,
// EROFS wPrErr, EEXIST dupFNErr, ENOTEMPTY/EBUSY/ETXTBSY fBsyErr, ENOSPC/EDQUOT dskFulErr,
// ENAMETOOLONG/EINVAL bdNamErr, ENOMEM memFullErr, ECANCELED userCanceledErr, ESRCH procNotFound,
// anything else ioErr; 0 gives noErr.
OSStatus StatusForErrno(int errorNumber);

}  // namespace carbon
