"""The Linux build in a pseudo-terminal, played the way a player would: every
question is answered only once it is on the screen, every key wait gets one
key press once the terminal waits for a key, every battle turn is answered as
its zone prompt appears, every powder offer as it comes.

Two games are played side by side (both spend most of their time in the
separators, so they share the clock well):

- a new game in an empty folder, through all fifteen chapters to the credits
  and the closing pause, as the creator (the name Vuviviz), whose 99999 HP no
  battle can take; the route avoids every scripted death (the fall on the
  stones would kill even him) and ends in the prison ending;
- a swordsman loaded at the checkpoint of chapter 6, played to the
  checkpoint of chapter 11. He heals to his cap after every block, so he
  reaches every checkpoint with 240 HP.

Each game runs on a fixed clock that moves one second before every answer
and key (FixedClock), so its dice are the same on every run. The checks
still hold for any throws: how long the battles last, how much the creator
has left, how many units of powder the swordsman needs and whether the two
random encounters of chapter 10 come are taken from the output, everything
else from how the story goes. The clock's first second is chosen once: a
second that let the swordsman die in the hydroponi's fight (which his 240 HP
survive for nearly every throw) would fail the same way on every run.
"""

import tempfile
import threading
import time
import unittest
from pathlib import Path

from tests import constants
from tests.e2e.e2e_support import (
    require_linux_build,
    DARK_CYAN, DARK_RED, FIRST_SECOND, LINUX_EXE, LOAD_QUESTION, NEW_GAME_QUESTION, PAUSE_MESSAGE,
    TIPS, WHITE, YELLOW, FixedClock, sgr, write_checkpoint,
)
from tests.e2e.story_driver import (
    IN_TERMINAL, Answer, Chapters, Expect, HealOnceIn, HealToCap, Player, Prompts,
    StoryPty, extra_inventory_file, files_in, hp_chain, plain_text, play, powder_offers,
)

LIGHT_RED = sgr(91)
DARK_GREEN = sgr(32)
GREY = sgr(37)
DARK_BLUE = sgr(34)

P = Prompts(IN_TERMINAL, coloured=True)
u = IN_TERMINAL


def text(t, colour=None, after=None):
    return Expect(P.text(t, colour, after), t)


def ask(t, reply):
    """A question in dark cyan, white again, the reader's blank."""
    return Answer(P.question(t, DARK_CYAN, WHITE), reply, t)


def ask_cyan(t, reply):
    """A question typed in dark cyan."""
    return Answer(P.typed_in_cyan(t, DARK_CYAN), reply, t)


def ask_plain(t, reply):
    return Answer(u(t), reply, t)


def backpack(names):
    return text("".join("В ячейке №%d%s\n" % (i, n) for i, n in enumerate(names, 1)))


AUTOSAVE = text(constants.AUTOSAVE + "\n", YELLOW)
SAVE_FILES = constants.SAVE_FILES


def lines(*ids):
    return b"".join(b"%d\n" % i for i in ids)


# --- The whole game ----------------------------------------------------------------

CREATOR = "Vuviviz"
CREATOR_HP = 99999

PRISON_ENDING = ("Ворвавшись в город и добежав до лавки выяснил что Хёрк в тюрьме!"
                 "Поспешив туда, через город что мрачнее чем обычно, вступил в бой со стражниками!"
                 "Пытаясь ворваться в темницу убивая стражников на пути наш Герой умирает."
                 "А на следующий день Хёрка выпустили за взятку и дело его процветало "
                 "ещё много-много лет...")


def closing_lines(deaths):
    """The closing lines after every ending, up to the pause."""
    return (u("\n\t\t\t\tКонец!\n") + DARK_RED + u("Вы умерли:%dраз(a)\n" % deaths) + WHITE
            + u("\n\t\t\t\t\n\t\t\t\tПрограммист:Vuviviz.\n\t\t\t\tСценарист:OrU.\n"
                "\t\t\t\tСпециальная благодарность:\n")
            + DARK_BLUE + u("\t\t\t\tТестировщику Тимеку.\n") + WHITE + u(PAUSE_MESSAGE))


