#include "console/wrap.h"

#include <vector>

#include "console/columns.h"
#include "console/utf8.h"

namespace {

constexpr int tab_stop = 8;
// A line end that the layout puts in, told apart from the text's own until
// the text is laid out (the text never holds this control character: the
// console writer shows those as ^A).
constexpr char inserted_end = '\x01';

bool is_line_end(char c) { return c == '\n' || c == '\r'; }
bool is_blank(char c) { return c == ' ' || c == '\t'; }
int next_tab(int column) { return (column / tab_stop + 1) * tab_stop; }

// Columns of a piece of one row, from column 0.
int columns_of(std::string_view row) {
    int n = 0;
    for (std::size_t i = 0; i < row.size(); i += char_length_at(row, i))
        n = row[i] == '\t' ? next_tab(n) : n + char_columns_at(row, i);
    return n;
}

// A dash standing as a word of its own: "-", "--", or the dash characters.
bool is_lone_dash(std::string_view word) {
    if (word.empty()) return false;
    // The dashes as the text stores them (UTF-8, or one byte of the code page).
    if (word == "\u2013" || word == "\u2014") return true;
    return word.size() <= 2 && word.find_first_not_of('-') == std::string_view::npos;
}

class Wrapper {
public:
    Wrapper(std::string_view text, const LinePosition& pos, const Layout& layout, bool whole)
        : text_(text), width_(layout.width), moves_itself_(layout.moves_itself), whole_(whole),
          column_(pos.column), after_blank_(pos.after_blank), after_tab_(pos.after_tab),
          moved_(pos.row_moved), tab_row_(pos.tab_row), screen_tabs_(pos.tab_row) {
        out_.reserve(text.size() + text.size() / 32 + 2);
        // A blank already on the screen ends the row so far: a text that
        // begins with a word can still go down to the next row there.
        if (!whole_ && pos.after_blank && pos.column > 0) breaks_.push_back({on_screen, pos.after_tab});
    }

    std::string run(LinePosition& pos, std::vector<std::size_t>* inserted) {
        for (std::size_t i = 0; i < text_.size();) {
            const char c = text_[i];
            if (c == '\t' && !whole_) {
                i = put_tabs(i);
            } else if (is_line_end(c)) {
                if (column_ >= width_) go_on();
                out_ += c;
                new_row();
                moved_ = false;
                ++i;
            } else if (c == ' ') {
                if (column_ >= width_ && !whole_) {
                    // The row is full up to this blank; it breaks here unless
                    // what follows belongs with the row's last word.
                    const int k = choose_break(i, true);
                    if (k >= 0) break_at(k);
                }
                if (column_ >= width_) go_on();
                if (moved_ && !whole_) {
                    // The full row above was the line's end; the blank goes.
                    moved_ = false;
                    ++i;
                    continue;
                }
                put_blank(" ", column_ + 1, false);
                ++i;
            } else if (c == '\t') {
                // A row that text filled goes on to the next, where the tab
                // counts from column 0.
                if (column_ >= width_ && !after_tab_) go_on();
                if (column_ >= width_ || next_tab(column_) > width_) {
                    // No room for the tab on this row: the line ends here
                    // instead, and what the tabs set far right starts the next
                    // row at column 0.
                    if (column_ >= width_) go_on();
                    else out_ += '\n';
                    new_row();
                    moved_ = false;
                    while (i < text_.size() && text_[i] == '\t') ++i;
                    continue;
                }
                put_blank("\t", next_tab(column_), true);
                ++i;
            } else {
                const std::size_t len = char_length_at(text_, i);
                const int w = char_columns_at(text_, i);
                // A line set by tabs that does not fit where they put it
                // starts at column 0 of their row.
                if (tab_row_ && !whole_ && column_ + columns_to_tab(i) > width_) back_to_column_0();
                if (column_ + w > width_) make_room(i, w);
                out_.append(text_.substr(i, len));
                column_ += w;
                after_blank_ = false;
                after_tab_ = false;
                tab_row_ = false;
                moved_ = false;
                i += len;
            }
        }
        if (column_ >= width_) go_on();
        pos = {column_, after_blank_, after_tab_, moved_, tab_row_};
        for (std::size_t k = 0; k < out_.size(); ++k) {
            if (out_[k] != inserted_end) continue;
            out_[k] = '\n';
            if (inserted) inserted->push_back(k);
        }
        return std::move(out_);
    }

private:
    static constexpr std::size_t on_screen = std::string::npos;
    // A blank of the current row where the line may break: its place in the
    // output, or on_screen for one written before this text.
    struct Break {
        std::size_t at;
        bool tab;
    };

