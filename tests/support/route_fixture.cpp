#include "support/route_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "expected_routes.h"
#include "support/story_checks.h"

namespace fixture {

namespace {

using golden::Piece;

std::vector<std::string> words_of(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

int number_of(const std::string& s) {
    std::size_t used = 0;
    const int n = std::stoi(s, &used);
    if (used != s.size()) throw std::invalid_argument("not a number: " + s);
    return n;
}

std::vector<int> numbers_of(const std::string& s, char separator = ' ') {
    std::vector<int> numbers;
    std::string word;
    std::istringstream in(s);
    while (std::getline(in, word, separator))
        if (!word.empty()) numbers.push_back(number_of(word));
    return numbers;
}

std::string unescape(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        switch (text[++i]) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case '\\': out += '\\'; break;
        default: throw std::invalid_argument("unknown escape");
        }
    }
    return out;
}

// A text with its marks, as pieces: {N} or {N/M} a colour, {key} a key
// wait, {name} the hero's name, {dashes} the separator, {blank} one blank,
// {autosave} the checkpoint, {pause} the closing pause.
golden::Route pieces_of(std::string_view text, const std::string& name) {
    golden::Route pieces;
    std::string pending;
    const auto flush = [&] {
        if (!pending.empty()) pieces.push_back(golden::text(pending));
        pending.clear();
    };
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('{', at);
        pending += unescape(text.substr(at, open == std::string_view::npos ? std::string_view::npos : open - at));
        if (open == std::string_view::npos) break;
        const std::size_t close = text.find('}', open);
        if (close == std::string_view::npos) throw std::invalid_argument("a mark without its }");
        const std::string mark(text.substr(open + 1, close - open - 1));
        at = close + 1;
        if (mark == "name") {
            pending += name;
        } else if (mark == "dashes") {
            pending += std::string(80, '-');
        } else if (mark == "blank") {
            pending += ' ';
        } else if (mark == "key") {
            flush();
            pieces.push_back(golden::key());
        } else if (mark == "autosave") {
            flush();
            pieces = pieces + golden::checkpoint();
        } else if (mark == "pause") {
            flush();
            pieces = pieces + golden::Route{golden::pause(), golden::some_text(), golden::key()};
        } else if (!mark.empty() && mark.find_first_not_of("0123456789/") == std::string::npos) {
            flush();
            const std::size_t slash = mark.find('/');
            const int fg = number_of(mark.substr(0, slash));
            const int bg = slash == std::string::npos ? 0 : number_of(mark.substr(slash + 1));
            pieces.push_back(golden::colour(fg, bg));
        } else {
            throw std::invalid_argument("unknown mark {" + mark + "}");
        }
    }
    flush();
    return pieces;
}

const char* text_of(const std::string& file) {
    for (const RouteFixtureText& f : route_fixture_texts)
        if (file == f.name) return f.text;
    return nullptr;
}

// The text named so in a file of shared texts ("text <name> <text>" lines).
std::string shared_text(const std::string& file, const std::string& name) {
    const char* text = text_of(file);
    if (text == nullptr) throw std::invalid_argument("no file of texts " + file);
    std::istringstream in(text);
    const std::string start = "text " + name + " ";
    std::optional<std::string> found;
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with(start)) continue;
        if (found) throw std::invalid_argument("the text " + name + " twice in " + file);
        found = line.substr(start.size());
    }
    if (!found) throw std::invalid_argument("no text " + name + " in " + file);
    return *found;
}

// The line with every {=file:name} replaced by the shared text it names.
std::string with_shared_texts(std::string line) {
    for (std::size_t at; (at = line.find("{=")) != std::string::npos;) {
        const std::size_t colon = line.find(':', at);
        const std::size_t end = line.find('}', at);
        if (colon == std::string::npos || end == std::string::npos || colon > end)
            throw std::invalid_argument("a shared text without file:name");
        line.replace(at, end + 1 - at, shared_text(line.substr(at + 2, colon - at - 2),
                                                   line.substr(colon + 1, end - colon - 1)));
    }
    return line;
}

struct FixtureLine {
    std::string where;  // file.txt:N
    std::string text;
};

// The lines of a fixture, with those of every file it includes in place
// ("include <file>").
void read_lines(const std::string& file, std::vector<FixtureLine>& lines, int depth = 0) {
    const char* text = text_of(file);
    if (text == nullptr || depth > 4) {
        ADD_FAILURE() << "no route fixture " << file << " in tests/data/routes or tests/data/texts";
        return;
    }
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (line.starts_with("include ")) {
            read_lines(line.substr(8), lines, depth + 1);
            continue;
        }
        const std::string where = file + ".txt:" + std::to_string(number);
        try {
            lines.push_back({where, with_shared_texts(line)});
        } catch (const std::exception& e) {
            ADD_FAILURE() << where << ": " << e.what() << ": " << line;
        }
    }
}

std::pair<std::string, std::string> split_first(const std::string& s) {
    const std::size_t blank = s.find(' ');
    if (blank == std::string::npos) return {s, ""};
    return {s.substr(0, blank), s.substr(blank + 1)};
}

