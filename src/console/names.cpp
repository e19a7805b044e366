// Names of the read kinds and end reasons, for reports and test failures.

#include "console/game_end.h"
#include "console/read_kind.h"

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// kind added without a name.
const char* read_kind_name(ReadKind kind) {
    switch (kind) {
    case ReadKind::None: return "none";
    case ReadKind::YesNo: return "y/n";
    case ReadKind::Menu: return "menu";
    case ReadKind::Zone: return "zone";
    case ReadKind::StoneMove: return "stone move";
    case ReadKind::Number: return "number";
    case ReadKind::Word: return "word";
    case ReadKind::HeroClass: return "class";
    case ReadKind::ReadingMode: return "reading mode";
    case ReadKind::HealChar: return "heal";
    }
    // Reached only by a value that matches no case, such as a cast integer; the caller still gets
    // a printable string, not null.
    return "?";
}

const char* end_kind_name(EndKind kind) {
    switch (kind) {
    case EndKind::StoryFinished: return "story finished";
    case EndKind::CountedDeath: return "counted death";
    case EndKind::UncountedDeath: return "uncounted death";
    case EndKind::BadCheckpoint: return "checkpoint outside 1-15";
    case EndKind::UnreadSave: return "save file unreadable";
    case EndKind::InputClosed: return "input closed";
    case EndKind::TerminalGone: return "terminal gone";
    case EndKind::Signal: return "signal";
    }
    return "?";
}
