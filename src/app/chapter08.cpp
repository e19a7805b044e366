// Chapter 8: the march with the traders and Мол to the cliff by the sea, and
// the wolves that come out of the wood for the smell of the cooking.

#include "app/chapters.h"
#include "app/script.h"
#include "console/colors.h"

namespace {

// Walks the party to the cliff and turns one three-way answer into a deadly charge, a shorter
// fight or no fight at all. The text passages come first, how_to_meet_them() returns the answer,
// and chapter8() switches on it. Paths that come back share one heal() and the checkpoint for
// chapter 9. The charge turns the usual rule round: a hero who still has HP after its battles is
// killed by the story, so 0 HP is the way through.
const StoryStep chapter_start{8, "chapter 8 begins"};
const StoryStep wolves_charged{8, "the hero charges the wolves"};
const StoryStep pack_leader{8, "torn apart by the pack leader"};
const StoryStep charge_left_at_zero{8, "the charge leaves the hero at 0 HP"};
const StoryStep wolves_awaited{8, "the hero waits for the wolves"};
const StoryStep firebrand{8, "the burning stick scares the wolves off"};

void setting_off(Session& s) {
    // The greeting is put together from pieces so that the hero's name stands inside the sentence;
    // the last piece goes through line() to finish it.
    print(s, "-О,ты уже тут.Привет ");
    print(s, s.state.hero.name);
    line(s, "-поприветсвовал Вилл,когда они подошли к Герою. ");
    para(s, "-И тебе привет.Чего так долго? ");
    para(s, "-Стража задержала, - вздохнула Мол. - У всех подряд проверяют грамоты. Странно это всё.");
    para(s, "-Ну что, все готовы? - спросил Герой.");
    para(s, "Все дружно кивнули, ещё раз проверили свои пожитки, выкурили по трубке на дорожку и двинулись в путь.");
    key(s);
}

void the_road(Session& s) {
    tab4(s);
    colour(s, Yellow);
    line(s, "<<Путь в лес>>");
    rest(s);
    para(s, "Герой шагал навстречу неизвестности в компании, которая ему не очень-то нравилась.");
    para(s, "Каждый раз, покидая дом, он вспоминал одно школьное наставление.");
    para(s, "'Нужно искать хорошее в любой ситуации,и фокусироваться на этом'-говорил старый учитель.");
    para(s, "Вот и сейчас Герой поискал хорошее и нашёл: общество милой девушки да здешние пейзажи.");
    para(s, "К тому же в грамоту ляжет новая запись о подвиге, да ещё и при свидетелях.");
    para(s, "Так они и шли, горланя песни, благо слушать их было некому.");
    para(s, "Утро было росистое, а по обе стороны тракта тянулись крестьянские поля.");
    para(s, "За полями темнел лес, где Герой мальчишкой целыми днями пропадал на охоте. Теперь его изрядно вырубили под просеку для обозов в Нордост, и от пней на месте старых деревьев щемило сердце.");
    para(s, "То и дело попадались развалины домов, в которых когда-то жили селяне.");
    para(s, "И всё же природа здесь оставалась прекрасной: высокие дубы, буки и грабы тянулись к самому небу.");
    para(s, "Вечнозелёные поля кишели зверьём, а зверьё, как известно, приманивает хищников.");
    para(s, "К полудню путники вышли к крутому скалистому обрыву, под которым ворочалось холодное злое море.");
    para(s, "Здесь Герой настоял на привале: ноги гудели, а желудок давно требовал своего.");
    para(s, "Дул пронизывающий ветер, ярко светило солнце, а неподалёку шелестел берёзовый лесок, где хватало хвороста для растопки.");
    para(s, "Лагерь разбили у самой его опушки, и Герой сходил в лесок за берёстой.");
    para(s, "Он развёл костёр и принялся стряпать, предвкушая горячую похлёбку.");
    para(s, "Внезапно из леса выбежали волки на запах еды...");
}

// Returns the bare number and leaves its meaning to the switch in chapter8(), so the order of the
// menu lines has to match the cases there.
std::int32_t how_to_meet_them(Session& s) {
    colour(s, DarkCyan);
    line(s, "Как поступит герой?:");
    line(s, "1)Ринуться на них и попытаться напугать. ");
    line(s, "2)Остаться на месте и ждать,пока они приблизяться.");
    line(s, "3)Взять дрын из костра и побежать на них.");
    rest(s);
    return answer_123(s);
}

void charge_them(Session& s) {
    reach(s, wolves_charged);
    // The first battle's banner goes on the same line.
    print(s, "Герой побежал на них стараясь напугать,но ничего у него не вышло и это был бой на смерть...");
    // Five wolves against the three of wait_for_them(), with no HP test until the last bout is
    // over.
    for (int i = 0; i < 5; ++i) battle(s, EnemyKind::Wolf);
    // Winning is what kills here: a hero who ends the fifth bout on 35 HP goes into this block and
    // to death(), while one on 0 HP skips it and comes out to the heal() in chapter8().
    if (s.state.hero.hp > 0) {
        reach(s, pack_leader);
        colour(s, DarkRed);
        line(s, "Но через,буквально,полсекунды из леса выбежал вожак стаи и разорвал уставшего героя на куски.");
        rest(s);
        // The step after this block stands for the 0 HP case alone only as long as death() does
        // not return. If it ever did, a hero just torn apart would also reach that step and go on
        // to chapter 9.
        death(s, "torn apart by the pack leader");
    }
    // A hero on exactly 0 HP is not worth the leader's trouble.
    reach(s, charge_left_at_zero);
}

void wait_for_them(Session& s) {
    reach(s, wolves_awaited);
    line(s, "Герой встал в позицию для боя ожидая пока они подойдут...");
    // The number of bouts is fixed, and the HP is not read afterwards: whatever the third wolf
    // leaves is carried straight to the heal() in chapter8().
    for (int i = 0; i < 3; ++i) battle(s, EnemyKind::Wolf);
    para(s, "Схватка с волками была напряженной,но Герою удалось избежать смерти...Оставшиеся волки решили отступить");
}

void burning_stick(Session& s) {
    // The one choice without a battle, so the hero comes to heal() with the HP he brought into the
    // chapter.
    reach(s, firebrand);
    para(s, "Герой хватает полыхающий дрын и бежит на встречу волкам!");
    para(s, "Волки струсили,испугавшись пламени и отступили.");
}

}  // namespace

void chapter8(Session& s) {
    reach(s, chapter_start);
    setting_off(s);
    the_road(s);
    switch (how_to_meet_them(s)) {
    case 1:
        charge_them(s);
        break;
    case 2:
        wait_for_them(s);
        break;
    // Takes answer 3 and would take any other value besides 1 and 2, so an unexpected number leads
    // to the ending without a fight.
    default:
        burning_stick(s);
        break;
    }
    // Placed after the switch so that each path that returns gets it, even the one where nobody
    // was hurt, and before the checkpoint so that it still belongs to this chapter.
    heal(s);
    checkpoint(s, 9);
}