golden::SavedHero load_of(const std::string& rest, int hero_class, const std::string& name) {
    golden::SavedHero hero;
    hero.hero_class = hero_class;
    hero.name = name;
    for (const std::string& field : words_of(rest)) {
        const auto [key, value] = [&] {
            const std::size_t eq = field.find('=');
            if (eq == std::string::npos) throw std::invalid_argument("a field without =");
            return std::pair{field.substr(0, eq), field.substr(eq + 1)};
        }();
        if (key == "chapter") hero.chapter = number_of(value);
        else if (key == "hp") hero.hp = number_of(value);
        else if (key == "reading") hero.reading_mode = number_of(value);
        else if (key == "deaths") hero.deaths = number_of(value);
        else if (key == "backpack") hero.backpack = numbers_of(value, ',');
        else if (key == "equipment") hero.equipment = lines_of(numbers_of(value, ','));
        else if (key == "powder") hero.powder = number_of(value);
        else throw std::invalid_argument("unknown field " + key);
    }
    return hero;
}

}  // namespace

const Chapter& Route::chapter(int number) const {
    for (const Chapter& c : chapters)
        if (c.number == number) return c;
    throw std::out_of_range(file + ": no chapter " + std::to_string(number));
}

Route read_route(const std::string& file) {
    Route route;
    route.file = file;
    std::vector<FixtureLine> lines;
    read_lines(file, lines);
    for (const auto& [where, line] : lines) {
        if (line.empty() || line[0] == '#') continue;
        const auto [word, rest] = split_first(line);
        try {
            if (word == "hero") {
                const auto [hero_class, name] = split_first(rest);
                route.hero_class = number_of(hero_class);
                route.name = name;
                continue;
            }
            if (word == "load") {
                route.load = load_of(rest, route.hero_class, route.name);
                continue;
            }
            if (word == "ending") {
                route.ending = rest;
                continue;
            }
            if (word == "chapter") {
                route.chapters.emplace_back();
                route.chapters.back().number = number_of(rest);
                continue;
            }
            if (route.chapters.empty()) throw std::invalid_argument("before the first chapter");
            Chapter& chapter = route.chapters.back();
            const auto answer = [&](const std::string& reply) {
                chapter.answers.push_back(reply == "{name}" ? route.name : reply);
            };
            if (word == "say") {
                chapter.checks.push_back(golden::find(pieces_of(rest, route.name)));
            } else if (word == "ask" || word == "ask-cyan" || word == "ask-plain" || word == "prompt") {
                const auto [reply, question] = split_first(rest);
                answer(reply);
                golden::Route pieces = pieces_of(question, route.name);
                if (word == "ask") pieces = golden::Route{golden::colour(3)} + pieces + golden::colour(15);
                if (word == "ask-cyan") pieces = golden::Route{golden::colour(3)} + pieces;
                if (word == "ask" || word == "ask-cyan") pieces.push_back(golden::text(" "));
                chapter.checks.push_back(golden::find(pieces));
            } else if (word == "answer") {
                answer(rest);
            } else if (word == "autosave") {
                chapter.checks.push_back(golden::find(golden::checkpoint()));
            } else if (word == "fight") {
                for (int kind : numbers_of(rest)) chapter.ops.push_back({Op::Fight, kind});
            } else if (word == "powder") {
                // The text after the units is where the end-to-end tests
                // look for the addition.
                chapter.ops.push_back({Op::Powder, number_of(split_first(rest).first)});
            } else if (word == "heal") {
                chapter.ops.push_back({Op::Heal});
            } else if (word == "brawl") {
                chapter.ops.push_back({Op::Brawl});
            } else if (word == "reset") {
                chapter.ops.push_back({Op::Reset});
            } else if (word == "absent") {
                chapter.absent.push_back(unescape(rest));
            } else if (word == "coin" || word == "fight-if") {
                // What the clock's dice decide in the real programs; here the
                // route's draws decide it.
            } else if (word == "draws") {
                for (int d : numbers_of(rest)) chapter.draws.push_back(d);
            } else if (word == "backpack") {
                chapter.backpack = numbers_of(rest);
            } else {
                throw std::invalid_argument("unknown line");
            }
        } catch (const std::exception& e) {
            ADD_FAILURE() << where << ": " << e.what() << ": " << line;
        }
    }
    return route;
}

golden::Route piece(const std::string& file) {
    std::vector<FixtureLine> lines;
    read_lines(file, lines);
    golden::Route pieces;
    for (const auto& [where, line] : lines) {
        if (line.empty() || line[0] == '#') continue;
        try {
            if (!line.starts_with("say ")) throw std::invalid_argument("a piece holds texts only");
            pieces = pieces + pieces_of(std::string_view(line).substr(4), "");
        } catch (const std::exception& e) {
            ADD_FAILURE() << where << ": " << e.what() << ": " << line;
        }
    }
    return pieces;
}

golden::Route shared(const std::string& file, const std::string& name) {
    try {
        return pieces_of(shared_text(file, name), "");
    } catch (const std::exception& e) {
        ADD_FAILURE() << file << ".txt: " << e.what();
        return {};
    }
}

std::string shared_string(const std::string& file, const std::string& name) {
    std::string bytes;
    for (const golden::Piece& p : shared(file, name)) {
        if (p.kind != golden::Piece::Kind::Text) ADD_FAILURE() << file << ".txt: " << name << " is not plain text";
        bytes += p.text;
    }
    return bytes;
}

}  // namespace fixture
