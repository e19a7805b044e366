#include "console/console.h"

#include "console/utf8.h"

void Console::read_width() {
    layout_ = layout_for(platform_.columns(), platform_.moves_to_next_row());
    width_ = layout_.width;
    const bool moved = pos_.row_moved;
    pos_ = LinePosition{};
    pos_.row_moved = moved && width_ > 0;
}

int Console::rule_length() {
    settle();
    if (line_start_) read_width();
    return ::rule_length(layout_);
}

void Console::now_at_line_start() {
    pos_ = LinePosition{};
    line_start_ = true;
}

void Console::write_shown(std::string_view text) { write(controls_shown(text)); }

void Console::write_at_line_start_or_wrapped(std::string_view text) {
    if (text.empty()) return;
    if (line_start_) read_width();
    if (width_ == 0) {
        platform_.write(text);
        line_start_ = text.back() == '\n';
        return;
    }
    pending_.append(text);
    // Everything before the last blank of the last line is settled; the word
    // after that blank may still grow.
    const std::size_t line_end = pending_.find_last_of("\n\r");
    const std::size_t line = line_end == std::string::npos ? 0 : line_end + 1;
    const std::size_t blank = pending_.find_last_of(" \t");
    std::size_t keep = blank != std::string::npos && blank >= line ? blank : line;
    // A line set by tabs waits, from the first of its tabs, for its line
    // end: it goes down whole if it does not fit after them.
    const std::size_t tab = pending_.find_last_of('\t');
    if (tab != std::string::npos && tab >= line) {
        const std::size_t before = pending_.find_last_not_of('\t', tab);
        keep = before == std::string::npos || before < line ? line : before + 1;
    }
    // So does a line after tabs already on the screen.
    if (line == 0 && pos_.tab_row) keep = 0;
    if (keep > 0) {
        emit(std::string_view(pending_).substr(0, keep));
        pending_.erase(0, keep);
    }
    line_start_ = pending_.empty() && pos_.column == 0;
}

void Console::emit(std::string_view text) {
    breaks_.clear();
    const std::string laid = wrap_text(text, pos_, layout_, false, &breaks_);
    write_breaking(laid, 0);
}

void Console::write_breaking(std::string_view laid, std::size_t offset) {
    // A line end written over a background colour paints the row it opens
    // (and the rest of the one it ends, on some terminals): the line ends
    // that the layout puts in go out over black, as on the console, which
    // has no line end there.
    if ((attribute_ >> 4 & 15) == 0 || breaks_.empty()) {
        platform_.write(laid);
        return;
    }
    std::size_t from = 0;
    for (const std::size_t at : breaks_) {
        if (at < offset || at >= offset + laid.size()) continue;
        const std::size_t k = at - offset;
        platform_.write(laid.substr(from, k - from));
        platform_.set_attribute(attribute_ & 15);
        platform_.write("\n");
        platform_.set_attribute(attribute_);
        from = k + 1;
    }
    platform_.write(laid.substr(from));
}

void Console::settle_pending() {
    emit(pending_);
    pending_.clear();
    line_start_ = pos_.column == 0;
}

std::string_view Console::lay_out(std::string_view text, bool whole, bool as_drawn) {
    settle();
    if (line_start_) read_width();
    laid_whole_ = whole;
    laid_breaks_.clear();
    if (width_ == 0 || as_drawn) {
        laid_.clear();
        return text;
    }
    LinePosition after = pos_;
    laid_ = wrap_text(text, after, layout_, whole, &laid_breaks_);
    return laid_;
}

void Console::write_laid(std::string_view laid) {
    if (laid.empty()) return;
    settle();
    const bool ours = !laid_.empty() && laid.data() >= laid_.data() &&
                      laid.data() + laid.size() <= laid_.data() + laid_.size();
    if (ours) {
        breaks_.swap(laid_breaks_);
        write_breaking(laid, static_cast<std::size_t>(laid.data() - laid_.data()));
        breaks_.swap(laid_breaks_);
    } else {
        platform_.write(laid);
    }
    if (width_ == 0) {
        line_start_ = laid.back() == '\n';
        return;
    }
    follow_text(laid, pos_, layout_, laid_whole_);
    line_start_ = pos_.column == 0;
}

void Console::attribute(int attribute) {
    // Text already written must come out in the colour it was written in.
    flush();
    attribute_ = attribute & 0xFF;
    platform_.set_attribute(attribute);
}

void Console::key_wait() {
    flush();
    platform_.wait_key();
}

void Console::key_wait_alone() {
    flush();
    platform_.wait_key_alone();
}

void Console::clear_screen() {
    flush();
    platform_.clear_screen();
    now_at_line_start();
}

void Console::pause() {
    flush();
    platform_.pause();
    now_at_line_start();
}

void Console::reading(ReadKind kind) {
    flush();
    platform_.reading(kind);
    if (kind != ReadKind::None) {
        reading_ = true;
    } else if (reading_) {
        reading_ = false;
        // The answer was echoed with its Enter: the cursor starts a line.
        if (platform_.typing_echoed()) now_at_line_start();
    }
}

void Console::end(const GameEnd& why) {
    flush();
    platform_.end_game(why);
}

namespace {
// Bytes of the UTF-8 character at i, or 0 when none starts there.
std::size_t utf8_length_at(std::string_view text, std::size_t i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const std::size_t n = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3
                        : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    if (n == 0 || i + n > text.size()) return 0;
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 0;
    return n;
}

// The control character that begins at i (-1 when none does) and the
// length in bytes of what begins there.
struct CharAt {
    int control;
    std::size_t length;
};

CharAt char_at(std::string_view text, std::size_t i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20) return {c != '\n' && c != '\t' ? c : -1, 1};
    if (c == 0x7F) return {c, 1};
    if (!text_is_utf8 || c < 0x80) return {-1, 1};
    // U+0080..U+009F, and a lone byte of that range, which some terminals
    // obey as well.
    const std::size_t len = utf8_length_at(text, i);
    if (len == 0) return {c <= 0x9F ? c : -1, 1};
    if (c == 0xC2 && static_cast<unsigned char>(text[i + 1]) <= 0x9F)
        return {static_cast<unsigned char>(text[i + 1]), len};
    return {-1, len};
}

}  // namespace

bool has_controls(std::string_view text) {
    const char* const bytes = text.data();
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size;) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        // Printable ASCII, tabs and line ends, and the two-byte characters
        // above U+00BF (the Cyrillic letters among them) are the most of any
        // text.
        if ((c >= 0x20 && c < 0x7F) || c == '\n' || c == '\t') {
            ++i;
            continue;
        }
        if (text_is_utf8 && c >= 0xC3 && c <= 0xDF && i + 1 < size &&
            (static_cast<unsigned char>(bytes[i + 1]) & 0xC0) == 0x80) {
            i += 2;
            continue;
        }
        const CharAt at = char_at(text, i);
        if (at.control >= 0) return true;
        i += at.length;
    }
    return false;
}

std::string controls_shown(std::string_view text) {
    if (!has_controls(text)) return std::string();
    std::string shown;
    for (std::size_t i = 0; i < text.size();) {
        const CharAt at = char_at(text, i);
        if (at.control >= 0) {
            if (at.control >= 0x80) shown += "M-";
            shown += '^';
            shown += at.control == 0x7F ? '?' : static_cast<char>((at.control & 0x7F) + 0x40);
        } else {
            shown.append(text.substr(i, at.length));
        }
        i += at.length;
    }
    return shown;
}
