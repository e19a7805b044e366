#include "support/story_checks.h"

#include "support/battle_pieces.h"
#include "support/game_test.h"

// No slot is skipped, so a position in the result is the slot's own index.
std::vector<int> ids(const Backpack& b) {
    std::vector<int> r;
    for (const inventar& s : b.slots) r.push_back(s.id);
    return r;
}

std::vector<int> ids(const Equipment& e) {
    std::vector<int> r;
    for (const eqipment& s : e.slots) r.push_back(s.id);
    return r;
}

std::string lines_of(const std::vector<int>& v) {
    std::string r;
    for (int id : v) r += std::to_string(id) + "\n";
    return r;
}

std::vector<std::pair<int, int>> pairs(const ExtraInventory& x) {
    std::vector<std::pair<int, int>> r;
    for (const dop_inventar& s : x.slots) r.emplace_back(s.id, s.count);
    return r;
}

// True for an empty string as well; tabs and carriage returns do not count as blanks.
bool only_blanks(const std::string& s) { return s.find_first_not_of(" \n") == std::string::npos; }

std::string between(const std::string& text, const std::string& from, const std::string& to) {
    const std::size_t a = text.find(from);
    if (a == std::string::npos) return "<" + from + " missing>";
    // The search starts behind the first mark, so an earlier or overlapping second mark is
    // ignored. With "]a[b]" and the marks "[" and "]" the result is "b".
    const std::size_t b = text.find(to, a + from.size());
    if (b == std::string::npos) return "<" + to + " missing>";
    return text.substr(a + from.size(), b - a - from.size());
}

std::string after(const std::string& text, const std::string& from) {
    const std::size_t a = text.find(from);
    if (a == std::string::npos) return "<" + from + " missing>";
    return text.substr(a + from.size());
}

std::string before(const std::string& text, const std::string& to) {
    const std::size_t b = text.find(to);
    if (b == std::string::npos) return "<" + to + " missing>";
    return text.substr(0, b);
}

bool plain_paragraphs(const std::string& chunk, int n) {
    // As many opening braces as key waits means that no other marker, such as a colour or a screen
    // clear, is present. The last test turns down a chunk whose first paragraph has no text.
    return count_of(chunk, "{key}\n") == n && count_of(chunk, "{") == n && chunk.ends_with("{key}\n") &&
           !chunk.starts_with("{key}");
}

GameState cave_hero(std::int32_t hero_class, std::int32_t hp, std::int32_t powder) {
    GameState state;
    state.hero.name = "Ратибор";
    state.hero.hero_class = hero_class;
    state.hero.hp = hp;
    state.hero.reading_mode = true;
    if (powder > 0) state.extra.push_id(0, 1, powder);
    return state;
}

std::vector<std::string> banners(const std::string& text) {
    const std::vector<std::string> known = {golden::battle_text("hobgoblin"), golden::battle_text("dinokhrest"),
                                            golden::battle_text("bukhalts")};
    std::vector<std::string> found;
    for (std::size_t pos = 0;;) {
        std::size_t best = std::string::npos;
        std::string which;
        for (const std::string& b : known) {
            const std::size_t p = text.find(b, pos);
            if (p < best) {
                best = p;
                which = b;
            }
        }
        if (best == std::string::npos) return found;
        found.push_back(which);
        pos = best + which.size();
    }
}
