#include "support/ending_pieces.h"

#include <string>

#include "support/route_fixture.h"

namespace golden {

namespace {

const std::string tabs4 = "\t\t\t\t";

std::string told(const char* name) { return fixture::shared_string("chapter15_texts", name); }
std::string ending(const char* name) { return fixture::shared_string("endings_texts", name); }

}  // namespace

Route the_answer() { return {text(told("agree")), colour(15), text(" "), read(ReadKind::YesNo)}; }

Route prison_ending() {
    return {colour(14), text(ending("prison")), colour(15)};
}

Route guard_ending() {
    return {colour(14), some_text(), colour(14), some_text(), colour(4), line("Но!"), colour(14),
            text(ending("guard_last")), colour(15)};
}

Route closing(int deaths) {
    return Route{newline(),
                 line(tabs4 + told("the_end")),
                 colour(4),
                 line(told("died") + std::to_string(deaths) + told("times")),
                 colour(15),
                 newline()} +
           fixture::shared("endings_texts", "credits") + Route{pause(), some_text(), key(), newline()};
}

}  // namespace golden
