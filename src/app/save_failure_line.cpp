#include "app/save_failure_line.h"

namespace {

std::string reason(const SaveFailure& failure) {
    switch (failure.problem) {
    case SaveProblem::NoSpace: return "на диске нет места";
    case SaveProblem::ReadOnly: return "диск только для чтения";
    case SaveProblem::NoPermission: return "запись в " + failure.file + " запрещена";
    case SaveProblem::NotAFile: return failure.file + " — не обычный файл";
    case SaveProblem::Taken: return failure.file + " — чужой файл";
    case SaveProblem::Other: return "ошибка записи " + failure.file;
    case SaveProblem::FolderGone: return "папка удалена";
    }
    return "ошибка записи " + failure.file;
}

}  // namespace

std::string save_failure_line(const SaveFailure& failure) {
    if (failure.problem == SaveProblem::FolderGone)
        return "Игра не сохранена: папка удалена. Что с прежним сохранением, неизвестно.";
    return "Игра не сохранена: " + reason(failure) + ". " +
           (failure.old_files_whole ? "Прежнее сохранение цело." : "Сохранение могло испортиться.");
}

std::string load_failure_line(const UnreadFile& file) {
    switch (file.problem) {
    case SaveProblem::NoPermission: return "Сохранение не загружено: нет доступа к " + file.name + ".";
    case SaveProblem::Taken: return "Сохранение не загружено: " + file.name + " занят другой программой.";
    default: break;
    }
    return "Сохранение не загружено: " + file.name + " не читается.";
}

std::string unsettled_save_line(const SaveFailure& failure) {
    return "Сохранение не закончено, в силе прежнее: " + reason(failure) + ".";
}
