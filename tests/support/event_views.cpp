/*
 * Cuts recorded console events down to the part a test looks at; when nothing matches, all but
 * after_last_clear return an empty result.
 */
#include "support/event_views.h"

#include <cstddef>

namespace golden {

std::vector<ConsoleEvent> after_loading(const std::vector<ConsoleEvent>& events) {
    // The loading screen ends at the second clear; with fewer than two the result is empty.
    int clears = 0;
    for (std::size_t i = 0; i < events.size(); ++i)
        if (events[i].kind == ConsoleEvent::Kind::Clear && ++clears == 2)
            return std::vector<ConsoleEvent>(events.begin() + static_cast<std::ptrdiff_t>(i) + 1, events.end());
    return {};
}

std::vector<ConsoleEvent> after_last_clear(const std::vector<ConsoleEvent>& events) {
    // Without a clear this stays 0 and every event is returned.
    std::size_t from = 0;
    for (std::size_t i = 0; i < events.size(); ++i)
        if (events[i].kind == ConsoleEvent::Kind::Clear) from = i + 1;
    return {events.begin() + static_cast<std::ptrdiff_t>(from), events.end()};
}

std::string before_key(const std::vector<ConsoleEvent>& events, int n) {
    int k = 0;
    for (std::size_t i = 0; i < events.size(); ++i) {
        // k grows only on key events, so n counts from 1.
        if (events[i].kind != ConsoleEvent::Kind::Key || ++k != n) continue;
        if (i == 0 || events[i - 1].kind != ConsoleEvent::Kind::Text) return "";
        const std::string& t = events[i - 1].text;
        // Keeps only what follows the last line end: "a\nb?" gives "b?", and a text ending in a
        // line end gives "".
        const std::size_t end = t.rfind('\n');
        return end == std::string::npos ? t : t.substr(end + 1);
    }
    return "";
}

std::string event_with(const std::vector<ConsoleEvent>& events, const std::string& bytes) {
    for (const ConsoleEvent& e : events)
        if (e.kind == ConsoleEvent::Kind::Text && e.text.find(bytes) != std::string::npos) return e.text;
    return "";
}

}  // namespace golden