def whole_game_route():
    sheet = (DARK_CYAN + u("Cтаты героя:\n") + WHITE
             + u("HP:99999\nЗащита у Вас:99999\n"
                 "Вы Создатель,ничто не истинно перед Вашим могуществом.\n\n")
             + DARK_CYAN + u("Екипировка:\n") + WHITE
             + u("В ячейке №1 Пусто\nВ ячейке №2 Пусто\nВ ячейке №3 Пусто\nВ ячейке №4 Пусто\n\n")
             + DARK_CYAN + u("Доп.Инвентарь:\n") + WHITE
             + u("В ячейке №1 Пусто|Кол:0\nВ ячейке №2 Пусто|Кол:0\nВ ячейке №3 Пусто|Кол:0\n\n")
             + LIGHT_RED + u("ПОСЛЕ СМЕРТИ ИГРА АВТОМАТИЧЕСКИ ЗАКРЫВАЕТСЯ И ВАМ НУЖНО ЗАЙТИ "
                             "ЗАНОВО И ЗАГРУЗИТСЯ С СОХРАНЕНИЯ...\n") + WHITE)
    return [
        ask(NEW_GAME_QUESTION, "y"),
        # Chapter 1: the creator gets no class question and no weapon.
        text("\t\t\t <Первый этап:Начало пути...>\n", YELLOW, WHITE),
        ask_plain(constants.NAME_QUESTION, CREATOR),
        text("Вы истинный Бог и создатель этого мира,Ваша сила безгранична", DARK_RED),
        Expect(sheet, "the hero sheet and the warning"),
        ask_plain(constants.MODE_QUESTION, "1"),
        text("Но это раньше,сейчас есть и другие способы..."),
        # The hopeless fight is played through its prompts on the way.
        text("-Да,нет.Меня ограбили,ничего серьезного.Ты мне поможешь?-с надеждой спросил "
             "\n%s.\n" % CREATOR),
        text("-Для кого-то наркотик,для кого-то яд,для кого-то средство последнего шанса(+HP)."),
        text("-Догадался,ну не об этом сейчас.Хочешь помогу?..(y/n):", DARK_CYAN),
        Answer(u("\n" + "-" * 80) + WHITE + b" ", "n", "the guard's offer"),
        text("-Ах,ну и ладно.Всё не мешай мне работать,увидимся!- он ‘дружески’ оттолкнул Вас "
             "от себя. Герой в недоумении продолжил свой путь..."),
        AUTOSAVE,
        # Chapter 2: stand in the goblins' way, the left door, along the edge.
        text("\t\t\t<Второй этап:Путь к чертогам...>\n", YELLOW, WHITE),
        text("Звуки всё ближе и ближе..."),
        ask("Встать у них на пути(y/n)?:", "y"),
        text("Вы решаете наказать грязных воров!\n"),
        text("Порошок кончился!\n"),
        text("Осматривая вещи герой находит несколько весьма забавных вещиц-\n"
             "Золотые и серебряные украшения,фигурку Код`ера,кожаную папку,связку ржавых "
             "ключей,факел и два мешочка Р`льеха\n"
             "В папке лежали штук 7 грамот Сынов Марса на имя разных людей,некоторые из имён "
             "были Вам знакомы.\n"),
        ask("Показать инвентарь:(y/n)", "y"),
        backpack([" Ржавые ключи"] + [" Пусто"] * 5),
        Expect(u("Когда они пошли проверить откуда звук.Герой внезапно выскочил из нычки и ")
               + sgr(91, 42) + u("зарубилгоблинов как свиней!\n") + WHITE, "the sentries"),
        text("Герой вошёл в комнату."),
        ask("1-Осмотреть шкаф/2-осмотреть пол/3-пройти в дверь слева:", "3"),
        text("Герой прошёл в дверь слева..."),
        text("Опасно обходить по краю!.."),
        ask("Герой...(1-обошёл по краю/2-Перепрыгнул)\n", "1"),
        text("Пройдя пару шагов слева от себя он увидел сундук,а справа-проход."),
        ask("Открыть сундук(y/n):", "y"),
        text("В сундуке вы видете флягу и разный мусор.\n"),
        ask("Положить флягу в инвентарь(y/n):", "y"),
        text("Посе чего зашагали в сторону прохода справа.\n"),
        AUTOSAVE,
        # Chapter 3: search the corpses, keep the bastard, leave the copper flask.
        ask_cyan("Осмотреть трупы на столах(y/n):", "y"),
        text("На одном из трупов Герой находит:мини-Бастард"),
        ask("Положить в инвентарь(y/n):", "y"),
        backpack([" Ржавые ключи", " Пустая фляга", " Мини-Бастард"] + [" Пусто"] * 3),
        text("Обыскав тело Г`хаша герой нашёл ", None, YELLOW),
        text("ОЧЕРЕДНУЮ ПУСТУЮ ФЛЯГУ\n", None, WHITE),
        text("Одна медная,другая бронзовая\n"),
        ask("Взять медную?(y/n):", "n"),
        AUTOSAVE,
        # Chapter 4: talk, and give the sword for the book.
        text("НЕКОЕ ПОДОБИЕ АРХИВА\n", YELLOW, WHITE),
        text("Самый седой из них встал из-за стола:"),
        ask_cyan("Убить или продолжить диалог(y-убить/n-продолжить диалог)?:", "n"),
        ask("1)Дать мечь,забрать книгу и пойти дальше.\n"
            "2)Забрать книгу,убить всех и проверить содержимое сундуков.\n"
            "3)Отказаться от сделки и просто пройти дальше.\n", "1"),
        text("Герой протянул меч старому гоблину,выхватил книгу и пошёл в следущую комнату"),
        AUTOSAVE,
        # Chapter 5: the ghash is alive; the flask of fire mixture.
        ask("1-Проверить жив или нет.\n2-Осмотреть труп.\n", "1"),
        text("И СВОРАЧИВАЕТЕ УБЛЮДКУ ШЕЮ.\n", sgr(32, 101), WHITE),
        text("Обыскав его,находите полную флягу горючей смеси.НАКОНЕЦ-ТО!!!Осталось только "
             "отнести охотнику...или нет...\n"),
        AUTOSAVE,
        # Chapter 6: keep the flask; the tavern; the brawl; Del.
        ask("Выполнить просьбу охотника(y/n):", "n"),
        text("Герой решил не выполнять просьбу,оставить флягу себе и отправится в трактиръ"),
        text("\t\t\t\t<<Трактиръ 'Моржовый ХерЪ'>>\n", YELLOW, WHITE),
        text("-Привет,Мол.А это кто с тобой?-заговорил первый силует."),
        text("-Привет,Гарри.Долго Вас не было.Это мой друг %s-сказала воительница.\n"
             "-Здравствуй,%s-поприветствовал Гарри.\n" % (CREATOR, CREATOR)),
        text("-Добро,но не много."),
        text("\t\t\t\tБИТВА С БУХИМ УРОДОМ\n", DARK_CYAN, WHITE),
        Expect(u("\t" * 7) + LIGHT_RED + u("Бухая скотина мертва!\n") + WHITE, "the drunk down"),
        text("Вы протягивате Епигон и он записывает информацию о неких Кализах\n", GREY, WHITE),
        AUTOSAVE,
        # Chapter 7: go to the meeting.
        text("Правильно ли Вы поступаете?"),
        ask_cyan("1-Идти.\n2-Не идти.\n", "1"),
        Expect(WHITE + u("\t\t\t\t") + YELLOW + u("<<Встреча>>\n") + WHITE, "<<Встреча>>"),
        AUTOSAVE,
        # Chapter 8: wait for the wolves (three of them).
        text("-О,ты уже тут.Привет %s-поприветсвовал Вилл,когда они подошли к Герою. \n"
             % CREATOR),
        Expect(u("\t\t\t\t") + YELLOW + u("<<Путь в лес>>\n") + WHITE, "<<Путь в лес>>"),
        text("Внезапно из леса выбежали волки на запах еды..."),
        ask("Как поступит герой?:\n1)Ринуться на них и попытаться напугать. \n"
            "2)Остаться на месте и ждать,пока они приблизяться.\n"
            "3)Взять дрын из костра и побежать на них.\n", "2"),
        text("Герой встал в позицию для боя ожидая пока они подойдут...\n"),
        text("Схватка с волками была напряженной,но Герою удалось избежать смерти...Оставшиеся "
             "волки решили отступить"),
        AUTOSAVE,
        # Chapter 9: no questions; the hydroponi and Harry.
        text("В кармане находите два забытых пакетика Р`льеха"),
        text("\t\t\t\t<<Cледующий день>>\n", YELLOW, WHITE),
        text("-Не смей приближаться ко мне!\n", LIGHT_RED),
        text("Вскрыл брюхо Гидропони,по запаху понял что мясо не очень подходит в пищу,а в "
             "желудке нашел три мишочка Р`льеха."),
        text("-Эй,там в кустах твой друг.Глянь,не сдох он там.-крикнул Виллу %s\n" % CREATOR),
        AUTOSAVE,
        # Chapter 10: the flask lights the torches; the kaliz; the edge of the Forest.
        text("\t\t\t  <Третий этап:В лесу злобы...>\n", YELLOW, WHITE),
        text("Следующий шест воткнут в землю..."),
        text("Еще один..."),
        text("И еще один…"),
        text("-Смотри %s.Что это там?-неожиданно крикнула Мол, освещая землю перед собой "
             "факелом.\n" % CREATOR),
        text("Кализ,если судить по Эпигону. \n", YELLOW),
        text("\n%s " % CREATOR),
        text("Но если бы всё было так просто."),
        text("Подойдя к пеньку на опушке вы видите несколько мешочков порошка...\n"),
        AUTOSAVE,
        # Chapter 11.
        text("\t\t\t  <Четвёртый этап:Горы Вспак...>\n", YELLOW, WHITE),
        text("Внезапно на вас напало полчище кроликов!\n", LIGHT_RED, WHITE),
        text("\n-подумал про себя %s и лег возле нее чавкая куском мяса." % CREATOR),
        text("-Хватит разговоров!"),
        AUTOSAVE,
        # Chapter 12: nothing for the creator but the four closing paragraphs.
        AUTOSAVE,
        # Chapter 13: fight the kumars, the left passage, send the stranger away.
        text("\n%s и двинулся в сторону тёмного коридора безумных гор." % CREATOR),
        ask("Одно из двух:бежать или драться?(1/2):", "2"),
        ask_cyan("Куда пойти(влево/вправо)(1/2):\n", "1"),
        text("-Эй,ты!Да ты,тот кто это читает!", DARK_GREEN),
        ask("1)Остаться здесь и тут же помочь с проблемой незнакомцу.\n"
            "2)Пройти в другую комнату и там 'поговорить'.\n"
            "3)Отказать в помощи и послать куда-подальше!\n", "3"),
        text("Он уходит!Но проходит минут 20-30 и заходят стражники во всеоружии."),
        text("Обвинили в незаконной деятельности и заключили под стражу,прямо с рабочего места!!!"),
        text("Срок + конфискация имущества."),
        AUTOSAVE,
        # Chapter 14: the bhut, the chest, Moll, the way back.
        text("-Ну хватит об этом,пора возвращаться к Герою и его тян!-и после этих слов вы "
             "снова оказались в теле Героя.\n", DARK_GREEN, WHITE),
        text("Шаг в сторону двери..."),
        text("Ещё шаг..."),
        ask("1)Осмотреть и открыть сундук.\n2)Осмотреть шкафы и стол.\n", "1"),
        text("-Бац!- и вот сундук открыт.Осторожно откинув крышку Герой увидел штук 15 "
             "мешочков с Золотниками!"),
        ask("Убить её и забрать все деньги себе?(1-да,2-нет!):\n", "1"),
        text("\t\t\t<<Быстрый путь в город!>>\n<<Этап 1>>\n", YELLOW, WHITE),
        text("<<Этап 2>>\n", YELLOW, WHITE),
        text("По пути Вы находите немного Р`льеха\n"),
        text("<<Этап 3>>\n", YELLOW, WHITE),
        text("\t\t\t<<Город Нордост>>\n", YELLOW, WHITE),
        AUTOSAVE,
        # Chapter 15: Hörk is in prison, whatever the answer.
        text("-Ах ты сволочь!Мало того что хотел меня убить так еще и деньги за это получить "
             "хотел-громко крича предъявил свои слова Хёрку."),
        Answer(YELLOW + u("Перед Вами выбор,как поступит герой далее.Хотелось бы занять его "
                          "место?Рубить бабло и заниматься любым делом на твой вкус.Твоя "
                          "судьба зависит от твоего выбора.\n")
               + DARK_CYAN + u("Согласен с таким выбором?(y/n)") + WHITE + b" ", "y",
               "the offer to take Hörk's place"),
        Expect(YELLOW + u(PRISON_ENDING) + WHITE + closing_lines(0), "the prison ending"),
    ]


