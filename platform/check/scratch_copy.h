#pragma once

#include <filesystem>
#include <string>

namespace platform::check {

// How the files of a scratch copy got their bytes, the cheapest way first.
struct CopyMethods {
    std::size_t cloned = 0;     // shared with the image's (a reflink)
    std::size_t in_kernel = 0;  // copied by the kernel
    std::size_t read = 0;       // read and written
};

struct ScratchCopyResult {
    CopyMethods methods;
    std::string error;  // empty when the copy is complete
};

// Copies the panel image at image into target, which must not exist: folders, files with their
// mode, times and attribute words, and links as links (never followed). Devices, pipes and
// sockets are left out, and nothing of the image is ever opened for writing.
ScratchCopyResult make_scratch_copy(const std::filesystem::path& image,
                                    const std::filesystem::path& target);

}  // namespace platform::check
