#pragma once
// Files are never rewritten in place: each new content goes to a temporary
// file beside the old one, and only when every temporary of a save is
// complete are they renamed over the old files. A game closed in the middle
// of a save leaves the previous files whole.

#include <string>
#include <vector>

class FileBatch {
public:
    // Writes the content to the file's temporary; nothing is replaced yet.
    void stage(const std::string& file_name, const std::string& content);
    // Renames every complete temporary over its file, in staging order.
    void commit();

private:
    std::vector<std::string> staged_;
};

// One file replaced on its own.
void replace_file(const std::string& file_name, const std::string& content);