    void new_row() {
        column_ = 0;
        after_blank_ = true;
        after_tab_ = false;
        tab_row_ = false;
        screen_tabs_ = false;
        breaks_.clear();
        row_start_ = out_.size();
    }

    // The row is full: the next one begins. After a row of text a blank that
    // follows is where the line broke; after a separator it is a blank of
    // its own, as on the console.
    void go_on() {
        if (!moves_itself_) out_ += inserted_end;
        new_row();
        moved_ = !whole_;
    }

    void put_blank(const char* blank, int next, bool tab) {
        tab_row_ = tab && (column_ == 0 || tab_row_);
        out_ += blank;
        column_ = next;
        after_blank_ = true;
        after_tab_ = tab;
        moved_ = false;
        if (!whole_) breaks_.push_back({out_.size() - 1, tab});
    }

    // Columns of the text from `i` to the next tab or line end.
    int columns_to_tab(std::size_t i) const {
        std::size_t end = i;
        while (end < text_.size() && text_[end] != '\t' && !is_line_end(text_[end])) ++end;
        return columns_of(text_.substr(i, end - i));
    }

    // The row holds nothing but tabs: what follows them starts at column 0
    // of this row instead. Its tabs written here are taken back; those
    // already on the screen are left behind by a carriage return.
    void back_to_column_0() {
        out_.erase(row_start_);
        if (screen_tabs_) out_ += '\r';
        column_ = 0;
        after_blank_ = true;
        after_tab_ = false;
        tab_row_ = false;
        screen_tabs_ = false;
        moved_ = false;
        breaks_.clear();
    }

    // The run of tabs at `i`, as the console would move over it, unless the
    // line they set would not fit where they put it: then the line starts at
    // column 0 (of this row, when it holds nothing but tabs, or the next).
    // A window narrower than the console gets no tab across its edge.
    // Returns where the text after the run begins.
    std::size_t put_tabs(std::size_t i) {
        std::size_t end = i;
        while (end < text_.size() && text_[end] == '\t') ++end;
        if (column_ >= width_) go_on();
        int at = column_;
        bool crosses = false;
        for (std::size_t k = i; k < end; ++k) {
            at = next_tab(at);
            if (at >= width_) {
                crosses = true;
                at = 0;
            }
        }
        if ((crosses && width_ != console_columns) || at + columns_to_tab(end) > width_) {
            if (column_ == 0 || tab_row_) {
                back_to_column_0();
            } else {
                out_ += inserted_end;
                new_row();
                moved_ = false;
            }
            return end;
        }
        for (std::size_t k = i; k < end; ++k) {
            const int next = next_tab(column_);
            if (next < width_) {
                put_blank("\t", next, true);
                continue;
            }
            // The tab reaches the edge: the console goes on to the next row,
            // where the tabs after it count from column 0.
            out_ += moves_itself_ ? '\t' : inserted_end;
            new_row();
            moved_ = false;
        }
        return end;
    }

    // The text from `i` to the end of its line, as columns from column 0 of
    // a row; -1 when a tab comes before the line's end.
    int rest_of_line(std::size_t i) const {
        std::size_t end = i;
        while (end < text_.size() && !is_line_end(text_[end])) {
            if (text_[end] == '\t') return -1;
            ++end;
        }
        return columns_of(text_.substr(i, end - i));
    }

    // The word that starts at `i` (up to the next blank or line end).
    std::string_view word_at(std::size_t i) const {
        std::size_t end = i;
        while (end < text_.size() && !is_blank(text_[end]) && !is_line_end(text_[end])) ++end;
        return text_.substr(i, end - i);
    }

    std::string_view after(const Break& b) const {
        return b.at == on_screen ? std::string_view(out_) : std::string_view(out_).substr(b.at + 1);
    }

