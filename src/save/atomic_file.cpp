/*
 * Replaces files in two steps: staging writes each content to a temporary, and committing renames
 * the temporaries over their targets. Only names whose write succeeded are remembered, so a failed
 * one is skipped at commit.
 */
#include "save/atomic_file.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace {
std::string temp_name(const std::string& file_name) { return file_name + ".tmp"; }
}  // namespace

void FileBatch::stage(const std::string& file_name, const std::string& content) {
    const std::string tmp = temp_name(file_name);
    bool ok = false;
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (out) {
            out.write(content.data(), static_cast<std::streamsize>(content.size()));
            out.close();
            // Checked after the close, because buffered bytes may fail to be written only then.
            ok = !out.fail();
        }
    }
    std::error_code ec;
    if (ok) {
        staged_.push_back(file_name);
    } else {
        // A file that cannot be written is silently left as it was.
        std::filesystem::remove(tmp, ec);
    }
}

void FileBatch::commit() {
    for (const std::string& file_name : staged_) {
        std::error_code ec;
        std::filesystem::rename(temp_name(file_name), file_name, ec);
        // A failed rename drops its temporary, and the loop goes on to the next file.
        if (ec) std::filesystem::remove(temp_name(file_name), ec);
    }
    staged_.clear();
}

void replace_file(const std::string& file_name, const std::string& content) {
    FileBatch batch;
    batch.stage(file_name, content);
    batch.commit();
}
