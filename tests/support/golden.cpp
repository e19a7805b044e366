#include "support/golden.h"

#include <utility>

#include "support/route_fixture.h"

namespace golden {

Piece text(std::string bytes) { return Piece{Piece::Kind::Text, std::move(bytes)}; }
Piece line(std::string bytes) { return text(std::move(bytes) + "\n"); }
Piece newline() { return text("\n"); }
Piece colour(int fg, int bg) { return Piece{Piece::Kind::Colour, {}, fg + 16 * bg}; }
Piece key() { return Piece{Piece::Kind::Key, {}}; }
Piece read(ReadKind kind) {
    Piece p{Piece::Kind::Read, {}};
    p.read = kind;
    return p;
}
Piece clear() { return Piece{Piece::Kind::Clear, {}}; }
Piece pause() { return Piece{Piece::Kind::Pause, {}}; }
Piece paras(int n) { return Piece{Piece::Kind::Paragraphs, {}, n}; }
Piece until(std::string bytes) { return Piece{Piece::Kind::Until, std::move(bytes)}; }
Piece some_text() { return Piece{Piece::Kind::Some, {}}; }
Piece find(std::vector<Piece> pieces) {
    Piece p{Piece::Kind::Find, {}};
    p.pieces = std::move(pieces);
    return p;
}

Route para(const std::string& bytes) { return {text(bytes), key(), newline()}; }
Piece punk() { return text(std::string(80, '-')); }
Route checkpoint() { return {colour(14), line(fixture::shared_string("game_texts", "autosave")), key(), colour(15)}; }

Route operator+(Route a, const Route& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
Route operator+(Route a, const Piece& b) {
    a.push_back(b);
    return a;
}

namespace {

// A place in the events: the event, and the byte within a text event.
struct Cursor {
    // A pointer and not a reference, so that a cursor can be assigned from its probe.
    const std::vector<ConsoleEvent>* list;
    std::size_t event = 0;
    std::size_t byte = 0;

    bool at_end() const { return event >= list->size(); }
    const ConsoleEvent& here() const { return (*list)[event]; }
    bool at_text() const { return !at_end() && here().kind == ConsoleEvent::Kind::Text; }
    void step_event() {
        ++event;
        byte = 0;
    }
    // Consumes one byte of text; false if there is none here.
    bool take_byte(char& c) {
        if (!at_text()) return false;
        c = here().text[byte];
        // Moves on with the last byte, so the cursor never rests behind the end of a text and
        // at_end holds as soon as the last event is used up. This needs text events of at least
        // one byte.
        if (++byte == here().text.size()) step_event();
        return true;
    }
    // Consumes the bytes exactly as they stand (across text events that
    // follow one another, which the recorder joins anyway).
    bool take_text(const std::string& bytes) {
        // Works on a copy, so text that differs halfway leaves the cursor where it was.
        Cursor probe = *this;
        for (char want : bytes) {
            char c;
            if (!probe.take_byte(c) || c != want) return false;
        }
        *this = probe;
        return true;
    }
};

std::string show_kind(ConsoleEvent::Kind k) {
    switch (k) {
    case ConsoleEvent::Kind::Text: return "text";
    case ConsoleEvent::Kind::Colour: return "colour";
    case ConsoleEvent::Kind::Key: return "key wait";
    case ConsoleEvent::Kind::Clear: return "screen clear";
    case ConsoleEvent::Kind::Pause: return "pause";
    case ConsoleEvent::Kind::Read: return "read";
    }
    return "?";
}

std::string describe(const Piece& p) {
    switch (p.kind) {
    case Piece::Kind::Text: return "text \"" + p.text + "\"";
    case Piece::Kind::Colour:
        return "colour " + std::to_string(p.number & 15) + " on " + std::to_string(p.number >> 4);
    case Piece::Kind::Key: return "key wait";
    case Piece::Kind::Read: return std::string("read of ") + read_kind_name(p.read);
    case Piece::Kind::Clear: return "screen clear";
    case Piece::Kind::Pause: return "pause";
    case Piece::Kind::Paragraphs: return std::to_string(p.number) + " narration paragraph(s)";
    case Piece::Kind::Until: return "anything up to \"" + p.text + "\"";
    case Piece::Kind::Some: return "some text";
    case Piece::Kind::Find: {
        std::string r = "anything up to";
        for (const Piece& q : p.pieces) r += " [" + describe(q) + "]";
        return r;
    }
    }
    return "?";
}

// The events from the cursor on, in a readable form, for a message.
std::string show_from(const Cursor& at, std::size_t limit = 600) {
    std::string r;
    for (std::size_t i = at.event; i < at.list->size() && r.size() < limit; ++i) {
        const ConsoleEvent& e = (*at.list)[i];
        switch (e.kind) {
        // Only the first event can be partly consumed; later ones are shown from their start.
        case ConsoleEvent::Kind::Text: r += e.text.substr(i == at.event ? at.byte : 0); break;
        case ConsoleEvent::Kind::Colour:
            r += "{" + std::to_string(e.attribute & 15) + "/" + std::to_string(e.attribute >> 4) + "}";
            break;
        case ConsoleEvent::Kind::Read: r += std::string("{read ") + read_kind_name(e.read) + "}"; break;
        default: r += "{" + show_kind(e.kind) + "}"; break;
        }
    }
    // The loop checks the limit only between events, so one long text can overshoot it and is cut
    // here.
    if (r.size() > limit) r = r.substr(0, limit) + "...";
    return at.at_end() ? "(the end of the events)" : r;
}

bool take_event(Cursor& c, ConsoleEvent::Kind kind) {
    // Text is refused because it has to be consumed through the byte position. Colours and reads
    // carry a value that this doesn't compare, so match checks those itself.
    if (c.at_end() || c.here().kind != kind || (kind == ConsoleEvent::Kind::Text)) return false;
    c.step_event();
    return true;
}

// One narration paragraph: non-empty text, a key wait, a line end.
bool take_paragraph(Cursor& c) {
    Cursor probe = c;
    if (!probe.at_text()) return false;
    // A colour or any other event between the text and the key wait makes the next check fail. The
    // line end after the key is taken alone, so the rest of that text can open the next paragraph:
    // "A", key, "\nB", key, "\n" counts as two.
    probe.step_event();  // the whole text event up to the key wait
    if (!take_event(probe, ConsoleEvent::Kind::Key)) return false;
    if (!probe.take_text("\n")) return false;
    // The text must be the paragraph alone: it began where the cursor is.
    if (c.here().text.size() - c.byte == 0) return false;
    c = probe;
    return true;
}

std::string match(Cursor& c, const Route& route, bool whole);

// Moves the cursor past the first place from it on where the pieces match.
bool find_pieces(Cursor& c, const Route& pieces) {
    for (Cursor probe = c;;) {
        Cursor attempt = probe;
        if (match(attempt, pieces, false).empty()) {
            c = attempt;
            return true;
        }
        if (probe.at_end()) return false;
        char skipped;
        if (!probe.take_byte(skipped)) probe.step_event();
    }
}

std::string match(Cursor& c, const Route& route, bool whole) {
    for (std::size_t i = 0; i < route.size(); ++i) {
        const Piece& p = route[i];
        const Cursor before = c;
        bool ok = true;
        switch (p.kind) {
        case Piece::Kind::Text: ok = c.take_text(p.text); break;
        case Piece::Kind::Colour:
            ok = !c.at_end() && c.here().kind == ConsoleEvent::Kind::Colour && c.here().attribute == p.number;
            if (ok) c.step_event();
            break;
        case Piece::Kind::Key: ok = take_event(c, ConsoleEvent::Kind::Key); break;
        case Piece::Kind::Clear: ok = take_event(c, ConsoleEvent::Kind::Clear); break;
        case Piece::Kind::Pause: ok = take_event(c, ConsoleEvent::Kind::Pause); break;
        case Piece::Kind::Read:
            ok = !c.at_end() && c.here().kind == ConsoleEvent::Kind::Read && c.here().read == p.read;
            if (ok) c.step_event();
            break;
        case Piece::Kind::Paragraphs:
            for (int n = 0; ok && n < p.number; ++n) ok = take_paragraph(c);
            break;
        case Piece::Kind::Some:
            ok = c.at_text();
            if (ok) c.step_event();
            break;
        case Piece::Kind::Until: {
            ok = false;
            for (Cursor probe = c; !probe.at_end();) {
                Cursor attempt = probe;
                if (attempt.take_text(p.text)) {
                    c = attempt;
                    ok = true;
                    break;
                }
                char skipped;
                if (!probe.take_byte(skipped)) probe.step_event();
            }
            break;
        }
        case Piece::Kind::Find: ok = find_pieces(c, p.pieces); break;
        }
        if (!ok) {
            std::string context;
            for (std::size_t k = i >= 3 ? i - 3 : 0; k < i; ++k) context += "\n    " + describe(route[k]);
            return "piece " + std::to_string(i) + " expected: " + describe(p) + "\n  after:" + context +
                   "\n  found: " + show_from(before);
        }
    }
    if (whole && !c.at_end()) return "the route is over, but the events go on: " + show_from(c);
    return "";
}

// Looks inside one text event at a time, so text broken by a colour or key wait isn't found. The
// cursor stands on the first byte of the text found, which the route must therefore match too.
Cursor find_text(const std::vector<ConsoleEvent>& events, const std::string& from_text, bool& found) {
    Cursor c{&events};
    found = false;
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (events[i].kind != ConsoleEvent::Kind::Text) continue;
        const std::size_t at = events[i].text.find(from_text);
        if (at == std::string::npos) continue;
        c.event = i;
        c.byte = at;
        found = true;
        break;
    }
    return c;
}

}  // namespace

std::string mismatch(const std::vector<ConsoleEvent>& events, const Route& route, bool whole) {
    Cursor c{&events};
    return match(c, route, whole);
}

std::string mismatch_from(const std::vector<ConsoleEvent>& events, const std::string& from_text,
                          const Route& route, bool whole) {
    bool found = false;
    Cursor c = find_text(events, from_text, found);
    if (!found) return "no text \"" + from_text + "\" in the events";
    return match(c, route, whole);
}

int paragraphs_after(const std::vector<ConsoleEvent>& events, const std::string& from_text) {
    bool found = false;
    Cursor c = find_text(events, from_text, found);
    // Sets a missing text apart from one that is there but opens no paragraph, which gives 0.
    if (!found) return -1;
    int n = 0;
    while (take_paragraph(c)) ++n;
    return n;
}

}  // namespace golden