# Powder the story adds on the creator's route: (chapter, a text printed
# between the addition and the next offer, units).
WHOLE_GAME_POWDER = [
    (2, "связку ржавых ключей,факел и два мешочка Р`льеха", 2),       # the road
    (2, "Посе чего зашагали в сторону прохода справа.", 3),           # the chest
    (9, "В кармане находите два забытых пакетика Р`льеха", 2),
    (9, "а в желудке нашел три мишочка Р`льеха.", 3),                 # the hydroponi
    (10, "Подойдя к пеньку на опушке вы видите несколько мешочков порошка...", 2),
    (11, "БИТВА С ХОБГОБЛИНОМ", 3),                                   # after the rabbits
    (14, "БИТВА С БХУТОМ!", 2),
    (14, "Убить её и забрать все деньги себе?", 3),                   # after the chest
    (14, "По пути Вы находите немного Р`льеха", 2),
    (15, "Перед Вами выбор", 2),
]
HEALED_IN = (3, 9, 14)  # one unit at the first offer of these chapters


# --- From the checkpoint of chapter 6 to the checkpoint of chapter 11 ------------------

SWORDSMAN = "Ярослав"
SWORDSMAN_CAP = 240
# Kept the flask of chapter 1 and the keys, took the chest's flask, the
# bastard, the Epigon and the fire mixture: a full backpack.
CHECKPOINT_6 = dict(chapter=6, hero_class=2, hp=175, name=SWORDSMAN, reading_mode=1, dead=2,
                    backpack=(20, 21, 20, 3, 22, 23), equipment=(1, 0, 0, 0),
                    extra=((1, 30), (0, 0), (0, 0)))


