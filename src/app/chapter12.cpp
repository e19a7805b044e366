// Chapter 12: the last miles to the mountains and the bear at the cave
// mouth. The rogue and the swordsman each see it their own way; the others
// only find what is left of it.

#include "app/chapters.h"
#include "app/script.h"
#include "console/colors.h"
#include "hero/hero.h"

namespace {

// Tells the approach and the bear by the hero's class, then joins all classes again at the cave.
// Two switches on the same field pick the scenes, so a swordsman or a rogue gets a matching pair
// as long as the class does not change between them. The swordsman fights the bear, the rogue
// finds powder and kills it without a battle, and the other classes only pass through two steps
// that print nothing.
const StoryStep chapter_start{12, "chapter 12: the approach to the mountains"};
const StoryStep swordsman_wood{12, "the swordsman passes the rat's head"};
const StoryStep rogue_wood{12, "the rogue climbs to his people's cache"};
const StoryStep no_wood{12, "the approach not told"};
const StoryStep swordsman_bear{12, "the swordsman fights the bear"};
const StoryStep rogue_bear{12, "the rogue's dagger kills the bear"};
const StoryStep no_bear{12, "the bear not told"};

constexpr const char* miles_left = "До гор оставалось версты три.";
constexpr const char* the_wood = "Дорога шла через самый обычный лесок: молодые деревца, кусты да несколько очень высоких дубов, чьи кроны терялись где-то в небе.";

void swordsman_in_the_wood(Session& s) {
    reach(s, swordsman_wood);
    paras(s,
          {miles_left, the_wood,
           "На одном из дубов, на высоте колена, была грубо вырезана крысиная голова, и срез ещё не успел потемнеть. Глядя на неё, Герой подумал, что люди здесь бывали, и совсем недавно.",
           "Но отвлекаться он не стал и, махнув рукой, зашагал дальше вместе со своей спутницей."});
}

void rogue_in_the_wood(Session& s) {
    reach(s, rogue_wood);
    paras(s,
          {"До гор оставалось версты три. Дорога шла через самый обычный лесок: молодые деревца, кусты да несколько очень высоких дубов, чьи кроны терялись где-то в небе.",
           "На одном из дубов, на высоте колена, была грубо вырезана крысиная голова. Герой сразу узнал этот знак и подумал, что его братва добралась даже сюда.",
           "-Подожди меня здесь, - бросил он Мол и полез на дерево, туда, где свои обычно устраивают схрон."});
    powder(s, 2);
}

void the_wood_by_class(Session& s) {
    switch (s.state.hero.hero_class) {
    case Swordsman: swordsman_in_the_wood(s); break;
    case Rogue: rogue_in_the_wood(s); break;
    // Reports a step although no text is shown, so that the silent path can be told apart from a
    // switch that was not run. A class added later lands here until it gets a case.
    default: reach(s, no_wood); break;
    }
}

// Shared by both bear scenes, so the two classes open on the same words.
constexpr const char* the_mountains_at_last = "А вот и горы,наконец-то!";

void swordsman_and_the_bear(Session& s) {
    reach(s, swordsman_bear);
    paras(s,
          {the_mountains_at_last,
           "Обойдя подножие, они поняли, что карабкаться наверх не придётся: между двух отвесных уступов темнела пещера, и из неё прямо на них выбежал чёрный медведь в ошейнике.",
           "Герой толкнул Мол в кусты, выхватил оружие и встал посреди тропы.",
           "-Ну давай, иди сюда, лохматый! - заорал он, дожидаясь, пока медведь добежит до него."});
    // The one battle of the chapter, and only for the swordsman. A rogue or a hero of another
    // class gets from chapter 11 to chapter 13 without a fight here.
    battle_block(s, {EnemyKind::Bear});
}

void rogue_and_the_bear(Session& s) {
    // Nothing but text follows this step: the thrown dagger settles the matter in the story, with
    // no battle and no change to the hero.
    reach(s, rogue_bear);
    // The same sentence as the swordsman's, broken after its "не ".
    paras(s,
          {the_mountains_at_last, "Обойдя подножие, они поняли, что карабкаться наверх не ",
           "придётся: между двух отвесных уступов темнела пещера, и из неё прямо на них выбежал чёрный медведь в ошейнике.",
           "Среагировав быстрее чем Мол успела понять всю опасность ситуации,метнул кинжал свой промеж глаз медведю!"});
}

void the_bear_by_class(Session& s) {
    switch (s.state.hero.hero_class) {
    case Swordsman: swordsman_and_the_bear(s); break;
    case Rogue: rogue_and_the_bear(s); break;
    default: reach(s, no_bear); break;
    }
}

void into_the_cave(Session& s) {
    // The rogue's thrown dagger is still in the bear's head.
    const bool dagger_in_the_bear = s.state.hero.hero_class == Rogue;
    paras(s,
          {dagger_in_the_bear
               ? "Герой выдернул кинжал из медвежьей башки, обтёр его о шкуру, и тут стало ясно, что зверь оказался у входа в пещеру не случайно: кто-то его здесь держал."
               : "Когда с медведем было покончено, стало ясно, что зверь оказался у входа в пещеру не случайно: кто-то его здесь держал.",
           "Ошейник, огромная чугунная миска у входа, подстилка из сена чуть поодаль.",
           "Кто-то кормил эту зверюгу и явно не хотел, чтобы в пещеру совались незваные гости.",
           "Герой и Мол зажгли факелы и вошли в пещеру. Внутри стоял затхлый дух, и было так жутко, что оба невольно притихли."});
}

}  // namespace

void chapter12(Session& s) {
    reach(s, chapter_start);
    the_wood_by_class(s);
    the_bear_by_class(s);
    into_the_cave(s);
    checkpoint(s, 13);
}
