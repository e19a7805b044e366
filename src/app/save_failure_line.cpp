/*
 * Builds the player's line for a failed save from the kind of problem, the file named in the
 * failure and whether the old files are whole.
 */
#include "app/save_failure_line.h"

std::string save_failure_line(const SaveFailure& failure) {
    std::string why;
    switch (failure.problem) {
    case SaveProblem::NoSpace: why = "на диске нет места"; break;
    case SaveProblem::ReadOnly: why = "диск только для чтения"; break;
    case SaveProblem::NoPermission: why = "запись в " + failure.file + " запрещена"; break;
    case SaveProblem::NotAFile: why = failure.file + " — не обычный файл"; break;
    case SaveProblem::Other: why = "ошибка записи " + failure.file; break;
    // Returns a complete line, because the endings below state the fate of the old save, which is
    // unknown here.
    case SaveProblem::FolderGone:
        return "Игра не сохранена: папка удалена. Что с прежним сохранением, неизвестно.";
    }
    return "Игра не сохранена: " + why + ". " +
           (failure.old_files_whole ? "Прежнее сохранение цело." : "Сохранение могло испортиться.");
}
