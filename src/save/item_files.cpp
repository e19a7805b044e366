#include "save/item_files.h"

namespace folder_io {

namespace {
class Nothing final : public Held {};
}  // namespace

ReadResult ItemFiles::read(const std::string& path, std::size_t limit) {
    std::optional<std::string> content = items_.get(path);
    if (content && content->size() > limit + 1) content->resize(limit + 1);
    return {std::move(content), Error::None};
}

Kind ItemFiles::kind_of(const std::string& path) {
    return items_.get(path) ? Kind::Regular : Kind::Missing;
}

bool ItemFiles::is_plain_file(const std::string& path) { return items_.get(path).has_value(); }

WriteOutcome ItemFiles::write_new(const std::string& path, std::string_view content,
                                  const std::string&) {
    items_.remove(path);
    WriteOutcome out;
    out.created = items_.set(path, content);
    if (!out.created) out.error = Error::NoSpace;
    return out;
}

bool ItemFiles::can_write_over(const std::string& path) { return is_plain_file(path); }

Error ItemFiles::write_over(const std::string& path, std::string_view content, bool& changed) {
    if (!is_plain_file(path)) return Error::Other;
    // An item is replaced whole or not at all.
    changed = items_.set(path, content);
    return changed ? Error::None : Error::NoSpace;
}

Error ItemFiles::rename_over(const std::string& from, const std::string& to) {
    const std::optional<std::string> content = items_.get(from);
    if (!content) return Error::Other;
    if (!items_.set(to, *content)) return Error::NoSpace;
    items_.remove(from);
    return Error::None;
}

Error ItemFiles::remove(const std::string& path) {
    items_.remove(path);
    return Error::None;
}

LockOutcome ItemFiles::lock(const std::string&, const std::function<void()>&) {
    return {std::make_unique<Nothing>(), Error::None};
}

std::unique_ptr<Held> ItemFiles::hold_signals() { return std::make_unique<Nothing>(); }

}  // namespace folder_io
