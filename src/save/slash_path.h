#pragma once

#include <string>

namespace folder_io {

// The folder of a path whose parts are parted by '/': "." for a bare name,
// "/" for a name at the root.
inline std::string folder_of_slash_path(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace folder_io
