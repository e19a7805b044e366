#include "console/console.h"

#include <cstdlib>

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
    // A line set by tabs waits for its line end: it goes down whole if it
    // does not fit after them.
    const std::size_t tab = pending_.find_last_of('\t');
    if (tab != std::string::npos && tab >= line) keep = tab;
    if (keep > 0) {
        emit(std::string_view(pending_).substr(0, keep));
        pending_.erase(0, keep);
    }
    line_start_ = pending_.empty() && pos_.column == 0;
}

void Console::emit(std::string_view text) { platform_.write(wrap_text(text, pos_, layout_)); }

void Console::settle_pending() {
    emit(pending_);
    pending_.clear();
    line_start_ = pos_.column == 0;
}

std::string_view Console::lay_out(std::string_view text, bool whole, bool as_drawn) {
    settle();
    if (line_start_) read_width();
    if (width_ == 0 || as_drawn) return text;
    LinePosition after = pos_;
    laid_ = wrap_text(text, after, layout_, whole);
    return laid_;
}

void Console::write_laid(std::string_view laid) {
    if (laid.empty()) return;
    settle();
    platform_.write(laid);
    if (width_ == 0) {
        line_start_ = laid.back() == '\n';
        return;
    }
    follow_text(laid, pos_, layout_);
    line_start_ = pos_.column == 0;
}

void Console::attribute(int attribute) {
    // Text already written must come out in the colour it was written in.
    flush();
    platform_.set_attribute(attribute);
}

void Console::key_wait() {
    flush();
    platform_.wait_key();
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
    std::abort();  // a backend never comes back from end_game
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
}  // namespace

std::string controls_shown(std::string_view text) {
    std::string shown;
    bool any = false;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t len = 1;
        int control = -1;  // the code of a control character here
        if (c < 0x20) {
            if (c != '\n' && c != '\t') control = c;
        } else if (c == 0x7F) {
            control = c;
        } else if (text_is_utf8 && c >= 0x80) {
            // U+0080..U+009F, and a lone byte of that range, which some
            // terminals obey as well.
            len = utf8_length_at(text, i);
            if (len == 0) {
                len = 1;
                if (c <= 0x9F) control = c;
            } else if (c == 0xC2 && static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
                control = static_cast<unsigned char>(text[i + 1]);
            }
        }
        if (control >= 0) {
            if (!any) shown.assign(text.substr(0, i));
            any = true;
            if (control >= 0x80) shown += "M-";
            shown += '^';
            shown += control == 0x7F ? '?' : static_cast<char>((control & 0x7F) + 0x40);
        } else if (any) {
            shown.append(text.substr(i, len));
        }
        i += len;
    }
    return any ? shown : std::string();
}