def chapters_6_to_10_route():
    return [
        ask(NEW_GAME_QUESTION, "n"),
        ask(LOAD_QUESTION, "y"),
        text("Идёт загрузка...\n", YELLOW, WHITE),
        # Chapter 6: hand the flask over.
        ask("Выполнить просьбу охотника(y/n):", "y"),
        text("\t\t\t\t<<Лавка охотника>>\n", YELLOW, WHITE),
        text("-Оу,привет друг мой хороший!Флягу принес,а?-вновь поприветствовал торгаш."),
        text("-Ох,крепкая штука.Ты еще чего-то ждешь,г`а?"),
        text("Выйдя от Охотника,Герой отправился в трактиръ...\nПредмет удалён!\n\n"),
        text("\t\t\t\t<<Трактиръ 'Моржовый ХерЪ'>>\n", YELLOW, WHITE),
        text("-Привет,Гарри.Долго Вас не было.Это мой друг %s-сказала воительница.\n"
             "-Здравствуй,%s-поприветствовал Гарри.\n" % (SWORDSMAN, SWORDSMAN)),
        text("\t\t\t\tБИТВА С БУХИМ УРОДОМ\n", DARK_CYAN, WHITE),
        text("-Привет,друг.Не помешал?-войдя в комнату."),
        text("-О,привет.Куда пропал?Вчера тебя обыскались.-Сказал Дэл"),
        text("Вы протягивате Епигон и он записывает информацию о неких Кализах\n", GREY, WHITE),
        AUTOSAVE,
        # Chapter 7: 3 on the two-option menu goes to the meeting too.
        ask_cyan("1-Идти.\n2-Не идти.\n", "3"),
        Expect(WHITE + u("\t\t\t\t") + YELLOW + u("<<Встреча>>\n") + WHITE, "<<Встреча>>"),
        AUTOSAVE,
        # Chapter 8: the burning stick; no battle, and nothing to heal.
        text("-О,ты уже тут.Привет %s-поприветсвовал Вилл,когда они подошли к Герою. \n"
             % SWORDSMAN),
        ask("Как поступит герой?:\n1)Ринуться на них и попытаться напугать. \n"
            "2)Остаться на месте и ждать,пока они приблизяться.\n"
            "3)Взять дрын из костра и побежать на них.\n", "3"),
        text("Герой хватает полыхающий дрын и бежит на встречу волкам!"),
        text("Волки струсили,испугавшись пламени и отступили."),
        text("В ячейке №1 Р`льех|Кол:30\nВ ячейке №2 Пусто|Кол:0\nВ ячейке №3 Пусто|Кол:0\n"
             "Вам не нужен порошок!\n"),
        AUTOSAVE,
        # Chapter 9.
        text("В кармане находите два забытых пакетика Р`льеха"),
        text("\t\t\t\t<<Cледующий день>>\n", YELLOW, WHITE),
        text("а в желудке нашел три мишочка Р`льеха."),
        text("-Эй,там в кустах твой друг.Глянь,не сдох он там.-крикнул Виллу %s\n" % SWORDSMAN),
        AUTOSAVE,
        # Chapter 10: no flask any more, so the rabbits come first.
        text("\t\t\t  <Третий этап:В лесу злобы...>\n", YELLOW, WHITE),
        text("Вы нашли немного Рльеха...\n"),
        text("-Смотри %s.Что это там?-неожиданно крикнула Мол, освещая землю перед собой "
             "факелом.\n" % SWORDSMAN),
        text("\n%s " % SWORDSMAN),
        text("Подойдя к пеньку на опушке вы видите несколько мешочков порошка...\n"),
        AUTOSAVE,
        text("\t\t\t  <Четвёртый этап:Горы Вспак...>\n", YELLOW, WHITE),
    ]


