#include "support/scripted_platform.h"

#include <iostream>

void ScriptedPlatform::set_attribute(int attribute) {
    std::cout << '{' << (attribute & 15) << '/' << ((attribute >> 4) & 15) << '}';
}

void ScriptedPlatform::wait_key() {
    ++keys;
    std::cout << "{key}";
    if (close_at_key != 0 && keys == close_at_key) exit_process(0);
}

void ScriptedPlatform::clear_screen() { std::cout << "{cls}"; }

void ScriptedPlatform::sleep_us(std::int64_t us) {
    sleeps.push_back(us);
    now_us += us;
}

std::int64_t ScriptedPlatform::steady_us() { return now_us; }

std::int64_t ScriptedPlatform::clock_seconds() {
    ++clock_reads;
    if (!second_queue.empty()) {
        const std::int64_t s = second_queue.front();
        second_queue.pop_front();
        return s;
    }
    return seconds;
}

void ScriptedPlatform::exit_process(int status) {
    std::cout.flush();
    throw ScriptedExit{status};
}

std::int64_t ScriptedPlatform::total_sleep_us() const {
    std::int64_t total = 0;
    for (std::int64_t s : sleeps) total += s;
    return total;
}
