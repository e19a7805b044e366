// The page's "load a save": the page offers the files it was given
// (Module.tqOffered(name), their bytes or null) and calls tq_import_save,
// which takes them as the save in the page's storage or refuses them. The
// game itself goes on meanwhile; after a save is taken, the page opens the
// game anew on it.
//
// Built into the browser's program only (cmake/web.cmake).

#include <emscripten.h>

#include <string>

#include "app/save_import.h"
#include "save/save_files.h"
#include "save/save_store.h"

namespace {

// clang-format off
// The length of the offered file, or -1 when it was not offered.
EM_JS(int, tq_offered_length, (const char* name), {
    const bytes = Module.tqOffered(UTF8ToString(name));
    return bytes ? bytes.length : -1;
});
EM_JS(void, tq_take_offered, (const char* name, char* into), {
    HEAPU8.set(Module.tqOffered(UTF8ToString(name)), into);
});
// Why the files were refused, for the page to say.
EM_JS(void, tq_import_refused, (const char* problem, const char* file), {
    Module.tqImportRefused(UTF8ToString(problem), UTF8ToString(file));
});
// clang-format on

const char* problem_name(const ImportRefusal& r) {
    switch (r.problem) {
        case ImportProblem::Missing: return "missing";
        case ImportProblem::TooLarge: return "too large";
        case ImportProblem::Damaged: return "damaged";
        case ImportProblem::NotSaved: break;
    }
    if (r.failure && r.failure->problem == SaveProblem::NoSpace) return "no space";
    return "not saved";
}

}  // namespace

// 1 when the offered files are now the save, 0 when they were refused.
extern "C" EMSCRIPTEN_KEEPALIVE int tq_import_save() {
    SaveFiles offered;
    for (const std::string& file : all_save_files) {
        const int length = tq_offered_length(file.c_str());
        if (length < 0) continue;
        std::string bytes(static_cast<std::size_t>(length), '\0');
        if (length > 0) tq_take_offered(file.c_str(), bytes.data());
        offered.emplace(file, std::move(bytes));
    }
    DirectoryStore store(".");
    const std::optional<ImportRefusal> refused = import_save(offered, store);
    if (!refused) return 1;
    tq_import_refused(problem_name(*refused), refused->file.c_str());
    return 0;
}