CHAPTERS_6_TO_10_POWDER = [
    (9, "В кармане находите два забытых пакетика Р`льеха", 2),
    (9, "а в желудке нашел три мишочка Р`льеха.", 3),
    (10, "Вы нашли немного Рльеха...", 2),
    (10, "Подойдя к пеньку на опушке вы видите несколько мешочков порошка...", 2),
]


# --- Running both games -------------------------------------------------------------

class Run:
    """One game played to its end (or to the last step of its route)."""

    def __init__(self):
        self.error = None
        self.exit_status = None
        self.output = b""
        self.files = {}
        self.checkpoints = []
        self.sent = []
        self.seconds = 0.0
        self.attempts = 0


def play_on_a_fixed_clock(folder, route, healing, start_chapter, name, stop_when_done=False):
    """Plays the route in a pseudo-terminal on a fixed clock; gives the Run."""
    run = Run()
    clock = FixedClock(FIRST_SECOND)
    game = StoryPty(LINUX_EXE, folder, env=clock.env())
    try:
        player = Player(game, IN_TERMINAL, True, route, healing, start_chapter=start_chapter,
                        folder=folder, name=name)
        play([player], clock, stop_when_done=stop_when_done)
        if not stop_when_done:
            run.exit_status = game.wait_exit()
        run.checkpoints, run.sent = player.checkpoint_files, player.sent
    finally:
        run.output = game.output()
        game.close()
        clock.close()
    run.files = files_in(folder)
    return run


