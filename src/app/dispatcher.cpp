#include "app/chapters.h"
#include "app/game.h"
#include "app/session.h"
#include "console/prompts.h"

bool dispatch(Session& s, const ChapterTable& table) {
    if (s.state.chapter < 1 || s.state.chapter > last_chapter) return false;
    for (int n = s.state.chapter; n <= last_chapter; ++n) {
        s.state.chapter = n;
        table[static_cast<std::size_t>(n - 1)](s);
    }
    return true;
}

void run_game(Session& s) {
    title_screen(s);
    play_on(s);
}

void play_on(Session& s) {
    const bool played = dispatch(s);
    pause_game(s.con);
    end_game(s, GameEnd{played ? EndKind::StoryFinished : EndKind::BadCheckpoint});
}
