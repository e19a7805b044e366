#include "console/wrap.h"

#include "console/utf8.h"

namespace {

constexpr int tab_stop = 8;

bool is_line_end(char c) { return c == '\n' || c == '\r'; }
bool is_blank(char c) { return c == ' ' || c == '\t'; }
int next_tab(int column) { return (column / tab_stop + 1) * tab_stop; }

// Columns taken by a piece of text with no blank and no line end in it.
int columns_of(std::string_view word) {
    int n = 0;
    for (std::size_t i = 0; i < word.size(); i += char_length_at(word, i)) ++n;
    return n;
}

}  // namespace

std::string wrap_text(std::string_view text, LinePosition& pos, int width) {
    if (width < 1) return std::string(text);
    std::string out;
    out.reserve(text.size() + text.size() / 32 + 2);
    int column = pos.column;
    bool after_blank = pos.after_blank;
    // Where in `out` the last blank of the current line stands, if this text
    // wrote one: that is where the line breaks when a word does not fit.
    std::size_t blank = std::string::npos;
    // The text begins with a word, on a line that earlier text left after a
    // blank; while that first word is written, it can still move down whole.
    bool first_word_may_move = pos.after_blank && pos.column > 0;

    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (is_line_end(c)) {
            out += c;
            column = 0;
            after_blank = true;
            blank = std::string::npos;
            first_word_may_move = false;
            ++i;
            continue;
        }
        if (is_blank(c)) {
            const int next = c == '\t' ? next_tab(column) : column + 1;
            if (next > width) {
                // No room for the blank: the line ends here instead.
                out += '\n';
                column = 0;
                blank = std::string::npos;
            } else {
                out += c;
                column = next;
                blank = out.size() - 1;
            }
            after_blank = true;
            first_word_may_move = false;
            ++i;
            continue;
        }
        if (column >= width) {
            if (blank != std::string::npos) {
                // The word goes down whole; the blank before it ends the line.
                out[blank] = '\n';
                column = columns_of(std::string_view(out).substr(blank + 1));
                blank = std::string::npos;
            } else if (first_word_may_move) {
                // The blank before the word is already on the screen: the line
                // ends after it.
                out.insert(out.begin(), '\n');
                column = columns_of(std::string_view(out).substr(1));
                first_word_may_move = false;
            } else {
                // Nothing to break at on this line: the word is broken at the edge.
                out += '\n';
                column = 0;
            }
        }
        const std::size_t len = char_length_at(text, i);
        out.append(text.substr(i, len));
        ++column;
        after_blank = false;
        i += len;
    }
    pos = {column, after_blank};
    return out;
}

void follow_text(std::string_view text, LinePosition& pos, int width) {
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (is_line_end(c)) {
            pos = {0, true};
            ++i;
            continue;
        }
        if (width > 0 && pos.column >= width) pos.column = 0;  // the terminal goes down a line
        if (c == '\t') {
            const int next = next_tab(pos.column);
            pos.column = width > 0 && next > width ? width : next;
            pos.after_blank = true;
            ++i;
        } else if (c == ' ') {
            ++pos.column;
            pos.after_blank = true;
            ++i;
        } else {
            ++pos.column;
            pos.after_blank = false;
            i += char_length_at(text, i);
        }
    }
}
