#include "save/set_marker.h"

#include <algorithm>

#include "save/save_store.h"

namespace {

constexpr const char* no_file = "-";
constexpr const char* hex = "0123456789abcdef";

std::string digest_text(const Digest& d) {
    std::string sum(16, '0');
    for (int i = 0; i < 16; ++i) sum[static_cast<std::size_t>(15 - i)] = hex[(d.sum >> (4 * i)) & 0xf];
    return std::to_string(d.size) + ':' + sum;
}

std::optional<Digest> parse_digest(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon > 12 ||
        text.size() != colon + 1 + 16)
        return std::nullopt;
    Digest d;
    for (std::size_t i = 0; i < colon; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        d.size = d.size * 10 + static_cast<std::size_t>(text[i] - '0');
    }
    for (std::size_t i = colon + 1; i < text.size(); ++i) {
        const char* at = std::find(hex, hex + 16, text[i]);
        if (at == hex + 16) return std::nullopt;
        d.sum = (d.sum << 4) | static_cast<std::uint64_t>(at - hex);
    }
    return d;
}

std::vector<std::string_view> words_of(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t start = 0;
    while (start <= line.size()) {
        const std::size_t end = std::min(line.find(' ', start), line.size());
        words.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

}  // namespace

Digest digest_of(std::string_view content) {
    // FNV-1a, 64 bits: enough to tell the old content of a file from its new.
    std::uint64_t sum = 0xcbf29ce484222325ULL;
    for (const char c : content) {
        sum ^= static_cast<unsigned char>(c);
        sum *= 0x100000001b3ULL;
    }
    return Digest{content.size(), sum};
}

std::string marker_text(const std::vector<MarkedFile>& files) {
    std::string text = std::string(pending_set_header) + '\n';
    for (const MarkedFile& f : files)
        text += f.name + ' ' + (f.before ? digest_text(*f.before) : no_file) + ' ' +
                digest_text(f.after) + '\n';
    return text + pending_set_footer + '\n';
}

std::optional<std::vector<MarkedFile>> parse_marker(std::string_view text,
                                                    const std::vector<std::string>& known) {
    if (text.empty() || text.size() > marker_limit || text.back() != '\n') return std::nullopt;
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (lines.size() < 3 || lines.front() != pending_set_header ||
        lines.back() != pending_set_footer)
        return std::nullopt;
    std::vector<MarkedFile> files;
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        const std::vector<std::string_view> words = words_of(lines[i]);
        MarkedFile f;
        f.name = std::string(words[0]);
        if (words.size() == 3) {
            if (words[1] != no_file) {
                f.before = parse_digest(words[1]);
                if (!f.before) return std::nullopt;
            }
            const std::optional<Digest> after = parse_digest(words[2]);
            if (!after) return std::nullopt;
            f.after = *after;
        } else if (words.size() == 1 || (words.size() == 2 && words[1] == "new")) {
            f.names_only = true;
            f.had_old = words.size() == 1;
        } else {
            return std::nullopt;
        }
        if (std::find(known.begin(), known.end(), f.name) == known.end()) return std::nullopt;
        for (const MarkedFile& earlier : files)
            if (earlier.name == f.name) return std::nullopt;
        files.push_back(std::move(f));
    }
    return files;
}
