#include "platform/storage/host/host_errors.h"

#include <cerrno>

namespace platform::storage::host {

Error from_errno(int error) {
    switch (error) {
        case 0:
            return Error::none;
        case ENOENT:
            return Error::file_not_found;
        case ENOTDIR:
        case ELOOP:
            return Error::path_not_found;
        case EACCES:
        case EPERM:
        case EISDIR:
        case EXDEV:
            return Error::access_denied;
        case EEXIST:
            return Error::already_exists;
        case ENOTEMPTY:
            return Error::folder_not_empty;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return Error::disk_full;
        case EROFS:
            return Error::write_protect;
        case ENAMETOOLONG:
            return Error::name_too_long;
        case EMFILE:
        case ENFILE:
            return Error::too_many_open_files;
        case ENOMEM:
            return Error::not_enough_memory;
        case EBUSY:
        case ETXTBSY:
            return Error::sharing_violation;
        case ENOTSUP:
            return Error::not_supported;
        default:
            return Error::general_failure;
    }
}

int errno_of(Error error) {
    return error == Error::disk_full ? ENOSPC : EIO;
}

int struck(FaultPlan* plan, StoreCall call) {
    if (plan == nullptr) return 0;
    const Error error = plan->next(call);
    return error == Error::none ? 0 : errno_of(error);
}

int close_written(Descriptor& fd, FaultPlan* plan) {
    const int error = struck(plan, StoreCall::close);
    const int closed = fd.close();
    return error != 0 ? error : closed;
}

Error path_error(int error) {
    return error == ENOENT ? Error::path_not_found : from_errno(error);
}

}  // namespace platform::storage::host
