#pragma once
// A save brought in from elsewhere (the browser page's "load a save"): the
// seven files are read by the game's own loaders, within the same bounds,
// and only a set that the game could have written itself is taken, as one
// set, by the same whole-or-nothing steps as a checkpoint. A refused set
// changes nothing.

#include <optional>
#include <string>

#include "save/save_store.h"

enum class ImportProblem {
    Missing,   // a file of the set was not offered
    TooLarge,  // longer than any the game writes or reads
    Damaged,   // not what the game writes there: text, too few numbers, a value out of range
    NotSaved,  // the store refused the set (its failure says why)
};

struct ImportRefusal {
    ImportProblem problem = ImportProblem::Damaged;
    std::string file;                   // the save file it concerns
    std::optional<SaveFailure> failure;  // for NotSaved
};

// Nothing when the offered files (by save file name) are now the store's
// save. The hero's name is kept in this program's own text, whichever
// program wrote it.
std::optional<ImportRefusal> import_save(const SaveFiles& offered, SaveStore& store);
