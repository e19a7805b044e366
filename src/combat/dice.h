#pragma once
// The game's only dice. The game's own source seeds the C library's
// generator from the calendar clock in whole seconds before every throw and
// takes its first value, so all throws made within one second come from one
// and the same value. Tests and the route explorer put their own source in.

#include <cstdint>

class Platform;

// What a throw decides: the course of a battle or a scripted fight, a turn
// of the story itself (a coin toss of a chapter), or the loading tip. The
// game's own dice treat them all alike; a tool driving the game can tell the
// story's chances from the battles'.
enum class Draw { Battle, Story, Tip };

class DiceSource {
public:
    virtual ~DiceSource() = default;
    // The raw value of one throw (0 to RAND_MAX).
    virtual int next_value(Draw draw) = 0;
};

// srand(the clock's second), then rand(): the game's dice.
class ClockDice final : public DiceSource {
public:
    explicit ClockDice(Platform& platform) : platform_(platform) {}
    int next_value(Draw draw) override;

private:
    Platform& platform_;
};

// The value that the C library's generator gives first after seeding with
// the second; what ClockDice throws within that second.
int first_value_of_second(std::int64_t second);

// A whole number from a to b - 1 (a when there is no range).
int random(DiceSource& dice, int a, int b, Draw draw = Draw::Battle);
// 0 or 1; 1 means "it happens".
int random_miss(DiceSource& dice, Draw draw = Draw::Battle);