    // Which break the row takes for the character at `i`, or -1 for none.
    // `at_blank`: the row is full and `i` is the blank after it, where the
    // line breaks unless a break before suits better.
    int choose_break(std::size_t i, bool at_blank = false) const {
        if (breaks_.empty()) return -1;
        // A line set by tabs goes down whole from its last tab, if it then
        // fits on a row.
        for (std::size_t k = breaks_.size(); k-- > 0;) {
            if (!breaks_[k].tab) continue;
            const std::string_view before = after(breaks_[k]);
            const int rest = rest_of_line(i);
            if (before.find('\t') == std::string_view::npos && rest >= 0 &&
                columns_of(before) + rest <= width_)
                return static_cast<int>(k);
            break;
        }
        const int last = static_cast<int>(breaks_.size()) - 1;
        // A dialogue dash does not begin a row: the word before it goes down
        // with it.
        if (at_blank) return is_lone_dash(word_at(i + 1)) ? last : -1;
        std::string word(after(breaks_[last]));
        word += word_at(i);
        if (last > 0 && is_lone_dash(word)) return last - 1;
        return last;
    }

    void break_at(int k) {
        const Break b = breaks_[k];
        std::size_t start;  // where the new row begins in the output
        if (b.at == on_screen) {
            out_.insert(out_.begin(), inserted_end);
            start = 1;
            for (Break& other : breaks_)
                if (other.at != on_screen) ++other.at;
        } else {
            out_[b.at] = inserted_end;
            start = b.at + 1;
        }
        breaks_.erase(breaks_.begin(), breaks_.begin() + k + 1);
        column_ = columns_of(std::string_view(out_).substr(start));
        row_start_ = start;
        tab_row_ = false;
        screen_tabs_ = false;
        moved_ = false;
    }

    // The character at `i`, `w` columns wide, does not fit on the row.
    void make_room(std::size_t i, int w) {
        if (!whole_) {
            const int k = choose_break(i);
            if (k >= 0) {
                break_at(k);
                if (column_ + w <= width_) return;
            }
        }
        // Nothing to break at on this row: the word is broken at the edge.
        if (column_ >= width_) {
            go_on();
        } else {
            out_ += inserted_end;
            new_row();
        }
        moved_ = false;
    }

    std::string_view text_;
    int width_;
    bool moves_itself_;
    bool whole_;
    std::string out_;
    int column_;
    bool after_blank_;
    bool after_tab_;
    bool moved_;
    bool tab_row_;
    // The row began on the screen with tabs, before this text.
    bool screen_tabs_;
    // Where the current row begins in the output (0: on the screen before).
    std::size_t row_start_ = 0;
    std::vector<Break> breaks_;
};

}  // namespace

Layout layout_for(int columns, bool terminal_moves_itself) {
    if (columns <= 0) return {};
    if (columns > console_columns) return {console_columns, false};
    // A Linux terminal of exactly 80 columns keeps the cursor in the last
    // column of a full row: it gets the line end that the console would not.
    return {columns, terminal_moves_itself};
}

int rule_length(const Layout& layout) {
    return layout.width > 0 && layout.width < console_columns ? layout.width : console_columns;
}

std::string wrap_text(std::string_view text, LinePosition& pos, const Layout& layout, bool whole,
                      std::vector<std::size_t>* inserted) {
    if (layout.width < 1) return std::string(text);
    return Wrapper(text, pos, layout, whole).run(pos, inserted);
}

void follow_text(std::string_view text, LinePosition& pos, const Layout& layout, bool whole) {
    const int width = layout.width;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '\r') {
            pos = {0, true, false, false, false};
            ++i;
            continue;
        }
        if (is_line_end(c)) {
            // After a full row the line end is the one the layout wrote there.
            const bool moved = width > 0 && pos.column >= width && !whole;
            pos = {0, true, false, moved, false};
            ++i;
            continue;
        }
        if (width > 0 && pos.column >= width) pos = {0, true, false, !whole, false};
        if (c == '\t') {
            const int next = next_tab(pos.column);
            pos.tab_row = pos.column == 0 || pos.tab_row;
            pos.column = width > 0 && next > width ? width : next;
            pos.after_blank = true;
            pos.after_tab = true;
            ++i;
        } else {
            pos.column += c == ' ' ? 1 : char_columns_at(text, i);
            pos.after_blank = c == ' ';
            pos.after_tab = false;
            pos.tab_row = false;
            i += char_length_at(text, i);
        }
        pos.row_moved = false;
        if (layout.moves_itself && width > 0 && pos.column >= width)
            pos = {0, true, false, !whole, false};
    }
}