def play_whole_game(folder):
    return play_on_a_fixed_clock(folder, whole_game_route(), HealOnceIn(HEALED_IN), 1,
                                 "the whole game")


def play_chapters_6_to_10(folder):
    write_checkpoint(folder, **CHECKPOINT_6)
    return play_on_a_fixed_clock(folder, chapters_6_to_10_route(), HealToCap(SWORDSMAN_CAP), 6,
                                 "chapters 6 to 10", stop_when_done=True)


def in_background(target, *args):
    box = {}

    def work():
        started = time.monotonic()
        try:
            box["run"] = target(*args)
        except BaseException as e:  # handed to the test that waits for it
            box["error"] = e
        box["seconds"] = time.monotonic() - started

    thread = threading.Thread(target=work, daemon=True)
    thread.start()
    return thread, box


WHOLE_RUN_GUARD = 900.0

setUpModule = require_linux_build


class StoryTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory(prefix="tq-story-")
        root = Path(cls.tmp.name)
        (root / "new").mkdir()
        (root / "ch6").mkdir()
        cls.whole = in_background(play_whole_game, root / "new")
        cls.from6 = in_background(play_chapters_6_to_10, root / "ch6")

    @classmethod
    def tearDownClass(cls):
        for thread, _ in (cls.whole, cls.from6):
            thread.join(WHOLE_RUN_GUARD)
        cls.tmp.cleanup()

    def result(self, job):
        thread, box = job
        thread.join(WHOLE_RUN_GUARD)
        self.assertFalse(thread.is_alive(), "the game is still being played")
        if "error" in box:
            raise box["error"]
        return box["run"]

    def assert_absent(self, needle, text):
        at = text.find(needle)
        self.assertEqual(at, -1, "%r was printed: ...%r..." % (needle, text[max(0, at - 300):at + 100]))

    def assert_checkpoint_numbers(self, data, chapter, hero_class, hp):
        """outfile.txt: the chapter, the class and an HP that fits what the
        screen showed of it (exactly, unless a finishing blow hid the last
        wound)."""
        numbers = data.split(b" ")
        self.assertEqual(len(numbers), 3, data)
        self.assertEqual(numbers[:2], [b"%d" % chapter, b"%d" % hero_class], data)
        self.assertIn(int(numbers[2]), hp, data)
        if hp.exact():
            self.assertEqual(numbers[2], b"%d" % hp.low)

    def test_creator_plays_a_new_game_to_the_credits(self):
        run = self.result(self.whole)
        self.assertEqual(run.exit_status, 0)
        out = run.output
        text = plain_text(out, IN_TERMINAL)
        self.assert_absent("Неправильный ввод!", text)
        # The game waited once at the title and once at the pause, and both
        # were answered by a key press.
        self.assertEqual(text.count(PAUSE_MESSAGE), 1)
        self.assertTrue(text.endswith(PAUSE_MESSAGE + "\n"), text[-200:])

        chapters = Chapters(text, 1)
        self.assertEqual(len(chapters.autosaves), 14, "one checkpoint at the end of chapters 1-14")

        # The battles of the route, chapter by chapter, in order. The horde
        # and the goblin camp of chapter 10 are the dice's.
        ch10 = chapters.of(10)
        horde = "Внезапно на вас напало полчище кроликов!" in ch10
        camp = ("На опушке леса вы видете у костра несколько гоблинов и динохрестов.Они заметили "
                "вас, поднялись и готовы к бою") in ch10
        expected_battles = {
            1: [], 2: [1, 1, 1], 3: [1, 3, 1, 1], 4: [], 5: [1, 3, 3, 1], 6: ["drunk"], 7: [],
            8: [12, 12, 12], 9: [2, 13],
            10: [10, 7, 7, 7, 9] + [7, 7, 7] * horde + [1, 3, 3] * camp,
            11: [7, 7, 7, 1, 3], 12: [], 13: [15, 15, 15], 14: [5, 17, 2, 12, 12, 1, 1, 1],
            15: [],
        }
        for ch, kinds in expected_battles.items():
            self.assertEqual(chapters.battles(ch), kinds, "battles of chapter %d" % ch)
        # The flask lights the torches, so the first rabbits of chapter 10
        # (and their powder) stay away.
        self.assert_absent("Вы нашли немного Рльеха...", ch10)
        # The creator sees neither class branch of chapter 12.
        self.assert_absent("А вот и горы,наконец-то!", chapters.of(12))
        # The hopeless fight of chapter 1 was played through its prompts.
        self.assertGreaterEqual(chapters.of(1).count("Куда бить(1-в голову/2-в тело):"), 1)

        # Every powder offer showed what the story had given minus what was
        # taken, in slot 1; an empty slot says so and asks nothing.
        offers, powder_at = powder_offers(chapters, 2, 0, WHOLE_GAME_POWDER)
        self.assertEqual(len(offers), 1 + 1 + 1 + 1 + 2 + 3 + horde + camp + 2 + 1 + 5,
                         "one offer after every battle block and after the wolves")
        for ch, shown, expected, after in offers:
            self.assertEqual(shown, expected, "powder offered in chapter %d" % ch)
            if expected == 0:
                self.assertTrue(after.startswith("Порошок кончился!\n"), after)
        self.assertEqual(offers[0][1], 0, "no powder yet at the first block of chapter 2")
        heals = text.count("Пополнить ещё хп?(y/n):")
        self.assertEqual(heals, len(HEALED_IN))

        # The HP goes down in battle and up by 70 a unit, and each checkpoint
        # keeps the HP the hero has there.
        hp_at, faults = hp_chain(chapters, 2, CREATOR_HP)  # chapter 1's fight has its own pool
        self.assertEqual(faults, [])

        # The checkpoints, one after another, each written after its key.
        self.assertEqual(len(run.checkpoints), 14)
        bag = {2: (0, 0, 0, 0, 0, 0), 3: (21, 20, 0, 0, 0, 0), 4: (21, 20, 3, 0, 0, 0),
               5: (21, 20, 3, 22, 0, 0)}
        for number, files in enumerate(run.checkpoints, 2):
            with self.subTest(checkpoint=number):
                self.assertEqual(sorted(files), sorted(SAVE_FILES))
                self.assert_checkpoint_numbers(files["outfile.txt"], number, 4, hp_at[number])
                self.assertEqual(files["Name_hero.txt"], CREATOR.encode())
                self.assertEqual(files["outinventar.txt"],
                                 lines(*bag.get(number, (21, 20, 3, 22, 23, 0))))
                self.assertEqual(files["outeqipment.txt"], lines(0, 0, 0, 0))
                self.assertEqual(files["outdop_inv.txt"], extra_inventory_file(powder_at[number]))
                self.assertEqual(files["text_setting.txt"], b"1")
                self.assertEqual(files["DeadFile.txt"], b"0")

        # After the credits the files are those of the last checkpoint:
        # chapter 15 writes none.
        self.assertEqual(run.files, run.checkpoints[-1])
        hp = int(run.files["outfile.txt"].split()[2])
        self.assertTrue(0 <= hp < CREATOR_HP, hp)

    def test_swordsman_plays_from_checkpoint_6_to_checkpoint_11(self):
        run = self.result(self.from6)
        text = plain_text(run.output, IN_TERMINAL)
        self.assert_absent("Неправильный ввод!", text)
        # The loading screen shows one of the tips.
        self.assertEqual(sum(text.count(tip + "\n") for tip in TIPS), 1)

        chapters = Chapters(text, 6)
        self.assertEqual(len(chapters.autosaves), 5)
        ch10 = chapters.of(10)
        horde = "Внезапно на вас напало полчище кроликов!" in ch10
        camp = ("На опушке леса вы видете у костра несколько гоблинов и динохрестов.Они заметили "
                "вас, поднялись и готовы к бою") in ch10
        expected_battles = {
            6: ["drunk"], 7: [], 8: [], 9: [2, 13],
            10: [7, 7, 7, 10, 7, 7, 7, 9] + [7, 7, 7] * horde + [1, 3, 3] * camp,
        }
        for ch, kinds in expected_battles.items():
            self.assertEqual(chapters.battles(ch), kinds, "battles of chapter %d" % ch)
        # The flask was handed over once; chapter 10 finds none.
        self.assertEqual(text.count("Предмет удалён!"), 1)

        offers, powder_at = powder_offers(chapters, 6, 30, CHAPTERS_6_TO_10_POWDER)
        self.assertEqual(len(offers), 1 + 2 + 4 + horde + camp)
        for ch, shown, expected, _ in offers:
            self.assertEqual(shown, expected, "powder offered in chapter %d" % ch)
        # The brawl takes HP; the meeting sets the swordsman back to 240;
        # every block ends healed to the cap.
        hp_at, faults = hp_chain(chapters, 6, CHECKPOINT_6["hp"], cap=SWORDSMAN_CAP,
                                 resets={8: SWORDSMAN_CAP})
        self.assertEqual(faults, [])
        self.assertTrue(hp_at[7].exact() and hp_at[7].low < CHECKPOINT_6["hp"], hp_at[7])
        for number in (8, 9, 10, 11):
            self.assertEqual((hp_at[number].low, hp_at[number].high),
                             (SWORDSMAN_CAP, SWORDSMAN_CAP), "HP at checkpoint %d" % number)

        self.assertEqual(len(run.checkpoints), 5)
        for number, files in enumerate(run.checkpoints, 7):
            with self.subTest(checkpoint=number):
                self.assertEqual(sorted(files), sorted(SAVE_FILES))
                self.assert_checkpoint_numbers(files["outfile.txt"], number, 2, hp_at[number])
                self.assertEqual(files["Name_hero.txt"], SWORDSMAN.encode("utf-8"))
                self.assertEqual(files["outinventar.txt"], lines(20, 21, 20, 3, 22, 0))
                self.assertEqual(files["outeqipment.txt"], lines(1, 0, 0, 0))
                self.assertEqual(files["outdop_inv.txt"], extra_inventory_file(powder_at[number]))
                # A load writes neither the reading mode nor the death count.
                self.assertEqual(files["text_setting.txt"], b"1")
                self.assertEqual(files["DeadFile.txt"], b"2")
        self.assertEqual(run.checkpoints[-1]["outfile.txt"], b"11 2 240")
        # The powder of the road and of the stump is all there, less what was used.
        self.assertEqual(powder_at[11], 30 + 2 + 3 + 2 + 2 - text.count("Пополнить ещё хп?"))


if __name__ == "__main__":
    unittest.main()
