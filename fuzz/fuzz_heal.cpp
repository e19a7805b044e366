// The heal offer driven by arbitrary keyboard input.
//
// Input layout (missing bytes read as zero):
//   byte 0        the hero class, modulo 6 (the tramp, the four classes and
//                 one class the game does not know)
//   bytes 1-4     the hero's HP, a little-endian 32-bit value (any at all)
//   bytes 5-19    the three extra-inventory slots, each an item id (one
//                 signed byte, so 1 is the powder) and a count (little-endian
//                 32-bit, any at all)
//   the rest      what the player types
//
// The offer reads a key for every unit of powder it spends, so it ends when
// the typed input does (as GameOver for lack of input) at the latest.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "harness.h"
#include "hero/heal.h"
#include "hero/hero.h"
#include "hero/items.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Header header(data, size);
    Hero hero;
    hero.hero_class = header.byte() % 6;
    const auto hp = static_cast<std::int32_t>(header.u32());
    ExtraInventory extra;
    for (dop_inventar& slot : extra.slots) {
        slot.id = static_cast<std::int8_t>(header.byte());
        slot.count = static_cast<std::int32_t>(header.u32());
    }
    const ExtraInventory before = extra;
    const std::int32_t cap = heal_cap(hero.hero_class);

    FuzzRun run(header.rest());

    std::int32_t healed = 0;
    const std::optional<GameEnd> end =
        run.run([&] { healed = extra.hill(run.session.con, hero, hp); });

    if (end) {
        // The offer only ever waits for the player; nothing else ends it.
        expect_end_among("the heal offer", *end, {EndKind::InputClosed});
        // A hero at or over the cap is never asked.
        if (hp >= cap) fail("a hero who needs no powder was asked about it", hp, cap);
    } else {
        // A hero at or over the cap is left alone; below it the powder only
        // ever adds HP, and never beyond the cap.
        if (hp >= cap && healed != hp) fail("a hero who needs no powder changed HP", hp, healed);
        if (hp < cap && (healed < hp || healed > cap)) fail("healed outside [HP, cap]", hp, healed);
    }
    // Powder is spent, never gained; a slot keeps its item or is emptied.
    for (int i = 0; i < dop_inventar_slots; ++i) {
        const dop_inventar& was = before.slots[i];
        const dop_inventar& now = extra.slots[i];
        if (now.count > was.count) fail("an extra-inventory count grew", was.count, now.count);
        if (now.id != was.id && now.id != 0) fail("a slot got another item", was.id, now.id);
    }
    // Healing is no death and no save.
    expect_no_trace(run, "the heal offer");

    run.check_screen();
    return 0;
}
